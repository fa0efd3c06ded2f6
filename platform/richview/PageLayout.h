#pragma once
// Page format and pagination of a rich document, without any widget. The page view,
// printing and the print preview all take their pages from one TPageLayout, so a
// page breaks at the same place wherever it is shown.
//
// The document is laid out once as one column of the page's text width (pixels at
// 96 dpi); pages are then cut between lines: a page ends before the first line that
// would run past the bottom margin, before a paragraph with a forced page break, and
// between table rows. Each page is a slice [Top, Bottom) of that column.
#include <QAbstractTextDocumentLayout>
#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVector>

class QPainter;
class QTextDocument;

namespace richview {

class TFlowLayout;

enum class TPaperFormat { A4, A5, Letter };
enum class TPageOrientation { Portrait, Landscape };

constexpr double kPixelsPerInch = 96.0;
inline double MmToPx(double mm) { return mm * kPixelsPerInch / 25.4; }
inline double PxToMm(double px) { return px * 25.4 / kPixelsPerInch; }

struct TPageFormat {
    TPaperFormat paper = TPaperFormat::A4;
    TPageOrientation orientation = TPageOrientation::Portrait;
    // Margins and the header and footer distances from the paper's edge, in millimetres.
    double leftMm = 35, rightMm = 15, topMm = 25, bottomMm = 25;
    double headerMm = 10, footerMm = 10;

    QSizeF PaperSizeMm() const;  // turned for landscape
    QSizeF PaperSizePx() const;
    // Margins as laid out: never negative, and the text area keeps at least a
    // minimum size however large the margins are set.
    QMarginsF MarginsPx() const;
    QRectF ContentRectPx() const;  // text area on the paper
    bool operator==(const TPageFormat&) const = default;
};

// A page: the characters [First, End) and the slice [Top, Bottom) of the layout.
struct TPage {
    int first = 0;
    int end = 0;
    double top = 0;
    double bottom = 0;
};

class TPageLayout : public QObject {
    Q_OBJECT
public:
    using Selections = QVector<QAbstractTextDocumentLayout::Selection>;

    explicit TPageLayout(QTextDocument* doc, QObject* parent = nullptr);
    ~TPageLayout() override;

    QTextDocument* Document() const { return doc_; }
    const TPageFormat& Format() const { return format_; }
    void SetFormat(const TPageFormat& format);
    // Width of the text column; 0 (the default) follows the page format. The web
    // view sets the window's width here.
    void SetTextWidth(double width);
    double TextWidth() const;
    bool FollowsPageFormat() const { return customWidth_ <= 0; }

    // A window showing the pages cuts a long document a slice at a time from the event
    // loop; without this (printing, the preview) every page is cut at once.
    void SetCutInBackground(bool background) { background_ = background; }

    // The lines changed without a change of the text (wrap mode, text options).
    void Invalidate();

    // Pages cut so far, and one more for the rest while the document is still being
    // cut (from the event loop, PagesChanged after each slice).
    int PageCount() const;
    bool Complete() const;
    TPage Page(int index) const;  // index clamped to the pages
    QVector<TPage> Pages() const;
    int PageAtPosition(int position) const;
    int PageAtY(double y) const;
    // Height of the laid-out column; while pages are still being cut, that of the pages cut
    // and one more.
    double DocumentHeight() const;

    // Caret geometry in layout coordinates: the line's rectangle (zero width).
    QRectF CursorRect(int position) const;
    // Start of the paragraph at layout height y, searched from the paragraph holding
    // fromPosition on (the layout's own hit test walks every paragraph).
    int BlockStartAtY(double y, int fromPosition = 0) const;
    // The pieces of [start, end) on each line it covers, in layout coordinates.
    QVector<QRectF> TextRects(int start, int end) const;
    // Line (1-based) of a position within its page, and its column (1-based).
    QPair<int, int> LineAndColumnInPage(int position) const;

    // Paints page `index` with (0, 0) at the top-left of the text area.
    void PaintPage(QPainter& painter, int index, const Selections& selections = {}) const;
    // Paints page `index` on its paper: (0, 0) is the paper's top-left corner. The
    // page view, the printer and the preview all draw pages through here.
    void PaintPaper(QPainter& painter, int index, const Selections& selections = {}) const;
    // Paints the slice [top, bottom) of the layout with (0, 0) at its top-left.
    void PaintSlice(QPainter& painter, double top, double bottom, const Selections& selections = {}) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The pages (count or breaks) may have changed.
    void PagesChanged();
    // More pages of a long document were cut; those cut before stay as they were.
    void PagesAdded();

private:
    TFlowLayout* flow() const;
    // Gives the document the lighter layout of plain paragraphs, or the text document's own.
    void useLayout(bool flowLayout);
    void chooseLayout(int from, int added);
    void onContentsChange(int from, int removed, int added);
    void applyWidth();
    void ensurePaginated() const;
    // Cuts pages from pageIndex on; stops, when timed, after a slice of time, else once
    // untilPosition is on a finished page.
    void paginateFrom(int pageIndex, int untilPosition, bool timed) const;
    // Cuts on until position and y lie on finished pages (or the end is reached).
    void paginateTo(int position, double y) const;
    void scheduleMore() const;
    static constexpr int kSliceMs = 12;

    QTextDocument* doc_;
    TPageFormat format_;
    double customWidth_ = 0;
    mutable QVector<TPage> pages_;
    mutable int dirtyFrom_ = 0;  // first changed position since the last pagination, INT_MAX when clean
    mutable int changes_ = 0;    // changes since the last pagination
    mutable int changeEnd_ = 0;  // end of the only change, in new positions
    mutable int changeDelta_ = 0;
    bool inPagination_ = false;
    mutable bool complete_ = true;
    bool background_ = false;
    mutable bool relayout_ = false;
    mutable bool moreQueued_ = false;
    mutable bool addedQueued_ = false;
};

} // namespace richview
