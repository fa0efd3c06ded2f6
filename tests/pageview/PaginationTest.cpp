// One pagination for view, printer and preview: where pages break, and that the
// printed page looks like the page on screen.
#include "PageViewFixture.h"
#include "richview/PrintEngine.h"
#include "richview/PlainText.h"
#include "richview/PrintPreview.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextTable>

using namespace richview;
using namespace pageviewtest;

namespace {

// Lines that fit on a page of the format.
int LinesPerPage(const TRichDocument& doc, const TPageFormat& f) {
    return int(f.ContentRectPx().height() / LineHeight(doc));
}

QVector<int> FirstLines(const TRichDocument& doc, const TPageLayout& layout) {
    QVector<int> out;
    for (const TPage& p : layout.Pages()) out.append(LineAt(doc, p.first));
    return out;
}

QVector<int> ExpectedFirstLines(int lines, int perPage) {
    QVector<int> out;
    for (int first = 1; first <= lines; first += perPage) out.append(first);
    return out;
}

QString TempPdf(const QString& name) { return testsupport::ProgramFolder() + name; }

} // namespace

TEST(PageFormat, PaperSizesAndMargins) {
    TPageFormat f;
    EXPECT_NEAR(f.PaperSizePx().width(), 793.7, 0.1);
    EXPECT_NEAR(f.PaperSizePx().height(), 1122.5, 0.1);
    f.orientation = TPageOrientation::Landscape;
    EXPECT_NEAR(f.PaperSizeMm().width(), 297, 1e-9);
    f.paper = TPaperFormat::Letter;
    EXPECT_NEAR(f.PaperSizeMm().height(), 215.9, 1e-9);
    // margins larger than the paper still leave a text area; negative ones count as 0
    f.leftMm = 200;
    f.rightMm = 200;
    f.topMm = -5;
    EXPECT_GT(f.ContentRectPx().width(), 30);
    EXPECT_EQ(f.ContentRectPx().top(), 0);
}

TEST(Pagination, KnownLinesBreakWhereTheyFit) {
    auto doc = LinesDocument(200);
    TPageLayout layout(doc->Document());
    const int perPage = LinesPerPage(*doc, layout.Format());
    ASSERT_GT(perPage, 20);
    EXPECT_EQ(FirstLines(*doc, layout), ExpectedFirstLines(200, perPage));
    // pages follow one another without gap or overlap
    const QVector<TPage> pages = layout.Pages();
    for (int i = 1; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].first, pages[i - 1].end);
        EXPECT_DOUBLE_EQ(pages[i].top, pages[i - 1].bottom);
        EXPECT_LE(pages[i - 1].bottom - pages[i - 1].top, layout.Format().ContentRectPx().height());
    }
}

