#include "UserActions.h"
#include "TestEnvironment.h"
#include "editing/richedit/RichActionSet.h"
#include "editing/richedit/SpeedButton.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSlider>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

struct RichEditWindow : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs; resetting the
        // empty form pointer is harmless then.
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override {
        // The form goes before the library is freed, so nothing in its destruction runs after the
        // unload.
        form.reset();
        FreeCompanionLibrary();
    }
    richview::TRichDocument& doc() { return *form->RichDoc; }
    void setText(const QString& text) {
        doc().Clear();
        doc().InsertText(text);
        // The filling itself must not count as an undoable step, or tests of undo would start with
        // one.
        doc().ClearUndo();
    }
    void select(int from, int to) {
        QTextCursor c(doc().Document());
        c.setPosition(from);
        // KeepAnchor moves only the caret end, which leaves from and to as the two ends of the
        // selection. Equal values just place the caret.
        c.setPosition(to, QTextCursor::KeepAnchor);
        doc().SetTextCursor(c);
        QApplication::processEvents();
    }
    QTextCharFormat formatAt(int position) {
        QTextCursor c(doc().Document());
        // QTextCursor reports the format of the character before its position, so formatAt(8)
        // reads the character at index 7. Pass a position inside or at the end of the text in
        // question, not its start.
        c.setPosition(position);
        return c.charFormat();
    }
};

} // namespace

TEST_F(RichEditWindow, BoldButtonAndMenuItemFollowTheSelection) {
    setText(QStringLiteral("plain bold"));
    // Positions 6 to 10 cover the word "bold"; position 3 lies in "plain" and must stay untouched.
    select(6, 10);
    testsupport::UserClick(form->BoldButton);
    EXPECT_TRUE(formatAt(8).font().bold());
    EXPECT_FALSE(formatAt(3).font().bold());
    select(7, 8);
    // The button and the menu item take their state from the selection when the actions are
    // refreshed, so this call comes before they are read.
    form->rvActions->UpdateStates();
    EXPECT_TRUE(form->BoldButton->Down());
    EXPECT_TRUE(form->N111->Checked());
    select(1, 2);
    form->rvActions->UpdateStates();
    EXPECT_FALSE(form->BoldButton->Down());
    EXPECT_FALSE(form->N111->Checked());
}

TEST_F(RichEditWindow, AlignmentGroupGoesByTag) {
    setText(QStringLiteral("line"));
    // The pairs go by what each button does, not by its name: RightAlign centers and CenterAlign
    // aligns right. Left comes last, since a new paragraph is normally left aligned and the click
    // would otherwise change nothing.
    struct Case { TSpeedButton* button; Qt::Alignment align; vcl::TMenuItem* item; } cases[] = {
        {form->RightAlign, Qt::AlignHCenter, form->N61},
        {form->CenterAlign, Qt::AlignRight, form->N71},
        {form->TeEffectSpeedButton13, Qt::AlignJustify, form->CustomItem11},
        {form->LeftAlign, Qt::AlignLeft, form->N51},
    };
    for (const auto& c : cases) {
        testsupport::UserClick(c.button);
        // A new cursor starts at position 0, so it reads the first and only paragraph.
        QTextCursor cur(doc().Document());
        EXPECT_EQ(cur.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.align) << c.button->Name().toStdString();
        EXPECT_TRUE(c.button->Down());
        EXPECT_TRUE(c.item->Checked());
        for (vcl::TMenuItem* other : {form->N51, form->N61, form->N71, form->CustomItem11}) {
            if (other != c.item) {
                EXPECT_FALSE(other->Checked());
            }
        }
    }
}

TEST_F(RichEditWindow, FontSizeAppliesWhenItsTimerFiresAndBadSizeChangesNothing) {
    setText(QStringLiteral("abc"));
    select(0, 3);
    form->FontSize->SetCaption(QStringLiteral("12"));
    form->FontSizeArm(form->FontSize);
    EXPECT_TRUE(form->Timer25->Enabled());
    EXPECT_NE(formatAt(2).font().pointSizeF(), 12.0);  // not at once
    // Firing by hand spares the test the wait. The size is applied only here, and the timer
    // switches itself off after one shot.
    form->Timer25->Fire();
    EXPECT_EQ(formatAt(2).font().pointSizeF(), 12.0);
    EXPECT_FALSE(form->Timer25->Enabled());

    // Text that is not a number leaves both the format and the typed caption as they were.
    form->FontSize->SetCaption(QStringLiteral("1x"));
    form->FontSizeArm(form->FontSize);
    form->Timer25->Fire();
    EXPECT_EQ(formatAt(2).font().pointSizeF(), 12.0);
    EXPECT_EQ(form->FontSize->Caption(), QStringLiteral("1x"));
}

