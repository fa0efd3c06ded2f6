// Rulers: dragging the margin grips and indent markers, double clicks.
#include "PageViewFixture.h"
#include "richview/Rulers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

using namespace richview;
using namespace pageviewtest;

namespace {

// The window owns the editor and both rulers through its layout, so the raw pointers are never
// deleted here. It is declared after the document and therefore destroyed first, taking the editor
// down while its document still exists.
struct RulerFixture : ::testing::Test {
    RulerFixture() : doc(LinesDocument(100)) {
        auto* grid = new QGridLayout(&window);
        grid->setSpacing(0);
        editor = new TPageEditor(doc.get());
        horizontal = new THorizontalRuler(editor);
        vertical = new TVerticalRuler(editor);
        grid->addWidget(horizontal, 0, 1);
        grid->addWidget(vertical, 1, 0);
        grid->addWidget(editor, 1, 1);
        window.resize(1000, 900);
        window.show();
        editor->SetZoomPercent(100);
        // Lets the pending show and layout events through, so the rulers have their final sizes
        // before a test asks them for coordinates.
        QApplication::processEvents();
    }
    // A point 6 pixels above the lower edge of the horizontal ruler, the height at which the tests
    // click to set and grab tabs.
    QPoint Mid(double x) const { return QPoint(int(std::lround(x)), horizontal->height() - 6); }
    std::unique_ptr<TRichDocument> doc;
    QWidget window;
    TPageEditor* editor;
    THorizontalRuler* horizontal;
    TVerticalRuler* vertical;
};

} // namespace

TEST_F(RulerFixture, DraggingTheLeftMarginChangesThePageFormat) {
    const double grip = horizontal->XOf(0);
    EXPECT_EQ(horizontal->PartAt(QPointF(grip, 13)), THorizontalRuler::Part::LeftMargin);
    const int pagesBefore = editor->PageCount();
    const QPoint at(int(std::lround(grip)), 13);
    QTest::mousePress(horizontal, Qt::LeftButton, {}, at);
    // 20 mm is about 75.6 pixels at 96 dpi and the mouse moves by 76. The tolerance of 0.3 mm
    // below covers such rounding, as one pixel is about 0.26 mm. The expected 55 mm is a starting
    // margin of 35 plus the 20 dragged.
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, at + QPoint(int(std::lround(MmToPx(20))), 0));
    EXPECT_NEAR(editor->PageFormat().leftMm, 55, 0.3);
    EXPECT_GE(editor->PageCount(), pagesBefore);
    // the ruler follows: the grip is where the mouse let go
    EXPECT_NEAR(horizontal->XOf(0), grip + MmToPx(20), 1.5);
}

TEST_F(RulerFixture, IndentMarkersChangeTheParagraph) {
    const double left = horizontal->XOf(0);
    // The height picks the marker: 3 pixels above the lower edge takes the left indent, 3 pixels
    // below the upper edge the first-line indent.
    const QPoint bottom(int(left), horizontal->height() - 3);
    QTest::mousePress(horizontal, Qt::LeftButton, {}, bottom);
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, bottom + QPoint(40, 0));
    const QTextBlockFormat f = doc->TextCursor().blockFormat();
    EXPECT_NEAR(f.leftMargin(), 40, 1);
    // The text indent counts from the left margin, so a margin of 40 needs an indent of -40 to
    // keep the first line at 0.
    EXPECT_NEAR(f.leftMargin() + f.textIndent(), 0, 1);  // the first line stayed
    const QPoint top(int(left), 3);
    QTest::mousePress(horizontal, Qt::LeftButton, {}, top);
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, top + QPoint(60, 0));
    // The first line moved from 0 to 60 while the left margin stayed at 40, which leaves an indent
    // of 20.
    EXPECT_NEAR(doc->TextCursor().blockFormat().textIndent(), 20, 1);
}

TEST_F(RulerFixture, TabsAndDoubleClicks) {
    QSignalSpy margins(horizontal, &TRulerBase::MarginDblClick);
    QSignalSpy tabs(horizontal, &THorizontalRuler::TabDblClick);
    QSignalSpy verticalMargins(vertical, &TRulerBase::MarginDblClick);
    const double x = horizontal->XOf(150);
    QTest::mouseClick(horizontal, Qt::LeftButton, {}, Mid(x));
    ASSERT_EQ(horizontal->Tabs().size(), 1);
    EXPECT_NEAR(horizontal->Tabs()[0].position, 150, 1);
    QTest::mouseDClick(horizontal, Qt::LeftButton, {}, Mid(x));
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs[0][0].toInt(), 0);
    horizontal->SetTab(0, QTextOption::Tab(150, QTextOption::RightTab));
    EXPECT_EQ(horizontal->Tabs()[0].type, QTextOption::RightTab);
    // A negative ruler position lies left of the text edge, inside the margin, so the double click
    // must be reported as one on the margin.
    QTest::mouseDClick(horizontal, Qt::LeftButton, {}, Mid(horizontal->XOf(-20)));
    EXPECT_EQ(margins.count(), 1);
    QTest::mouseDClick(vertical, Qt::LeftButton, {}, QPoint(10, int(vertical->PaperTop() + 20)));
    EXPECT_EQ(verticalMargins.count(), 1);
    // dragging a tab off the ruler removes it
    QTest::mousePress(horizontal, Qt::LeftButton, {}, Mid(x));
    // In a move event no button changes, hence NoButton, while the set of held buttons still names
    // the left one. That makes it a drag, at a height of 80.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 80), horizontal->mapToGlobal(QPointF(x, 80)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(horizontal, &move);
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, QPoint(int(x), 80));
    EXPECT_TRUE(horizontal->Tabs().isEmpty());
}

TEST_F(RulerFixture, VerticalRulerMovesTheTopMargin) {
    // The text starts 25 mm below the paper's edge, so dragging by 10 mm must end at 35.
    const double textTop = vertical->PaperTop() + MmToPx(25);
    EXPECT_EQ(vertical->PartAt(QPointF(10, textTop)), TVerticalRuler::Part::TopMargin);
    QTest::mousePress(vertical, Qt::LeftButton, {}, QPoint(10, int(std::lround(textTop))));
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, QPoint(10, int(std::lround(textTop + MmToPx(10)))));
    EXPECT_NEAR(editor->PageFormat().topMm, 35, 0.5);
}
