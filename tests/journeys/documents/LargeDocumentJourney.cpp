// A text of several megabytes as a user meets it: opened through File > Open with live
// spelling on (the real dictionaries of a fresh install), every page counted, exactly the
// misspelt words marked, typing at its end checked too, and saved back byte for byte.
#include "Journey.h"

#include "richview/PageEditor.h"
#include "richview/SpellMarks.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using testsupport::Journey;

namespace {

// The page count of the status pane ("size / pages").
int shownPages(Journey& j) {
    auto* pane = qobject_cast<QLabel*>(j.Widget(QStringLiteral("RzStatusPane2")));
    if (!pane) return -1;
    const QStringList parts = pane->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < parts.size(); ++i)
        if (parts[i] == QLatin1String("/")) return parts[i + 1].toInt();
    return -1;
}

// The page count once it has stopped growing.
int settledPages(Journey& j) {
    int last = -1, same = 0;
    for (int i = 0; i < 600 && same < 5; ++i) {
        j.Idle(200);
        const int now = shownPages(j);
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

// The words the page view underlines as misspelt, in document order.
QStringList underlined(Journey& j) {
    const richview::TLiveSpelling* spelling = j.Window().rve_2->LiveSpelling();
    QVector<richview::TLiveSpelling::TMark> marks = spelling->Marks();
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    QStringList words;
    for (const auto& m : marks) words << spelling->MarkedWord(m);
    return words;
}

} // namespace

TEST(LargeDocument, FiveMegabytesOpenWithSpellingOnAndTypingAtTheEndIsCheckedAndSaved) {
    const QStringList words{QStringLiteral("дом"),   QStringLiteral("окно"),   QStringLiteral("книга"),
                            QStringLiteral("house"), QStringLiteral("window"), QStringLiteral("book"),
                            QStringLiteral("вода"),  QStringLiteral("river"),  QStringLiteral("город")};
    // misspellings near the start, in the middle and in the last paragraph
    QString text;
    const int paragraphs = 46000;
    for (int p = 0, k = 0; p < paragraphs; ++p) {
        for (int i = 0; i < 14; ++i) text += words[(k += 7) % words.size()] + QLatin1Char(' ');
        if (p == 3) text += QStringLiteral("превет ");
        if (p == paragraphs / 2) text += QStringLiteral("wrold ");
        if (p == paragraphs - 1) text += QStringLiteral("карова");
        else text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    ASSERT_GT(bytes.size(), 5 * 1000 * 1000);

    Journey j;
    const QString path = j.Documents() + QStringLiteral("large.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    j.Start();
    j.Open(path);
    EXPECT_TRUE(j.Caption().contains(QStringLiteral("large.txt"))) << j.Caption().toStdString();
    EXPECT_TRUE(j.Text().startsWith(text.left(200)));

    const QStringList misspelt{QStringLiteral("превет"), QStringLiteral("wrold"), QStringLiteral("карова")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return underlined(j) == misspelt; }, 120000))
        << underlined(j).join(QLatin1Char(' ')).toStdString();

    // every page is counted
    const int pages = settledPages(j);
    EXPECT_GT(pages, 300);
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));

    // a misspelt word typed at the end is marked as well
    j.Type(QStringLiteral(" teh"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return underlined(j) == misspelt + QStringList{QStringLiteral("teh")}; }, 20000))
        << underlined(j).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(j.Text().endsWith(QStringLiteral("карова teh")));
    EXPECT_GE(settledPages(j), pages);

    // saved as it came: UTF-8 without a mark, line feeds, only the typed text added
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    j.Idle(200);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == bytes + QStringLiteral(" teh").toUtf8());
    j.Exit();
}
