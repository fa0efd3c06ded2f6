/*
 * Builds documents whose text reveals its own line number, and gives the tests ways to measure and
 * compare pages. The counter in LinesDocument is written into each paragraph, so LineAt can turn a
 * page's first position back into the line expected there. PdfPageText goes through RunProgram and
 * reads a PDF with an external tool, while DifferingShare compares rendered pages as images.
 * WaitFor keeps events flowing for work that proceeds in the event loop.
 */
#include "PageViewFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextBlock>
#include <QThread>

namespace pageviewtest {

std::unique_ptr<richview::TRichDocument> LinesDocument(int n) {
    auto doc = std::make_unique<richview::TRichDocument>();
    QTextCursor c(doc->Document());
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(12);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) c.insertBlock();
        c.insertText(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')), f);
    }
    c.setPosition(0);
    doc->SetTextCursor(c);
    // Building the lines is not an undo step, so Undo in a test takes back only that test's own
    // edits.
    doc->ClearUndo();
    return doc;
}

int LineAt(const richview::TRichDocument& doc, int position) {
    // A position outside the document finds no block, whose number is -1, so the answer is 0.
    return doc.Document()->findBlock(position).blockNumber() + 1;
}

double LineHeight(const richview::TRichDocument& doc) {
    return doc.Document()->documentLayout()->blockBoundingRect(doc.Document()->firstBlock()).height();
}

QByteArray RunProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

QString PdfPageText(const QString& pdf, int page) {
    return QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                              QString::number(page), pdf, QStringLiteral("-")}));
}

bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

double DifferingShare(const QImage& a, const QImage& b, int factor, int tolerance) {
    // Integer division drops the remainder and both images are cropped to whole cells: 790 pixels
    // at factor 4 give 197 cells from 788 pixels.
    const QSize size(std::min(a.width(), b.width()) / factor, std::min(a.height(), b.height()) / factor);
    const QImage sa = a.copy(0, 0, size.width() * factor, size.height() * factor)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_Grayscale8);
    const QImage sb = b.copy(0, 0, size.width() * factor, size.height() * factor)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_Grayscale8);
    qint64 differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        const uchar* ra = sa.constScanLine(y);
        const uchar* rb = sb.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            if (std::abs(int(ra[x]) - int(rb[x])) > tolerance) ++differing;
    }
    // The lower bound of 1 makes empty images answer 0 instead of dividing by zero.
    return double(differing) / std::max(1, size.width() * size.height());
}

} // namespace pageviewtest
