// The light layout of plain paragraphs: its lines are those of the text document's own
// layout, whichever thread broke them, after edits too; anything more than plain
// paragraphs gets the document's own layout.
#include "PageViewFixture.h"
#include "richview/FlowLayout.h"
#include "richview/PageLayout.h"
#include "richview/PlainText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

using namespace richview;
using namespace pageviewtest;

namespace {

// Paragraphs of the kinds a text file holds, in the scripts and shapes that break lines
// differently; several hundred kilobytes of them, so that other threads break most.
QString MixedText(int repeats) {
    const QStringList kinds = {
        QStringLiteral("The quick brown fox jumps over the lazy dog while the cat watches from the warm windowsill, "
                       "and the rain keeps falling on the old roof of the barn beyond the field."),
        QStringLiteral("Съешь же ещё этих мягких французских булок да выпей чаю, пока солнце не село за высокие горы "
                       "и не стало темно в долине у реки."),
        QString(),
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A \u0627\u0644\u0639\u0627\u0644\u0645 "
                       "\u0627\u0644\u0643\u0628\u064A\u0631 \u0648\u0627\u0644\u062C\u0645\u064A\u0644 latin words inside "
                       "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A \u0627\u0644\u0639\u0627\u0644\u0645 "
                       "\u0627\u0644\u0643\u0628\u064A\u0631"),
        QStringLiteral("12345 67890 12345 67890 12345 67890 12345 67890 12345 67890 12345 67890 12345 67890 12345 "
                       "67890 12345 67890 12345 67890"),
        QStringLiteral("Columns\tof\ttabbed\tvalues\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18"),
        QString(300, QLatin1Char('x')) + QStringLiteral(" a word longer than a line"),
        QStringLiteral("A line\u2028broken by hand\u2028three times\u2028here"),
        QStringLiteral("   leading and trailing spaces   "),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D5\u05E2\u05D5\u05D3 \u05DE\u05D9\u05DC\u05D9\u05DD "
                       "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D5\u05E2\u05D5\u05D3 \u05DE\u05D9\u05DC\u05D9\u05DD "
                       "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D5\u05E2\u05D5\u05D3 \u05DE\u05D9\u05DC\u05D9\u05DD"),
    };
    QStringList out;
    for (int i = 0; i < repeats; ++i) out += kinds;
    return out.join(QLatin1Char('\n'));
}

// The text document's own layout of the same text and width, on the same 96-dpi device.
struct OwnLayout {
    explicit OwnLayout(const QTextDocument& doc) : copy(doc.clone()), device(1, 1, QImage::Format_ARGB32_Premultiplied) {
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        copy->documentLayout()->setPaintDevice(&device);
        copy->setPageSize(doc.pageSize());
    }
    std::unique_ptr<QTextDocument> copy;
    QImage device;
};

// Every paragraph's line starts, line tops and top in the flow layout are those of the
// document's own layout.
void ExpectSameLines(const TFlowLayout& flow, const QTextDocument& doc) {
    OwnLayout own(doc);
    QAbstractTextDocumentLayout* lay = own.copy->documentLayout();
    ASSERT_EQ(own.copy->blockCount(), doc.blockCount());
    int differing = 0;
    for (QTextBlock b = own.copy->begin(); b.isValid(); b = b.next()) {
        const int n = b.blockNumber();
        const QRectF br = lay->blockBoundingRect(b);
        const std::vector<TFlowLayout::TLine>& lines = flow.Lines(n);
        QTextLayout* tl = b.layout();
        bool same = std::abs(flow.BlockTop(n) - br.top()) < 0.01 && std::abs(flow.BlockHeight(n) - br.height()) < 0.01 &&
                    int(lines.size()) == tl->lineCount();
        for (int i = 0; same && i < tl->lineCount(); ++i)
            same = lines[std::size_t(i)].start == tl->lineAt(i).textStart() && std::abs(lines[std::size_t(i)].top - tl->lineAt(i).y()) < 0.01;
        if (!same && ++differing <= 3)
            ADD_FAILURE() << "paragraph " << n << " (" << b.text().left(30).toStdString() << "): top " << flow.BlockTop(n) << " vs "
                          << br.top() << ", lines " << lines.size() << " vs " << tl->lineCount();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_DOUBLE_EQ(flow.Height(), lay->documentSize().height());
}

TFlowLayout* FlowOf(const TRichDocument& doc) { return qobject_cast<TFlowLayout*>(doc.Document()->documentLayout()); }

// A document of the mixed text, cut into pages, with the light layout that gave it.
struct FlowDocument : ::testing::Test {
    void Paginate() {
        pages = std::make_unique<TPageLayout>(doc.Document());
        flow = FlowOf(doc);
        ASSERT_NE(flow, nullptr);
    }
    TRichDocument doc;
    std::unique_ptr<TPageLayout> pages;
    TFlowLayout* flow = nullptr;
};

} // namespace

