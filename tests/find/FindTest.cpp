/*
 * Checks text search and replacement at two levels: the findtools functions called directly on the
 * rich document, and the form's find and replace actions with their shared dialog. A hit is
 * reported as the document's selection, which is also what ReplaceSelection() works on and where
 * the next search goes on from. The last test covers how the actions get their shortcuts from the
 * options file.
 */
#include "FindFixture.h"
#include "UserActions.h"
#include "editing/find/FindWindows.h"
#include "editing/find/RichSearch.h"
#include "main/options/OptionsFile.h"
#include "vcl/ShortCuts.h"
#include "win/IniFile.h"

namespace {

using findtools::TSearchOptions;

TEST_F(MainWindowTools, SearchFromTheCaretInBothDirections) {
    setText(QStringLiteral("alpha Beta gamma beta betamax"));
    struct Case {
        int caret;
        const char* find;
        // The flags are, in order, search downwards, match case and whole word. "Beta" starts at
        // 6, "beta" at 17 and "betamax" at 22, and the text ends at 29. A caret at 7 is already
        // past the start of "Beta", so the hit is 17.
        TSearchOptions options;
        int expectedStart;  // -1: not found
    } cases[] = {
        {0, "beta", {true, false, false}, 6},
        {7, "beta", {true, false, false}, 17},
        {0, "beta", {true, true, false}, 17},     // match case skips "Beta"
        {18, "beta", {true, false, true}, -1},    // whole word skips "betamax"
        {29, "beta", {false, false, false}, 22},  // upwards finds "betamax" first
        {29, "beta", {false, false, true}, 17},
        {5, "beta", {false, false, false}, -1},
        {0, "", {true, false, false}, -1},
    };
    for (const auto& c : cases) {
        caretAt(c.caret);
        const bool found = findtools::SearchText(doc(), QString::fromLatin1(c.find), c.options);
        EXPECT_EQ(found, c.expectedStart >= 0) << c.find << " from " << c.caret;
        if (found) {
            EXPECT_EQ(doc().TextCursor().selectionStart(), c.expectedStart) << c.find << " from " << c.caret;
            EXPECT_EQ(selected().toLower(), QString::fromLatin1(c.find));
        } else {
            // A failed search must leave the caret where it was and select nothing.
            EXPECT_EQ(caret(), c.caret);
            EXPECT_FALSE(doc().SelectionExists());
        }
    }
}

TEST_F(MainWindowTools, ReplaceAllIsOneUndoStepAndDoesNotRefindItsReplacement) {
    setText(QStringLiteral("cat Cat cat"));
    // Match case skips "Cat", which leaves two hits. The replacement itself contains "cat", so the
    // search has to go on behind it; otherwise the count would not stop at 2. A single Undo()
    // takes back both replacements.
    EXPECT_EQ(findtools::ReplaceAll(doc(), QStringLiteral("cat"), QStringLiteral("cats"), {true, true, false}), 2);
    EXPECT_EQ(text(), QStringLiteral("cats Cat cats"));
    EXPECT_TRUE(doc().Undo());
    EXPECT_EQ(text(), QStringLiteral("cat Cat cat"));
    EXPECT_EQ(findtools::ReplaceAll(doc(), QStringLiteral("x"), QStringLiteral("y"), {}), 0);
}

TEST_F(MainWindowTools, ReplaceSelectionOnlyWhenTheSelectionIsTheSearchedText) {
    setText(QStringLiteral("one two"));
    caretAt(0);
    EXPECT_FALSE(findtools::ReplaceSelection(doc(), QStringLiteral("two"), QStringLiteral("2"), {}));
    // The search selects its hit, and this selection is what lets the second ReplaceSelection()
    // succeed where the first, with only a caret, returned false.
    ASSERT_TRUE(findtools::SearchText(doc(), QStringLiteral("two"), {}));
    EXPECT_TRUE(findtools::ReplaceSelection(doc(), QStringLiteral("two"), QStringLiteral("2"), {}));
    EXPECT_EQ(text(), QStringLiteral("one 2"));
}

TEST_F(MainWindowTools, TheFindDialogSearchesAndHandsItsTextToTheBrowseSearch) {
    setText(QStringLiteral("aaa needle bbb needle"));
    caretAt(0);
    testsupport::UserClick(form->rvActionFind1);
    TFindReplaceDialog& d = *form->FindReplaceDialog;
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.ReplaceMode());
    d.FindEdit->SetText(QStringLiteral("needle"));
    testsupport::UserClick(d.FindNextButton);
    EXPECT_EQ(doc().TextCursor().selectionStart(), 4);
    EXPECT_EQ(form->fd.FindText, QStringLiteral("needle"));
    // Find next works from fd.FindText, which the dialog filled in. It goes from the hit at 4 to
    // the one at 15; the next click finds nothing more and shows a message.
    testsupport::UserClick(form->rvActionFindNext1);
    EXPECT_EQ(doc().TextCursor().selectionStart(), 15);
    testsupport::UserClick(form->rvActionFindNext1);
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Replace reuses the same dialog object, so the reference d stays valid and only the mode
    // changes.
    testsupport::UserClick(form->rvActionReplace1);
    EXPECT_TRUE(d.ReplaceMode());
    d.ReplaceEdit->SetText(QStringLiteral("pin"));
    testsupport::UserClick(d.ReplaceAllButton);
    EXPECT_EQ(text(), QStringLiteral("aaa pin bbb pin"));
    d.Close();
}

TEST_F(MainWindowTools, FindCommandsAreBoundToTheRichSetWithTheirShortcuts) {
    EXPECT_EQ(form->FindItem->LinkedAction(), form->rvActionFind1);
    EXPECT_EQ(form->FindNextItem->LinkedAction(), form->rvActionFindNext1);
    EXPECT_EQ(form->ReplaceItem->LinkedAction(), form->rvActionReplace1);
    EXPECT_EQ(form->rvActionFind1->ShortCut(), vcl::KeySequenceToShortCut(QKeySequence(QStringLiteral("Ctrl+F"))));
    EXPECT_EQ(form->rvActionFindNext1->ShortCut(), vcl::KeySequenceToShortCut(QKeySequence(Qt::Key_F3)));

    win::TIniFile ini(options::OptionsFilePath());
    // Takes the stored shortcut away. BindFindCommands() reads the options file again on each
    // call, so a missing key gives 0, meaning no shortcut, and a value written later takes effect
    // on the next call.
    ini.DeleteKey(QStringLiteral("hot_key_2"), QStringLiteral("paste3"));
    form->BindFindCommands(false);
    EXPECT_EQ(form->rvActionReplace1->ShortCut(), 0);  // "paste3" missing
    ini.WriteInteger(QStringLiteral("hot_key_2"), QStringLiteral("paste3"), 0x4048);
    form->BindFindCommands(false);
    EXPECT_EQ(form->rvActionReplace1->ShortCut(), 0x4048);
}

} // namespace
