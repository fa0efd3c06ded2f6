#pragma once
// Documents of known lines and helpers shared by the page-view tests.
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QImage>
#include <QString>

#include <memory>

namespace pageviewtest {

// n one-line paragraphs "Line 001", "Line 002", ... in Arial 12 pt.
std::unique_ptr<richview::TRichDocument> LinesDocument(int n);
// The 1-based number of the paragraph holding a position.
int LineAt(const richview::TRichDocument& doc, int position);
// Height of one of those lines in layout pixels.
double LineHeight(const richview::TRichDocument& doc);
// Runs a program and answers its standard output (empty when it failed).
QByteArray RunProgram(const QString& program, const QStringList& args);
// Text of one page of a PDF file.
QString PdfPageText(const QString& pdf, int page);
// Spins the event loop until the condition holds or 30 s pass: the bound catches work that
// never ends, not slow work (the sanitizer build under a full parallel run cuts a long text
// in several seconds).
bool WaitFor(const std::function<bool()>& condition);
// Share of pixels whose grey levels differ by more than `tolerance`, after both images
// are smoothed by shrinking them by `factor` (hinting moves single pixels, not text).
double DifferingShare(const QImage& a, const QImage& b, int factor, int tolerance);

} // namespace pageviewtest
