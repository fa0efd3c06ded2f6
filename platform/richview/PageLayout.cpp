#include "PageLayout.h"

#include "FlowLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace richview {

namespace {

constexpr double kMinTextAreaPx = 38;  // about a centimetre

// Fonts are measured for a 96-dpi device whatever the screen or printer is, so the
// lines, and with them the pages, are the same on screen, on paper and in the preview.
QPaintDevice* layoutDevice() {
    static QImage* device = [] {
        auto* image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image->setDotsPerMeterX(3780);
        image->setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

QTextFrame* topLevelFrameAt(QTextDocument* doc, int position) {
    QTextFrame* root = doc->rootFrame();
    QTextFrame* f = doc->frameAt(position);
    while (f && f->parentFrame() && f->parentFrame() != root) f = f->parentFrame();
    return f == root ? nullptr : f;
}

} // namespace

// --- page format ------------------------------------------------------------------

QSizeF TPageFormat::PaperSizeMm() const {
    QSizeF s;
    switch (paper) {
    case TPaperFormat::A4: s = {210, 297}; break;
    case TPaperFormat::A5: s = {148, 210}; break;
    case TPaperFormat::Letter: s = {215.9, 279.4}; break;
    }
    return orientation == TPageOrientation::Landscape ? s.transposed() : s;
}

QSizeF TPageFormat::PaperSizePx() const {
    const QSizeF mm = PaperSizeMm();
    return {MmToPx(mm.width()), MmToPx(mm.height())};
}

QMarginsF TPageFormat::MarginsPx() const {
    const QSizeF paper = PaperSizePx();
    auto fit = [](double a, double b, double total) {
        a = std::max(0.0, MmToPx(a));
        b = std::max(0.0, MmToPx(b));
        const double room = total - kMinTextAreaPx;
        if (a + b > room) {
            const double k = room / (a + b);
            a *= k;
            b *= k;
        }
        return std::pair{a, b};
    };
    const auto [l, r] = fit(leftMm, rightMm, paper.width());
    const auto [t, b] = fit(topMm, bottomMm, paper.height());
    return {l, t, r, b};
}

QRectF TPageFormat::ContentRectPx() const { return QRectF(QPointF(0, 0), PaperSizePx()).marginsRemoved(MarginsPx()); }

// --- layout -------------------------------------------------------------------------

TPageLayout::TPageLayout(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc) {
    useLayout(TFlowLayout::IsFlat(doc_));
    connect(doc_, &QTextDocument::contentsChange, this, &TPageLayout::onContentsChange);
    applyWidth();
}

TFlowLayout* TPageLayout::flow() const { return qobject_cast<TFlowLayout*>(doc_->documentLayout()); }

void TPageLayout::useLayout(bool flowLayout) {
    {
        // the text is the same: the document's listeners hear nothing of it
        const QSignalBlocker quiet(doc_);
        // without one of ours, the document makes its own on demand
        doc_->setDocumentLayout(flowLayout ? new TFlowLayout(doc_) : nullptr);
    }
    QAbstractTextDocumentLayout* lay = doc_->documentLayout();
    lay->setPaintDevice(layoutDevice());
    if (auto* f = qobject_cast<TFlowLayout*>(lay)) {
        connect(f, &TFlowLayout::LinesReady, this, [this] {
            if (!complete_) scheduleMore();
        });
    } else {
        lay->installEventFilter(this);
    }
    // laid out anew before the pages are cut: the document's own layout laid out what it
    // was given before it had its device, and may be in the middle of an edit now
    relayout_ = !flowLayout;
    dirtyFrom_ = 0;
    changes_ = 2;
}

void TPageLayout::chooseLayout(int from, int added) {
    // Plain paragraphs take the lighter layout; a table, a picture, a list or spaced
    // paragraphs take the text document's own, and a whole new plain text the lighter again.
    if (flow()) {
        if (!TFlowLayout::IsFlat(doc_, from, from + added)) useLayout(false);
    } else if (from == 0 && added >= doc_->characterCount() - 1 && TFlowLayout::IsFlat(doc_)) {
        useLayout(true);
    }
}

TPageLayout::~TPageLayout() = default;

bool TPageLayout::eventFilter(QObject* watched, QEvent* event) {
    // While pages are cut in the background, the slices lay the text out a page or two at a
    // time; the text layout's own timer would lay out steps of up to 200,000 characters at
    // once and hold the window that long. Once the pages are cut it runs as ever.
    if (event->type() == QEvent::Timer && background_ && !complete_ && watched == doc_->documentLayout() && !flow())
        return true;
    return QObject::eventFilter(watched, event);
}

void TPageLayout::SetFormat(const TPageFormat& format) {
    if (format == format_) return;
    format_ = format;
    applyWidth();
}

void TPageLayout::SetTextWidth(double width) {
    width = width > 0 ? std::max(width, kMinTextAreaPx) : 0;
    if (width == customWidth_) return;
    customWidth_ = width;
    applyWidth();
}

double TPageLayout::TextWidth() const { return customWidth_ > 0 ? customWidth_ : format_.ContentRectPx().width(); }

void TPageLayout::applyWidth() {
    const double w = TextWidth();
    if (doc_->pageSize() != QSizeF(w, -1)) doc_->setPageSize(QSizeF(w, -1));  // lays the document out anew
    dirtyFrom_ = 0;
    changes_ = 2;
    emit PagesChanged();
}

void TPageLayout::Invalidate() {
    dirtyFrom_ = 0;
    changes_ = 2;
    emit PagesChanged();
}

void TPageLayout::onContentsChange(int from, int removed, int added) {
    if (inPagination_) return;
    chooseLayout(from, added);
    // an edit stops the text layout's own step-by-step run over the rest of a long
    // document: it is started again (from the top) before the pages are cut on
    if (!complete_ && !flow()) relayout_ = true;
    dirtyFrom_ = std::min(dirtyFrom_, from);
    ++changes_;
    changeEnd_ = from + added;
    changeDelta_ = added - removed;
    emit PagesChanged();
}

void TPageLayout::ensurePaginated() const {
    if (dirtyFrom_ == INT_MAX && !pages_.isEmpty()) return;
    if (doc_->pageSize().isNull()) {
        // a document being loaded is not laid out yet: its pages are cut once it is
        pages_.clear();
        complete_ = false;
        dirtyFrom_ = 0;
        changes_ = 2;
        scheduleMore();
        return;
    }
    if (relayout_) {
        relayout_ = false;
        auto* self = const_cast<TPageLayout*>(this);
        self->inPagination_ = true;
        doc_->setPageSize(doc_->pageSize());
        self->inPagination_ = false;
        dirtyFrom_ = 0;
    }
    const bool wasComplete = complete_;
    // positions before the first change have not moved: pages are cut anew from the
    // page before the one holding the changed paragraph (whose end depends on whether
    // that paragraph fits on it or forces a new page)
    int k = 0;
    if (!pages_.isEmpty() && dirtyFrom_ > 0) {
        const int blockStart = doc_->findBlock(std::min(dirtyFrom_, doc_->characterCount() - 1)).position();
        auto it = std::upper_bound(pages_.begin(), pages_.end(), blockStart,
                                   [](int pos, const TPage& p) { return pos < p.first; });
        k = std::max(0, int(it - pages_.begin()) - 2);
    }
    if (!wasComplete) changes_ = 2;  // the old pages do not reach the end: nothing to take from them
    paginateFrom(k, INT_MAX, background_);
    dirtyFrom_ = INT_MAX;
    changes_ = 0;
}

void TPageLayout::paginateTo(int position, double y) const {
    ensurePaginated();
    const int before = int(pages_.size());
    while (!complete_ && (pages_.isEmpty() || pages_.back().end <= position || pages_.back().bottom <= y))
        paginateFrom(int(pages_.size()), position, false);
    // pages cut here for a caller rather than in the background are announced all the same
    if (background_ && int(pages_.size()) > before && !addedQueued_) {
        addedQueued_ = true;
        QTimer::singleShot(0, const_cast<TPageLayout*>(this), [this] {
            addedQueued_ = false;
            emit const_cast<TPageLayout*>(this)->PagesAdded();
        });
    }
}

void TPageLayout::scheduleMore() const {
    if (complete_ || moreQueued_) return;
    moreQueued_ = true;
    QTimer::singleShot(0, const_cast<TPageLayout*>(this), [this] {
        moreQueued_ = false;
        if (complete_) return;
        const bool dirty = dirtyFrom_ != INT_MAX || pages_.isEmpty();
        ensurePaginated();  // a slice of its own when there were changes
        if (!dirty && !complete_) paginateFrom(int(pages_.size()), INT_MAX, background_);
        if (dirty) emit const_cast<TPageLayout*>(this)->PagesChanged();
        else emit const_cast<TPageLayout*>(this)->PagesAdded();
    });
}

void TPageLayout::paginateFrom(int pageIndex, int untilPosition, bool timed) const {
    auto* self = const_cast<TPageLayout*>(this);
    self->inPagination_ = true;
    QAbstractTextDocumentLayout* lay = doc_->documentLayout();
    const TFlowLayout* lines = flow();
    bool waitForLines = false;
    const double pageHeight = format_.ContentRectPx().height();
    const int docEnd = doc_->characterCount() - 1;
    // A long document is cut into pages a slice at a time, laying it out as it goes:
    // the first pages are shown at once, the rest follow from the event loop.
    QElapsedTimer clock;
    clock.start();
    const int firstNew = pageIndex;
    auto enough = [&](const QTextBlock& block, int number) {
        if (int(pages_.size()) <= firstNew) return false;  // at least one page a slice
        if (!timed) return block.position() > untilPosition;
        if (lines) {
            // lines still being broken on the other threads are waited for, not broken here
            waitForLines = !lines->IsLaidOut(number) && lines->Busy();
            return waitForLines || clock.elapsed() >= kSliceMs;
        }
        // text not laid out yet costs a layout step of a page or two: begun only early in a slice
        const bool laidOut = block.layout() && block.layout()->lineCount() > 0;
        return clock.elapsed() >= (laidOut ? kSliceMs : kSliceMs / 3);
    };

    const QVector<TPage> old = changes_ == 1 ? pages_ : QVector<TPage>();
    pageIndex = std::clamp(pageIndex, 0, int(pages_.size()));
    pages_.resize(pageIndex);
    TPage cur;
    if (pageIndex > 0) {
        cur.first = pages_.back().end;
        cur.top = pages_.back().bottom;
    }
    bool pageHasContent = false;

    // Starts a new page at y before the unit beginning at position. Returns true when
    // the rest of the pages could be taken from the previous pagination.
    auto breakAt = [&](double y, int position) {
        if (y <= cur.top || position <= cur.first) return false;
        cur.end = position;
        cur.bottom = y;
        pages_.append(cur);
        cur = TPage{position, position, y, y};
        pageHasContent = false;
        // after the only change, a break that falls where an old one fell (moved by the
        // change) repeats all the old breaks after it
        if (!old.isEmpty() && position > changeEnd_) {
            const int oldFirst = position - changeDelta_;
            auto it = std::lower_bound(old.begin(), old.end(), oldFirst,
                                       [](const TPage& p, int pos) { return p.first < pos; });
            if (it != old.end() && it->first == oldFirst) {
                const double dy = y - it->top;
                for (; it != old.end(); ++it)
                    pages_.append(TPage{it->first + changeDelta_, it->end + changeDelta_, it->top + dy, it->bottom + dy});
                pages_.back().end = docEnd;
                pages_.back().bottom = lay->documentSize().height();
                return true;
            }
        }
        return false;
    };
    // Places a unit [top, bottom) that starts at position; forced starts a page.
    auto place = [&](double top, double bottom, int position, bool forced) {
        if (pageHasContent && (forced || bottom - cur.top > pageHeight)) {
            if (breakAt(top, position)) return true;
        }
        pageHasContent = true;
        return false;
    };

    QTextBlock block = doc_->findBlock(cur.first);
    int number = block.blockNumber();
    bool done = false;
    bool stopped = false;
    while (block.isValid() && !done) {
        if (enough(block, number)) {
            stopped = true;
            break;
        }
        if (QTextFrame* frame = topLevelFrameAt(doc_, block.position())) {
            // a table: its rows are the units
            const QRectF box = lay->frameBoundingRect(frame);
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                QVector<double> rowTops;
                for (int r = 0; r < table->rows(); ++r) {
                    double top = box.bottom();
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        if (cell.row() != r) continue;  // part of a cell spanning from above
                        const QRectF br = lay->blockBoundingRect(cell.firstCursorPosition().block());
                        top = std::min(top, br.top() - table->format().cellPadding());
                    }
                    rowTops.append(std::max(top, box.top()));
                }
                for (int r = 0; r < rowTops.size() && !done; ++r) {
                    const double top = r == 0 ? box.top() : rowTops[r];
                    const double bottom = r + 1 < rowTops.size() ? rowTops[r + 1] : box.bottom();
                    const int pos = r == 0 ? frame->firstPosition() - 1 : table->cellAt(r, 0).firstPosition();
                    done = place(top, bottom, std::max(0, pos), false);
                }
            } else {
                done = place(box.top(), box.bottom(), frame->firstPosition() - 1, false);
            }
            block = doc_->findBlock(frame->lastPosition() + 1);
            number = block.blockNumber();
            continue;
        }
        if (lines) {
            const double top = lines->BlockTop(number);
            const double bottom = top + lines->BlockHeight(number);
            const std::vector<TFlowLayout::TLine>& in = lines->Lines(number);
            const int position = block.position();
            for (std::size_t i = 0; i < in.size() && !done; ++i) {
                const double lineBottom = i + 1 < in.size() ? top + in[i + 1].top : bottom;
                done = place(top + in[i].top, lineBottom, position + in[i].start, false);
            }
            block = block.next();
            ++number;
            continue;
        }
        const QRectF br = lay->blockBoundingRect(block);
        QTextLayout* tl = block.layout();
        const bool forced = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        const int lines = tl ? tl->lineCount() : 0;
        if (lines == 0) {
            done = place(br.top(), br.bottom(), block.position(), forced);
        }
        for (int i = 0; i < lines && !done; ++i) {
            const QTextLine line = tl->lineAt(i);
            const double top = i == 0 ? br.top() : br.top() + line.y();
            double bottom = br.top() + line.y() + line.height();
            if (i == lines - 1) bottom = std::max(bottom, br.bottom());
            done = place(top, bottom, block.position() + line.textStart(), forced && i == 0);
        }
        block = block.next();
        ++number;
    }
    if (!done && !stopped) {
        cur.end = docEnd;
        cur.bottom = std::max(lay->documentSize().height(), cur.top);
        pages_.append(cur);
    }
    complete_ = !stopped;
    self->inPagination_ = false;
    if (stopped && !waitForLines) scheduleMore();
}

