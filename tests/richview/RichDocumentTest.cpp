/*
 * Drives a rich document through its public calls and checks the text, items, selection and undo
 * state after each step. Text goes in at the caret or over the selection, and reads back with CR
 * LF between paragraphs. The undo tests follow a kind and a name for each step as it moves between
 * the undo and redo sides. Within a test the steps build on each other, so moving or dropping one
 * changes what the later checks must expect.
 */
#include "richview/RichDocument.h"

#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

using namespace richview;

namespace {

TEST(RichDocument, SelectionAndText) {
    TRichDocument doc;
    EXPECT_FALSE(doc.SelectionExists());
    // CR LF is one paragraph break, not two, hence the two paragraphs expected next.
    doc.InsertText(QStringLiteral("Привет\r\nмир"));
    EXPECT_EQ(doc.ParagraphCount(), 2);
    doc.SelectAll();
    EXPECT_TRUE(doc.SelectionExists());
    EXPECT_EQ(doc.GetSelText(), QStringLiteral("Привет\r\nмир"));
    // The 8-bit form uses Windows-1251: 0xCF is "П", and the break stays as the two bytes CR LF.
    EXPECT_EQ(doc.GetSelTextA(), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0"));
    doc.InsertText(QStringLiteral("new"));  // replaces the selection
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("new"));
    doc.InsertTextA(QByteArray("\xC0"));
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("newА"));
    // inserting at the caret keeps the selection
    QTextCursor c = doc.TextCursor();
    c.setPosition(0);
    // The caret is the moving end of the cursor, here 3, so the "+" lands between "new" and "А".
    // The selected characters are not replaced, but afterwards nothing is selected any more.
    c.setPosition(3, QTextCursor::KeepAnchor);
    doc.SetTextCursor(c);
    doc.InsertTextAtCaret(QStringLiteral("+"));
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("new+А"));
    EXPECT_FALSE(doc.SelectionExists());
    // The whole text has one format and so is one item; offsets 0 to 3 in it cover "new".
    ASSERT_TRUE(doc.SetSelectionInItem(0, 0, 3));
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("+А"));
    // With nothing selected there is nothing to delete, and the call says so.
    EXPECT_FALSE(doc.DeleteSelection());
    doc.Clear();
    EXPECT_EQ(doc.GetPlainText(), QString());
    EXPECT_EQ(doc.UndoAction(), UndoType::None);
}

TEST(RichDocument, ItemsAndCaret) {
    TRichDocument doc;
    doc.InsertText(QStringLiteral("plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Nothing is selected, so the format applies to the text inserted next; that change of format
    // is what splits the paragraph into two items.
    doc.ApplyTextFormat(bold);
    doc.InsertText(QStringLiteral("bold"));
    doc.InsertText(QStringLiteral("\n"));
    doc.InsertText(QStringLiteral("\n"));
    const QVector<TItemInfo> items = doc.Items();
    // Two items in the first paragraph, "plain " and "bold", and one empty item for each of the
    // two paragraphs made by the line breaks.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].text, QStringLiteral("plain "));
    EXPECT_EQ(items[1].text, QStringLiteral("bold"));
    EXPECT_TRUE(items[0].startsParagraph);
    EXPECT_FALSE(items[1].startsParagraph);
    EXPECT_TRUE(items[2].startsParagraph);  // empty paragraphs are empty items
    EXPECT_EQ(items[2].length, 0);
    EXPECT_EQ(doc.ParagraphText(0), QStringLiteral("plain bold"));

    QTextCursor c = doc.TextCursor();
    // "plain " takes positions 0 to 5, so position 8 is offset 2 in item 1.
    c.setPosition(8);
    doc.SetTextCursor(c);
    EXPECT_EQ(doc.GetCurrentItemNo(), 1);
    EXPECT_EQ(doc.GetOffsetInCurrentItem(), 2);
    ASSERT_TRUE(doc.SetSelectionInItem(1, 1, 3));
    EXPECT_EQ(doc.GetSelText(), QStringLiteral("ol"));
    // "bold" has only 4 characters, so an end of 9 is refused and not cut down; item 7 is refused
    // because the items end at 3.
    EXPECT_FALSE(doc.SetSelectionInItem(1, 2, 9));
    EXPECT_FALSE(doc.SetSelectionInItem(7, 0, 0));
}

TEST(RichDocument, ModifiedAndUpdates) {
    TRichDocument doc;
    EXPECT_FALSE(doc.Modified());
    doc.InsertText(QStringLiteral("x"));
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    EXPECT_FALSE(doc.Modified());
    int updateSignals = 0;
    QObject::connect(&doc, &TRichDocument::UpdateStateChanged, [&updateSignals](bool) { ++updateSignals; });
    doc.BeginUpdate();
    doc.BeginUpdate();
    EXPECT_TRUE(doc.Updating());
    doc.EndUpdate();
    EXPECT_TRUE(doc.Updating());
    doc.EndUpdate();
    doc.EndUpdate();  // unbalanced end is ignored
    EXPECT_FALSE(doc.Updating());
    // Only the outermost begin and end send the signal; the nested pair and the extra end add
    // nothing.
    EXPECT_EQ(updateSignals, 2);
}

TEST(RichDocument, UndoKnowsTheKindOfEachStep) {
    TRichDocument doc;
    EXPECT_EQ(doc.UndoAction(), UndoType::None);
    doc.InsertText(QStringLiteral("abc"));
    EXPECT_EQ(doc.UndoAction(), UndoType::Insert);
    // A selection makes the next call format existing text, which is an undo step, and not just
    // the format at the caret.
    doc.SelectAll();
    QTextCharFormat italic;
    italic.setFontItalic(true);
    doc.ApplyTextFormat(italic);
    EXPECT_EQ(doc.UndoAction(), UndoType::Style);
    doc.SetAlignment(Qt::AlignHCenter);
    EXPECT_EQ(doc.UndoAction(), UndoType::Para);
    doc.SetListStyle(QTextListFormat::ListDisc);
    EXPECT_EQ(doc.UndoAction(), UndoType::List);
    doc.Deselect();
    doc.InsertPageBreak();
    EXPECT_EQ(doc.UndoAction(), UndoType::InsertPageBreak);
    // The group's kind and name replace those of the steps inside it: the insertion below would
    // report Insert on its own.
    doc.BeginUndoGroup(UndoType::Custom, QStringLiteral("transliteration"));
    doc.SelectAll();
    doc.InsertText(QStringLiteral("xyz"));
    doc.EndUndoGroup();
    EXPECT_EQ(doc.UndoAction(), UndoType::Custom);
    EXPECT_EQ(doc.UndoName(), QStringLiteral("transliteration"));

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.RedoAction(), UndoType::Custom);
    EXPECT_EQ(doc.RedoName(), QStringLiteral("transliteration"));
    EXPECT_EQ(doc.UndoAction(), UndoType::InsertPageBreak);
    // One undo takes back the whole group, so the old text returns with the paragraph that the
    // page break added.
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("abc\r\n"));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("xyz"));
    EXPECT_EQ(doc.RedoAction(), UndoType::None);

    // the view may undo on the QTextDocument directly; the kinds follow
    doc.Document()->undo();
    EXPECT_EQ(doc.RedoAction(), UndoType::Custom);
    EXPECT_EQ(doc.UndoAction(), UndoType::InsertPageBreak);
    // a new step drops what could be redone
    doc.InsertText(QStringLiteral("!"));
    EXPECT_EQ(doc.RedoAction(), UndoType::None);
    EXPECT_EQ(doc.UndoAction(), UndoType::Insert);

    // steps made outside a group get the default kind (typing in the view)
    QTextCursor c(doc.Document());
    c.setPosition(0);  // away from the last insertion, which typing would join
    c.insertText(QStringLiteral("t"));
    EXPECT_EQ(doc.UndoAction(), UndoType::Typing);

    // Clears both sides, so redo fails as well as undo.
    doc.ClearUndo();
    EXPECT_EQ(doc.UndoAction(), UndoType::None);
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.Redo());
}

