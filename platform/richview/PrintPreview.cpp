/*
 * Shows one page of a layout on a grey ground, scaled by a zoom that is either set by hand or
 * fitted to the viewport. The page number and zoom are kept here, while the page count, paper size
 * and drawing come from the layout. Page moves go through SetCurrentPage and zoom changes through
 * setZoom, which repaint and signal real changes. PaperRect turns zoom and scroll position into
 * the place where paintEvent draws.
 */
#include "PrintPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace richview {

namespace {
// Space around the paper in layout pixels; it scales with the zoom, so at 50 percent it is 10
// pixels wide.
constexpr int kGap = 20;
}

TPrintPreview::TPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

void TPrintPreview::SetLayout(TPageLayout* layout) {
    if (layout_) disconnect(layout_, nullptr, this, nullptr);
    layout_ = layout;
    if (layout_) {
        connect(layout_, &TPageLayout::PagesChanged, this, [this] {
            viewport()->update();
            updateScrollBars();
        });
        // The layout is not owned, so it may go first; without this the next paint would use a
        // dead pointer.
        connect(layout_, &QObject::destroyed, this, [this] {
            layout_ = nullptr;
            page_ = 0;
        });
    }
    // Zero makes SetCurrentPage(1) see a change even if the old layout also stood at page 1, so
    // PageChanged is sent for the new one.
    page_ = 0;
    SetCurrentPage(1);
    applyZoomMode();
    updateScrollBars();
    viewport()->update();
}

int TPrintPreview::PageCount() const { return layout_ ? layout_->PageCount() : 0; }

void TPrintPreview::SetCurrentPage(int page) {
    const int n = PageCount();
    // Clamping lets Previous and Next step blindly: from page 1, Previous asks for 0 and stays at
    // 1. No pages needs its own case, as clamp requires a lower bound not above the upper.
    page = n == 0 ? 0 : std::clamp(page, 1, n);
    if (page == page_) return;
    page_ = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit PageChanged(page_);
}

void TPrintPreview::First() { SetCurrentPage(1); }
void TPrintPreview::Previous() { SetCurrentPage(page_ - 1); }
void TPrintPreview::Next() { SetCurrentPage(page_ + 1); }
void TPrintPreview::Last() { SetCurrentPage(PageCount()); }

void TPrintPreview::SetZoomPercent(double percent) {
    // Leaving the fitted modes keeps a later resize from overriding this zoom.
    zoomMode_ = TZoomMode::Custom;
    setZoom(std::clamp(percent, 10.0, 500.0) / 100);
}

void TPrintPreview::SetZoomMode(TZoomMode mode) {
    zoomMode_ = mode;
    applyZoomMode();
}

void TPrintPreview::SetShowMargins(bool show) {
    showMargins_ = show;
    viewport()->update();
}

void TPrintPreview::setZoom(double zoom) {
    if (std::abs(zoom - zoom_) < 1e-9) return;
    zoom_ = zoom;
    updateScrollBars();
    viewport()->update();
    emit ZoomChanged(zoom_ * 100);
}

void TPrintPreview::applyZoomMode() {
    if (!layout_ || zoomMode_ == TZoomMode::Custom) return;
    const QSizeF paper = layout_->Format().PaperSizePx();
    // Page width leaves room for the vertical scroll bar. Full page takes the smaller ratio: a 760
    // x 1160 paper with its gaps is 800 x 1200, so an 800 x 600 viewport gives min(1, 0.5) = 0.5.
    double z = (viewport()->width() - verticalScrollBar()->sizeHint().width()) / (paper.width() + 2 * kGap);
    if (zoomMode_ == TZoomMode::FullPage)
        z = std::min(viewport()->width() / (paper.width() + 2 * kGap), viewport()->height() / (paper.height() + 2 * kGap));
    setZoom(std::clamp(z, 0.1, 5.0));
}

QSizeF TPrintPreview::sceneSize() const {
    if (!layout_) return {};
    return layout_->Format().PaperSizePx() + QSizeF(2 * kGap, 2 * kGap);
}

void TPrintPreview::updateScrollBars() {
    const QSizeF s = sceneSize() * zoom_;
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.width())) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.height())) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void TPrintPreview::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    applyZoomMode();
    // Needed even after applyZoomMode, since setZoom returns early on an unchanged zoom while the
    // viewport's size has changed.
    updateScrollBars();
}

QRectF TPrintPreview::PaperRect() const {
    if (!layout_) return {};
    const QSizeF s = sceneSize() * zoom_;
    const QSize v = viewport()->size();
    // A scene narrower than the viewport is centred, a wider one follows the scroll bar. An 800
    // pixel scene in a 1000 pixel viewport starts at 100; at zoom 0.5 the gap adds 10, so the
    // paper starts at 110.
    const double x = s.width() < v.width() ? (v.width() - s.width()) / 2 : -horizontalScrollBar()->value();
    const double y = s.height() < v.height() ? (v.height() - s.height()) / 2 : -verticalScrollBar()->value();
    const QPointF corner = QPointF(x, y) + QPointF(kGap, kGap) * zoom_;
    return QRectF(QPointF(std::round(corner.x()), std::round(corner.y())), layout_->Format().PaperSizePx() * zoom_);
}

// Independent of the shown page, zoom and margin lines; a page out of range gives a null image.
QImage TPrintPreview::RenderPage(int page, double scale) const {
    if (!layout_ || page < 1 || page > PageCount()) return {};
    const QSizeF paper = layout_->Format().PaperSizePx() * scale;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    layout_->PaintPaper(p, page - 1);
    return image;
}

void TPrintPreview::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
    if (!layout_ || page_ < 1) return;
    const QRectF r = PaperRect();
    p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
    p.fillRect(r, Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(r);
    p.save();
    p.translate(r.topLeft());
    p.scale(zoom_, zoom_);
    // Set after translate and scale, so the clip is in layout pixels; it keeps page content off
    // the grey ground.
    p.setClipRect(QRectF(QPointF(0, 0), layout_->Format().PaperSizePx()));
    layout_->PaintPaper(p, page_ - 1);
    p.restore();
    if (showMargins_) {
        const QRectF c = layout_->Format().ContentRectPx();
        QPen pen(QColor(0x80, 0x80, 0x80), 0, Qt::DotLine);
        p.setPen(pen);
        // The painter is back in viewport coordinates here, so the zoom is applied by hand and the
        // dotted pen is not scaled.
        p.drawRect(QRectF(r.topLeft() + c.topLeft() * zoom_, c.size() * zoom_));
    }
}

void TPrintPreview::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Left) return Previous();
    if (e->key() == Qt::Key_Right) return Next();
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace richview
