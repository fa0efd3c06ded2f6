// Addresses that become links: typed on the page, and in the work buffer.
#include "editing/richedit/AutoLinks.h"
#include "richview/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

TEST(AutoLinks, WhatCountsAsAnAddressAndWhereItLeads) {
    const struct {
        const char* word;
        const char* target;  // nullptr: not an address
    } cases[] = {{"http://a.org/x", "http://a.org/x"}, {"HTTPS://A.org", "HTTPS://A.org"},
                 {"www.site.ru", "http://www.site.ru"}, {"mailto:me@x.org", "mailto:me@x.org"},
                 {"me@mail.example.com", "mailto:me@mail.example.com"}, {"file:///tmp/a.txt", "file:///tmp/a.txt"},
                 {"www.", nullptr}, {"http://", nullptr}, {"example.com", nullptr}, {"me@host", nullptr}, {"word", nullptr}};
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        EXPECT_EQ(richedit::LooksLikeAddress(word), c.target != nullptr) << c.word;
        if (c.target) EXPECT_EQ(richedit::AddressTarget(word), QString::fromLatin1(c.target)) << c.word;
    }
}

// Each linked fragment is followed by a bar, so one string shows the number of links and their
// exact edges.
QString linkedText(const QTextDocument& doc) {
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) out += it.fragment().text() + QLatin1Char('|');
    return out;
}

TEST(AutoLinks, TheWordBeforeTheCaretBecomesALinkOnceAndWhatFollowsIsNotPartOfIt) {
    richview::TRichDocument doc;
    doc.InsertText(QStringLiteral("mail me@x.org."));
    EXPECT_TRUE(richedit::DetectHyperlinkBeforeCaret(doc));
    EXPECT_EQ(linkedText(*doc.Document()), QStringLiteral("me@x.org|"));  // the full stop stays out
    EXPECT_FALSE(richedit::DetectHyperlinkBeforeCaret(doc));               // already a link
    doc.InsertText(QStringLiteral(" next"));
    EXPECT_EQ(linkedText(*doc.Document()), QStringLiteral("me@x.org|"));
    // Text and link are separate undo steps, so the second undo removes the link and leaves the
    // typed words in place.
    EXPECT_TRUE(doc.Undo());  // " next"
    EXPECT_TRUE(doc.Undo());  // the link
    EXPECT_EQ(linkedText(*doc.Document()), QString());
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("mail me@x.org."));
}

TEST(AutoLinks, TheWorkBufferMarksEveryAddress) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("see www.a.ru and\nhttp://b.org/x, not c.org"));
    EXPECT_EQ(richedit::MarkLinks(doc), 2);
    EXPECT_EQ(linkedText(doc), QStringLiteral("www.a.ru|http://b.org/x|"));
}

} // namespace
