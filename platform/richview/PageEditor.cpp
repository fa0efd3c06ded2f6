/*
 * Shows a rich document in a scrolling view and turns keys, mouse, clipboard and input method text
 * into changes of it. Points pass between three spaces: the layout's single column of text, the
 * unzoomed scene of papers and gaps, and viewport pixels; painting, the caret and hit testing
 * share the same conversions, so they agree. Edits go through the document's cursor and then
 * afterEdit, which brings scroll bars, view, repaint and signals up to date in that order. A paint
 * records what it showed, and a later edit compares against that record to repaint one paragraph
 * instead of the whole view.
 */
#include "PageEditor.h"

#include "PlainText.h"

#include "RichDocument.h"
#include "Rtf.h"
#include "FlowLayout.h"
#include "SpellMarks.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainterPath>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cmath>

namespace richview {

namespace {

constexpr int kCaretBlinkMs = 530;

// Copy writes RTF under the first name; paste tries the first and then the second.
const char* const kRtfMime = "text/rtf";
const char* const kRtfMimeAlt = "application/rtf";

} // namespace

TPageEditor::TPageEditor(TRichDocument* doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), layout_(new TPageLayout(doc->Document(), this)),
      spelling_(new TLiveSpelling(doc->Document(), this)) {
    layout_->SetCutInBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    connect(layout_, &TPageLayout::PagesChanged, this, [this] {
        // Many PagesChanged signals before the event loop comes round are folded into one run of
        // the work below.
        if (eventsQueued_) return;
        eventsQueued_ = true;
        // read the pages once the edit is over and the layout has followed it
        QTimer::singleShot(0, this, [this] {
            // Cleared before the work, so that a PagesChanged raised by the new zoom queues
            // another run instead of being lost.
            eventsQueued_ = false;
            applyZoomMode();
            updateScrollBars();
            updateChanged();
            checkEvents();
        });
    });
    connect(layout_, &TPageLayout::PagesAdded, this, [this] {
        // Shown ten times a second while the pages are cut, not after every slice: a
        // repaint of the scroll bar and the panes costs as much as a slice.
        if (layout_->Complete()) addedPages_.stop();
        else if (addedPages_.isActive()) return;
        else if (pagesShown_.isValid() && pagesShown_.elapsed() < kAddedPagesMs) {
            // The timer covers just the rest of the interval: with an interval of 100 ms and 30 ms
            // gone since the last showing, it is set for 70 ms. Signals arriving while it runs
            // return early above.
            addedPages_.start(kAddedPagesMs - int(pagesShown_.elapsed()), this);
            return;
        }
        showAddedPages();
    });
    connect(doc_->Document(), &QTextDocument::contentsChanged, this, &TPageEditor::Changed);
    connect(doc_, &TRichDocument::UpdateStateChanged, this, [this](bool updating) {
        // While the document is in an update the viewport does not paint. What the skipped paints
        // would have shown is made up for at the end with fresh scroll ranges and a full repaint.
        viewport()->setUpdatesEnabled(!updating);
        if (!updating) {
            updateScrollBars();
            viewport()->update();
        }
    });
    connect(spelling_, &TLiveSpelling::MarksChanged, this, [this](int from, int to) {
        // Marks outside the range last given to SetVisibleRange by a paint need no repaint.
        if (!spelling_->IsVisible(from, to)) return;
        // Looked at once the event loop comes round: the marks may change within an edit,
        // before the layout has followed it. A cursor follows the paragraph through the
        // edits made meanwhile.
        const QTextBlock block = doc_->Document()->findBlock(from);
        // A change that runs past the end of its first paragraph cannot be shown by repainting one
        // band, so the whole view is repainted.
        if (!block.isValid() || to > block.position() + block.length()) {
            viewport()->update();
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, at = QTextCursor(block)] { updateMarks(at); }, Qt::QueuedConnection);
    });
    // Taken before the handler is connected, so that the first edit is compared with the real
    // number of paragraphs.
    blockCount_ = doc_->Document()->blockCount();
    connect(doc_->Document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        const int blocks = doc_->Document()->blockCount();
        // The end passed is that of the new text: one character typed at position 10 gives 10 and
        // 11. An unequal count means paragraphs were split, joined, added or removed, and
        // noteChange then treats the change as wide.
        noteChange(from, from + added, blocks == blockCount_);
        blockCount_ = blocks;
    });
    // Starting from the caret's present format keeps the first checkEvents from reporting a style
    // change that did not happen.
    lastFormat_ = doc_->TextCursor().charFormat();
    updateScrollBars();
}

TPageEditor::~TPageEditor() = default;

// --- format, view and zoom --------------------------------------------------------------

void TPageEditor::SetPageFormat(const TPageFormat& format) {
    if (format == layout_->Format()) return;
    layout_->SetFormat(format);
    // Fitting to width or page depends on the paper's size, and the scroll ranges depend on the
    // zoom, hence this order.
    applyZoomMode();
    updateScrollBars();
    viewport()->update();
    emit PageFormatChanged();
    checkEvents();
}

void TPageEditor::SetViewMode(TViewMode mode) {
    if (mode == mode_) return;
    // Set before the calls below, which read it to choose the text width, the zoom and the scene's
    // size.
    mode_ = mode;
    applyWebWidth();
    applyZoomMode();
    updateScrollBars();
    EnsureCaretVisible();
    viewport()->update();
    emit ViewModeChanged();
}

// In Web mode the text fills the window, so its width is the viewport's divided by the zoom: 800
// pixels at zoom 2 give 400 layout units. It has to run again whenever the zoom, the mode or the
// viewport's size changes. At least one pixel is assumed, so a collapsed window never passes 0,
// the value used for the other modes.
void TPageEditor::applyWebWidth() {
    if (mode_ == TViewMode::Web)
        layout_->SetTextWidth(std::max(1, viewport()->width()) / zoom_);
    else
        layout_->SetTextWidth(0);
}