int TPageLayout::PageCount() const {
    ensurePaginated();
    return int(pages_.size()) + (complete_ ? 0 : 1);
}

bool TPageLayout::Complete() const {
    ensurePaginated();
    return complete_;
}

TPage TPageLayout::Page(int index) const {
    ensurePaginated();
    if (!complete_ && index >= int(pages_.size())) {
        // the part not cut yet, shown as one page that starts where the last one ends
        const TPage last = pages_.isEmpty() ? TPage{} : pages_.back();
        const double bottom = last.bottom + format_.ContentRectPx().height();
        // its end: where a page of text from there would end (laid out that far, no further)
        const QTextBlock b = doc_->findBlock(BlockStartAtY(bottom, last.end));
        const int end = b.position() + b.length() - 1;
        return TPage{last.end, std::clamp(end, last.end, doc_->characterCount() - 1), last.bottom, bottom};
    }
    return pages_[std::clamp(index, 0, int(pages_.size()) - 1)];
}

QVector<TPage> TPageLayout::Pages() const {
    paginateTo(INT_MAX, 0);
    return pages_;
}

int TPageLayout::PageAtPosition(int position) const {
    paginateTo(position, 0);
    auto it = std::upper_bound(pages_.begin(), pages_.end(), position,
                               [](int pos, const TPage& p) { return pos < p.first; });
    return std::max(0, int(it - pages_.begin()) - 1);
}

