// Formatting actions: what they change and their checked states following the caret.
#include "PageViewFixture.h"
#include "richview/RichActions.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

using namespace richview;
using namespace pageviewtest;

namespace {

// The members are declared in the order they depend on each other: the editor takes the document's
// pointer and the actions take the editor's. Destruction runs backwards, so neither the actions
// nor the editor outlives what it points to.
struct ActionsFixture : ::testing::Test {
    ActionsFixture() : doc(LinesDocument(5)), editor(doc.get()), actions(&editor) {}
    void Select(int line, int from, int to) {
        const int base = doc->Document()->findBlockByNumber(line - 1).position();
        QTextCursor c = doc->TextCursor();
        c.setPosition(base + from);
        c.setPosition(base + to, QTextCursor::KeepAnchor);
        doc->SetTextCursor(c);
        // Refreshes the checked and enabled states here, so the expectations after a Select read
        // them for the new selection.
        actions.UpdateStates();
    }
    std::unique_ptr<TRichDocument> doc;
    TPageEditor editor;
    TRichActions actions;
};

} // namespace

TEST_F(ActionsFixture, CharacterTogglesAndTheirCheckedState) {
    struct Case {
        QAction* action;
        std::function<bool(const QTextCharFormat&)> has;
    };
    const Case cases[] = {
        {actions.FontBold, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {actions.FontItalic, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {actions.FontUnderline, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {actions.FontStrikeout, [](const QTextCharFormat& f) { return f.fontStrikeOut(); }},
        {actions.Subscript, [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {actions.Superscript, [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        Select(2, 0, 4);
        EXPECT_FALSE(c.action->isChecked());
        c.action->trigger();
        EXPECT_TRUE(c.action->isChecked());
        Select(1, 1, 2);  // elsewhere: not checked
        EXPECT_FALSE(c.action->isChecked());
        Select(2, 1, 3);  // back inside: checked
        EXPECT_TRUE(c.action->isChecked());
        QTextCursor probe(doc->Document()->findBlockByNumber(1));
        // A cursor's format is that of the character before it, here the space at offset 4. That
        // is the first character past the selected 0 to 4, so it shows whether the format spilled
        // over the end.
        probe.setPosition(probe.position() + 5);  // after "Line " is untouched
        EXPECT_FALSE(c.has(probe.charFormat()));
        Select(2, 0, 4);
        c.action->trigger();
        EXPECT_FALSE(c.action->isChecked());
    }
    EXPECT_EQ(doc->UndoAction(), UndoType::Style);
}

TEST_F(ActionsFixture, FontSizeColourAndIndents) {
    Select(1, 0, 4);
    // The lines start at 12 pt, so one step up gives 13 and the two steps down that follow give
    // 11.
    actions.FontGrowOnePoint->trigger();
    EXPECT_EQ(doc->TextCursor().charFormat().fontPointSize(), 13);
    actions.FontShrinkOnePoint->trigger();
    actions.FontShrinkOnePoint->trigger();
    EXPECT_EQ(doc->TextCursor().charFormat().fontPointSize(), 11);
    // The callback answers in place of a colour dialog, so the trigger runs to its end without
    // user input.
    actions.Dialogs().color = [](const QColor&) { return std::optional(QColor(Qt::red)); };
    actions.FontColor->trigger();
    EXPECT_EQ(doc->TextCursor().charFormat().foreground().color(), QColor(Qt::red));
    // An empty optional stands for a cancelled dialog. The check below asks for the absence of the
    // property, since a brush set to some default colour would still count as a change.
    actions.Dialogs().color = [](const QColor&) { return std::optional<QColor>(); };
    actions.FontBackColor->trigger();  // cancelled: nothing set
    EXPECT_FALSE(doc->TextCursor().charFormat().hasProperty(QTextFormat::BackgroundBrush));
    // One step is 24, as 200 falling to 176 shows below. Twelve steps would reach 288, so the
    // expected 200 is the upper bound.
    for (int i = 0; i < 12; ++i) actions.IndentInc->trigger();
    EXPECT_EQ(doc->TextCursor().blockFormat().leftMargin(), 200);
    actions.IndentDec->trigger();
    EXPECT_EQ(doc->TextCursor().blockFormat().leftMargin(), 176);
    // From 176, seven steps leave 8 and the eighth would go below zero; the rest must hold the
    // margin at 0.
    for (int i = 0; i < 12; ++i) actions.IndentDec->trigger();
    EXPECT_EQ(doc->TextCursor().blockFormat().leftMargin(), 0);
    actions.ApplyFontName(QStringLiteral("Courier New"));
    EXPECT_EQ(doc->TextCursor().charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
}

TEST_F(ActionsFixture, AlignmentBulletsAndPageBreaks) {
    // A caret without a selection is enough here, because alignment, lists and page breaks act on
    // the paragraph holding it.
    Select(3, 0, 0);
    EXPECT_TRUE(actions.AlignLeft->isChecked());
    actions.AlignCenter->trigger();
    EXPECT_TRUE(actions.AlignCenter->isChecked());
    EXPECT_FALSE(actions.AlignLeft->isChecked());
    Select(2, 0, 0);
    EXPECT_TRUE(actions.AlignLeft->isChecked());
    actions.ParaBullets->trigger();
    EXPECT_TRUE(actions.ParaBullets->isChecked());
    EXPECT_NE(doc->TextCursor().currentList(), nullptr);
    actions.ParaBullets->trigger();
    EXPECT_EQ(doc->TextCursor().currentList(), nullptr);
    EXPECT_FALSE(actions.RemovePageBreak->isEnabled());
    actions.InsertPageBreak->trigger();
    // Five short lines fit on one page, so the second page can only come from the forced break.
    EXPECT_EQ(editor.PageCount(), 2);
    EXPECT_TRUE(actions.RemovePageBreak->isEnabled());
    actions.RemovePageBreak->trigger();
    EXPECT_EQ(editor.PageCount(), 1);
    actions.ShowSpecialCharacters->trigger();
    EXPECT_TRUE(editor.ShowSpecialCharacters());
    EXPECT_TRUE(actions.ShowSpecialCharacters->isChecked());
}

TEST_F(ActionsFixture, TableHyperlinkAndParagraphThroughTheirDialogs) {
    Select(5, 8, 8);
    int asked = 0;
    actions.Dialogs().tableSize = [&] {
        ++asked;
        return std::optional(std::pair{3, 4});
    };
    actions.InsertTable->trigger();
    EXPECT_EQ(asked, 1);
    // The cast succeeds only if the caret was left inside the new table, so this checks the
    // caret's place as well as the insertion.
    auto* table = qobject_cast<QTextTable*>(doc->Document()->frameAt(doc->TextCursor().position()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    actions.SetTableSize(2, 2);  // a size set beforehand asks no picker
    actions.InsertTable->trigger();
    EXPECT_EQ(asked, 1);

    Select(1, 0, 4);
    actions.Dialogs().hyperlink = [](const QString& text, const QString&) {
        return std::optional(std::pair{text, QStringLiteral("http://example.org/")});
    };
    actions.InsertHyperlink->trigger();
    QTextCursor probe(doc->Document()->firstBlock());
    // Position 2 lies within the linked word "Line", so the format read there has to carry the
    // target.
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().anchorHref(), QStringLiteral("http://example.org/"));
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("Line 001"));

    actions.Dialogs().paragraph = [](const QTextBlockFormat&) {
        QTextBlockFormat f;
        f.setTopMargin(12);
        return std::optional(f);
    };
    actions.Paragraph->trigger();
    EXPECT_EQ(doc->Document()->firstBlock().blockFormat().topMargin(), 12);
    actions.Dialogs().pictureFile = [] { return QStringLiteral("/nonexistent/picture.png"); };
    actions.InsertPicture->trigger();  // unreadable file: nothing inserted
    EXPECT_EQ(doc->Document()->firstBlock().text(), QStringLiteral("Line 001"));
}