TEST_F(RichEditWindow, FontNameFromTheListIsAppliedAndUnknownNameIsNot) {
    // An empty list would leave no first face to test with.
    ASSERT_GT(form->FontName_ch->Items().Count(), 0);
    const QString face = form->FontName_ch->Items()[0];
    setText(QStringLiteral("abc"));
    select(0, 3);
    // The name is found regardless of case, and the format receives the list's spelling, not the
    // typed one.
    form->FontName_ch->SetCaption(face.toUpper());
    form->FontName_chClick(form->FontName_ch);
    EXPECT_EQ(formatAt(2).font().family(), face);

    select(0, 3);
    form->FontName_ch->SetCaption(QStringLiteral("No Such Face 123"));
    form->FontName_chClick(form->FontName_ch);
    EXPECT_EQ(formatAt(2).font().family(), face);
    EXPECT_EQ(form->FontName_ch->ItemIndex(), -1);
}

TEST_F(RichEditWindow, UndoCaptionsNameTheKindOfStep) {
    setText(QString());
    form->UpdateUndoRedoItems();
    EXPECT_FALSE(form->CustomItem67->Enabled());
    // With nothing to undo, the menu item keeps the space that separates its caption from a step
    // name, while the button shows the caption alone.
    EXPECT_EQ(form->CustomItem67->Caption(), form->LngMenu45 + QLatin1Char(' '));
    EXPECT_EQ(form->SeSkinSpeedButton13->Caption(), form->LngMenu45);
    EXPECT_EQ(form->EditRedoItem->Caption(), form->LngMenu148);

    struct Case { richview::UndoType kind; QString name; } cases[] = {
        {richview::UndoType::Insert, QStringLiteral("inserting")},
        {richview::UndoType::Style, QStringLiteral("changing text style")},
        {richview::UndoType::Typing, QStringLiteral("typing")},
        {richview::UndoType::Custom, QStringLiteral("my step")},
    };
    for (const auto& c : cases) {
        // Only a Custom group brings its own name; for the other kinds the caption's wording
        // follows from the kind.
        doc().BeginUndoGroup(c.kind, c.kind == richview::UndoType::Custom ? c.name : QString());
        doc().InsertTextAtCaret(QStringLiteral("x"));
        doc().EndUndoGroup();
        form->UpdateUndoRedoItems();
        EXPECT_TRUE(form->CustomItem67->Enabled());
        EXPECT_TRUE(form->SeSkinSpeedButton13->Enabled());
        EXPECT_EQ(form->CustomItem67->Caption(), form->LngMenu45 + QLatin1Char(' ') + c.name);
    }
    const QString before = doc().GetPlainText();
    // The last group in the table is the Custom one, so this undo takes back "my step", and that
    // name then moves to the redo item.
    testsupport::UserClick(form->CustomItem67);
    EXPECT_NE(doc().GetPlainText(), before);
    // The step undone from the menu can be redone from it.
    QApplication::processEvents();
    EXPECT_TRUE(form->EditRedoItem->Enabled());
    EXPECT_EQ(form->EditRedoItem->Caption(), form->LngMenu148 + QStringLiteral(" my step"));
    testsupport::UserClick(form->EditRedoItem);
    EXPECT_EQ(doc().GetPlainText(), before);
}

TEST_F(RichEditWindow, StatusPanesShowModifiedCaretAndPages) {
    setText(QStringLiteral("one\rtwo"));
    doc().SetModified(false);
    form->rve_2Change();
    EXPECT_TRUE(form->RzStatusPane1->text().isEmpty());
    // An empty selection at 5 puts the caret in the second paragraph, where the inserted letter
    // makes the document modified.
    select(5, 5);
    doc().InsertTextAtCaret(QStringLiteral("w"));
    form->rve_2Change();
    EXPECT_EQ(form->RzStatusPane1->text(), form->LngSpelling20);

    form->LngSpelling24 = QStringLiteral("Line:%3d  Quantity:%3d");
    form->rve_2->resize(600, 400);
    form->rve_2CaretMove();
    const auto [line, column] = form->rve_2->CaretLineAndColumn();
    EXPECT_EQ(form->RzStatusPane->text(), QStringLiteral("Line:%1  Quantity:%2").arg(line, 3).arg(column, 3));
    form->rve_2CurrentPageChange();
    EXPECT_EQ(form->RzStatusPane2->text(),
              form->LngSpelling29 + QStringLiteral(" / %1 ").arg(form->rve_2->PageCount()) + form->LngMenu175);
}

