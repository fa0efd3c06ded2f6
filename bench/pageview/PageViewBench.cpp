// The page editor on a 300-page document: typing in the middle (key event to finished
// repaint), pagination after a margin change, and scrolling through all pages at 100%.
// Qt's own text editor and QTextDocument's own pagination run on the same text as
// the reference.
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

using namespace richview;

namespace {

constexpr int kParagraphs = 7400;  // about 300 A4 pages in 12-point Times

// The number makes each paragraph's text different. At 7400 paragraphs on about 300 pages, a page
// holds roughly 25 of them.
QString Paragraph(int i) {
    return QStringLiteral("Paragraph %1: the quick brown fox jumps over the lazy dog while the page editor "
                          "lays the text out line by line and page by page, as it will print.")
        .arg(i);
}

void Fill(QTextDocument* doc) {
    QTextCursor c(doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(12);
    for (int i = 0; i < kParagraphs; ++i) {
        // A new document already has one empty block, so the first paragraph goes into it. An
        // insertBlock() there would shift the block numbers by one, and block 3700 would no longer
        // be "Paragraph 3700".
        if (i) c.insertBlock();
        c.insertText(Paragraph(i), f);
    }
}

// An editor shown on screen with the filled document and the caret in the middle, right after the
// word "Paragraph" of block 3700. The events are processed before the caret is placed, so the work
// queued by showing the window doesn't fall into the first measurement.
struct Surface {
    Surface() : editor(&doc) {
        Fill(doc.Document());
        doc.ClearUndo();
        editor.resize(1000, 900);
        editor.show();
        editor.SetZoomPercent(100);
        QApplication::processEvents();
        QTextCursor c(doc.Document()->findBlockByNumber(kParagraphs / 2));
        c.movePosition(QTextCursor::EndOfWord);
        doc.SetTextCursor(c);
        editor.EnsureCaretVisible();
        editor.setFocus();
    }
    // Must stay above the editor, which receives its address: members are built in this order and
    // destroyed in reverse, so the document outlives the editor.
    TRichDocument doc;
    TPageEditor editor;
};

// sendEvent() returns after the key has been handled, and repaint() draws at once where update()
// would only queue. The caller therefore measures from key to finished picture. The typed text
// comes from ch, whatever the key code says. For a scroll area, painted is its viewport, where the
// content is drawn.
void Type(QWidget* target, QWidget* painted, QChar ch) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
    painted->repaint();
}

void BM_PageEditorTypingInTheMiddle(benchmark::State& state) {
    Surface s;
    state.counters["pages"] = s.editor.PageCount();
    for (auto _ : state) {
        Type(&s.editor, s.editor.viewport(), u'a');
        QApplication::processEvents();  // the queued page events, as the event loop would
    }
}
BENCHMARK(BM_PageEditorTypingInTheMiddle)->Unit(benchmark::kMillisecond);

// The same window size, paragraph and key handling as for the page editor, so the times can be set
// side by side.
void BM_QtTextEditTypingInTheMiddle(benchmark::State& state) {
    QTextEdit edit;
    Fill(edit.document());
    edit.resize(1000, 900);
    edit.show();
    QTextCursor c(edit.document()->findBlockByNumber(kParagraphs / 2));
    edit.setTextCursor(c);
    edit.ensureCursorVisible();
    QApplication::processEvents();
    for (auto _ : state) {
        Type(&edit, edit.viewport(), u'a');
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QtTextEditTypingInTheMiddle)->Unit(benchmark::kMillisecond);

void BM_PageEditorMarginChange(benchmark::State& state) {
    Surface s;
    int k = 0;
    for (auto _ : state) {
        TPageFormat f = s.editor.PageFormat();
        // The margin alternates between 30 and 35 mm, starting with 30, so successive iterations
        // never ask for the same layout twice.
        f.leftMm = (k++ % 2) ? 35 : 30;
        s.editor.SetPageFormat(f);
        benchmark::DoNotOptimize(s.editor.PageCount());
    }
    state.counters["pages"] = s.editor.PageCount();
}
BENCHMARK(BM_PageEditorMarginChange)->Unit(benchmark::kMillisecond);

void BM_QtDocumentPaginationMarginChange(benchmark::State& state) {
    QTextDocument doc;
    Fill(&doc);
    const TPageFormat format;
    int k = 0;
    for (auto _ : state) {
        const double left = MmToPx((k++ % 2) ? 35 : 30);
        // QTextDocument gets the text area directly, so the margins are taken off the paper width
        // here: the changing left one and a fixed 15 mm on the right. Asking for the page count
        // then needs the finished layout.
        doc.setPageSize(QSizeF(format.PaperSizePx().width() - left - MmToPx(15), format.ContentRectPx().height()));
        benchmark::DoNotOptimize(doc.pageCount());
    }
    state.counters["pages"] = doc.pageCount();
}
BENCHMARK(BM_QtDocumentPaginationMarginChange)->Unit(benchmark::kMillisecond);

// Works on any scroll area, so both editors go through the same steps. The slowest single frame is
// kept over the whole run, as an average would hide a stutter.
template <typename Area>
void ScrollThrough(benchmark::State& state, Area& area) {
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(0);
        // Moves a third of the visible height at a time, so a viewport 600 px high advances by
        // 200. The height must be at least 3 px, or the step would be 0 and the loop wouldn't end.
        // The maximum is read again in each round, as the range can change while scrolling.
        for (int v = 0; v <= bar->maximum(); v += area.viewport()->height() / 3) {
            QElapsedTimer t;
            t.start();
            bar->setValue(v);
            area.viewport()->repaint();
            // Nanoseconds divided by 1e6 give milliseconds.
            worst = std::max(worst, t.nsecsElapsed() / 1e6);
            ++frames;
        }
    }
    state.counters["max_frame_ms"] = worst;
    state.counters["frames"] = frames;
}

void BM_PageEditorScrollAllPages(benchmark::State& state) {
    Surface s;
    ScrollThrough(state, s.editor);
}
// One pass already contains many frames, and with a single iteration the frame counter stands for
// exactly one pass.
BENCHMARK(BM_PageEditorScrollAllPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QtTextEditScrollAll(benchmark::State& state) {
    QTextEdit edit;
    Fill(edit.document());
    edit.resize(1000, 900);
    edit.show();
    QApplication::processEvents();
    ScrollThrough(state, edit);
}
BENCHMARK(BM_QtTextEditScrollAll)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Without a platform set from outside, the offscreen one is used, so the benchmark runs
    // without a display. This has to come before QApplication, which reads the variable when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
