// The page editor as a user drives it: zoom, navigation, typing, paste, links and
// the live-spelling marks.
#include "PageViewFixture.h"
#include "richview/SpellMarks.h"

#include <gtest/gtest.h>

#include <QTextTable>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace richview;
using namespace pageviewtest;

namespace {

// The editor gets a raw pointer to the document, so doc is declared ahead of it: members are built
// in that order and destroyed in reverse, and the document outlives its editor.
struct EditorFixture : ::testing::Test {
    explicit EditorFixture(int lines = 300) : doc(LinesDocument(lines)), editor(doc.get()) {
        editor.resize(900, 700);
        editor.show();
        // Delivers the events that show and resize have queued, so that the viewport has its real
        // size before a test measures it.
        QApplication::processEvents();
    }
    // Moves the caret through the document rather than by keys, then scrolls to it; a test that
    // needs key input to go to the editor still sets the focus itself.
    void PlaceCaret(int position) {
        QTextCursor c = doc->TextCursor();
        c.setPosition(position);
        doc->SetTextCursor(c);
        editor.EnsureCaretVisible();
    }
    // QRectF::contains asks for the whole rectangle, so a caret cut by the viewport's edge counts
    // as out of view.
    bool CaretInView() const { return QRectF(editor.viewport()->rect()).contains(editor.CaretRect()); }
    std::unique_ptr<TRichDocument> doc;
    TPageEditor editor;
};

} // namespace

// A key typed inside a paragraph repaints that paragraph, not the whole view, unless the
// paragraph grows or splits; whatever was repainted, the view then shows what a whole
// repaint shows, the marks of the spelling that follows the keys included.
TEST_F(EditorFixture, AKeyRepaintsItsParagraphAndTheViewShowsWhatAWholeRepaintShows) {
    // Adds up the regions of the viewport's paint events. The filter returns false, so the
    // viewport still paints as usual; being a local object it goes before the editor does, and Qt
    // then drops it from the viewport's filters.
    struct PaintedRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } paints;
    editor.viewport()->installEventFilter(&paints);
    TLiveSpelling* spelling = editor.LiveSpelling();
    // A word with a q in it is a misspelling here, which lets single letter keys make marks and
    // take them away.
    spelling->SetCheck([](const QString& word) { return word.contains(u'q'); });
    spelling->Start();
    // Pages still being cut or a check still running could repaint the view for reasons other than
    // the keys and spoil the measured regions.
    ASSERT_TRUE(WaitFor([&] { return editor.Layout()->Complete() && !spelling->Busy(); }));
    PlaceCaret(doc->Document()->findBlockByNumber(5).position() + 8);
    // Handling events can start a check, and the end of a check can ask for another repaint, so
    // one pass is not enough: events and the wait for the spelling take turns five times.
    const auto settle = [&] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
        }
    };
    // Takes the pixels the window is showing. QWidget::grab would render the widget anew and so
    // hide an area that the partial repaint had left stale.
    const auto shown = [&] { return editor.screen()->grabWindow(editor.winId()).toImage(); };
    settle();
    const int viewHeight = editor.viewport()->height();
    const struct {
        const char* name;
        QList<int> keys;
        bool partial;
        int marks;
    } cases[] = {
        {"a letter at the paragraph's end", {Qt::Key_X}, true, 0},
        {"a misspelled word, marked after the keys", {Qt::Key_Space, Qt::Key_Q, Qt::Key_Q}, true, 1},
        {"letters erased", {Qt::Key_Backspace, Qt::Key_Backspace}, true, 0},
        {"a new paragraph", {Qt::Key_Q, Qt::Key_Return}, false, 1},
        {"the paragraphs joined again", {Qt::Key_Backspace}, false, 1},
        {"enough letters to wrap the line", QList<int>(80, Qt::Key_W), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the region afresh, so that the full repaint which ended the case before is not
        // counted in this one.
        paints.painted = QRegion();
        for (const int key : c.keys) {
            QTest::keyClick(&editor, Qt::Key(key), Qt::NoModifier);
        }
        settle();
        // The bounding rectangle includes the gap between painted areas, so two small repaints far
        // apart fail the partial case just as one large repaint does.
        const QRect bounds = paints.painted.boundingRect();
        if (c.partial) EXPECT_LT(bounds.height(), viewHeight / 4) << bounds.height();
        else EXPECT_EQ(bounds, editor.viewport()->rect());
        EXPECT_EQ(spelling->Marks().size(), c.marks);
        const QImage afterKeys = shown();
        // repaint() paints the whole viewport before it returns; if the picture then differs from
        // the one taken after the keys, the keys left something undrawn.
        editor.viewport()->repaint();
        EXPECT_TRUE(shown() == afterKeys);
    }
}

