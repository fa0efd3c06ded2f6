// The status bar of a large document in the window's first size: the file's size stays in
// front of the page count while the pages are counted, and every pane shows its whole text.
#include "Journey.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using testsupport::Journey;

namespace {

// "<kilobytes> K<byte word> / <pages> <page word>", the kilobytes with the locale's separators.
struct SizePane {
    qint64 kilobytes = -1;
    int pages = -1;
};

SizePane readSizePane(const Journey& j) {
    SizePane shown;
    const auto* pane = qobject_cast<QLabel*>(j.Widget(QStringLiteral("RzStatusPane2")));
    if (!pane) return shown;
    static const QRegularExpression form(QStringLiteral("^([\\d\\s.,]+) K\\S+ / (\\d+) \\S+$"));
    const QRegularExpressionMatch m = form.match(pane->text());
    if (!m.hasMatch()) return shown;
    shown.kilobytes = m.captured(1).remove(QRegularExpression(QStringLiteral("\\D"))).toLongLong();
    shown.pages = m.captured(2).toInt();
    return shown;
}

// The texts of the status bar that the width given to their pane cuts.
QStringList cutPanes(const Journey& j) {
    QStringList cut;
    for (const QLabel* pane : j.Window().statusBar()->findChildren<QLabel*>()) {
        if (!pane->isVisible() || pane->text().isEmpty()) continue;
        const int needed = pane->fontMetrics().horizontalAdvance(pane->text());
        if (needed > pane->contentsRect().width())
            cut << QStringLiteral("%1 \"%2\": %3 of %4 pixels")
                       .arg(pane->objectName(), pane->text())
                       .arg(pane->contentsRect().width())
                       .arg(needed);
    }
    return cut;
}

} // namespace

TEST(StatusBar, ALargeFileShowsItsWholeSizeAndPageCountInTheFirstWindowSize) {
    Journey j;
    const QString path = j.Documents() + QStringLiteral("large.txt");
    qint64 size = 0;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block += QStringLiteral("The quick brown fox, съешь же ещё этих мягких булок, line %1.\n").arg(i).toUtf8();
        while (f.size() < 12 * 1000 * 1000) f.write(block);
        size = f.size();
    }
    const qint64 kilobytes = std::llround(double(size) / 1024.0);

    j.Start();
    const QSize firstSize = j.Window().size();
    j.Open(path);
    EXPECT_TRUE(j.Caption().contains(QStringLiteral("large.txt"))) << j.Caption().toStdString();

    // the pages are counted in the background: the size stays in front of every count shown
    int pages = 0;
    for (int i = 0, same = 0; i < 600 && same < 5; ++i) {
        j.Idle(200);
        const SizePane shown = readSizePane(j);
        ASSERT_EQ(shown.kilobytes, kilobytes)
            << qobject_cast<QLabel*>(j.Widget(QStringLiteral("RzStatusPane2")))->text().toStdString();
        same = shown.pages == pages ? same + 1 : 0;
        pages = shown.pages;
        // a pane's new text is laid out by the next turn of the event loop: a cut that stays is the fault
        QStringList cut;
        QTest::qWaitFor([&] { return (cut = cutPanes(j)).isEmpty(); }, 1000);
        ASSERT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_GT(pages, 1000);

    // in the window's first size, with the zoom still at hand
    EXPECT_EQ(j.Window().size(), firstSize);
    const QWidget* zoom = j.Widget(QStringLiteral("RzTrackBar1"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_GE(zoom->width(), 40);
    j.Exit();
}
