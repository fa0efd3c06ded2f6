// The markup editor as the active editing surface: text commands, search and read-only.
#include "editing/markup/SynEditor.h"
#include "editing/surface/Surfaces.h"
#include "editing/texttools/core/TextRewrite.h"

#include <gtest/gtest.h>

namespace {

// The surface is built from the editor, so the editor must be declared first. In the shared text
// the three letters "cat" begin at 3 (as "Cat"), 11, 16 (inside "catalog") and 24, and the text is
// 27 characters long.
struct MarkupSurface : ::testing::Test {
    TSynEditor editor;
    TMarkupSurface surface{editor};
    void SetUp() override { editor.setText(QStringLiteral("<b>Cat</b> cat\r\ncatalog cat")); }
};

TEST_F(MarkupSurface, RewritesTheSelectionOrTheWholeTextAsOneUndoStep) {
    editor.SetSel(3, 3);
    surface.RewriteText(texttools::ToUpperCase);
    EXPECT_EQ(editor.Text(), QStringLiteral("<b>CAT</b> cat\r\ncatalog cat"));
    EXPECT_EQ(editor.SelText(), QStringLiteral("CAT"));  // still selected for the next command
    // Moving the caret drops the selection, and with nothing selected the rewrite takes the whole
    // text.
    editor.SetCaretPos(0);
    surface.RewriteText(texttools::ToUpperCase);
    EXPECT_EQ(editor.Text(), QStringLiteral("<B>CAT</B> CAT\r\nCATALOG CAT"));
    surface.Undo();
    EXPECT_EQ(editor.Text(), QStringLiteral("<b>CAT</b> cat\r\ncatalog cat"));
    const TextStatistics stats = surface.Statistics();
    EXPECT_EQ(stats.words, 4);
    EXPECT_EQ(stats.lines, 2);
    // The character count is that of the raw text, with both characters of the line end included.
    EXPECT_EQ(stats.characters, int(editor.Text().size()));
}

TEST_F(MarkupSurface, FindsFromTheCaretWithTheDialogsOptions) {
    const struct {
        int caret;
        findtools::TSearchOptions options;
        int found;  // -1: nothing
    } cases[] = {
        {0, {true, false, false}, 3},    {6, {true, false, false}, 11},  {0, {true, true, false}, 11},
        {12, {true, false, true}, 24},   {27, {false, false, false}, 24}, {2, {false, false, false}, -1},
    };
    // The rows show what the three flags do. With the first one false, the search runs backwards:
    // from 27 it finds 24, and from 2 it finds nothing, so it does not wrap. The second makes case
    // count, skipping "Cat" at 3. The third asks for whole words, so from 12 it passes over
    // "catalog" at 16.
    for (const auto& c : cases) {
        editor.SetCaretPos(c.caret);
        EXPECT_EQ(surface.Find(QStringLiteral("cat"), c.options), c.found >= 0) << c.caret;
        if (c.found >= 0) EXPECT_EQ(editor.SelStart(), c.found) << c.caret;
    }
}

TEST_F(MarkupSurface, ReplacesTheFoundTextOrEveryOccurrenceUnlessReadOnly) {
    editor.SetCaretPos(0);
    EXPECT_FALSE(surface.ReplaceFound(QStringLiteral("cat"), QStringLiteral("dog"), {}));  // nothing found yet
    ASSERT_TRUE(surface.Find(QStringLiteral("cat"), {}));
    EXPECT_TRUE(surface.ReplaceFound(QStringLiteral("cat"), QStringLiteral("dog"), {}));
    EXPECT_EQ(editor.Text(), QStringLiteral("<b>dog</b> cat\r\ncatalog cat"));
    surface.SetReadOnly(true);
    // Read-only makes the replacement report 0 and the rewrite do nothing; neither fails loudly.
    EXPECT_EQ(surface.ReplaceAll(QStringLiteral("cat"), QStringLiteral("dog"), {}), 0);
    surface.RewriteText(texttools::ToUpperCase);
    EXPECT_EQ(editor.Text(), QStringLiteral("<b>dog</b> cat\r\ncatalog cat"));
    surface.SetReadOnly(false);
    // Whole words are asked for, so the matches at 11 and 24 change and "catalog" stays, giving 2.
    EXPECT_EQ(surface.ReplaceAll(QStringLiteral("cat"), QStringLiteral("dog"), {true, false, true}), 2);
    EXPECT_EQ(editor.Text(), QStringLiteral("<b>dog</b> dog\r\ncatalog dog"));
}

} // namespace