TEST_F(RichEditWindow, ZoomTrackBarMapsToTheZoom) {
    // Between 102 and 179 each track step is worth five percent: 77 steps lead from 111 to 496. At
    // 200 that slope would reach 601, but the zoom is held at 500. The row for 101 finds the zoom
    // already at 50 from the row before, so keep those two in order.
    struct Case { int track; int zoom; } cases[] = {{102, 111}, {179, 496}, {200, 500}, {50, 50}, {101, 50}};
    for (const auto& c : cases) {
        form->RzTrackBar1->setValue(c.track);
        EXPECT_EQ(form->TeTrackBar1->value(), c.zoom) << c.track;
        EXPECT_EQ(form->Label25->text(), QStringLiteral("%1%").arg(c.zoom));
        EXPECT_DOUBLE_EQ(form->rve_2->ZoomPercent(), c.zoom);
    }
}

TEST_F(RichEditWindow, WebViewThenPageViewRestoresTheZoom) {
    form->rve_2->SetZoomPercent(150);
    form->rve_2HMenuClickButton(1);
    EXPECT_EQ(form->rve_2->ViewMode(), richview::TViewMode::Web);
    // The zoom chosen in web view must not replace the 150 remembered from page view.
    form->rve_2->SetZoomPercent(60);
    form->rve_2HMenuClickButton(2);
    EXPECT_EQ(form->rve_2->ViewMode(), richview::TViewMode::Page);
    EXPECT_DOUBLE_EQ(form->rve_2->ZoomPercent(), 150);
}

TEST_F(RichEditWindow, PlainDocumentPastesOnlyTheClipboardText) {
    setText(QString());
    // The clipboard takes ownership of the data, so it is not deleted here. It offers the same
    // text plain and as HTML, with different words to tell which one was pasted.
    auto* mime = new QMimeData;
    mime->setText(QStringLiteral("just text"));
    mime->setHtml(QStringLiteral("<b>rich text</b>"));
    QApplication::clipboard()->setMimeData(mime);

    // The text of this pane decides how pasting works: "TxT" means a plain document, which takes
    // the text form and drops the formatting.
    form->RzStatusPane7->setText(QStringLiteral("TxT"));
    testsupport::UserClick(form->EditPasteCmd);
    EXPECT_EQ(doc().GetPlainText(), QStringLiteral("just text"));
    EXPECT_FALSE(formatAt(3).font().bold());

    setText(QString());
    form->RzStatusPane7->setText(QStringLiteral("RTF"));
    testsupport::UserClick(form->EditPasteCmd);
    EXPECT_FALSE(doc().GetPlainText().isEmpty());
}

TEST_F(RichEditWindow, WordWrapTogglesAndIsLockedWhenReadOnly) {
    const bool before = form->rve_2->WordWrap();
    testsupport::UserClick(form->pere);
    EXPECT_EQ(form->rve_2->WordWrap(), !before);
    EXPECT_EQ(form->pere->Checked(), !before);
    // The checked item stands for read-only mode; the second click must then leave the wrap as the
    // first one set it.
    form->CustomItem4->SetChecked(true);
    testsupport::UserClick(form->pere);
    EXPECT_EQ(form->rve_2->WordWrap(), !before);
}

TEST_F(RichEditWindow, NavigationByBrowseObject) {
    setText(QStringLiteral("a "));
    QTextCursor c(doc().Document());
    // The caret goes to the end so that the link is inserted after "a " and the search below has
    // something to pass over.
    c.movePosition(QTextCursor::End);
    doc().SetTextCursor(c);
    doc().InsertHyperlink(QStringLiteral("link"), QStringLiteral("http://example.org"));
    doc().InsertText(QStringLiteral(" tail"));
    select(0, 0);
    // Button 4 picks links as the object to browse by, and button 2 of the other menu then goes to
    // the next one and selects it.
    form->srvtlwndw1ClickButton(4);
    form->rve_2VMenuClickButton(2);
    EXPECT_EQ(doc().GetSelText(), QStringLiteral("link"));
    form->srvtlwndw1ClickButton(5);  // "Corrections": nothing
    // The link is still selected from the step before; without clearing that, the last expectation
    // would fail even though nothing was found.
    select(0, 0);
    form->rve_2VMenuClickButton(2);
    EXPECT_FALSE(doc().SelectionExists());
}
