// Document state: caption, modified pane, load progress, read-only mode, the rich-text and
// plain-text command sets, the format and size panes and the action glyph.
#include "richview/PageEditor.h"
#include "DocumentGlobals.h"
#include "StatusGlyph.h"
#include "core/DocumentRules.h"
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "main/options/OptionsFile.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"
#ifdef ORVIK_MARKUP_AREA
#include "editing/markup/SynEditor.h"
#endif

#include <QLabel>
#include <algorithm>
#include <cstring>
#include <QMenuBar>
#include <QProgressBar>
#include <QTextEdit>

namespace {

// Editing commands that read-only mode locks (each group takes one state).
const char* const kReadOnlyCommands[] = {
    "CustomItem6", "CustomItem7", "CustomItem8", "pasteFile",
    "CustomItem9", "CustomItem116", "CustomItem167", "CustomItem45", "AHMCommandLabel7", "Label4", "ToolButton24",
    "TeEffectSpeedButton15", "CustomItem12",
    "CustomItem40", "CustomItem41", "N12",
    "CustomItem23", "CustomItem50", "CustomItem42",
    "CustomItem35", "CustomItem58", "CustomItem199", "CustomItem205",
    "CustomItem20", "CustomItem213",
    "CustomItem46", "pere", "SeSkinTabControl3", "CustomItem2",
    "Action6", "Action7", "Action8", "Action9", "Action10", "Action11",
};
// Of those, plain-text mode leaves these locked.
const char* const kKeptLockedInPlainMode[] = {"N12", "SeSkinTabControl3", "CustomItem2", "Action6", "Action7",
                                              "Action8", "Action9", "Action10", "Action11"};

// The rich-text formatting commands with their followers. The italic item of the
// formatting popup is left out: its designer name is the About item's.
const char* const kFormattingCommands[] = {
    "N111", "N32", "N42", "N51", "N61", "N71", "CustomItem11", "N112", "N25", "N33",
    "BoldButton", "CustomItem145", "N9", "CustomItem111", "CustomItem165",
    "ItalicButton", "UnderlineButton", "SeSkinSpeedButton7", "LeftAlign", "RightAlign",
    "CenterAlign", "TeEffectSpeedButton13", "TeEffectSpeedButton12", "CustomItem214",
    "TeEffectSpeedButton7", "TeEffectSpeedButton8", "SubscriptBtn", "SuperscriptBtn",
    "OvcColorComboBox1", "TeEffectSpeedButton14", "TeEffectSpeedButton9", "BulletsButton",
    "SeSkinSpeedButton61", "SeSkinSpeedButton62", "CustomItem159", "CustomItem160",
};
// Switched together with kFormattingCommands in both directions.
const char* const kHighlightingCommands[] = {"CustomItem47", "CustomItem55", "CustomItem43"};
const char* const kRulers[] = {"RVRuler1", "rulVertical", "rulVertical_s", "RVRuler1_s"};
// Disabled while a long operation runs.
const char* const kBusyControls[] = {"Panel6", "Panel3", "RVRuler1", "rulVertical_s", "RVRuler1_s",
                                     "TeToolBar1", "TeToolBar2", "SeSkinTabControl2"};

// Compares the characters, not the pointers: equal literals in two arrays need not share an
// address.
bool contains(const char* const* begin, const char* const* end, const char* name) {
    return std::any_of(begin, end, [name](const char* n) { return std::strcmp(n, name) == 0; });
}

} // namespace

// Sets the current name, the window caption and the application title together so they cannot
// disagree. The caption also depends on CustomItem4, which is why ApplyReadOnlyState ends by
// calling this again. Button79 is clicked last, when the new name is already in place.
void TMainForm::SetDocumentFileName(const QString& name) {
    CurrentFileName = name;
    setWindowTitle(documents::DocumentCaption(name, CustomItem4->Checked(), LngSpelling21, LngSpelling28));
    vcl::Application().Title = documents::ApplicationTitle(name, LngSpelling21);
    clickNamed("Button79");
}

void TMainForm::UpdateModifiedPane(bool modified) { RzStatusPane1->setText(modified ? LngSpelling20 : QString()); }

// Doubles as the lock for long operations: 2 to 98 with the bar shown locks the controls and the
// menu, while any other value, or a hidden bar, unlocks them. A caller that stops at 60 leaves the
// window locked, so it must finish with a value such as 0 or 100.
void TMainForm::ShowLoadProgress(int percent) {
    RzProgressBar->setValue(percent);
    if (percent > 1 && percent < 99 && !RzProgressBar->isHidden()) {
        try {
            for (const char* name : kBusyControls) setNamedEnabled(name, false);
            menuBar()->setEnabled(false);
            // Runs after the controls are disabled, so input handled here does not reach them in
            // the middle of the operation.
            processMessages();
            if (QWidget* clock = AHMClock3->Widget()) clock->update();
        } catch (const std::exception&) {
        }
        return;
    }
    rve_2->setEnabled(true);
    for (const char* name : kBusyControls) setNamedEnabled(name, true);
    menuBar()->setEnabled(true);
}