void TPageEditor::SetZoomPercent(double percent) {
    // Leaving the fitting modes first keeps the next resize from replacing the chosen zoom. The
    // percent is held to 10 to 500, so 700 becomes a zoom of 5.
    zoomMode_ = TZoomMode::Custom;
    setZoom(std::clamp(percent, 10.0, 500.0) / 100.0, true);
}

void TPageEditor::SetZoomMode(TZoomMode mode) {
    zoomMode_ = mode;
    applyZoomMode();
}

void TPageEditor::applyZoomMode() {
    // A custom zoom is the user's own, and Web mode fits the text to the window by its width
    // instead of the zoom.
    if (zoomMode_ == TZoomMode::Custom || mode_ == TViewMode::Web) return;
    const QSizeF paper = layout_->Format().PaperSizePx();
    const double w = paged() ? paper.width() + 2 * kPageGap : layout_->TextWidth() + 2 * kPageGap;
    // the vertical scroll bar takes its room whatever the zoom
    const double vw = viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    // A viewport of 1000 pixels and a paper of 800 units with its gaps give a zoom of 1.25. Room
    // for a hidden scroll bar was already taken off, so the bar coming or going does not change
    // the result and set off another fit.
    double z = vw / w;
    if (zoomMode_ == TZoomMode::FullPage && paged()) z = std::min(z, viewport()->height() / (paper.height() + 2 * kPageGap));
    z = std::clamp(z, 0.1, 5.0);
    // The tolerance ends the circle in which a new zoom changes the scroll bars, these resize the
    // viewport, and resizeEvent comes back here.
    if (std::abs(z - zoom_) > 1e-4) setZoom(z, true);
}

void TPageEditor::setZoom(double zoom, bool keepCaret) {
    if (std::abs(zoom - zoom_) < 1e-9) return;
    // Must be read before zoom_ changes, since CaretRect depends on the zoom and the scroll
    // values; it is the place the caret is brought back to below.
    const QRectF before = CaretRect();
    const bool caretShown = viewport()->rect().intersects(before.toAlignedRect());
    zoom_ = zoom;
    // The Web width is divided by the zoom, so the text is given its new width before the scroll
    // ranges are worked out from its height.
    applyWebWidth();
    updateScrollBars();
    if (keepCaret) {
        // the caret stays where it was on the screen when the scroll range allows; a
        // caret out of view is brought into view without pulling the page sideways
        const QRectF after = CaretRect();
        if (caretShown) {
            // A caret that was at 200 and is now at 260 moves the scroll value by 60, which puts
            // it back at 200. The scroll bar cuts the value to its range, so near the document's
            // ends the caret may still shift.
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(after.left() - before.left())));
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(after.top() - before.top())));
        }
        EnsureCaretVisible();
    }
    viewport()->update();
    emit ZoomChanged(zoom_ * 100);
}

void TPageEditor::SetPaperColor(const QColor& color) {
    if (paper_ == color) return;
    paper_ = color;
    viewport()->update();
}

void TPageEditor::SetBackgroundColor(const QColor& color) {
    background_ = color;
    viewport()->update();
}

void TPageEditor::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    QTextOption o = doc_->Document()->defaultTextOption();
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc_->Document()->setDefaultTextOption(o);
    // Lines now break elsewhere, so what the page layout worked out from the old lines no longer
    // holds.
    layout_->Invalidate();
    viewport()->update();
}

void TPageEditor::SetShowSpecialCharacters(bool show) {
    showSpecial_ = show;
    QTextOption o = doc_->Document()->defaultTextOption();
    const auto flags = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    // Just these two flags are set or cleared; other flags of the default option stay as they
    // were.
    o.setFlags(show ? (o.flags() | flags) : (o.flags() & ~flags));
    doc_->Document()->setDefaultTextOption(o);
    layout_->Invalidate();
    viewport()->update();
}

// --- geometry --------------------------------------------------------------------------------

QSizeF TPageEditor::sceneSize() const {
    const QSizeF paper = layout_->Format().PaperSizePx();
    switch (mode_) {
    case TViewMode::Page: {
        // There is a gap above the first paper and one below each: three papers of 1000 with a gap
        // of 20 make 3 * 1020 + 20 = 3080 units. The size is unzoomed; callers multiply it by
        // zoom_.
        const int n = layout_->PageCount();
        return {paper.width() + 2 * kPageGap, n * (paper.height() + kPageGap) + kPageGap};
    }
    case TViewMode::Normal: return {layout_->TextWidth() + 2 * kPageGap, layout_->DocumentHeight() + 2 * kPageGap};
    case TViewMode::Web: break;
    }
    // Web mode has no gaps at the sides and one below the text.
    return {layout_->TextWidth(), layout_->DocumentHeight() + kPageGap};
}

// The viewport point where the scene's (0, 0) lies, so it is zero or negative while scrolled.
// Papers narrower than the window are centred: a scene 600 pixels wide in a window of 1000 starts
// at 200. Outside page mode a narrow scene stays at the left edge.
QPointF TPageEditor::sceneOrigin() const {
    const QSizeF s = sceneSize() * zoom_;
    const QSize v = viewport()->size();
    double x = -horizontalScrollBar()->value();
    if (s.width() < v.width()) x = paged() ? (v.width() - s.width()) / 2 : 0;
    return {x, double(-verticalScrollBar()->value())};
}

// Page indexes start at 0 here. With papers of 1000 and a gap of 20, page 2 has its top at 20 + 2
// * 1020 = 2060. Outside page mode the whole scene counts as one paper and the index is not used.
QRectF TPageEditor::scenePaperRect(int pageIndex) const {
    if (!paged()) return QRectF(QPointF(0, 0), sceneSize());
    const QSizeF paper = layout_->Format().PaperSizePx();
    return QRectF(kPageGap, kPageGap + pageIndex * (paper.height() + kPageGap), paper.width(), paper.height());
}