TEST(Pagination, MarginsAndOrientationMoveTheBreaks) {
    auto doc = LinesDocument(200);
    TPageLayout layout(doc->Document());
    const int before = LinesPerPage(*doc, layout.Format());
    struct Case {
        const char* name;
        std::function<void(TPageFormat&)> change;
    };
    const Case cases[] = {
        {"top margin +30 mm", [](TPageFormat& f) { f.topMm += 30; }},
        {"bottom margin -15 mm", [](TPageFormat& f) { f.bottomMm -= 15; }},
        {"landscape", [](TPageFormat& f) { f.orientation = TPageOrientation::Landscape; }},
        {"A5", [](TPageFormat& f) { f.paper = TPaperFormat::A5; }},
        {"letter", [](TPageFormat& f) { f.paper = TPaperFormat::Letter; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPageFormat f;
        c.change(f);
        layout.SetFormat(f);
        const int perPage = LinesPerPage(*doc, f);
        EXPECT_EQ(FirstLines(*doc, layout), ExpectedFirstLines(200, perPage));
    }
    layout.SetFormat(TPageFormat());
    EXPECT_EQ(FirstLines(*doc, layout), ExpectedFirstLines(200, before));
}

TEST(Pagination, ForcedBreakAndEditsBeforeIt) {
    auto doc = LinesDocument(30);
    TPageLayout layout(doc->Document());
    QTextCursor c(doc->Document()->findBlockByNumber(9));
    doc->SetTextCursor(c);
    doc->InsertPageBreak();
    ASSERT_EQ(layout.PageCount(), 2);
    EXPECT_EQ(LineAt(*doc, layout.Page(1).first), 10);
    // lines added before the break leave it on its paragraph
    QTextCursor start(doc->Document());
    start.insertText(QStringLiteral("new\n"));
    EXPECT_EQ(layout.PageCount(), 2);
    EXPECT_EQ(doc->Document()->findBlock(layout.Page(1).first).text(), QStringLiteral("Line 010"));
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(layout.PageCount(), 1);
}

TEST(Pagination, TypingInTheMiddleRepeatsTheLaterBreaks) {
    auto doc = LinesDocument(400);
    TPageLayout layout(doc->Document());
    const QVector<int> before = FirstLines(*doc, layout);
    // a character typed into a line moves no break; a new line moves every later one
    QTextCursor c(doc->Document()->findBlockByNumber(100));
    c.insertText(QStringLiteral("x"));
    EXPECT_EQ(FirstLines(*doc, layout), before);
    c.insertBlock();
    const QVector<int> after = FirstLines(*doc, layout);
    const int perPage = LinesPerPage(*doc, layout.Format());
    EXPECT_EQ(after, ExpectedFirstLines(401, perPage));
    // and the pages still end where the next begins
    const QVector<TPage> pages = layout.Pages();
    for (int i = 1; i < pages.size(); ++i) EXPECT_EQ(pages[i].first, pages[i - 1].end);
}

TEST(Pagination, TableRowsAreNotCut) {
    auto doc = LinesDocument(40);
    QTextCursor c(doc->Document());
    c.movePosition(QTextCursor::End);
    doc->SetTextCursor(c);
    doc->InsertTable(80, 3);
    TPageLayout layout(doc->Document());
    ASSERT_GE(layout.PageCount(), 3);
    auto* table = qobject_cast<QTextTable*>(doc->Document()->frameAt(layout.Page(1).first + 1));
    for (int i = 1; i < layout.PageCount(); ++i) {
        const int first = layout.Page(i).first;
        QTextTable* t = qobject_cast<QTextTable*>(doc->Document()->frameAt(first));
        if (!t) continue;  // page starts outside the table
        table = t;
        EXPECT_EQ(t->cellAt(first).column(), 0) << "page " << i + 1;
        EXPECT_EQ(t->cellAt(first).firstPosition(), first) << "page " << i + 1;
    }
    EXPECT_NE(table, nullptr);
}

TEST(Pagination, ViewPdfAndPreviewBreakAlike) {
    auto doc = LinesDocument(150);
    TPageEditor editor(doc.get());
    TPageFormat f;
    f.topMm = 40;
    editor.SetPageFormat(f);
    TPageLayout& layout = *editor.Layout();
    const QVector<int> first = FirstLines(*doc, layout);
    ASSERT_GE(first.size(), 3);

    const QString pdf = TempPdf(QStringLiteral("lines.pdf"));
    TPrintEngine engine(layout);
    ASSERT_TRUE(engine.PrintToPdf(pdf, {}));
    const QString info = QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(first.size())))) << info.toStdString();
    for (int i = 0; i < first.size(); ++i) {
        const QStringList lines = PdfPageText(pdf, i + 1).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().trimmed(), QStringLiteral("Line %1").arg(first[i], 3, 10, QLatin1Char('0')));
    }

    TPrintPreview preview;
    preview.resize(800, 1000);
    preview.SetLayout(&layout);
    EXPECT_EQ(preview.PageCount(), first.size());
    editor.resize(900, 1300);
    editor.show();
    editor.SetZoomPercent(100);
    for (int page = 1; page <= first.size(); ++page) {
        SCOPED_TRACE(page);
        editor.GoToPage(page);
        const QImage view = editor.viewport()->grab().toImage();
        const QRect paper = editor.PaperRect(page - 1).toRect().adjusted(2, 2, -2, -2);
        ASSERT_TRUE(editor.viewport()->rect().contains(paper));
        const QImage shown = preview.RenderPage(page, 1.0).copy(paper.translated(-editor.PaperRect(page - 1).topLeft().toPoint()));
        EXPECT_LT(DifferingShare(view.copy(paper), shown, 1, 0), 0.001);
    }
}