// Brings commands, indicator, editors and caption in line with CustomItem4, which callers must set
// beforehand. When editing is allowed, an enabled RzStatusPane6 selects the rich-text commands and
// an enabled RzStatusPane5 the plain-text ones.
void TMainForm::ApplyReadOnlyState() {
    const bool readOnly = CustomItem4->Checked();
    const auto setPaneColour = [this](bool on) {
        ShowIndicator(RzStatusPane4->Widget(), on);
    };
    if (!readOnly) setPaneColour(false);
    if (readOnly) {
        setPaneColour(true);
        FontName_ch->SetEnabled(true);
        setNamedEnabled("FontSize", true);
        setNamedEnabled("Ruler", true);
        for (const char* name : kReadOnlyCommands) setNamedEnabled(name, false);
    }
    // This comes after the font controls were enabled above, so in read-only mode they stay usable
    // only while txtfor is checked.
    if (!txtfor->Checked() && readOnly) {
        DisableFormattingCommands();
        DisableFormattingCommands();
    }
    if (!readOnly && RzStatusPane6->Enabled()) {
        // The whole list is unlocked before EnableFormattingCommands runs, because that method
        // locks "CustomItem20" again; the reverse order would leave it enabled.
        for (const char* name : kReadOnlyCommands) setNamedEnabled(name, true);
        FontName_ch->SetEnabled(true);
        setNamedEnabled("FontSize", true);
        setNamedEnabled("CustomItem116", true);
        setNamedEnabled("Ruler", true);
        for (const char* name : kRulers) setNamedEnabled(name, true);
        EnableFormattingCommands();
    }
    // Comes after the rich-text branch, so the plain-text state decides the formatting commands if
    // both panes are enabled.
    if (RzStatusPane5->Enabled() && !readOnly) {
        DisableFormattingCommands();
        DisableFormattingCommands();
    }
    rve_2->SetReadOnly(readOnly);
    // The markup surface can be absent, in which case only rve_2 takes the mode.
    if (MarkupSurface) MarkupSurface->SetReadOnly(readOnly);
    clickNamed("Button94");
    // An untitled document has no path in `filename`; it keeps the untitled name, which
    // the save roads test for.
    SetDocumentFileName(filename->Text().isEmpty() ? LngSpelling21 : filename->Text());
}

// Does more than switch controls: it also clears UnicodeDocument and SaveAsUnicode, so calling it
// changes document state that Timer13Timer reads for the format pane. "Save_txt_compress_demo" is
// locked here and unlocked by DisableFormattingCommands when the document is editable.
void TMainForm::EnableFormattingCommands() {
    UnicodeDocument = 0;
    SaveAsUnicode = 0;
    FontName_ch->SetEnabled(true);
    setNamedEnabled("FontSize", true);
    setNamedEnabled("CustomItem116", true);
    setNamedEnabled("Ruler", true);
    for (const char* name : kRulers) setNamedEnabled(name, true);
    for (const char* name : kFormattingCommands) setNamedEnabled(name, true);
    setNamedEnabled("Save_txt_compress_demo", false);
    for (const char* name : {"CustomItem37", "CustomItem20", "CustomItem86", "Button43"}) setNamedEnabled(name, false);
    for (const char* name : kHighlightingCommands) setNamedEnabled(name, true);
}

void TMainForm::DisableFormattingCommands() {
    FontName_ch->SetEnabled(false);
    setNamedEnabled("FontSize", false);
    for (const char* name : kFormattingCommands) setNamedEnabled(name, false);
    for (const char* name : kHighlightingCommands) setNamedEnabled(name, false);
    // In read-only mode the method stops here; going on would unlock the very commands that mode
    // has just locked.
    if (CustomItem4->Checked()) {
        setNamedEnabled("Save_txt_compress_demo", false);
        return;
    }
    setNamedEnabled("CustomItem116", false);
    setNamedEnabled("Save_txt_compress_demo", true);
    // Names in kKeptLockedInPlainMode are skipped rather than disabled, so they keep the state
    // they had: after read-only mode "CustomItem6" comes back while "N12" stays locked.
    for (const char* name : kReadOnlyCommands)
        if (!contains(std::begin(kKeptLockedInPlainMode), std::end(kKeptLockedInPlainMode), name))
            setNamedEnabled(name, true);
    clickNamed("Button94");
}

