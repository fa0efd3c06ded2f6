#pragma once
// The print preview's page control: one page of a page layout at a time, drawn as it
// prints, with zoom, page-width and full-page modes and dotted margin lines.
#include "PageEditor.h"

#include <QAbstractScrollArea>

namespace richview {

class TPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget* parent = nullptr);

    // The layout to show (not owned); the preview starts at its first page.
    void SetLayout(TPageLayout* layout);
    TPageLayout* Layout() const { return layout_; }

    int PageCount() const;
    int CurrentPage() const { return page_; }  // from 1; 0 without pages
    void SetCurrentPage(int page);
    void First();
    void Previous();
    void Next();
    void Last();

    double ZoomPercent() const { return zoom_ * 100; }
    void SetZoomPercent(double percent);  // 10 to 500, switches to custom zoom
    TZoomMode ZoomMode() const { return zoomMode_; }
    void SetZoomMode(TZoomMode mode);
    bool ShowMargins() const { return showMargins_; }
    void SetShowMargins(bool show);

    QRectF PaperRect() const;  // viewport coordinates of the shown page
    // The shown page as drawn, at the given scale of layout pixels.
    QImage RenderPage(int page, double scale) const;

signals:
    void PageChanged(int page);
    void ZoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    void applyZoomMode();
    void setZoom(double zoom);
    void updateScrollBars();
    QSizeF sceneSize() const;

    TPageLayout* layout_ = nullptr;
    int page_ = 0;
    double zoom_ = 1.0;
    TZoomMode zoomMode_ = TZoomMode::FullPage;
    bool showMargins_ = true;
};

} // namespace richview