TEST(Printing, RangeCopiesCollateAndTitle) {
    auto doc = LinesDocument(150);
    TPageLayout layout(doc->Document());
    ASSERT_GE(layout.PageCount(), 3);
    struct Case {
        TPrintOptions options;
        QVector<int> pages;  // the page printed on each sheet
    };
    const Case cases[] = {
        {{2, 3, 2, true, QStringLiteral("Orvik.1 Print File...")}, {2, 3, 2, 3}},
        {{2, 3, 2, false, QStringLiteral("Orvik.1 Print File...")}, {2, 2, 3, 3}},
        {{3, 3, 1, true, QString()}, {3}},
    };
    const int perPage = LinesPerPage(*doc, layout.Format());
    for (const Case& c : cases) {
        const QString pdf = TempPdf(QStringLiteral("range.pdf"));
        TPrintEngine engine(layout);
        ASSERT_TRUE(engine.PrintToPdf(pdf, c.options));
        for (int sheet = 0; sheet < c.pages.size(); ++sheet) {
            const QString text = PdfPageText(pdf, sheet + 1).trimmed();
            EXPECT_TRUE(text.startsWith(QStringLiteral("Line %1").arg((c.pages[sheet] - 1) * perPage + 1, 3, 10, QLatin1Char('0'))))
                << "sheet " << sheet + 1 << ": " << text.left(20).toStdString();
        }
        EXPECT_TRUE(PdfPageText(pdf, int(c.pages.size()) + 1).isEmpty());
        if (!c.options.title.isEmpty()) {
            EXPECT_TRUE(QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {pdf})).contains(c.options.title));
        }
    }
    TPrintEngine engine(layout);
    EXPECT_FALSE(engine.PrintToPdf(TempPdf(QStringLiteral("none.pdf")), {4, 3, 1, true, {}}));
    EXPECT_FALSE(engine.PrintToPdf(TempPdf(QStringLiteral("none.pdf")), {layout.PageCount() + 1, layout.PageCount() + 2, 1, true, {}}));
}

TEST(Printing, PrintedPageLooksLikeTheViewAt100Percent) {
    auto doc = LinesDocument(60);
    {
        // some weight and colour on the page besides the lines
        QTextCursor c(doc->Document()->findBlockByNumber(3));
        c.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(20);
        c.mergeCharFormat(bold);
    }
    TPageEditor editor(doc.get());
    editor.resize(900, 1300);
    editor.show();
    editor.SetZoomPercent(100);
    const QString pdf = TempPdf(QStringLiteral("page.pdf"));
    TPrintEngine engine(*editor.Layout());
    ASSERT_TRUE(engine.PrintToPdf(pdf, {1, 1, 1, true, {}}));
    const QString png = TempPdf(QStringLiteral("page"));
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    QImage printed(png + QStringLiteral(".png"));
    ASSERT_FALSE(printed.isNull()) << "pdftoppm (poppler-utils) is needed";
    EXPECT_NEAR(printed.width(), 794, 1);
    EXPECT_NEAR(printed.height(), 1123, 1);

    editor.GoToPage(1);
    const QRect paper = editor.PaperRect(0).toRect();
    const QImage view = editor.viewport()->grab().toImage().copy(paper.adjusted(2, 2, -2, -2));
    printed = printed.copy(QRect(2, 2, view.width(), view.height()));
    // the text sits in the same places: after smoothing, nearly every pixel agrees
    EXPECT_LT(DifferingShare(view, printed, 4, 48), 0.01);
    // a page shifted by one line does not
    EXPECT_GT(DifferingShare(view, printed.copy(0, int(LineHeight(*doc)), printed.width(), printed.height()), 4, 48), 0.02);
}