TEST_F(EditorFixture, ZoomKeepsTheCaretInView) {
    PlaceCaret(doc->Document()->findBlockByNumber(200).position() + 3);
    // Scrolls the caret to 300 pixels below the viewport's top: with the caret at 650 the bar
    // moves on by 350. That leaves room on both sides for the zoom steps below.
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->value() + int(editor.CaretRect().top()) - 300);
    ASSERT_TRUE(CaretInView());
    // The steps jump up and down and include both ends of the range, 10 and 500, so that the caret
    // is followed through large changes of scale and not just small ones.
    for (double zoom : {50.0, 200.0, 500.0, 10.0, 100.0, 333.0}) {
        SCOPED_TRACE(zoom);
        const QPointF before = editor.CaretRect().topLeft();
        editor.SetZoomPercent(zoom);
        EXPECT_DOUBLE_EQ(editor.ZoomPercent(), zoom);
        EXPECT_TRUE(CaretInView());
        // where the scroll range allows, the caret stays on its spot on the screen
        if (zoom >= 100) {
            EXPECT_NEAR(editor.CaretRect().top(), before.y(), 2.0);
        }
    }
    // Percentages outside 10 to 500 are brought to the nearer end and not refused: 5 becomes 10
    // and 900 becomes 500.
    editor.SetZoomPercent(5);
    EXPECT_DOUBLE_EQ(editor.ZoomPercent(), 10);
    editor.SetZoomPercent(900);
    EXPECT_DOUBLE_EQ(editor.ZoomPercent(), 500);
}

TEST_F(EditorFixture, PageWidthAndFullPageFollowTheWindow) {
    editor.SetZoomMode(TZoomMode::PageWidth);
    const double paper = editor.PaperRect(0).width();
    EXPECT_LE(paper, editor.viewport()->width());
    // Together with the check above, the paper must take between 85 and 100 percent of the
    // viewport's width, so a page that merely fits is not enough.
    EXPECT_GT(paper, editor.viewport()->width() * 0.85);
    editor.SetZoomMode(TZoomMode::FullPage);
    EXPECT_LE(editor.PaperRect(0).height(), editor.viewport()->height());
    // The mode is not set again after the resize: the paper has to be fitted anew by the resize
    // itself, which is why the mode is checked afterwards too.
    editor.resize(500, 400);
    QApplication::processEvents();
    EXPECT_LE(editor.PaperRect(0).height(), editor.viewport()->height());
    EXPECT_EQ(editor.ZoomMode(), TZoomMode::FullPage);
    // Naming a percentage gives up the fitted mode, so that a later resize has no fit left to
    // follow.
    editor.SetZoomPercent(100);
    EXPECT_EQ(editor.ZoomMode(), TZoomMode::Custom);
}

TEST_F(EditorFixture, NavigationMovesPagesAndCaret) {
    // The spy is in place before the first move, so that the count at the end covers the whole
    // walk.
    QSignalSpy pageChanges(&editor, &TPageEditor::CurrentPageChanged);
    const int count = editor.PageCount();
    ASSERT_EQ(count, editor.Layout()->PageCount());
    // With five pages or more, the jump from page 2 to the last page is a real change of page and
    // has a signal of its own in the count below.
    ASSERT_GE(count, 5);
    EXPECT_EQ(editor.CurrentPage(), 1);
    editor.NextPage();
    editor.NextPage();
    EXPECT_EQ(editor.CurrentPage(), 3);
    EXPECT_EQ(doc->TextCursor().position(), editor.Layout()->Page(2).first);
    EXPECT_EQ(editor.CaretLineAndColumn(), qMakePair(1, 1));
    EXPECT_TRUE(CaretInView());
    editor.PreviousPage();
    EXPECT_EQ(editor.CurrentPage(), 2);
    editor.GoToPage(count);
    // Going on from the last page, like going back from the first one below, changes nothing and
    // must send no signal; a signal from either would make the count more than 5.
    editor.NextPage();
    EXPECT_EQ(editor.CurrentPage(), count);
    editor.GoToPage(1);
    editor.PreviousPage();
    EXPECT_EQ(editor.CurrentPage(), 1);
    EXPECT_EQ(pageChanges.count(), 5);  // 1-2-3-2-last-1
}

