#pragma once
// Printing of a page layout: the pages are those of the page view, drawn at the
// printer's resolution. No widget; the print dialog belongs to the caller.
#include "PageLayout.h"

#include <QString>

class QPrinter;

namespace richview {

struct TPrintOptions {
    int fromPage = 0;  // from 1; 0 and 0 print all pages
    int toPage = 0;
    int copies = 1;
    bool collate = true;
    QString title;  // job title
};

class TPrintEngine {
public:
    explicit TPrintEngine(TPageLayout& layout) : layout_(layout) {}

    // Lays the document out at the page format's width (the web view may have set
    // another) and answers the page count.
    int FormatPages();
    // Prints; false when the range holds no page or the printer cannot be drawn on.
    bool Print(QPrinter& printer, const TPrintOptions& options);
    // Sets the printer's paper, orientation and full-page mode from the page format.
    void SetupPrinter(QPrinter& printer) const;
    // Prints to a PDF file.
    bool PrintToPdf(const QString& path, const TPrintOptions& options);

private:
    TPageLayout& layout_;
};

} // namespace richview