TEST(Pagination, RemovingAForcedBreakJoinsThePages) {
    auto doc = LinesDocument(10);
    TPageLayout layout(doc->Document());
    QTextCursor c(doc->Document()->findBlockByNumber(4));
    doc->SetTextCursor(c);
    doc->InsertPageBreak();
    ASSERT_EQ(layout.PageCount(), 2);
    doc->RemovePageBreak();
    EXPECT_EQ(layout.PageCount(), 1);
    // and a long paragraph shortened on the second page moves its rest back
    auto many = LinesDocument(120);
    TPageLayout paged(many->Document());
    const int first = LineAt(*many, paged.Page(1).first);
    QTextCursor cut(many->Document()->findBlockByNumber(first - 2));
    cut.movePosition(QTextCursor::EndOfBlock);
    cut.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cut.removeSelectedText();  // joins the last line of page 1 with the first of page 2
    EXPECT_EQ(LineAt(*many, paged.Page(1).first), first);
}

// The page view cuts a long document a slice at a time: its page count grows from the
// event loop to the count a printer gets at once, with the same breaks; an edit while it
// is still cutting is followed too.
TEST(Pagination, CuttingInTheBackgroundEndsWithThePrintersPages) {
    QString text;
    for (int i = 0; i < 60000; ++i) text += QStringLiteral("line %1 of a long plain text that fills the width of the page\n").arg(i);
    TRichDocument shown, printed;
    SetDocumentText(shown, text);
    SetDocumentText(printed, text);
    TPageLayout view(shown.Document());
    view.SetCutInBackground(true);
    TPageLayout printer(printed.Document());

    const int whole = printer.PageCount();
    EXPECT_TRUE(printer.Complete());
    const int atFirst = view.PageCount();
    EXPECT_LT(atFirst, whole);
    EXPECT_FALSE(view.Complete());
    // the first pages are those the printer cuts
    EXPECT_EQ(view.Page(0).end, printer.Page(0).end);
    // the height of the view so far (the normal view's scroll range) is that of the pages
    // cut: asking it does not lay the whole text out first
    EXPECT_LT(view.DocumentHeight(), printer.DocumentHeight() / 2);
    EXPECT_FALSE(view.Complete());

    // a line typed at the top while the rest is being cut, on both
    for (TRichDocument* d : {&shown, &printed}) QTextCursor(d->Document()).insertText(QStringLiteral("new first line\n"));
    int seen = atFirst;
    QVector<int> counts;
    ASSERT_TRUE(WaitFor([&] {
        if (view.PageCount() != seen) counts.append(seen = view.PageCount());
        return view.Complete();
    }));
    EXPECT_GT(counts.size(), 1) << "the count grows as the pages are cut";
    const QVector<TPage> a = view.Pages(), b = printer.Pages();
    EXPECT_DOUBLE_EQ(view.DocumentHeight(), printer.DocumentHeight());
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].first, b[i].first) << i;
        ASSERT_DOUBLE_EQ(a[i].top, b[i].top) << i;
    }
    // a position far down asks for its page at once, without waiting for the event loop
    TRichDocument again;
    SetDocumentText(again, text);
    TPageLayout jump(again.Document());
    jump.SetCutInBackground(true);
    const int end = again.Document()->characterCount() - 1;
    EXPECT_EQ(jump.PageAtPosition(end), whole - 1);
    EXPECT_EQ(jump.PageCount(), whole);
}