// A guard to call before changing a read-only document: it returns normally to let the caller go
// on and leaves through vcl::Abort when the user declines. ReadOnlySaveAsked is reset on both ways
// out.
void TMainForm::ConfirmModifyReadOnly() {
    if (DocumentModified() && CustomItem4->Checked()) {
        // Starting at 0 makes a box that sets no answer count as a refusal.
        int answer = 0;
        messageBox(LngSecurity42, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION, &answer);
        if (answer != vcl::IDYES) {
            // Must precede Abort, which throws, so the reset at the end would not be reached.
            ReadOnlySaveAsked = 0;
            vcl::Abort();
        }
    }
    ReadOnlySaveAsked = 0;
}

void TMainForm::CustomItem4Click(QObject*) {
    // The markup editor joins this toggle when it is part of the window.
    const bool readOnly = !rve_2->ReadOnly();
    // The new state comes from rve_2, not from the menu item, and is stored in the item before
    // ApplyReadOnlyState, which reads it from there.
    CustomItem4->SetChecked(readOnly);
    rve_2->SetReadOnly(readOnly);
    ApplyReadOnlyState();
    if (!readOnly && RzStatusPane6->Enabled()) {
        EnableFormattingCommands();
        EnableFormattingCommands();
        setNamedEnabled("CustomItem2", true);
    }
    // Runs for both directions of the toggle and last, so with RzStatusPane5 enabled the
    // formatting commands end up locked whatever was enabled above.
    if (RzStatusPane5->Enabled()) DisableFormattingCommands();
}

// Refreshes menu checks, edit commands and the format pane once per start of Timer13; it stops the
// timer first, so the work does not repeat until something enables it again.
void TMainForm::Timer13Timer(QObject*) {
    Timer13->SetEnabled(false);
    {
        // The inner block releases the options file before the editor state is looked at.
        const win::TIniFile ini = options::OpenOptions();
        setNamedEnabled("CustomItem210", !Panel6->Visible());
        if (auto* ruler = findChild<vcl::TMenuItem*>(QStringLiteral("CustomItem210")))
            ruler->SetChecked(options::ReadBool(ini, options::OptionId::ChickUseSSL6));
        if (auto* statusItem = findChild<vcl::TMenuItem*>(QStringLiteral("CustomItem209")))
            statusItem->SetChecked(options::ReadBool(ini, options::OptionId::ChickUseSSL9));
    }
    setNamedEnabled("EditUndoCmd", Editor->document()->isUndoAvailable());
    const bool selection = Editor->textCursor().hasSelection();
    for (const char* name : {"EditCutCmd", "EditCopyCmd", "EditClearCmd"}) setNamedEnabled(name, selection);
    const QString format = documents::FormatPaneText(RzStatusPane6->Enabled(), richview::IsUnicodeFile(CurrentFileName),
                                                     UnicodeDocument == 1);
    // Setting the text only when it differs spares the pane needless updates.
    if (RzStatusPane7->text() != format) RzStatusPane7->setText(format);
}

void TMainForm::Button6Click(QObject*) {
    const QString name = OpenDialog.FileName;
    // Ignores an empty name and one of up to four blanks, leaving OpenFileName and the size pane
    // as they were.
    if (name.isEmpty() || (name.size() <= 4 && name.count(QLatin1Char(' ')) == name.size())) return;
    OpenFileName = name;
    const QString size = documents::SizeText(documents::GetFileSizeOf(name), LngSpelling29);
    fileSizeText_ = size;
    // The number after the slash counts lines while the markup editor is visible and pages of
    // rve_2 otherwise, each with its own label.
    if (MarkupEditorVisible())
        RzStatusPane2->setText(QStringLiteral("0 ") + size + QStringLiteral(" / ") +
                               QString::number(MarkupEditorLineCount()) + QLatin1Char(' ') + LngSpelling75);
    else
        RzStatusPane2->setText(size + QStringLiteral(" / ") + QString::number(rve_2->PageCount()) +
                               QLatin1Char(' ') + LngMenu175);
}

// Takes the text as it stands, without the blank test of Button6Click.
void TMainForm::Button97Click(QObject*) { OpenFileName = Edit45->Text(); }

// First stage of the glyph's delay: hands over to Timer8 and stops itself, so it fires once per
// flash.
void TMainForm::Timer7Timer(QObject*) {
    Timer8->SetEnabled(true);
    Timer7->SetEnabled(false);
}

// Second stage: puts the idle glyph back and ends the chain.
void TMainForm::Timer8Timer(QObject*) {
    RzGlyphStatus2->SetGlyph(QStringLiteral("IF_NOT_BITMAP_SHOW"));
    Timer8->SetEnabled(false);
}

// Shows a glyph for a while without blocking: Timer7 starts Timer8, and Timer8 restores the idle
// glyph, so it stays for roughly the sum of both intervals.
void TMainForm::flashActionGlyph(const char* resource) {
    RzGlyphStatus2->SetGlyph(QString::fromLatin1(resource));
    Timer7->SetEnabled(true);
}