// Qt counts no redo steps after undoing one of several one-character steps, though it can
// redo; the redo kind must not get lost with it.
TEST(RichDocument, RedoStaysAfterUndoingOneOfSeveralSmallSteps) {
    TRichDocument doc;
    // The steps are named "step 0" to "step 3". One undo must move just "step 3" to the redo side
    // and leave "step 2" on top of the undo side.
    for (int i = 0; i < 4; ++i) {
        doc.BeginUndoGroup(UndoType::Custom, QStringLiteral("step %1").arg(i));
        doc.InsertTextAtCaret(QStringLiteral("x"));
        doc.EndUndoGroup();
    }
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.RedoAction(), UndoType::Custom);
    EXPECT_EQ(doc.RedoName(), QStringLiteral("step 3"));
    EXPECT_EQ(doc.UndoName(), QStringLiteral("step 2"));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("xxxx"));
    EXPECT_EQ(doc.RedoAction(), UndoType::None);
}

TEST(RichDocument, UndoTypeNames) {
    // These checks pin single places of the table, so an entry put in or taken out near the front
    // shifts the later names and fails here.
    EXPECT_STREQ(UndoTypeNames[0], "");
    EXPECT_STREQ(UndoTypeNames[1], "removing");
    EXPECT_STREQ(UndoTypeNames[7], "typing");
    EXPECT_STREQ(UndoTypeNames[14], "bullets");
    EXPECT_STREQ(UndoTypeNames[15], "");
}

TEST(RichDocument, StylesAndCheckpoints) {
    TRichDocument doc;
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Times New Roman")});
    big.setFontPointSize(18);
    const int no = doc.AddTextStyle(big);
    // Style 0 exists from the start, so the first added one is 1. Adding an equal format returns
    // the same number and makes no duplicate.
    EXPECT_EQ(no, 1);
    EXPECT_EQ(doc.AddTextStyle(big), 1);
    doc.InsertStyledText(QStringLiteral("Heading"), no, 0);
    EXPECT_EQ(doc.Document()->begin().begin().fragment().charFormat().fontPointSize(), 18);
    QTextCharFormat zero = doc.TextStyle(0);
    zero.setFontPointSize(14);
    // Style 0 also sets the document's default font, so changing it must reach the QTextDocument.
    doc.SetTextStyle(0, zero);
    EXPECT_EQ(doc.Document()->defaultFont().pointSizeF(), 14);
    doc.AddTextStyle(QTextCharFormat());
    doc.DeleteUnusedStyles();
    // The plain style just added is used by no text and goes; style 0 and the heading's style
    // stay.
    EXPECT_EQ(doc.TextStyleCount(), 2);

    QTextCursor c = doc.TextCursor();
    c.setPosition(2);
    doc.SetTextCursor(c);
    doc.AddCheckpoint(QStringLiteral("here"));
    EXPECT_EQ(doc.UndoAction(), UndoType::AddCheckpoint);
    // A checkpoint is found by its character position, here where the caret stood; -1 means no
    // such name.
    EXPECT_EQ(doc.FindCheckpoint(QStringLiteral("here")), 2);
    EXPECT_EQ(doc.FindCheckpoint(QStringLiteral("nowhere")), -1);
    EXPECT_EQ(doc.Checkpoints(), QStringList{QStringLiteral("here")});
}

} // namespace