TEST_F(FlowDocument, LinesAreThoseOfTheDocumentsOwnLayout) {
    SetDocumentText(doc, MixedText(400));
    // a run of another font and a paragraph in a font of its own: broken on the window's thread
    QTextCursor c(doc.Document()->findBlockByNumber(5));
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 3);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    QTextCursor big(doc.Document()->findBlockByNumber(11));
    big.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat large;
    large.setFontPointSize(18);
    big.mergeCharFormat(large);

    ASSERT_NO_FATAL_FAILURE(Paginate());
    ExpectSameLines(*flow, *doc.Document());
    // the paragraphs drawn get the same lines in their own text layout
    for (int n : {0, 1, 3, 5, 11, 2001, doc.Document()->blockCount() - 1}) {
        const QTextBlock b = doc.Document()->findBlockByNumber(n);
        const QRectF br = doc.Document()->documentLayout()->blockBoundingRect(b);
        EXPECT_DOUBLE_EQ(br.top(), flow->BlockTop(n));
        ASSERT_EQ(b.layout()->lineCount(), int(flow->Lines(n).size())) << n;
        for (int i = 0; i < b.layout()->lineCount(); ++i) EXPECT_EQ(b.layout()->lineAt(i).textStart(), flow->Lines(n)[std::size_t(i)].start);
    }
}

// Word wrap off, the spaces and tabs shown, a narrow web-view width: the lines follow the
// document's options and width as the document's own layout does.
TEST_F(FlowDocument, LinesFollowTheTextOptionsAndWidth) {
    SetDocumentText(doc, MixedText(150));
    ASSERT_NO_FATAL_FAILURE(Paginate());
    QTextDocument* d = doc.Document();
    const QTextOption original = d->defaultTextOption();
    struct Case {
        const char* what;
        QTextOption::WrapMode wrap;
        QTextOption::Flags flags;
        double width;
    };
    const Case cases[] = {
        {"no wrap", QTextOption::NoWrap, {}, 0},
        {"spaces and tabs shown", QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::ShowTabsAndSpaces, 0},
        {"a narrow window", QTextOption::WrapAtWordBoundaryOrAnywhere, {}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextOption o = original;
        o.setWrapMode(c.wrap);
        o.setFlags(c.flags);
        d->setDefaultTextOption(o);
        pages->SetTextWidth(c.width);
        ExpectSameLines(*flow, *d);
        if (c.wrap == QTextOption::NoWrap) {
            // one line a paragraph, the widest one setting the document's width
            EXPECT_EQ(flow->Lines(0).size(), 1u);
            EXPECT_GT(flow->documentSize().width(), pages->TextWidth());
        }
    }
}

TEST_F(FlowDocument, EditsMoveTheParagraphsAfterThem) {
    SetDocumentText(doc, MixedText(200));
    ASSERT_NO_FATAL_FAILURE(Paginate());
    flow->Height();
    QTextDocument* d = doc.Document();
    struct Edit {
        const char* what;
        std::function<void(QTextCursor&)> apply;
    };
    const Edit edits[] = {
        {"a word typed in the middle", [](QTextCursor& c) { c.insertText(QStringLiteral(" inserted words that wrap the line")); }},
        {"paragraphs added", [](QTextCursor& c) { c.insertText(QStringLiteral("one\ntwo\nthree long enough to be a paragraph")); }},
        {"paragraphs joined", [](QTextCursor& c) {
             c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 25);
             c.removeSelectedText();
         }},
        {"the first character removed", [](QTextCursor& c) {
             c.movePosition(QTextCursor::Start);
             c.deleteChar();
         }},
        {"text added at the end", [](QTextCursor& c) {
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("\nthe end"));
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        QTextCursor c(d->findBlockByNumber(d->blockCount() / 2));
        c.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, 2);
        e.apply(c);
        ExpectSameLines(*flow, *d);
    }
    // the same after an undo, and after edits made while the other threads were still at work
    d->undo();
    ExpectSameLines(*flow, *d);
    SetDocumentText(doc, MixedText(300));
    QTextCursor(d->findBlockByNumber(40)).insertText(QStringLiteral("typed while the lines were being broken "));
    QTextCursor(d->findBlockByNumber(2500)).insertText(QStringLiteral("and far below "));
    ASSERT_EQ(FlowOf(doc), flow);
    ExpectSameLines(*flow, *d);
}