QPointF TPageEditor::textOrigin(int pageIndex) const {
    switch (mode_) {
    case TViewMode::Page: {
        const QMarginsF m = layout_->Format().MarginsPx();
        return scenePaperRect(pageIndex).topLeft() + QPointF(m.left(), m.top());
    }
    case TViewMode::Normal: return {double(kPageGap), double(kPageGap)};
    case TViewMode::Web: break;
    }
    return {0, 0};
}

QPointF TPageEditor::LayoutToViewport(const QPointF& p, int pageIndex) const {
    if (paged()) {
        const QMarginsF m = layout_->Format().MarginsPx();
        // The layout's y runs on through the pages, so the page's own top is taken off: y 2500 on
        // a page whose text starts at 2000, with a top margin of 100, lies 600 units below the
        // paper's edge. The caller must pass the page that holds the point.
        const QPointF rel(m.left() + p.x(), m.top() + p.y() - layout_->Page(pageIndex).top);
        return pageDeviceOrigin(pageIndex) + rel * zoom_;
    }
    return sceneOrigin() + (textOrigin(pageIndex) + p) * zoom_;
}

// Painting, the caret and the way back from a mouse point must all use this rounded origin. Mixing
// it with the unrounded scene origin would put text and hits up to half a pixel apart.
QPointF TPageEditor::pageDeviceOrigin(int pageIndex) const {
    // pages start on whole pixels, so a page looks the same wherever it is scrolled to
    const QPointF o = sceneOrigin() + scenePaperRect(pageIndex).topLeft() * zoom_;
    return {std::round(o.x()), std::round(o.y())};
}

QPointF TPageEditor::sceneToLayout(const QPointF& s) const {
    if (!paged()) {
        const QPointF p = s - textOrigin(0);
        // Stopping half a unit above the end keeps a click below the text within the last line.
        return {p.x(), std::clamp(p.y(), 0.0, std::max(0.0, layout_->DocumentHeight() - 0.5))};
    }
    const QSizeF paper = layout_->Format().PaperSizePx();
    const int n = layout_->PageCount();
    // The gap between two papers is shared half and half. With papers of 1000 and a gap of 20, y
    // 1025 gives 1015 / 1020 and page 0, while y 1035 gives 1025 / 1020 and page 1. Points above
    // the first or below the last paper go to that paper.
    const int i = std::clamp(int(std::floor((s.y() - kPageGap / 2.0) / (paper.height() + kPageGap))), 0, n - 1);
    const TPage page = layout_->Page(i);
    const QMarginsF m = layout_->Format().MarginsPx();
    // Goes through device pixels and back in order to take off the rounded page origin, so that a
    // click meets the text where it was painted.
    const QPointF rel = (s * zoom_ + sceneOrigin() - pageDeviceOrigin(i)) / zoom_ - QPointF(m.left(), m.top());
    // A point in the top or bottom margin goes to the first or last line of this page and not to
    // text of its neighbour.
    const double y = std::clamp(rel.y(), 0.0, std::max(0.0, page.bottom - page.top - 0.5));
    return {rel.x(), page.top + y};
}

int TPageEditor::PositionAt(const QPointF& viewportPoint) const {
    const QPointF s = (viewportPoint - sceneOrigin()) / zoom_;
    const int pos = doc_->Document()->documentLayout()->hitTest(sceneToLayout(s), Qt::FuzzyHit);
    // When the layout finds nothing, the end of the document is taken: characterCount counts the
    // final paragraph separator, so the last caret position is one less.
    return pos < 0 ? doc_->Document()->characterCount() - 1 : pos;
}

QRectF TPageEditor::CaretRect() const {
    const int pos = doc_->TextCursor().position();
    const QRectF r = layout_->CursorRect(pos);
    const int page = paged() ? layout_->PageAtPosition(pos) : 0;
    const QPointF tl = LayoutToViewport(r.topLeft(), page);
    // The caret grows with the zoom in whole pixels and never gets thinner than one: zoom 2.4
    // gives 2 pixels, zoom 0.3 gives 1.
    return QRectF(tl, QSizeF(std::max(1.0, std::round(zoom_)), r.height() * zoom_));
}

QRectF TPageEditor::PaperRect(int pageIndex) const {
    const QRectF s = scenePaperRect(pageIndex);
    if (paged()) return QRectF(pageDeviceOrigin(pageIndex), s.size() * zoom_);
    return QRectF(sceneOrigin() + s.topLeft() * zoom_, s.size() * zoom_);
}

double TPageEditor::TextLeft() const { return LayoutToViewport(QPointF(0, 0), 0).x(); }

// The range is what the zoomed scene has beyond the viewport, rounded up so that its last pixel
// can be reached: a height of 1500.2 in a view of 600 gives 0 to 901. A scene that fits gives 0.
// Setting a smaller range also pulls the present value back into it.
void TPageEditor::updateScrollBars() {
    const QSizeF s = sceneSize() * zoom_;
    const QSize v = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.width())) - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.height())) - v.height()));
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setSingleStep(std::max(1, int(40 * zoom_)));
}

// CaretRect is in viewport pixels, so a caret above the view has a negative top, which is the
// distance to scroll: -30 moves the value by -34 with the margin. Scroll ranges must be up to date
// first, since the bars cut values to them. A caret taller than the view is aligned by its top,
// because the bottom is looked at only in the else branch.
void TPageEditor::EnsureCaretVisible() {
    const QRectF c = CaretRect();
    const QRect v = viewport()->rect();
    const int margin = 4;
    if (c.top() < v.top()) verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::floor(c.top())) - margin);
    else if (c.bottom() > v.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::ceil(c.bottom() - v.bottom())) + margin);
    if (c.left() < v.left()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::floor(c.left())) - margin);
    else if (c.right() > v.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::ceil(c.right() - v.right())) + margin);
}