int TPageLayout::PageAtY(double y) const {
    paginateTo(0, y);
    auto it = std::upper_bound(pages_.begin(), pages_.end(), y, [](double v, const TPage& p) { return v < p.top; });
    return std::max(0, int(it - pages_.begin()) - 1);
}

double TPageLayout::DocumentHeight() const {
    // While pages are still being cut, the height cut so far and a page more: the text
    // layout's own size lays the whole document out before it answers.
    ensurePaginated();
    if (!complete_) return (pages_.isEmpty() ? 0.0 : pages_.back().bottom) + format_.ContentRectPx().height();
    return doc_->documentLayout()->documentSize().height();
}

QRectF TPageLayout::CursorRect(int position) const {
    const QTextBlock block = doc_->findBlock(position);
    if (!block.isValid()) return {};
    const QRectF br = doc_->documentLayout()->blockBoundingRect(block);
    QTextLayout* tl = block.layout();
    const int rel = position - block.position();
    const QTextLine line = tl ? tl->lineForTextPosition(rel) : QTextLine();
    if (!line.isValid()) return QRectF(br.left(), br.top(), 0, std::max(br.height(), 10.0));
    const double x = br.left() + line.cursorToX(rel);
    return QRectF(x, br.top() + line.y(), 0, line.height());
}

