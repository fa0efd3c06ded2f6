/*
 * Checks the colouring passes over a QTextDocument: markup tags, link text and code keywords. A
 * test fills a document with plain text, runs one pass and reads the character formats back at
 * places found by searching the same source string. An index in that string also serves as a
 * document position, because a line feed becomes a single block separator. The prefix and keyword
 * checks behind the passes are called directly as well.
 */
#include "editing/markup/Highlighting.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace markup;

namespace {
// pos must name a visible character, not a line break. After a break the cursor would stand at the
// start of a block, where charFormat takes the format of the following character if there is one.
QTextCharFormat formatAt(QTextDocument& doc, int pos) {
    QTextCursor c(&doc);
    c.setPosition(pos + 1);  // the format of the character before the cursor
    return c.charFormat();
}
QColor colourAt(QTextDocument& doc, int pos) { return formatAt(doc, pos).foreground().color(); }
const QColor kText(Qt::black), kTag(Qt::blue), kString(Qt::red), kLink(Qt::darkGreen);
} // namespace

TEST(MarkupColouring, TagsQuotedValuesAndText) {
    QTextDocument doc;
    const QString text = QStringLiteral("Hi <b class=\"x y\">bold</b> end");
    doc.setPlainText(text);
    HighlightMarkup(doc, kText, kTag, kString);
    // The offset reaches a character that is not unique by itself: y with its closing quote is
    // found at 15, so offset 1 gives the quote at 16.
    const auto at = [&](const QString& s, int offset = 0) { return static_cast<int>(text.indexOf(s)) + offset; };
    EXPECT_EQ(colourAt(doc, 0), kText);
    EXPECT_EQ(colourAt(doc, at("<b")), kTag);
    EXPECT_EQ(colourAt(doc, at("class")), kTag);
    EXPECT_EQ(colourAt(doc, at("\"x")), kTag);       // opening quote keeps the colour before it
    EXPECT_EQ(colourAt(doc, at("x y")), kString);
    EXPECT_EQ(colourAt(doc, at(" y")), kString);
    EXPECT_EQ(colourAt(doc, at("y\"", 1)), kTag);    // closing quote
    EXPECT_EQ(colourAt(doc, at("\">", 1)), kTag);    // ">" takes the tag colour
    EXPECT_EQ(colourAt(doc, at("bold")), kText);
    EXPECT_EQ(colourAt(doc, at("</b>")), kTag);
    EXPECT_EQ(colourAt(doc, at("end")), kText);
    EXPECT_EQ(doc.toPlainText(), text);
}

TEST(LinkColouring, FromThePrefixToTheNextSpaceThroughLineBreaks) {
    QTextDocument doc;
    // The MailTo link starts at 29 and the first space after it is at 44, so the underline covers
    // "next" at 40 to 43 but not "word" at 45.
    const QString text = QStringLiteral("see www.example.org now\nmail MailTo:a@b\nnext word HtTp://no");
    doc.setPlainText(text);
    HighlightUrls(doc, kLink, kText);
    const auto at = [&](const char* s) { return static_cast<int>(text.indexOf(QString::fromLatin1(s))); };
    EXPECT_TRUE(formatAt(doc, at("www")).fontUnderline());
    EXPECT_EQ(colourAt(doc, at("example")), kLink);
    EXPECT_FALSE(formatAt(doc, at("now")).fontUnderline());
    EXPECT_FALSE(formatAt(doc, at("see")).fontUnderline());
    // The mail link runs on through the line break up to the next space.
    EXPECT_TRUE(formatAt(doc, at("a@b")).fontUnderline());
    EXPECT_TRUE(formatAt(doc, at("next")).fontUnderline());
    EXPECT_FALSE(formatAt(doc, at("word")).fontUnderline());
    // A spelling outside the list is not a link.
    EXPECT_FALSE(formatAt(doc, at("HtTp")).fontUnderline());
}

TEST(LinkColouring, PrefixSpellingsAreTheListedOnes) {
    EXPECT_TRUE(LinkPrefixAt(QStringLiteral("xhttps://"), 1));
    EXPECT_TRUE(LinkPrefixAt(QStringLiteral("Www."), 0));
    EXPECT_FALSE(LinkPrefixAt(QStringLiteral("wwW."), 0));
    EXPECT_FALSE(LinkPrefixAt(QStringLiteral("HtTp://"), 0));
    EXPECT_FALSE(LinkPrefixAt(QStringLiteral("ww"), 0));
}

TEST(CodeColouring, KeywordsBoldAndUnderlined) {
    EXPECT_TRUE(CheckList000(QStringLiteral("BEGIN")));
    EXPECT_TRUE(CheckList000(QStringLiteral("End;")));
    EXPECT_FALSE(CheckList000(QStringLiteral("endif")));
    EXPECT_TRUE(CheckList001(QStringLiteral("Function")));
    QTextDocument doc;
    const QString text = QStringLiteral("program x\nFunction f BEGIN\nendif End; x");
    doc.setPlainText(text);
    HighlightKeywords(doc);
    // The search is case-sensitive, so "End;" finds the keyword after "endif" and not the start of
    // "endif" itself.
    const auto at = [&](const char* s) { return static_cast<int>(text.indexOf(QString::fromLatin1(s))); };
    EXPECT_EQ(formatAt(doc, at("Function")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, at("Function")).fontUnderline());
    EXPECT_EQ(formatAt(doc, at("BEGIN")).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, at("BEGIN")).fontUnderline());
    EXPECT_EQ(formatAt(doc, at("End;")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, at("endif")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, at("program")).fontWeight(), QFont::Bold);
    EXPECT_EQ(doc.toPlainText(), text);
}
