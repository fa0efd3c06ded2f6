/*
 * Prints a range of layout pages on a QPrinter, which may be a real printer or one set to write a
 * PDF file; both end up in Print. Print lays the pages out, cuts the range to those that exist,
 * sets paper and copies, and then has the layout paint page after page, scaled to the printer's
 * resolution. The layout's document is the one it shows elsewhere, so display options changed for
 * the job are put back when it ends.
 */
#include "PrintEngine.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

namespace richview {

namespace {

// Non-printing characters shown on screen are not printed; the layout keeps its lines
// since showing them changes no widths.
class HideSpecialCharacters {
public:
    explicit HideSpecialCharacters(QTextDocument* doc) : doc_(doc), saved_(doc->defaultTextOption()) {
        const auto shown = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
        if (saved_.flags() & shown) {
            QTextOption o = saved_;
            o.setFlags(o.flags() & ~shown);
            doc_->setDefaultTextOption(o);
            changed_ = true;
        }
    }
    // Runs on all returns from Print after the object is made, including a painter that fails to
    // begin.
    ~HideSpecialCharacters() {
        if (changed_) doc_->setDefaultTextOption(saved_);
    }
    HideSpecialCharacters(const HideSpecialCharacters&) = delete;
    HideSpecialCharacters& operator=(const HideSpecialCharacters&) = delete;

private:
    // Not owned; the document must outlive this object, which writes to it on destruction.
    QTextDocument* doc_;
    QTextOption saved_;
    bool changed_ = false;
};

QPageSize pageSizeOf(TPaperFormat paper) {
    switch (paper) {
    case TPaperFormat::A4: return QPageSize(QPageSize::A4);
    case TPaperFormat::A5: return QPageSize(QPageSize::A5);
    case TPaperFormat::Letter: return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QPageSize::A4);
}

} // namespace

int TPrintEngine::FormatPages() {
    // Width 0 stands for the page format's own width.
    if (!layout_.FollowsPageFormat()) layout_.SetTextWidth(0);
    return layout_.PageCount();
}

void TPrintEngine::SetupPrinter(QPrinter& printer) const {
    const TPageFormat& f = layout_.Format();
    // With full page and zero margins the painter's origin is the paper's corner. PaintPaper draws
    // the whole paper, so printer margins would shift the page a second time.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSizeOf(f.paper),
                                      f.orientation == TPageOrientation::Landscape ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool TPrintEngine::Print(QPrinter& printer, const TPrintOptions& options) {
    const int count = FormatPages();
    int from = options.fromPage, to = options.toPage;
    if (from == 0 && to == 0) {
        from = 1;
        to = count;
    }
    // For ten pages, 3 to 99 becomes 3 to 10, and 0 to 5 becomes 1 to 5.
    from = std::max(from, 1);
    to = std::min(to, count);
    if (count == 0 || from > to) return false;

    SetupPrinter(printer);
    printer.setDocName(options.title);
    const int copies = std::max(1, options.copies);
    // copies the printer cannot make itself are drawn as pages
    int ownCopies = 1;
    // Copies are made either by the printer or by the loops below. If both did it, 3 copies would
    // come out as 9.
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(options.collate);
    } else {
        printer.setCopyCount(1);
        ownCopies = copies;
    }
    HideSpecialCharacters hide(layout_.Document());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double scale = printer.resolution() / kPixelsPerInch;
    bool first = true;
    auto printPage = [&](int page) {
        // begin has already opened the first sheet, so a new page here would leave it blank.
        if (!first && !printer.newPage()) return false;
        first = false;
        painter.save();
        painter.scale(scale, scale);
        layout_.PaintPaper(painter, page - 1);
        painter.restore();
        return true;
    };
    bool ok = true;
    // Pages 1 to 2 in two own copies come out as 1 2 1 2 when collated, else as 1 1 2 2.
    if (options.collate) {
        for (int c = 0; c < ownCopies && ok; ++c)
            for (int p = from; p <= to && ok; ++p) ok = printPage(p);
    } else {
        for (int p = from; p <= to && ok; ++p)
            for (int c = 0; c < ownCopies && ok; ++c) ok = printPage(p);
    }
    // end stands first so that the job is closed even after a failed page.
    return painter.end() && ok;
}

bool TPrintEngine::PrintToPdf(const QString& path, const TPrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return Print(printer, options);
}

} // namespace richview