int TPageLayout::BlockStartAtY(double y, int fromPosition) const {
    if (const TFlowLayout* lines = flow()) {
        const int from = doc_->findBlock(std::clamp(fromPosition, 0, doc_->characterCount() - 1)).blockNumber();
        return doc_->findBlockByNumber(std::max(from, lines->BlockAtY(y))).position();
    }
    QAbstractTextDocumentLayout* lay = doc_->documentLayout();
    const auto top = [&](int number) { return lay->blockBoundingRect(doc_->findBlockByNumber(number)).top(); };
    // galloping from the hint, then halving: the document is laid out no further than
    // about twice the distance to y
    int lo = doc_->findBlock(std::clamp(fromPosition, 0, doc_->characterCount() - 1)).blockNumber();
    const int count = doc_->blockCount();
    int hi = lo;
    for (int step = 1; hi < count - 1; step *= 2) {
        const int next = std::min(count - 1, lo + step);
        if (top(next) > y) {
            hi = next - 1;
            break;
        }
        lo = hi = next;
    }
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (top(mid) <= y) lo = mid;
        else hi = mid - 1;
    }
    return doc_->findBlockByNumber(lo).position();
}

QVector<QRectF> TPageLayout::TextRects(int start, int end) const {
    QVector<QRectF> out;
    const QTextBlock block = doc_->findBlock(start);
    if (!block.isValid()) return out;
    const QRectF br = doc_->documentLayout()->blockBoundingRect(block);  // lays the paragraph out
    QTextLayout* tl = block.layout();
    if (!tl || tl->lineCount() == 0) return out;
    const int a = start - block.position();
    const int b = std::min(end - block.position(), block.length() - 1);
    for (int i = 0; i < tl->lineCount(); ++i) {
        const QTextLine line = tl->lineAt(i);
        const int ls = line.textStart();
        const int le = ls + line.textLength();
        if (le <= a || ls >= b) continue;
        const double x1 = line.cursorToX(std::max(a, ls));
        const double x2 = line.cursorToX(std::min(b, le));
        out.append(QRectF(br.left() + std::min(x1, x2), br.top() + line.y(), std::abs(x2 - x1), line.height()));
    }
    return out;
}