void TPageEditor::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The text width comes first, as it changes the document's height, then the zoom, and last the
    // ranges that depend on both.
    applyWebWidth();
    applyZoomMode();
    updateScrollBars();
}

void TPageEditor::scrollContentsBy(int, int) {
    // The whole viewport is painted anew: the gradient behind the papers is fixed to the window,
    // so shifting the old pixels would not do.
    viewport()->update();
    emit Scrolled();
}

// --- painting ------------------------------------------------------------------------------

void TPageEditor::paintEvent(QPaintEvent* e) {
    // From here on changes are gathered afresh, and shown_ holds the view this paint belongs to.
    // shownBand compares against it to tell whether paragraphs are still where they were drawn.
    changedBlock_ = kNoChange;
    shown_ = nowShown();
    QPainter p(viewport());
    p.setClipRect(e->rect());  // what is drawn below looks at the clip to skip what it does not meet
    const QRectF area = viewport()->rect();
    if (paged()) {
        QLinearGradient g(0, 0, 0, area.height());
        g.setColorAt(0, background_.lighter(112));
        g.setColorAt(0.8, background_);
        g.setColorAt(1, background_.darker(104));
        p.fillRect(e->rect(), g);
    } else {
        p.fillRect(e->rect(), paper_);
    }
    const QTextCursor caret = doc_->TextCursor();
    TPageLayout::Selections selections;
    if (caret.hasSelection()) {
        QTextCharFormat f;
        // The active colours are used whatever the window's state, so a selection keeps its look
        // when the focus goes elsewhere.
        f.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
        f.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
        selections.append({caret, f});
    }
    const QPointF origin = sceneOrigin();
    const QRectF visible((QPointF(e->rect().topLeft()) - origin) / zoom_, QSizeF(e->rect().size()) / zoom_);
    p.translate(origin);
    p.scale(zoom_, zoom_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (paged()) {
        const QSizeF paper = layout_->Format().PaperSizePx();
        const int n = layout_->PageCount();
        const double step = paper.height() + kPageGap;
        // The first and last papers the repaint can meet: with papers of 1000 and a gap of 20, a
        // visible top of 2100 gives 2080 / 1020, page index 2. The clamp covers a repaint that
        // touches just the gap above the first paper or the room below the last.
        const int first = std::clamp(int(std::floor((visible.top() - kPageGap) / step)), 0, n - 1);
        const int last = std::clamp(int(std::floor((visible.bottom() - kPageGap) / step)), 0, n - 1);
        // This range also decides which later MarksChanged signals lead to a repaint, so it must
        // follow what is on screen.
        spelling_->SetVisibleRange(layout_->Page(first).first, layout_->Page(last).end);
        for (int i = first; i <= last; ++i) {
            const QRectF r = scenePaperRect(i);
            // The few units around the repaint take in the shadow and the frame, which lie outside
            // the paper itself.
            if (!r.intersects(visible.adjusted(-4, -4, 4, 4))) continue;
            const QRectF d = PaperRect(i);
            p.save();
            // The paper, its shadow and frame are drawn in device pixels, so the shadow stays 3
            // pixels wide at any zoom.
            p.resetTransform();
            p.fillRect(d.translated(3, 3), QColor(0, 0, 0, 70));
            p.fillRect(d, paper_);
            p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0));
            p.drawRect(d.adjusted(-1, -1, 0, 0));
            p.restore();
            const TPage page = layout_->Page(i);
            p.save();
            p.resetTransform();
            // The text starts from the rounded page origin, the one LayoutToViewport uses, and not
            // from the scene transform set up before the loop.
            p.translate(pageDeviceOrigin(i));
            p.scale(zoom_, zoom_);
            p.setClipRect(QRectF(QPointF(0, 0), r.size()), Qt::IntersectClip);
            layout_->PaintPaper(p, i, selections);
            // Moves the origin so that the layout's y of page.top falls on the top of the paper's
            // content area; paintSpellMarks draws in layout coordinates.
            p.translate(layout_->Format().ContentRectPx().topLeft() - QPointF(0, page.top));
            paintSpellMarks(p, page.first, page.end);
            p.restore();
        }
    } else {
        const QPointF o = textOrigin(0);
        const double top = std::max(0.0, visible.top() - o.y());
        const double bottom = std::max(top, visible.bottom() - o.y());
        const QTextDocument* d = doc_->Document();
        const int from = layout_->BlockStartAtY(top);
        const QTextBlock lastBlock = d->findBlock(layout_->BlockStartAtY(bottom, from));
        // The position of the last paragraph's separator. An invalid block has position 0 and
        // length 0, which gives -1; the end of the document is then taken instead.
        const int to = lastBlock.position() + lastBlock.length() - 1;
        spelling_->SetVisibleRange(std::max(0, from), to < 0 ? d->characterCount() : to);
        p.save();
        // The slice is painted from the origin down, so the painter starts at the slice's top. The
        // shift back by top afterwards restores layout coordinates for the marks.
        p.translate(o.x(), o.y() + top);
        layout_->PaintSlice(p, top, bottom, selections);
        p.translate(0, -top);
        paintSpellMarks(p, std::max(0, from), to < 0 ? d->characterCount() : to + 1);
        p.restore();
    }
    // CaretRect is already in viewport pixels, hence the reset transform. The caret is left out
    // while text is selected, and it is white on dark paper so that it can be seen.
    if (caretOn_ && hasFocus() && !caret.hasSelection()) {
        p.resetTransform();
        p.fillRect(CaretRect(), paper_.lightness() < 128 ? Qt::white : Qt::black);
    }
}

