// A text of several megabytes as a user meets it: opened through File > Open with live
// spelling on (the real dictionaries of a fresh install), every page counted, exactly the
// misspelt words marked, typing at its end checked too, and saved back byte for byte.
#include "Journey.h"

#include "documents/SaveQuestion.h"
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

// Starts the program and opens a file of the user's with these bytes through File > Open.
QString startWithOpened(Journey& j, const QString& name, const QByteArray& bytes) {
    const QString path = j.Documents() + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    j.Start();
    j.Open(path);
    return path;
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
    const QString path = startWithOpened(j, QStringLiteral("large.txt"), bytes);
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

// A long rich document of plain paragraphs takes a list as any rich document does: the
// paragraph moves right, and every page is still counted.
TEST(LargeDocument, ABulletInALongRichDocumentMovesItsParagraph) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int p = 0; p < 4000; ++p)
        rtf += "Paragraph " + QByteArray::number(p) + " of a long text, with words enough to wrap a line or two on the page.\\par ";
    rtf += "}";
    Journey j;
    startWithOpened(j, QStringLiteral("long.rtf"), rtf);
    const int pages = settledPages(j);
    EXPECT_GT(pages, 50);
    richview::TPageEditor* page = j.Window().rve_2;
    j.Key(QKeySequence(QStringLiteral("Ctrl+Home")));
    j.Idle();
    const QRectF start = page->CaretRect();

    // Format > Bullets (in the ">>>" menu of the window's first size)
    j.Menu(QStringLiteral("N33"));
    j.Idle();
    EXPECT_GT(page->CaretRect().left(), start.left() + 10);
    EXPECT_NEAR(page->CaretRect().top(), start.top(), 1);
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("Paragraph 0 of a long text")));
    EXPECT_GE(settledPages(j), pages);
    j.modals.Then([](vcl::TForm& f) { static_cast<TConf_info&>(f).Button2->Click(); });  // not saved
    j.Exit();
}
