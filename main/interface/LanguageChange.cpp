// The language change: the texts of the newly chosen file and the options read again and
// applied in two passes, without a restart.
#include "main/MainForm.h"

#include "documents/StatusGlyph.h"
#include "editing/richedit/SpeedButton.h"
#include "richview/Rulers.h"
#include "win/Paths.h"

void TMainForm::Button4Click(QObject*) {
    processMessages();
    Edit9->SetText(OptLangAll);
    ReadInterfaceTexts();
    // Names the newly chosen file from here on; its language check may abort the rest.
    ReadOptionsFile();
    ApplyTextTable(TextPass::First);
    ApplyShortCuts(ShortCutPass::LanguageChange);
    ApplyOptionSettings(OptionsPass::First);
    ApplyOpenDialogFilter();
    Button85->Click();
    vcl::Application().SetOnHint([this](const QString& hint) { ShowHint(hint); });
#ifdef ORVIK_DOCUMENTS_AREA
    OpenDialog.InitialDir = win::ProgramFolder();
    SaveDialog.InitialDir = win::ProgramFolder();
#endif
    SelectionChange();
    Edit9->SetText(OptLangAll);
    OptionsAppliedBefore = true;
    ReadInterfaceTexts();
    finishLanguagePass();
}

void TMainForm::Button3Click(QObject*) {
#ifdef ORVIK_LAYOUT_AREA
    ScreenSizeText = CurrentScreenSizeText();
#endif
    Edit9->SetText(OptLangAll);
    Button4Click(this);
    Edit9->SetText(OptLangAll);
    ReadConfiguration335();
    ApplyTextTable(TextPass::Full);
    ApplyShortCuts(ShortCutPass::LanguageChange);
    ApplyOptionSettings(OptionsPass::Second);
    Button85->Click();
#ifdef ORVIK_TEXTTOOLS_AREA
    if (Button94) Button94->Click();
#endif
    finishLanguagePass();
}

// Open recent follows the keep-no-list box; the ruler strip shows only with the ruler
// option on and the markup palette hidden, and the vertical page ruler goes with it.
void TMainForm::finishLanguagePass() {
    CustomItem31->SetEnabled(!CheckBox6->Checked());
    Panel3->SetVisible(SeSkinCheckBox3->Checked() && !Panel6->Visible());
    RVRuler1_s->setVisible(Panel3->Visible());
    rulVertical_s->setVisible(Panel3->Visible());
    refreshLanguagePanes();
}

// Undo and redo captions and the status panes are written by edits; after a language change
// they are written again at once, so no text of the old language stays until the next edit.
void TMainForm::refreshLanguagePanes() {
#ifdef ORVIK_EDITING_AREA
    if (rvActionUndo1) rvActionUndo1->SetCaption(LngMenu45);
    if (rvActionRedo1) rvActionRedo1->SetCaption(LngMenu148);
#endif
#ifdef ORVIK_MARKUP_AREA
    if (Button89) Button89->Click();
    if (MarkupEditorVisible()) ShowMarkupCaretPosition();
    else
#endif
    {
#ifdef ORVIK_EDITING_AREA
        UpdateUndoRedoItems();
        rve_2CaretMove();
        rve_2CurrentPageChange();
#endif
    }
#ifdef ORVIK_EDITING_AREA
    SeSkinSpeedButton13->SetCaption(LngMenu45);
#endif
#ifdef ORVIK_DOCUMENTS_AREA
    Button6->Click();
    UpdateModifiedPane(DocumentModified());
    Timer13Timer(Timer13);
    // The format glyph's hint goes with the glyph shown.
    const QString glyph = RzGlyphStatus1->Glyph();
    if (glyph == QLatin1String("BADTEXT")) RzGlyphStatus1->SetHint(LngSpelling84);
    else if (glyph == QLatin1String("GOODTEXT")) RzGlyphStatus1->SetHint(LngSpelling85);
    else if (glyph == QLatin1String("NOTUPETEXT")) RzGlyphStatus1->SetHint(LngSpelling94);
#endif
    SyncContextMenus();
#ifdef ORVIK_TEXTTOOLS_AREA
    if (Button93) Button93->Click();
#endif
}