void TPageEditor::paintSpellMarks(QPainter& p, int from, int to) const {
    // wavy lines drawn under the words' line pieces: drawing them as text selections
    // would paint every line again once per mark
    const QRectF clip = p.hasClipping() ? p.clipBoundingRect().adjusted(-2, -4, 2, 4) : QRectF();
    const QTextDocument* d = doc_->Document();
    if (clip.isValid()) {
        // only the part the repaint meets
        from = std::max(from, layout_->BlockStartAtY(clip.top(), from));
        const QTextBlock last = d->findBlock(layout_->BlockStartAtY(clip.bottom(), from));
        to = std::min(to, last.position() + last.length());
    }
    if (to <= from) return;
    const QVector<TLiveSpelling::TMark> marks = spelling_->MarksIn(from, to);
    if (marks.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::red, 0.8));
    p.setBrush(Qt::NoBrush);
    for (const TLiveSpelling::TMark& m : marks) {
        // The whole paragraph is tested first, so that no line rectangles are asked for marks in
        // paragraphs the repaint does not meet.
        if (clip.isValid() && !d->documentLayout()->blockBoundingRect(d->findBlock(m.start)).intersects(clip)) continue;
        for (const QRectF& r : layout_->TextRects(m.start, m.end)) {
            if (clip.isValid() && !r.intersects(clip)) continue;
            const double y = r.top() + r.height() * 0.92;
            QPainterPath wave(QPointF(r.left(), y));
            bool up = true;
            // A point every 2 units, by turns 1.5 above the base and on it: a word from 10 to 16
            // gets points at 12 (up), 14 (base) and 16 (up). The half unit lets a last point fall
            // on the right edge despite rounding.
            for (double x = r.left() + 2; x <= r.right() + 0.5; x += 2, up = !up) wave.lineTo(x, up ? y - 1.5 : y);
            p.drawPath(wave);
        }
    }
    p.restore();
}

// --- pages -------------------------------------------------------------------------------------

int TPageEditor::PageCount() const { return layout_->PageCount(); }

// Pages are counted from 1 for callers and from 0 in the layout.
int TPageEditor::CurrentPage() const { return layout_->PageAtPosition(doc_->TextCursor().position()) + 1; }

QPair<int, int> TPageEditor::CaretLineAndColumn() const {
    return layout_->LineAndColumnInPage(doc_->TextCursor().position());
}

void TPageEditor::NextPage() { GoToPage(CurrentPage() + 1); }

void TPageEditor::PreviousPage() { GoToPage(CurrentPage() - 1); }

void TPageEditor::GoToPage(int page) {
    const int n = PageCount();
    // Pages outside the document are ignored, which is also what makes NextPage on the last page
    // and PreviousPage on the first do nothing.
    if (page < 1 || page > n) return;
    QTextCursor c = doc_->TextCursor();
    c.setPosition(layout_->Page(page - 1).first);
    setCaret(c);
    // Leaves a strip of the gap in view above the paper. EnsureCaretVisible scrolls on if the
    // page's first line is still out of view.
    if (paged()) verticalScrollBar()->setValue(int(std::floor(scenePaperRect(page - 1).top() * zoom_)) - kPageGap / 2);
    EnsureCaretVisible();
    viewport()->update();
    checkEvents();
}

// --- events to the handlers -------------------------------------------------------------------

void TPageEditor::checkEvents() {
    // Compares caret, format and page with what was last reported and signals the differences, so
    // it can be called after any action, even if nothing changed.
    const QTextCursor& c = doc_->TextCursor();
    if (c.position() != lastPosition_ || c.anchor() != lastAnchor_) {
        const bool selectionChanged = c.anchor() != lastAnchor_ || c.hasSelection() || lastAnchor_ != lastPosition_;
        // The new values are stored before the signals go out, so a handler that leads back here
        // does not get the same change again.
        lastPosition_ = c.position();
        lastAnchor_ = c.anchor();
        emit CaretMoved();
        if (selectionChanged) emit SelectionChanged();
    }
    const QTextCharFormat f = c.charFormat();
    if (f != lastFormat_) {
        lastFormat_ = f;
        emit CurTextStyleChanged();
    }
    const int page = CurrentPage();
    const int count = PageCount();
    if (page != lastPage_ || count != lastPageCount_) {
        lastPage_ = page;
        lastPageCount_ = count;
        emit CurrentPageChanged();
    }
}

// Neither scrolls nor signals; callers follow it with EnsureCaretVisible, checkEvents or afterEdit
// as they need.
void TPageEditor::setCaret(const QTextCursor& c) {
    doc_->SetTextCursor(c);
    restartBlink();
}

// The order matters: the scroll ranges must fit the new text before the caret is scrolled into
// view, and the repaint is chosen after the scrolling, because a moved view rules out repainting
// one band.
void TPageEditor::afterEdit() {
    updateScrollBars();
    EnsureCaretVisible();
    updateChanged();
    restartBlink();
    checkEvents();
}

// Sums up the edits since the last paint as one paragraph's number or as a wide change. Once wide,
// it stays so until paintEvent resets it. Two edits in paragraph 5 leave 5; one in 5 and one in 7
// make it wide.
void TPageEditor::noteChange(int from, int to, bool blocksKept) {
    if (changedBlock_ == kWideChange) return;
    const QTextDocument* d = doc_->Document();
    const QTextBlock block = d->findBlock(from);
    // The end must lie before the position after the paragraph's separator: a paragraph at 100
    // with 10 characters has length 11, so an end of 110 is still inside and 111 is not.
    const bool inOne = blocksKept && block.isValid() && to < block.position() + block.length();
    if (!inOne || (changedBlock_ != kNoChange && changedBlock_ != block.blockNumber())) changedBlock_ = kWideChange;
    else changedBlock_ = block.blockNumber();
}

TPageEditor::TShown TPageEditor::nowShown() const {
    TShown now;
    now.pages = layout_->PageCount();
    now.height = layout_->DocumentHeight();
    now.zoom = zoom_;
    now.scroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    now.size = viewport()->size();
    now.caret = CaretRect().toAlignedRect();
    return now;
}