TEST_F(EditorFixture, CaretLineAndColumnCountWithinThePage) {
    const TPage second = editor.Layout()->Page(1);
    // Two paragraphs on from the one that opens page 2 is the third line of that page, and four
    // characters into it is column 5, as both numbers start at 1. Counted from the top of the
    // document the line would be far higher.
    const QTextBlock third = doc->Document()->findBlock(second.first).next().next();
    PlaceCaret(third.position() + 4);
    EXPECT_EQ(editor.CaretLineAndColumn(), qMakePair(3, 5));
    EXPECT_EQ(editor.CurrentPage(), 2);
}

TEST_F(EditorFixture, ViewModesKeepTheTextAndChangeTheWidth) {
    // Kept from before the web view, whose text is as wide as the viewport, to show that the
    // normal view goes back to exactly this width.
    const double pageWidth = editor.Layout()->TextWidth();
    editor.SetViewMode(TViewMode::Web);
    EXPECT_NEAR(editor.Layout()->TextWidth(), editor.viewport()->width(), 1);
    editor.SetViewMode(TViewMode::Normal);
    EXPECT_DOUBLE_EQ(editor.Layout()->TextWidth(), pageWidth);
    PlaceCaret(doc->Document()->findBlockByNumber(120).position());
    EXPECT_TRUE(CaretInView());
    editor.SetViewMode(TViewMode::Page);
    EXPECT_TRUE(CaretInView());
}

TEST_F(EditorFixture, TypingEditingAndKeyEvents) {
    editor.setFocus();
    PlaceCaret(0);
    QTest::keyClicks(editor.viewport(), QStringLiteral("ab"));
    QTest::keyClick(editor.viewport(), Qt::Key_Return);
    QTest::keyClick(editor.viewport(), Qt::Key_Backspace);
    QTest::keyClick(editor.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("aLine 001"));
    EXPECT_EQ(doc->UndoAction(), UndoType::Typing);

    // a key-press handler may swallow the key or change it; a key-down handler
    // may keep the editor from acting on it at all
    auto press = QObject::connect(&editor, &TPageEditor::KeyPress, [](TKeyEventArgs& a) {
        // The arguments come by reference, so what the handler writes in them reaches the editor:
        // x is dropped, and y goes in as the changed text, "Y".
        if (a.text == u"x") a.handled = true;
        if (a.text == u"y") a.text = QStringLiteral("Y");
    });
    auto down = QObject::connect(&editor, &TPageEditor::KeyDown, [](TKeyEventArgs& a) {
        if (a.key == Qt::Key_Delete) a.handled = true;
    });
    QTest::keyClicks(editor.viewport(), QStringLiteral("xy"));
    QTest::keyClick(editor.viewport(), Qt::Key_Delete);
    // The caret stands after the Y, so a Delete that got through would have taken the L of "Line".
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("aYLine 001"));
    QObject::disconnect(press);
    QObject::disconnect(down);

    // Selects from the caret to the line's end, so that the Tab below replaces a selection instead
    // of just going in.
    QTest::keyClick(editor.viewport(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(doc->GetSelText(), QStringLiteral("Line 001"));
    QTest::keyClick(editor.viewport(), Qt::Key_Tab);
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("aY\t"));
    // One undo takes back both the tab and the removal of the selected text, so replacing a
    // selection is a single step for the user.
    editor.Undo();
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("aYLine 001"));
}

TEST_F(EditorFixture, EnterDoesNotRepeatAForcedPageBreak) {
    PlaceCaret(doc->Document()->findBlockByNumber(5).position());
    doc->InsertPageBreak();
    // Counted after the break is in, so the page that the break itself adds is part of the number
    // that Enter must leave as it is.
    const int pages = editor.PageCount();
    QTextCursor c = doc->TextCursor();
    c.movePosition(QTextCursor::EndOfBlock);
    doc->SetTextCursor(c);
    editor.setFocus();
    // Qt gives a new paragraph the block format of the one it is split from, and a page break
    // before the paragraph can be part of that format. Were it carried over, the new paragraph
    // would start one more page.
    QTest::keyClick(editor.viewport(), Qt::Key_Return);
    EXPECT_EQ(editor.PageCount(), pages);
}

