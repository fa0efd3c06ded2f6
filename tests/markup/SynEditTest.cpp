/*
 * Drives the TSynEdit editor, its highlighters and its search and replace function, and reads the
 * state back after each call. Tests of the editor itself start from the fixture's three-line text,
 * while the search tests fill an editor of their own. Character positions and bookmark lines count
 * from 0, CaretX and CaretY from 1. In the search tests the order of calls matters, as a found
 * match becomes the selection from which the next call goes on.
 */
#include "synedit/Highlighters.h"
#include "synedit/SynEdit.h"
#include "synedit/SynSearch.h"

#include <Qsci/qscilexer.h>
#include <gtest/gtest.h>

#include <memory>

using namespace synedit;

namespace {
// The six Cyrillic letters take twelve UTF-8 bytes, so a mix-up of byte and character positions
// shows at once. GoogleTest builds a new fixture for each test, so edits do not carry over.
struct Editor : ::testing::Test {
    TSynEdit ed;
    void SetUp() override { ed.setText(QStringLiteral("Привет <b>мир</b>\r\nline two\r\nthree")); }
};
} // namespace

TEST_F(Editor, SelectionAndCaretCountCharactersNotBytes) {
    ed.SetSel(7, 3);
    EXPECT_EQ(ed.SelText(), QStringLiteral("<b>"));
    EXPECT_EQ(ed.SelStart(), 7);
    EXPECT_EQ(ed.SelLength(), 3);
    ed.SetSelText(QStringLiteral("<i>ё"));
    EXPECT_EQ(ed.CaretPos(), 11);
    EXPECT_EQ(ed.Text().left(12), QStringLiteral("Привет <i>ём"));
    ed.SetCaretPos(ed.Text().indexOf(QStringLiteral("two")));
    EXPECT_EQ(ed.CaretY(), 2);
    EXPECT_EQ(ed.CaretX(), 6);
}

TEST_F(Editor, LineEndsAreKeptAsGivenAndDosForNewLines) {
    EXPECT_EQ(ed.LineCount(), 3);
    EXPECT_EQ(ed.eolMode(), QsciScintilla::EolWindows);
    EXPECT_TRUE(ed.Text().contains(QStringLiteral("\r\nline two\r\n")));
}

TEST_F(Editor, ClearAllDropsTextUndoBookmarksAndModifiedFlag) {
    ed.SetBookmark(1, 2);
    ed.SetSel(0, 0);
    ed.SetSelText(QStringLiteral("x"));
    EXPECT_TRUE(ed.Modified());
    EXPECT_TRUE(ed.CanUndo());
    EXPECT_EQ(ed.BookmarkLine(1), 2);
    ed.ClearAll();
    EXPECT_TRUE(ed.Text().isEmpty());
    EXPECT_FALSE(ed.Modified());
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(ed.BookmarkLine(1), -1);
}

TEST_F(Editor, BookmarksFollowTheirLinesAndGoToThem) {
    ed.SetBookmark(1, 1);
    EXPECT_FALSE(ed.GotoBookmark(2));
    ed.SetCaretPos(0);
    ed.SetSelText(QStringLiteral("new first\r\n"));
    // The line inserted above moves the bookmark from 1 to 2. The caret that goes there reports 3,
    // since CaretY counts from 1.
    EXPECT_EQ(ed.BookmarkLine(1), 2);
    ASSERT_TRUE(ed.GotoBookmark(1));
    EXPECT_EQ(ed.CaretY(), 3);
    EXPECT_EQ(ed.CaretX(), 1);
    ed.SetBookmark(1, 0);  // one line per bookmark
    EXPECT_EQ(ed.BookmarkLine(1), 0);
    ed.SetBookmark(11, 0);  // out of range: ignored
    EXPECT_EQ(ed.BookmarkLine(11), -1);
}

TEST_F(Editor, SetTextUndoableIsOneUndoStep) {
    // Empties the undo history, so the single undo below can only take back SetTextUndoable. Were
    // the change stored as a removal and an insertion in two steps, one undo would leave an empty
    // text.
    ed.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    const QString before = ed.Text();
    ed.SetTextUndoable(QStringLiteral("replaced"));
    EXPECT_EQ(ed.Text(), QStringLiteral("replaced"));
    ed.undo();
    EXPECT_EQ(ed.Text(), before);
}

TEST(Highlighters, EachKindIsKnownBack) {
    QObject owner;
    for (THighlighterKind kind : {THighlighterKind::Html, THighlighterKind::Xml, THighlighterKind::Ini}) {
        QsciLexer* lexer = CreateHighlighter(kind, &owner);
        ASSERT_NE(lexer, nullptr);
        EXPECT_EQ(HighlighterKindOf(lexer), kind);
    }
    EXPECT_EQ(CreateHighlighter(THighlighterKind::None, &owner), nullptr);
    EXPECT_EQ(HighlighterKindOf(nullptr), THighlighterKind::None);
}