QRegion TPageEditor::shownBand(const QTextBlock& block) const {
    // Only the plain paragraph layout keeps every other paragraph where it was when one
    // keeps its height (a table cell's paragraph may move the rest of its cell), and only
    // a view that has not moved since its last paint shows them where they were.
    if (!block.isValid() || !qobject_cast<TFlowLayout*>(doc_->Document()->documentLayout()) || !layout_->Complete())
        return {};
    // Page count, document height, zoom, scroll values and window size must equal those of the
    // last paint. The caret is left out of the comparison, since an edit moves it and
    // updateChanged repaints its old and new places itself. An empty region tells the caller to
    // repaint everything.
    TShown now = nowShown();
    now.caret = shown_.caret;
    if (!(now == shown_)) return {};
    // the paragraph's lines across the whole width (a line may run past the text's width)
    // and a little more for the marks under its words
    QRegion band;
    const int width = viewport()->width();
    // The end leaves out the paragraph's separator. In page mode the lines may lie on different
    // papers, so each is placed by the page under its middle.
    for (const QRectF& r : layout_->TextRects(block.position(), block.position() + block.length() - 1)) {
        const int page = paged() ? layout_->PageAtY(r.center().y()) : 0;
        const QPointF top = LayoutToViewport(r.topLeft(), page);
        // Starts 2 pixels above the line and ends about 4 below it, which leaves room for the
        // waves and for rounding.
        band += QRect(0, int(std::floor(top.y())) - 2, width, int(std::ceil(r.height() * zoom_)) + 6);
    }
    return band;
}

// Picks the smallest repaint that shows the last edit. With no single changed paragraph the block
// is invalid, the band comes back empty and the whole viewport is repainted.
void TPageEditor::updateChanged() {
    const QTextBlock block =
        changedBlock_ >= 0 ? doc_->Document()->findBlockByNumber(changedBlock_) : QTextBlock();
    QRegion region = shownBand(block);
    if (region.isEmpty()) {
        viewport()->update();
        return;
    }
    // and the caret where it was and where it is
    region += shown_.caret.adjusted(-1, -1, 1, 1);
    region += CaretRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    viewport()->update(region);
}

// Runs from the event loop after a change of marks; the cursor names the paragraph wherever the
// edits since then have moved it.
void TPageEditor::updateMarks(const QTextCursor& at) {
    const QRegion band = shownBand(at.block());
    if (band.isEmpty()) viewport()->update();
    else viewport()->update(band);
}

// The caret is shown at once and a full blink interval starts over, so it does not vanish while
// the user types or moves it. Without focus no timer runs.
void TPageEditor::restartBlink() {
    caretOn_ = true;
    if (hasFocus()) blink_.start(kCaretBlinkMs, this);
}

void TPageEditor::showAddedPages() {
    addedPages_.stop();
    // The interval between showings is measured from here by the PagesAdded handler.
    pagesShown_.start();
    // the pages on screen stay as they are: only the scroll range and the count change,
    // unless the new pages come into view
    updateScrollBars();
    // Looks at the third page from the end, or the first if there are fewer: with 10 pages that is
    // index 7. If its top is above the bottom edge of the window, the newly added pages may be in
    // view and a repaint is needed.
    const int first = std::max(0, layout_->PageCount() - 3);
    const double top = paged() ? PaperRect(first).top() : LayoutToViewport(QPointF(0, layout_->Page(first).top), first).y();
    if (top <= viewport()->height()) viewport()->update();
    checkEvents();
}