TEST_F(EditorFixture, PasteEventCanCancel) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    PlaceCaret(0);
    bool cancel = true;
    int asked = 0;
    // The handler answers through the reference it is given. It captures the local cancel by
    // reference as well, so the one connection refuses the first paste and lets the second
    // through.
    QObject::connect(&editor, &TPageEditor::BeforePaste, [&](bool& c) {
        ++asked;
        c = cancel;
    });
    editor.Paste();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("Line 001"));
    cancel = false;
    editor.Paste();
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("pastedLine 001"));
}

TEST_F(EditorFixture, PlainTextPasteRuleThroughTheHandler) {
    // the handler inserts the text alone and cancels the rich paste
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b>"));
    mime->setText(QStringLiteral("bold"));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(mime);
    PlaceCaret(0);
    QObject::connect(&editor, &TPageEditor::BeforePaste, [&](bool& cancel) {
        // The text goes in from within the paste, and cancelling then stops the rich version from
        // following; without the cancel the word would be there twice.
        editor.InsertPlainText(QApplication::clipboard()->text());
        cancel = true;
    });
    editor.Paste();
    QTextCursor c(doc->Document());
    // charFormat() describes the character before the cursor, so position 2 looks at the o inside
    // the pasted word and not at the text that was there already.
    c.setPosition(2);
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("boldLine 001"));
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EditorFixture, CopyAndPasteKeepFormatting) {
    QTextCursor c = doc->TextCursor();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    doc->SetTextCursor(c);
    editor.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Line"));
    // Plain text alone could not carry the bold, so the clipboard must offer RTF beside it.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    PlaceCaret(doc->Document()->findBlockByNumber(2).position());
    editor.Paste();
    QTextCursor check(doc->Document()->findBlockByNumber(2));
    check.setPosition(check.position() + 2);
    EXPECT_TRUE(doc->Document()->findBlockByNumber(2).text().startsWith(QStringLiteral("LineLine 003")));
    EXPECT_EQ(check.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EditorFixture, CopiedTableKeepsItsCellsApart) {
    doc->Clear();
    doc->InsertTable(2, 2);
    QTextCursor c = doc->TextCursor();
    const char* cells[] = {"Name", "Age", "Anna", "31"};
    QTextTable* table = c.currentTable();
    ASSERT_NE(table, nullptr);
    // Row i / 2 and column i % 2 fill the table row by row: i = 2 gives row 1, column 0, "Anna".
    for (int i = 0; i < 4; ++i) table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromLatin1(cells[i]));
    c.select(QTextCursor::Document);
    doc->SetTextCursor(c);
    editor.Copy();
    // A tab parts the cells of a row and a line end parts the rows. Trimming takes off the line
    // ends of the paragraphs around the table, which the selection of the whole document includes.
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), QStringLiteral("Name\tAge\nAnna\t31"));
}

