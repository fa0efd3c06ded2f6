// Rewrites of the rich document's text that keep every run's own formatting.
#include "editing/texttools/core/RunRewrite.h"
#include "editing/texttools/core/TextRewrite.h"
#include "richview/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// "plain " + bold "bold" + " end" centred, then a right-aligned paragraph "two".
struct StyledDocument : ::testing::Test {
    richview::TRichDocument doc;
    // Builds 18 positions of content: 14 characters in the first paragraph, the break, and 3 in
    // the second.
    void SetUp() override {
        QTextCursor c(doc.Document());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);
        c.insertText(QStringLiteral("plain "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("bold"), bold);
        // The empty format is passed explicitly; without it the text would carry on in the bold of
        // the run before.
        c.insertText(QStringLiteral(" end"), QTextCharFormat());
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        c.insertBlock(right);
        c.insertText(QStringLiteral("two"));
        // Building the text must not stay on the undo stack, so that the single Undo in a test can
        // take back the rewrite and nothing else.
        doc.ClearUndo();
    }
    QString text() const { return doc.Document()->toPlainText(); }
    // The text of the bold runs.
    QString boldText() const {
        // The bold runs are joined without separators, so a run that lost or gained a letter shows
        // in the result.
        QString out;
        for (QTextBlock b = doc.Document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().fontWeight() >= QFont::Bold) out += it.fragment().text();
        return out;
    }
    int end() const { return doc.Document()->characterCount() - 1; }
};

TEST_F(StyledDocument, ACaseChangeKeepsRunsAndParagraphsAndIsOneUndoStep) {
    // Upper case keeps the length here, so the returned end of the rewritten range equals the old
    // one.
    EXPECT_EQ(texttools::RewriteRuns(doc, 0, end(), texttools::ToUpperCase), end());
    EXPECT_EQ(text(), QStringLiteral("PLAIN BOLD END\nTWO"));
    EXPECT_EQ(boldText(), QStringLiteral("BOLD"));
    // The mask drops the vertical flags, which share the same value with the horizontal alignment.
    EXPECT_EQ(doc.Document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.Document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(text(), QStringLiteral("plain bold end\ntwo"));
}

TEST_F(StyledDocument, RulesSeeTheNeighboursAcrossRunsButNotAcrossParagraphs) {
    texttools::RewriteRuns(doc, 0, end(), texttools::ToTitleCase);
    // "bold" follows a space in the run before it; "two" follows a paragraph break.
    EXPECT_EQ(text(), QStringLiteral("Plain Bold End\ntwo"));
    EXPECT_EQ(boldText(), QStringLiteral("Bold"));
}

TEST_F(StyledDocument, ALongerResultRewritesEachRunAndOnlyTheRange) {
    // The fixture's text is replaced because this test needs letters whose transliteration is
    // longer than the original.
    doc.Clear();
    QTextCursor c(doc.Document());
    c.insertText(QStringLiteral("Щи "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Щука"), bold);
    c.insertText(QStringLiteral(" Щ"), QTextCharFormat());
    // the range stops before the last word
    const int newEnd = texttools::RewriteRuns(doc, 0, 7, texttools::TransliterateCyrillic);
    EXPECT_EQ(text(), QStringLiteral("Shchi Shchuka Щ"));
    EXPECT_EQ(boldText(), QStringLiteral("Shchuka"));
    // The range of 7 covers "Щи " (3) and "Щука" (4). They become "Shchi " (6) and "Shchuka" (7),
    // so the range now ends at 13, and the " Щ" behind it has moved without being rewritten.
    EXPECT_EQ(newEnd, 13);
}

} // namespace