void TPageEditor::timerEvent(QTimerEvent* e) {
    if (e->timerId() == addedPages_.timerId()) return showAddedPages();
    // Timers that are not the editor's own belong to the base class.
    if (e->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(e);
    caretOn_ = !caretOn_;
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TPageEditor::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TPageEditor::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    blink_.stop();
    viewport()->update();
}

// --- editing ---------------------------------------------------------------------------------

void TPageEditor::TypeText(const QString& text) {
    if (readOnly_ || text.isEmpty()) return;
    QTextCursor c = doc_->TextCursor();
    if (c.hasSelection()) {
        // Removing the selection and putting in the text form one group, so a single undo brings
        // the replaced text back.
        doc_->BeginUndoGroup(UndoType::Typing);
        c.removeSelectedText();
        c.insertText(text);
        doc_->SetTextCursor(c);
        doc_->EndUndoGroup();
    } else {
        c.insertText(text);
        doc_->SetTextCursor(c);
    }
    afterEdit();
}

void TPageEditor::InsertPlainText(const QString& text) {
    if (readOnly_) return;
    doc_->InsertText(text);
    afterEdit();
}

void TPageEditor::SelectAll() {
    doc_->SelectAll();
    viewport()->update();
    checkEvents();
}

void TPageEditor::Undo() {
    if (readOnly_) return;
    doc_->Undo();
    afterEdit();
}

void TPageEditor::Redo() {
    if (readOnly_) return;
    doc_->Redo();
    afterEdit();
}

QMimeData* TPageEditor::selectionMime() const {
    const QTextCursor& c = doc_->TextCursor();
    auto* mime = new QMimeData;
    const QTextDocumentFragment fragment = c.selection();
    // The selection is copied into a document of its own, because DocumentText and WriteRtf work
    // on a whole document.
    TRichDocument piece;
    QTextCursor(piece.Document()).insertFragment(fragment);
    // The same text as Save as text: cells apart by tabs, rows by line ends, list markers kept.
    QString plain = DocumentText(piece);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mime->setText(plain);
    mime->setHtml(fragment.toHtml());
    mime->setData(QString::fromLatin1(kRtfMime), WriteRtf(piece));
    return mime;
}

void TPageEditor::Copy() {
    if (!doc_->SelectionExists()) return;
    // The clipboard takes ownership of the new mime data. With nothing selected the early return
    // leaves the clipboard's content as it was.
    QApplication::clipboard()->setMimeData(selectionMime());
}

void TPageEditor::Cut() {
    if (readOnly_ || !doc_->SelectionExists()) return;
    // Has to come before the deletion, which would leave nothing to copy.
    Copy();
    doc_->DeleteSelection();
    afterEdit();
}

void TPageEditor::Paste() {
    if (readOnly_) return;
    bool cancel = false;
    // A handler sets the flag through the reference to stop the paste. afterEdit runs even then,
    // so changes the handler made itself are shown.
    emit BeforePaste(cancel);
    if (!cancel) {
        if (const QMimeData* mime = QApplication::clipboard()->mimeData()) insertFromMime(mime);
    }
    afterEdit();
}

// Takes the richest kind that works: RTF, then HTML, then plain text, then a picture. RTF that is
// missing under both names or that InsertRtf turns down falls through to the next kind.
void TPageEditor::insertFromMime(const QMimeData* mime) {
    for (const char* kind : {kRtfMime, kRtfMimeAlt}) {
        const QByteArray rtf = mime->data(QString::fromLatin1(kind));
        if (!rtf.isEmpty() && InsertRtf(*doc_, rtf)) return;
    }
    if (mime->hasHtml()) {
        doc_->BeginUndoGroup(UndoType::Insert);
        QTextCursor c = doc_->TextCursor();
        c.insertFragment(QTextDocumentFragment::fromHtml(mime->html(), doc_->Document()));
        doc_->SetTextCursor(c);
        doc_->EndUndoGroup();
    } else if (mime->hasText()) {
        doc_->InsertText(mime->text());
    } else if (mime->hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // InsertPicture takes encoded bytes, so the image is written as PNG into memory first.
        qvariant_cast<QImage>(mime->imageData()).save(&buffer, "PNG");
        doc_->InsertPicture(png);
    }
}

QString TPageEditor::SelectMisspellingAtCaret() {
    TLiveSpelling::TMark m;
    if (!spelling_->MarkAt(doc_->TextCursor().position(), &m)) return QString();
    QTextCursor c = doc_->TextCursor();
    // Anchor at the word's start and caret at its end, so the returned text is the word. An empty
    // string means there is no mark at the caret.
    c.setPosition(m.start);
    c.setPosition(m.end, QTextCursor::KeepAnchor);
    setCaret(c);
    viewport()->update();
    checkEvents();
    return c.selectedText();
}

// A page step keeps 20 pixels of the old view: 600 pixels of height give 580. It is at least 1, so
// a tiny window still moves.
int TPageEditor::pageStep() const { return std::max(1, viewport()->height() - 20); }

// Returns true when the key was a caret movement and has been carried out; the first matching row
// of the table decides. Scrolling to the caret and signalling are left to the caller.
bool TPageEditor::moveCaret(QKeyEvent* e) {
    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        bool select;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::NextCharacter, false},
        {QKeySequence::MoveToPreviousChar, QTextCursor::PreviousCharacter, false},
        {QKeySequence::MoveToNextWord, QTextCursor::NextWord, false},
        {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, false},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, false},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, false},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, false},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, false},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, false},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, false},
        {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, false},
        {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, false},
        {QKeySequence::SelectNextChar, QTextCursor::NextCharacter, true},
        {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter, true},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord, true},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, true},
        {QKeySequence::SelectNextLine, QTextCursor::Down, true},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, true},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, true},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, true},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, true},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, true},
    };
    QTextCursor c = doc_->TextCursor();
    for (const Move& m : moves) {
        if (!e->matches(m.key)) continue;
        if (!m.select && c.hasSelection() && (m.op == QTextCursor::NextCharacter || m.op == QTextCursor::PreviousCharacter)) {
            // an arrow first collapses the selection to its side
            c.setPosition(m.op == QTextCursor::NextCharacter ? c.selectionEnd() : c.selectionStart());
        } else {
            c.movePosition(m.op, m.select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        }
        setCaret(c);
        return true;
    }
    const bool down = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
    const bool up = e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::SelectPreviousPage);
    if (down || up) {
        const bool select = e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage);
        const QRectF r = CaretRect();
        const int step = up ? -pageStep() : pageStep();
        // The target is looked up before the bar is moved, as PositionAt works with the present
        // scroll value. Moving caret and view by the same step keeps the caret at about the same
        // height in the window.
        const int pos = PositionAt(QPointF(r.left(), r.center().y() + step));
        c.setPosition(pos, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        setCaret(c);
        return true;
    }
    return false;
}