TEST_F(EditorFixture, MouseClickCtrlClickOnLinkAndSelectionEvents) {
    PlaceCaret(doc->Document()->findBlockByNumber(1).position());
    doc->InsertHyperlink(QStringLiteral("example"), QStringLiteral("http://example.org/"));
    // The space parts the link from the paragraph's old text; without it "example" and "Line"
    // would be one word, and the double click below would select both.
    doc->InsertText(QStringLiteral(" "));
    QSignalSpy jumps(&editor, &TPageEditor::Jump);
    QSignalSpy caret(&editor, &TPageEditor::CaretMoved);
    QSignalSpy selection(&editor, &TPageEditor::SelectionChanged);
    QSignalSpy clicks(&editor, &TPageEditor::Clicked);
    QApplication::processEvents();
    const int linkPos = doc->Document()->findBlockByNumber(1).position() + 2;
    const QRectF r = editor.LayoutToViewport(editor.Layout()->CursorRect(linkPos).topLeft(), 0).isNull()
                         ? QRectF()
                         : QRectF(editor.LayoutToViewport(editor.Layout()->CursorRect(linkPos).topLeft(), 0), QSizeF(1, 10));
    // One pixel to the right of the caret's place in the link and five below its top, so that the
    // click falls on the letters and not on the edge of the line.
    const QPoint onLink = (r.topLeft() + QPointF(1, 5)).toPoint();
    // With Ctrl the click follows the link: it sends Jump with the address and does not count as a
    // Clicked. The same click without Ctrl, below, does the opposite and places the caret.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, onLink);
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_EQ(jumps[0][0].toString(), QStringLiteral("http://example.org/"));
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(jumps.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // The point lies near the border between two letters and is rounded to whole pixels, so the
    // caret may land one position to either side.
    EXPECT_NEAR(doc->TextCursor().position(), linkPos, 1);
    EXPECT_GE(caret.count(), 1);
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(doc->GetSelText(), QStringLiteral("example"));
    EXPECT_GE(selection.count(), 1);
}

TEST_F(EditorFixture, TextStyleEventFollowsTheCaret) {
    QTextCursor c(doc->Document()->findBlockByNumber(3));
    c.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.mergeCharFormat(italic);
    // Made before the caret is placed: that move stays in plain text and must send nothing, Down
    // into the italic paragraph sends one signal, and Right within it none.
    QSignalSpy style(&editor, &TPageEditor::CurTextStyleChanged);
    editor.setFocus();
    PlaceCaret(doc->Document()->findBlockByNumber(2).position() + 2);
    QTest::keyClick(editor.viewport(), Qt::Key_Down);
    EXPECT_EQ(style.count(), 1);
    QTest::keyClick(editor.viewport(), Qt::Key_Right);
    EXPECT_EQ(style.count(), 1);
}

// --- live spelling -----------------------------------------------------------------------------

TEST(WordFinder, LettersWithInnerApostrophesAndHyphens) {
    struct Case {
        const char* text;
        QStringList words;
    };
    // A letter run that touches digits is dropped whole, so "abc123" gives nothing, not "abc".
    // Apostrophes and hyphens stay between letters and are cut off at a word's ends: "don't" stays
    // whole, "-x-" gives "x".
    const Case cases[] = {
        {"one two", {"one", "two"}},
        {"don't well-known 'quoted'", {"don't", "well-known", "quoted"}},
        {"abc123 42 -x- end.", {"x", "end"}},
        {"", {}},
        {"Привет, мир!", {"Привет", "мир"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList found;
        for (const TWordSpan& w : FindWords(text)) found << text.mid(w.offset, w.length);
        EXPECT_EQ(found, c.words) << c.text;
    }
}

// The paragraphs of a large batch are shared among threads: each paragraph gets its own
// words, in order, and every occurrence of a word, in whichever part, names the same
// entry of the distinct words.
TEST(WordFinder, ABatchSharedAmongThreadsFindsWhatEachParagraphHolds) {
    // No paragraphs, fewer than there may be threads, and enough to be shared out. For an empty
    // batch the table of first spans still has its one closing entry.
    for (const int paragraphs : {0, 1, 3, 9000}) {
        SCOPED_TRACE(paragraphs);
        QStringList texts;
        for (int i = 0; i < paragraphs; ++i) {
            // long paragraphs, a short one and an empty one; words common to all and words of a part
            const QString own = QStringLiteral("w") + QChar(u'a' + i / 1000);
            // Paragraph 7 is empty, 1 has nine times "alpha beta" and then "wa", 3 is "wa gamma".
            // The own word changes each thousand paragraphs, so some words occur in one stretch of
            // the batch alone while others run through all of it.
            texts << (i % 500 == 7 ? QString() : i % 3 ? QStringLiteral("alpha beta ").repeated(9) + own : own + QStringLiteral(" gamma"));
        }
        if (paragraphs == 1) texts[0] = QStringLiteral("one long paragraph ").repeated(40000);
        const TParagraphWords found = FindParagraphWords(texts);
        // Paragraph i owns the spans from firstSpan[i] up to, not including, firstSpan[i + 1]; the
        // extra entry closes the last paragraph. ids runs parallel to spans, and its values index
        // words.
        ASSERT_EQ(found.firstSpan.size(), texts.size() + 1);
        ASSERT_EQ(found.ids.size(), found.spans.size());
        EXPECT_EQ(found.words.size(), QSet<QString>(found.words.begin(), found.words.end()).size());
        for (int i = 0; i < texts.size(); ++i) {
            const QVector<TWordSpan> own = FindWords(texts[i]);
            // Has to stop the test on a mismatch, as the loop below uses the paragraph's own count
            // to index the shared spans.
            ASSERT_EQ(found.firstSpan[i + 1] - found.firstSpan[i], own.size()) << i;
            for (int k = 0; k < own.size(); ++k) {
                const int at = found.firstSpan[i] + k;
                ASSERT_EQ(found.spans[at].offset, own[k].offset);
                ASSERT_EQ(found.words[found.ids[at]], texts[i].mid(own[k].offset, own[k].length)) << i;
            }
        }
    }
    // many distinct words, each met twice: every occurrence names its own word once listed
    QStringList texts;
    for (int i = 0; i < 40000; ++i) {
        QString word;
        // Writes i in base 26 with the lowest digit first: 0 gives "a" thanks to the isEmpty()
        // test, 26 gives "ab", 27 gives "bb". No two numbers give the same word.
        for (int n = i; n > 0 || word.isEmpty(); n /= 26) word += QChar(u'a' + n % 26);
        texts << word + QStringLiteral(" AND ") + word;
    }
    const TParagraphWords found = FindParagraphWords(texts);
    // 40000 generated words and "AND". Number 2366 gives "and", so the count also shows that words
    // differing in case are kept as separate entries.
    ASSERT_EQ(found.words.size(), 40001);
    for (int i = 0; i < texts.size(); ++i) {
        const int at = found.firstSpan[i];
        ASSERT_EQ(found.words[found.ids[at]], texts[i].section(u' ', 0, 0)) << i;
        // Each paragraph has three spans, word, AND, word, so the first and the third must share
        // one id.
        ASSERT_EQ(found.ids[at + 2], found.ids[at]) << i;
        ASSERT_EQ(found.words[found.ids[at + 1]], QStringLiteral("AND"));
    }
}

// Two short paragraphs with the same misspelling in both, already checked when a test begins.
// Tests can therefore tell what happens to one mark from what happens to the other.
struct SpellingFixture : EditorFixture {
    SpellingFixture() : EditorFixture(3) {
        doc->Clear();
        QTextCursor c(doc->Document());
        c.insertText(QStringLiteral("good wrold good\nsecond wrold line"));
        spelling = editor.LiveSpelling();
        spelling->SetCheck([this](const QString& w) {
            ++checked;
            return w == u"wrold";
        });
        spelling->Start();
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not allow in a constructor.
        EXPECT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    }
    // Reads the words through the marks, so a mark that has slipped off its word shows up as a
    // wrong string and not just as a wrong number.
    QStringList MarkedWords() const {
        QStringList out;
        for (const auto& m : spelling->Marks()) out << spelling->MarkedWord(m);
        return out;
    }
    TLiveSpelling* spelling = nullptr;
    int checked = 0;
};

TEST_F(SpellingFixture, MarksFollowTheirWordThroughEditsBeforeIt) {
    ASSERT_EQ(MarkedWords(), QStringList({"wrold", "wrold"}));
    // "good " is five characters long, so the first mark starts at 5; the five of "very " typed
    // before it make that 10.
    EXPECT_EQ(spelling->Marks()[0].start, 5);
    PlaceCaret(0);
    editor.TypeText(QStringLiteral("very "));
    // at once, before any new check, the mark has moved with its word
    EXPECT_EQ(spelling->Marks()[0].start, 10);
    EXPECT_EQ(MarkedWords(), QStringList({"wrold", "wrold"}));
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    EXPECT_EQ(MarkedWords(), QStringList({"wrold", "wrold"}));
    // a new paragraph before it moves the mark too
    PlaceCaret(0);
    editor.TypeText(QStringLiteral("\r"));
    doc->InsertText(QStringLiteral("\n"));
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    EXPECT_EQ(MarkedWords(), QStringList({"wrold", "wrold"}));
}

TEST_F(SpellingFixture, EditingInsideAWordRechecksIt) {
    PlaceCaret(7);  // wr|old -> fixing the word
    QTextCursor c = doc->TextCursor();
    c.setPosition(6);
    // Positions 6 to 8 hold the "ro" of "wrold"; typing "or" over them makes "world". The mark
    // that remains is that of the second paragraph.
    c.setPosition(8, QTextCursor::KeepAnchor);
    doc->SetTextCursor(c);
    editor.TypeText(QStringLiteral("or"));
    EXPECT_EQ(MarkedWords(), QStringList({"wrold"}));  // the edited word lost its mark at once
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    EXPECT_EQ(MarkedWords(), QStringList({"wrold"}));
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("good world good"));
}

TEST_F(SpellingFixture, MisspellingAtCaretAndRemovingMarks) {
    PlaceCaret(1);
    EXPECT_EQ(editor.SelectMisspellingAtCaret(), QString());
    PlaceCaret(7);
    EXPECT_EQ(editor.SelectMisspellingAtCaret(), QStringLiteral("wrold"));
    EXPECT_EQ(doc->GetSelText(), QStringLiteral("wrold"));
    // Takes the mark off this one occurrence, whereas RemoveMarks below takes it off all
    // occurrences of the word. A recheck brings the single mark back, so its removal is not
    // remembered.
    spelling->RemoveMarkAt(7);
    EXPECT_EQ(MarkedWords(), QStringList({"wrold"}));
    spelling->Recheck();
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    EXPECT_EQ(MarkedWords(), QStringList({"wrold", "wrold"}));
    spelling->RemoveMarks(QStringLiteral("wrold"));
    EXPECT_TRUE(spelling->Marks().isEmpty());
    spelling->Recheck();
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    spelling->Stop();
    EXPECT_TRUE(spelling->Marks().isEmpty());
    editor.TypeText(QStringLiteral("wrold "));
    // Gives a check that might still be queued the chance to run; without this the absence of
    // marks would prove little.
    QApplication::processEvents();
    EXPECT_TRUE(spelling->Marks().isEmpty());
}

// The paragraphs on screen are checked before the rest of a long document, wherever the
// user has scrolled to; in the end every paragraph is checked and each word asked about once.
TEST(LiveSpellingOrder, TheScreenFirstThenTheWholeDocument) {
    // a word of its own for each paragraph (words with digits are not spelled)
    const auto tag = [](int n) {
        // The letters are base 26, lowest digit first, and the size test gives number 0 a letter
        // too: 0 is "wa", 26 is "wab".
        QString word = QStringLiteral("w");
        for (; n > 0 || word.size() == 1; n /= 26) word += QChar(u'a' + n % 26);
        return word;
    };
    auto doc = std::make_unique<TRichDocument>();
    QString text;
    const int paragraphs = 6000;
    for (int i = 0; i < paragraphs; ++i) {
        // First, middle and last paragraph: with the view at the end, the last is on screen and
        // the other two are far from it.
        const bool bad = i == 0 || i == paragraphs / 2 || i == paragraphs - 1;
        text += tag(i) + QStringLiteral(" alpha beta gamma ") + (bad ? QStringLiteral("badword\n") : QStringLiteral("delta\n"));
    }
    // The closing line end would add an empty paragraph, and the last bad word would no longer be
    // in the document's last one.
    text.chop(1);
    QTextCursor(doc->Document()).insertText(text);
    TPageEditor editor(doc.get());
    editor.resize(900, 700);
    editor.show();
    // every page cut and the scroll range grown to them
    ASSERT_TRUE(WaitFor([&] {
        return editor.Layout()->Complete() &&
               editor.verticalScrollBar()->maximum() > (editor.PageCount() - 2) * editor.PaperRect(0).height();
    }));
    // the user is at the end of the document when its spelling starts
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    editor.viewport()->repaint();
    TLiveSpelling* spelling = editor.LiveSpelling();
    QStringList asked;
    spelling->SetCheck([&](const QString& word) {
        asked << word;
        return word == u"badword";
    });
    spelling->Start();
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    // The place of the paragraph's own word in the order of asking, or -1 if it was never asked
    // about. Both places are first checked to be at least 0, as a -1 would pass the comparison by
    // itself.
    const auto at = [&](int paragraph) { return asked.indexOf(tag(paragraph)); };
    ASSERT_GE(at(paragraphs - 1), 0);
    ASSERT_GE(at(paragraphs / 2), 0);
    EXPECT_LT(at(paragraphs - 1), at(paragraphs / 2));
    EXPECT_EQ(asked.size(), paragraphs + 5);  // the paragraph's own word, alpha ... delta and badword once
    QStringList marked;
    for (const auto& m : spelling->Marks()) marked << QString::number(doc->Document()->findBlock(m.start).blockNumber());
    // The marks come in document order, although the end of the document was checked ahead of the
    // middle.
    EXPECT_EQ(marked, QStringList({"0", QString::number(paragraphs / 2), QString::number(paragraphs - 1)}));
}

// Edits made while the word finder still has paragraphs of a long document (before, inside
// and after them, paragraphs added and removed) leave the marks a fresh check gives.
TEST(LiveSpellingOrder, EditsDuringTheCheckEndWithTheMarksOfTheTextAsItEndsUp) {
    auto doc = std::make_unique<TRichDocument>();
    QString text;
    for (int i = 0; i < 20000; ++i) text += (i % 7 == 0 ? QStringLiteral("alpha wrold beta\n") : QStringLiteral("alpha beta gamma\n"));
    text.chop(1);
    QTextCursor(doc->Document()).insertText(text);
    TPageEditor editor(doc.get());
    editor.resize(900, 700);
    editor.show();
    TLiveSpelling* spelling = editor.LiveSpelling();
    spelling->SetCheck([](const QString& word) { return word == u"wrold"; });
    spelling->Start();
    QTextDocument* d = doc->Document();
    const auto edit = [&](int position, int removed, const QString& inserted) {
        QTextCursor c(d);
        // characterCount() includes the final paragraph end, so one less is the last position a
        // cursor can take. Clamping both ends keeps the edit valid as the document shrinks;
        // removed = 0 leaves an empty selection and so a plain insertion.
        c.setPosition(std::min(position, d->characterCount() - 1));
        c.setPosition(std::min(position + removed, d->characterCount() - 1), QTextCursor::KeepAnchor);
        c.insertText(inserted);
        // Lets results of the check arrive between edits, so that they meet a text that has
        // changed since it was sent out.
        QApplication::processEvents();
    };
    int edits = 0;
    // Goes on while the check is running, for 40 rounds at most. The first edit of a round moves
    // down the document by a 41st of its length each time, the second stays near the end, and the
    // third removes about a dozen paragraphs from the middle.
    for (int round = 0; round < 40 && spelling->Busy(); ++round, ++edits) {
        const int size = d->characterCount();
        edit(size / 41 * round, round % 3 == 0 ? 40 : 0, QStringLiteral("wrold\nnew wrold "));
        edit(size - 10, 0, QStringLiteral(" wrold"));
        edit(size / 2, 200, QString());
    }
    EXPECT_GT(edits, 2);  // the edits met the check under way
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    const auto marked = [&] {
        QStringList out;
        // Position and word together, so that a mark of the right word in the wrong place also
        // makes the lists differ.
        for (const auto& m : spelling->Marks()) out << QStringLiteral("%1:%2").arg(m.start).arg(spelling->MarkedWord(m));
        return out;
    };
    const QStringList afterEdits = marked();
    spelling->Recheck();
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    EXPECT_EQ(afterEdits, marked());
    // Counted in the final text, not from the edits: an inserted "wrold" may run into the letters
    // beside it and be another word, and a later removal may take it out again.
    EXPECT_EQ(afterEdits.size(), int(d->toPlainText().count(QRegularExpression(QStringLiteral("\\bwrold\\b")))));
}

// Batches go to several word finders and may come back in any order: a first batch of one
// very long paragraph comes back after the short ones sent behind it, and every paragraph
// still gets the marks of its own words.
TEST(LiveSpellingOrder, BatchesBackOutOfOrderMarkTheirOwnParagraphs) {
    auto doc = std::make_unique<TRichDocument>();
    // 40001 words in a single paragraph, against two or three in each of those after it, make the
    // first batch slow to come back.
    QString text = QStringLiteral("wrold ") + QStringLiteral("alpha ").repeated(40000);
    for (int i = 0; i < 6000; ++i) text += i % 3 ? QStringLiteral("\nbeta gamma") : QStringLiteral("\nbeta wrold gamma");
    QTextCursor(doc->Document()).insertText(text);
    TPageEditor editor(doc.get());
    editor.resize(900, 700);
    TLiveSpelling* spelling = editor.LiveSpelling();
    spelling->SetCheck([](const QString& word) { return word == u"wrold"; });
    spelling->Start();
    ASSERT_TRUE(WaitFor([&] { return !spelling->Busy(); }));
    // What the marks should be, found without the live spelling by going through the paragraphs
    // one at a time; the positions come out in ascending order.
    QVector<int> expected;
    for (QTextBlock b = doc->Document()->begin(); b.isValid(); b = b.next())
        for (const TWordSpan& w : FindWords(b.text()))
            if (b.text().mid(w.offset, w.length) == u"wrold") expected << b.position() + w.offset;
    QVector<int> marked;
    for (const auto& m : spelling->Marks()) marked << m.start;
    // Puts the marks in the same ascending order, so that the comparison is about places alone.
    std::sort(marked.begin(), marked.end());
    // One in the long paragraph and one in each third of the 6000 short ones, 1 + 2000.
    EXPECT_EQ(marked.size(), 2001);
    EXPECT_EQ(marked, expected);
}