TEST(Highlighters, HtmlHighlighterStylesTagsApartFromText) {
    TSynEdit ed;
    QObject owner;
    ed.SetHighlighter(CreateHighlighter(THighlighterKind::Html, &owner));
    ed.setText(QStringLiteral("<b>text</b>"));
    // Scintilla styles text lazily, when it is to be shown, and this editor is not shown. Styling
    // from 0 to the end (-1) sets the styles now; position 1 is the b of the tag, position 4 the e
    // of the text.
    ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const long tagStyle = ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1UL);
    const long textStyle = ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 4UL);
    EXPECT_NE(tagStyle, textStyle);
}

// The fourth boolean works the other way round: false adds ssoEntireScope and true leaves it out.
// That is why five falses do not give 0.
TEST(SearchFlags, FiveBooleansMakeTheFlags) {
    EXPECT_EQ(SearchOptionsToFlags(false, false, false, true, false), 0);
    EXPECT_EQ(SearchOptionsToFlags(true, true, true, false, true), 1 | 2 | 4 | 8 | 16);
    EXPECT_EQ(SearchOptionsToFlags(false, false, false, false, false), ssoEntireScope);
}

TEST(Search, FindsFromTheCaretWithCaseWordAndDirection) {
    TSynEdit ed;
    ed.setText(QStringLiteral("cat Cat category cat"));
    // The words start at 0, 4, 8 and 17. From 1 the search meets Cat at 4, then with case category
    // at 8, then as a whole word cat at 17.
    ed.SetCaretPos(1);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, 0), 1);
    EXPECT_EQ(ed.SelStart(), 4);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoMatchCase), 1);
    EXPECT_EQ(ed.SelStart(), 8);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoMatchCase | ssoWholeWord), 1);
    EXPECT_EQ(ed.SelStart(), 17);
    // A forward search starts after the selected match and does not wrap round, so nothing is left
    // beyond 17.
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoMatchCase), 0);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoEntireScope), 1);
    EXPECT_EQ(ed.SelStart(), 0);
    ed.SetCaretPos(20);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoBackwards | ssoWholeWord), 1);
    EXPECT_EQ(ed.SelStart(), 17);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("cat"), {}, ssoBackwards | ssoWholeWord), 1);
    EXPECT_EQ(ed.SelStart(), 4);
    EXPECT_EQ(SearchReplace(ed, QString(), {}, ssoEntireScope), 0);
}

TEST(Search, ReplaceNextAllAndPrompted) {
    TSynEdit ed;
    ed.setText(QStringLiteral("a-a-a-a"));
    ed.SetCaretPos(0);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("a"), QStringLiteral("bb"), ssoReplace), 1);
    EXPECT_EQ(ed.Text(), QStringLiteral("bb-a-a-a"));
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("a"), QStringLiteral("a"), ssoReplaceAll | ssoEntireScope), 3);
    int asked = 0;
    // Three matches remain. No skips the first without counting it, and the run goes on to the
    // other two.
    const int n = SearchReplace(ed, QStringLiteral("a"), QStringLiteral("c"), ssoReplaceAll | ssoEntireScope | ssoPrompt,
                                [&](int, int) { return ++asked == 1 ? TReplaceAnswer::No : TReplaceAnswer::Yes; });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ed.Text(), QStringLiteral("bb-a-c-c"));
    // Replacing by a text that contains the search text ends.
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("c"), QStringLiteral("cc"), ssoReplaceAll | ssoEntireScope), 2);
    EXPECT_EQ(ed.Text(), QStringLiteral("bb-a-cc-cc"));
    // One undo takes back both replacements, so a replace-all is a single undo step.
    ed.undo();
    EXPECT_EQ(ed.Text(), QStringLiteral("bb-a-c-c"));
}

TEST(Search, SelectionOnlyStaysInsideTheSelection) {
    TSynEdit ed;
    ed.setText(QStringLiteral("x x [x x] x"));
    // Selects 4 to 8, the bracketed part: the matches at 5 and 7 change, those at 0, 2 and 10
    // stay.
    ed.SetSel(4, 5);
    EXPECT_EQ(SearchReplace(ed, QStringLiteral("x"), QStringLiteral("y"), ssoReplaceAll | ssoSelectedOnly), 2);
    EXPECT_EQ(ed.Text(), QStringLiteral("x x [y y] x"));
}