void TPageEditor::keyPressEvent(QKeyEvent* e) {
    TKeyEventArgs down{e->key(), e->modifiers(), e->text()};
    emit KeyDown(down);
    // A handler that marks the key as handled stops the rest, movement and shortcuts included.
    if (down.handled) return;

    // Tried before the editing keys and without a look at readOnly_, so the caret can be moved in
    // a read-only document too.
    if (moveCaret(e)) {
        afterEdit();
        return;
    }
    if (e->matches(QKeySequence::Copy)) return Copy();
    if (e->matches(QKeySequence::SelectAll)) return SelectAll();
    if (e->matches(QKeySequence::Cut)) return Cut();
    if (e->matches(QKeySequence::Paste)) return Paste();
    if (e->matches(QKeySequence::Undo)) return Undo();
    if (e->matches(QKeySequence::Redo)) return Redo();

    QTextCursor c = doc_->TextCursor();
    // Deletes the selection or, without one, what the given movement passes over. At the start or
    // end of the document the movement selects nothing, and it returns before an empty undo group
    // is opened.
    auto removeWith = [&](QTextCursor::MoveOperation op, UndoType kind) {
        if (readOnly_) return;
        if (!c.hasSelection()) c.movePosition(op, QTextCursor::KeepAnchor);
        if (!c.hasSelection()) return;
        doc_->BeginUndoGroup(kind);
        c.removeSelectedText();
        doc_->SetTextCursor(c);
        doc_->EndUndoGroup();
        afterEdit();
    };
    if (e->matches(QKeySequence::DeleteStartOfWord)) return removeWith(QTextCursor::PreviousWord, UndoType::Delete);
    if (e->matches(QKeySequence::DeleteEndOfWord)) return removeWith(QTextCursor::NextWord, UndoType::Delete);
    // Shift makes no difference to Backspace and Delete. Other modifiers are kept out, so
    // combinations not matched above do not delete a character.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        return removeWith(QTextCursor::PreviousCharacter, UndoType::Typing);
    }
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & ~Qt::ShiftModifier)) {
        return removeWith(QTextCursor::NextCharacter, UndoType::Delete);
    }

    QString text = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) text = QStringLiteral("\r");
    else if (e->key() == Qt::Key_Tab && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) text = QStringLiteral("\t");
    // Control alone means a shortcut and goes to the base class. Control with Alt is let through,
    // because Windows reports AltGr that way and some keyboards type characters with it.
    if (text.isEmpty() || ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier))) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Drops control characters, such as the one Escape carries, apart from the two handled here.
    if (text != u"\r" && text != u"\t" && !text[0].isPrint()) return;
    TKeyEventArgs press{e->key(), e->modifiers(), text};
    emit KeyPress(press);
    // The handler may have changed the text, and what it left is what goes in; emptied text types
    // nothing. In a read-only document KeyPress is still sent but nothing is inserted.
    if (press.handled || press.text.isEmpty() || readOnly_) return;
    if (press.text == u"\r") {
        // Read again, since a KeyPress handler may have moved the caret or changed the text.
        c = doc_->TextCursor();
        doc_->BeginUndoGroup(UndoType::Typing);
        if (c.hasSelection()) c.removeSelectedText();
        if (e->modifiers() & Qt::ShiftModifier) {
            // Shift+Enter breaks the line within the paragraph, while Enter alone starts a new
            // paragraph with the old one's formats.
            c.insertText(QString(QChar::LineSeparator));
        } else {
            // a forced page break stays with the paragraph it was set on
            QTextBlockFormat f = c.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            c.insertBlock(f, c.charFormat());
        }
        doc_->SetTextCursor(c);
        doc_->EndUndoGroup();
        afterEdit();
        emit Typed(press.text);
        return;
    }
    TypeText(press.text);
    emit Typed(press.text);
}

void TPageEditor::keyReleaseEvent(QKeyEvent* e) {
    TKeyEventArgs up{e->key(), e->modifiers(), e->text()};
    emit KeyUp(up);
    if (!up.handled) QAbstractScrollArea::keyReleaseEvent(e);
}

void TPageEditor::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty()) TypeText(e->commitString());
    e->accept();
}

QVariant TPageEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Tells the input method where the caret is, so that it can place its window there. Composing
    // is switched off for a read-only document.
    if (query == Qt::ImCursorRectangle) return CaretRect().toAlignedRect();
    if (query == Qt::ImEnabled) return !readOnly_;
    return QAbstractScrollArea::inputMethodQuery(query);
}

// --- mouse -------------------------------------------------------------------------------------

void TPageEditor::mousePressEvent(QMouseEvent* e) {
    const QPointF s = (e->position() - sceneOrigin()) / zoom_;
    if (paged()) {
        for (int i = 0, n = PageCount(); i < n; ++i) {
            const QRectF r = scenePaperRect(i);
            // Papers lie in order from top to bottom, so the search ends at the first one that
            // starts below the point. A click in a gap reports no page.
            if (r.top() > s.y()) break;
            if (r.contains(s)) {
                emit PageClicked(i + 1);
                break;
            }
        }
    }
    const QPointF layoutPoint = sceneToLayout(s);
    if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
        const QString href = doc_->Document()->documentLayout()->anchorAt(layoutPoint);
        if (!href.isEmpty()) {
            // Following a link leaves the caret and the selection alone, hence the return before
            // setCaret.
            emit Jump(href, PositionAt(e->position()));
            return;
        }
    }
    const int pos = PositionAt(e->position());
    QTextCursor c = doc_->TextCursor();
    if (e->button() == Qt::RightButton) {
        // a right click outside the selection moves the caret there first
        if (pos < c.selectionStart() || pos > c.selectionEnd() || !c.hasSelection()) c.setPosition(pos);
    } else if (e->button() == Qt::LeftButton) {
        c.setPosition(pos, (e->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        // Lets mouseMoveEvent extend the selection. The anchor was set by this press, or kept from
        // before if Shift was held.
        selecting_ = true;
    }
    setCaret(c);
    viewport()->update();
    checkEvents();
}

void TPageEditor::mouseMoveEvent(QMouseEvent* e) {
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) return;
    QTextCursor c = doc_->TextCursor();
    c.setPosition(PositionAt(e->position()), QTextCursor::KeepAnchor);
    setCaret(c);
    // Dragging past an edge scrolls the view towards the pointer's text.
    EnsureCaretVisible();
    viewport()->update();
    checkEvents();
}

void TPageEditor::mouseReleaseEvent(QMouseEvent* e) {
    // Read before it is cleared, as the release counts as a click only if the left press was taken
    // for selecting. A press that followed a link does not, and neither does the second release of
    // a double click.
    const bool wasSelecting = selecting_;
    selecting_ = false;
    emit MouseReleased();
    if (wasSelecting && e->button() == Qt::LeftButton) emit Clicked();
}

void TPageEditor::mouseDoubleClickEvent(QMouseEvent* e) {
    // selecting_ stays off here, so small movements before the release do not shrink or stretch
    // the selected word.
    if (e->button() != Qt::LeftButton) return;
    QTextCursor c = doc_->TextCursor();
    c.setPosition(PositionAt(e->position()));
    c.select(QTextCursor::WordUnderCursor);
    setCaret(c);
    viewport()->update();
    checkEvents();
}

} // namespace richview