QPair<int, int> TPageLayout::LineAndColumnInPage(int position) const {
    paginateTo(position, 0);
    if (pages_.isEmpty()) return {-1, -1};
    const TPage page = pages_[PageAtPosition(position)];
    int lineNo = 0;
    int column = 1;
    const TFlowLayout* lines = flow();
    for (QTextBlock b = doc_->findBlock(page.first); b.isValid() && b.position() <= position; b = b.next()) {
        QVector<int> starts;
        if (lines) {
            for (const TFlowLayout::TLine& line : lines->Lines(b.blockNumber())) starts.append(line.start);
        } else if (QTextLayout* tl = b.layout()) {
            for (int i = 0; i < tl->lineCount(); ++i) starts.append(tl->lineAt(i).textStart());
        }
        for (const int inBlock : starts) {
            const int start = b.position() + inBlock;
            if (start < page.first) continue;
            if (start > position) break;
            ++lineNo;
            column = position - start + 1;
        }
    }
    return {std::max(lineNo, 1), column};
}

void TPageLayout::PaintSlice(QPainter& painter, double top, double bottom, const Selections& selections) const {
    const double width = TextWidth();
    painter.save();
    // text may run into the margins (wide pictures, tables); the slice ends at the page edges
    const QRectF clip(-width, top, width * 3, bottom - top);
    painter.translate(0, -top);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // lines that only touch the slice belong to the pages around it: not drawn at all
    // (a clip alone would leave their text in a PDF)
    ctx.clip = clip.adjusted(0, 0.01, 0, -0.01);
    // a small repaint (the caret) lays out and draws only the lines it meets
    if (painter.hasClipping()) ctx.clip &= painter.clipBoundingRect().adjusted(0, -1, 0, 1);
    if (ctx.clip.isEmpty()) {
        painter.restore();
        return;
    }
    ctx.cursorPosition = -1;
    ctx.selections = selections;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.palette.setColor(QPalette::Base, Qt::white);
    ctx.palette.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0xcc));
    ctx.palette.setColor(QPalette::HighlightedText, Qt::white);
    doc_->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void TPageLayout::PaintPage(QPainter& painter, int index, const Selections& selections) const {
    const TPage page = Page(index);
    PaintSlice(painter, page.top, page.bottom, selections);
}

void TPageLayout::PaintPaper(QPainter& painter, int index, const Selections& selections) const {
    const QRectF content = format_.ContentRectPx();
    painter.save();
    painter.translate(content.topLeft());
    PaintPage(painter, index, selections);
    painter.restore();
}

} // namespace richview