// A text file of several megabytes loaded into a document that already has the light
// layout is broken on the threads while it goes in, a piece at a time: every paragraph
// gets the lines the document's own layout gives it, after a paragraph typed at once too.
TEST_F(FlowDocument, TextLoadedIsBrokenWhileItGoesIn) {
    const QString mixed = MixedText(2800);
    struct Case {
        const char* what;
        QString text;
        double width;
    };
    const Case cases[] = {
        {"several pieces", mixed, 0},
        {"an empty first paragraph and a closing line end", QLatin1Char('\n') + mixed + QLatin1Char('\n'), 0},
        {"a narrow window", mixed, 180},
    };
    ASSERT_NO_FATAL_FAILURE(Paginate());
    QTextDocument* d = doc.Document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages->SetTextWidth(c.width);
        const QByteArray bytes = c.text.toUtf8();
        ASSERT_GT(bytes.size(), 3 << 20);
        for (bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed at once" : "as loaded");
            LoadTextBytes(doc, bytes, kUtf8);
            ASSERT_EQ(FlowOf(doc), flow);
            ASSERT_EQ(d->blockCount(), int(c.text.count(QLatin1Char('\n'))) + 1);
            // the paragraphs are with the threads already
            EXPECT_TRUE(flow->Busy());
            if (typed) {
                // a new paragraph in the middle, words at the start and at the end, before
                // the lines come back
                QTextCursor middle(d->findBlockByNumber(d->blockCount() / 2));
                middle.insertText(QStringLiteral("typed into a paragraph\nthat was just loaded "));
                QTextCursor(d->findBlockByNumber(1)).insertText(QStringLiteral("at the start "));
                QTextCursor end(d);
                end.movePosition(QTextCursor::End);
                end.insertText(QStringLiteral(" and at the end"));
            }
            ExpectSameLines(*flow, *d);
        }
    }
}

TEST(FlowLayout, PagesCutInTheBackgroundAreThoseCutAtOnce) {
    TRichDocument doc;
    SetDocumentText(doc, MixedText(300));
    TPageLayout background(doc.Document());
    background.SetCutInBackground(true);
    EXPECT_FALSE(background.Complete());
    // typed while the pages are cut
    QTextCursor(doc.Document()->findBlockByNumber(30)).insertText(QStringLiteral("typed at once "));
    ASSERT_TRUE(WaitFor([&] { return background.Complete(); }));
    std::unique_ptr<QTextDocument> copy(doc.Document()->clone());
    TPageLayout atOnce(copy.get());
    const QVector<TPage> want = atOnce.Pages();
    const QVector<TPage> got = background.Pages();
    ASSERT_EQ(got.size(), want.size());
    ASSERT_GT(got.size(), 20);
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        EXPECT_DOUBLE_EQ(got[i].bottom, want[i].bottom) << i;
    }
}

// What the light layout cannot show gets the document's own layout as soon as it comes,
// and a new plain text the light one again.
TEST(FlowLayout, TablesListsPicturesAndSpacedParagraphsTakeTheDocumentsOwnLayout) {
    struct Change {
        const char* what;
        std::function<void(QTextCursor&)> apply;
    };
    const Change changes[] = {
        {"a table", [](QTextCursor& c) { c.insertTable(2, 3); }},
        {"a list", [](QTextCursor& c) { c.createList(QTextListFormat::ListDisc); }},
        {"a picture", [](QTextCursor& c) {
             QTextImageFormat image;
             image.setName(QStringLiteral("nothing.png"));
             image.setWidth(40);
             image.setHeight(40);
             c.insertImage(image);
         }},
        {"an indent", [](QTextCursor& c) {
             QTextBlockFormat f;
             f.setLeftMargin(40);
             c.mergeBlockFormat(f);
         }},
        {"double line spacing", [](QTextCursor& c) {
             QTextBlockFormat f;
             f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
             c.mergeBlockFormat(f);
         }},
        {"a page break", [](QTextCursor& c) {
             QTextBlockFormat f;
             f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
             c.mergeBlockFormat(f);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TRichDocument doc;
        SetDocumentText(doc, MixedText(20));
        TPageLayout pages(doc.Document());
        ASSERT_NE(FlowOf(doc), nullptr);
        const int before = pages.PageCount();
        QTextCursor c(doc.Document()->findBlockByNumber(20));
        change.apply(c);
        EXPECT_EQ(FlowOf(doc), nullptr);
        // pages are cut on the document's own layout
        const QVector<TPage> cut = pages.Pages();
        EXPECT_GE(cut.size(), before);
        EXPECT_EQ(cut.back().end, doc.Document()->characterCount() - 1);
        SetDocumentText(doc, MixedText(3));
        EXPECT_NE(FlowOf(doc), nullptr);
        EXPECT_EQ(pages.Pages().back().end, doc.Document()->characterCount() - 1);
    }
}

// A text file loaded in an indented paragraph style: the light layout, which had the load
// handed to it, gives way to the document's own as the text goes in.
TEST(FlowLayout, TextLoadedInASpacedParagraphStyleTakesTheDocumentsOwnLayout) {
    TRichDocument doc;
    SetDocumentText(doc, MixedText(3));
    TPageLayout pages(doc.Document());
    ASSERT_NE(FlowOf(doc), nullptr);
    QTextBlockFormat indented;
    indented.setLeftMargin(40);
    doc.SetParaStyle(1, indented);
    LoadTextBytes(doc, MixedText(1500).toUtf8(), kUtf8, 0, 1);
    EXPECT_EQ(FlowOf(doc), nullptr);
    EXPECT_EQ(pages.Pages().back().end, doc.Document()->characterCount() - 1);
}
