// File protection, the recent-file list and autosave.
#include "richview/PageEditor.h"
#include "DocumentGlobals.h"
#include "StatusGlyph.h"
#include "core/Autosave.h"
#include "core/Protection.h"
#include "core/RecentFiles.h"
#include "core/TypeLists.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "vcl/Dialogs.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QTextEdit>

// ---- protection

void TMainForm::Button67Click(QObject*) {
    {
        // The inner block ends the life of the ini object before a question can appear. The four
        // group flags are reloaded here because the check below takes them from the globals, not
        // from the file.
        win::TIniFile ini = options::OpenOptions();
        OptDesSekFileMSOF = options::ReadBool(ini, options::OptionId::ChickDesSekFileMSOF);
        OptDesSekFileGRF = options::ReadBool(ini, options::OptionId::ChickDesSekFileGRF);
        OptDesSekFileMED = options::ReadBool(ini, options::OptionId::ChickDesSekFileMED);
        OptDesSekFileSYS = options::ReadBool(ini, options::OptionId::ChickDesSekFileSYS);
        options::WriteText(ini, options::OptionId::BufferSekOpenFile, QString());
        options::WriteText(ini, options::OptionId::BufferSekOpenFile, OpenDialog.FileName);
    }
    // newDocument tests this flag to tell a file being opened from a plain New, so it is raised
    // before the check starts.
    OpeningFile = 1;
    const QString ext = documents::LowerExtension(filename->Text());
    Button67->SetCaption(ext);
    Edit32->SetText(ext);
    Edit16->SetText(ext);

    const documents::ProtectionLists lists{Memo1_System->Lines().ToStringList(), Memo1_Graphic->Lines().ToStringList(),
                                           Memo1_Office->Lines().ToStringList(), Memo1_Media->Lines().ToStringList(),
                                           Memo1_All->Lines().ToStringList()};
    // The groups are passed by position, in the order SYS, MSOF, GRF, MED. Button26Click passes
    // the same order, and both must change together.
    const documents::ProtectionOptions groups{OptDesSekFileSYS, OptDesSekFileMSOF, OptDesSekFileGRF, OptDesSekFileMED};
    const documents::ConverterIndexes converters{OptCodingTextOfficeImportWri, OptCodingTextOfficeImportDocx,
                                                 OptCodingTextOfficeImportDocm, OptCodingTextOfficeImportDocNormal,
                                                 OptCodingTextOfficeImportDoc95};
    const documents::ProtectionDecision decision = documents::CheckProtection(
        Edit32->Text(), QFileInfo(filename->Text()).isDir(), lists, groups, converters, CommandLineSkinHandled == 1);
    const auto securityText = [this](int key) -> QString {
        switch (key) {
        case 10: return LngSecurity10;
        case 11: return LngSecurity11;
        case 12: return LngSecurity12;
        case 13: return LngSecurity13;
        case 14: return LngSecurity14;
        case 15: return LngSecurity15;
        case 16: return LngSecurity16;
        case 17: return LngSecurity17;
        case 18: return LngSecurity18;
        case 48: return LngSecurity48;
        default: return QString();
        }
    };
    // Abort leaves this method by an exception. The lines after the switch run for Pass and where
    // one of the show_mes functions returns, which happens when ProtectionOverride is 1, either
    // from before or after a Yes.
    switch (decision.verdict) {
    case documents::ProtectionVerdict::RefuseFolder:
        // The cleanup comes before the message because the message function normally ends in
        // Abort, and nothing placed after it would run.
        protectionRefusalSteps();
        show_mes_no_tupefile_OK(LngSecurity13 + QStringLiteral(", ") + LngSecurity11 + QLatin1Char(' ') + LngSecurity14,
                                LngMenu92);
        break;
    case documents::ProtectionVerdict::RefuseConverter:
        RefuseProtectedFile();
        break;
    case documents::ProtectionVerdict::RefuseWithOffer:
        protectionRefusalSteps();
        show_mes_no_tupefile(securityText(decision.firstKey) + QStringLiteral(", ") + securityText(decision.secondKey),
                             LngMenu92);
        break;
    case documents::ProtectionVerdict::CommandLineSkin:
        // The flag is cleared before Abort throws, so it is used up by this one check. The throw
        // is also why this case has no break.
        CommandLineSkinHandled = 0;
        vcl::Abort();
    case documents::ProtectionVerdict::Pass:
        break;
    }
    // A Yes covers the check in which it was given; the next refused file is asked about again.
    ProtectionOverride = 0;
    OpeningFile = 0;
}

// Puts the name of the current document back in the name box. The extension of the refused file
// has already been copied to the edit boxes by then, so the decision does not depend on the box
// any more.
void TMainForm::protectionRefusalSteps() {
    ShowLoadProgress(0);
    RzProgressBar->hide();
    filename->SetText(CurrentFileName);
}

// Returns to the caller if the user agrees or has agreed already, and throws through Abort
// otherwise, so a caller can treat a return as permission.
void TMainForm::show_mes_no_tupefile(const QString& text, const QString& caption) {
    if (ProtectionOverride == 1) return;
    int answer = 0;
    messageBox(text + QLatin1Char(' ') + LngSecurity57, caption, vcl::MB_YESNO | vcl::MB_ICONINFORMATION, &answer);
    // The answer starts at 0, so a box that reports nothing counts as a refusal, just like No.
    if (answer != vcl::IDYES) {
        ProtectionOverride = 0;
        vcl::Abort();
    }
    // This flips the stored ChickDesSekFile option rather than setting it to a fixed value, and
    // the change outlasts this check. ProtectionOverride, raised next, is what covers the current
    // one.
    N110Click(N110);
    ProtectionOverride = 1;
}

// The variant without a choice: the text is shown and the operation ends, unless
// ProtectionOverride is already 1.
void TMainForm::show_mes_no_tupefile_OK(const QString& text, const QString& caption) {
    if (ProtectionOverride == 1) return;
    messageBox(text, caption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    ProtectionOverride = 0;
    vcl::Abort();
}

// ProtectionOverride is not consulted here, so an earlier Yes does not lift this refusal.
void TMainForm::RefuseProtectedFile() {
    ShowLoadProgress(0);
    RzProgressBar->hide();
    filename->SetText(CurrentFileName);
    messageBox(LngSecurity58, LngSecurity51, vcl::MB_OK | vcl::MB_ICONWARNING);
    vcl::Abort();
}

namespace {
// Inverts a protection option in the options file and returns its new state. The file,
// not the check mark, is the reference: a menu click may have toggled the mark already.
bool toggleOption(options::OptionId id) {
    win::TIniFile ini = options::OpenOptions();
    const bool on = !options::ReadBool(ini, id);
    options::WriteBool(ini, id, on);
    return on;
}
} // namespace

// Until MainFormReady is set, a click changes neither the file nor the mark. Afterwards the mark
// takes the value just written, and Button26Click reloads the globals and the status glyph from
// the file. The next three handlers work the same way.
void TMainForm::N19Click(QObject*) {
    if (MainFormReady == 0) return;
    N19->SetChecked(toggleOption(options::OptionId::ChickDesSekFileMSOF));
    Button26Click(Button26);
}
void TMainForm::N21Click(QObject*) {
    if (MainFormReady == 0) return;
    N21->SetChecked(toggleOption(options::OptionId::ChickDesSekFileGRF));
    Button26Click(Button26);
}
void TMainForm::N31Click(QObject*) {
    if (MainFormReady == 0) return;
    N31->SetChecked(toggleOption(options::OptionId::ChickDesSekFileMED));
    Button26Click(Button26);
}
void TMainForm::N41Click(QObject*) {
    if (MainFormReady == 0) return;
    N41->SetChecked(toggleOption(options::OptionId::ChickDesSekFileSYS));
    Button26Click(Button26);
}
void TMainForm::N110Click(QObject*) {
    if (MainFormReady == 0) return;
    N110->SetChecked(toggleOption(options::OptionId::ChickDesSekFile));
    Button26Click(Button26);
    // While N110 is checked the four group items are greyed, but their stored options stay as they
    // were and count again once it is unchecked.
    for (vcl::TMenuItem* item : {N19, N21, N31, N41}) item->SetEnabled(!N110->Checked());
}

// Brings the globals and the status glyph in line with the options file, so a handler that changes
// an option must write it before calling this.
void TMainForm::Button26Click(QObject*) {
    {
        const win::TIniFile ini = options::OpenOptions();
        OptDesSekFile = options::ReadBool(ini, options::OptionId::ChickDesSekFile);
        OptDesSekFileMSOF = options::ReadBool(ini, options::OptionId::ChickDesSekFileMSOF);
        OptDesSekFileGRF = options::ReadBool(ini, options::OptionId::ChickDesSekFileGRF);
        OptDesSekFileMED = options::ReadBool(ini, options::OptionId::ChickDesSekFileMED);
        OptDesSekFileSYS = options::ReadBool(ini, options::OptionId::ChickDesSekFileSYS);
    }
    const documents::ProtectionGlyph glyph = documents::ProtectionGlyphFor(
        OptDesSekFile, {OptDesSekFileSYS, OptDesSekFileMSOF, OptDesSekFileGRF, OptDesSekFileMED});
    RzGlyphStatus->SetGlyph(QString::fromLatin1(glyph.resource));
    RzGlyphStatus->SetHint(glyph.hintKey == 28 ? LngSecurity28 : glyph.hintKey == 29 ? LngSecurity29 : LngSecurity30);
}

// ---- recent files

void TMainForm::B2Click(QObject* sender) { Button81Click(sender); }

// ListBox5 is a copy of the recent list; the menu is filled from the copy, so it has to be
// refreshed after every change to the list.
void TMainForm::refreshRecentMirror() { ListBox5->Items().Assign(documents::RecentFileList().Items()); }

void TMainForm::Button81Click(QObject*) {
    if (filename->Text().isEmpty()) return;
    documents::RecentFileList().Add(filename->Text());
    refreshRecentMirror();
    Button83Click(Button83);
}

// Slot i shows entry i. The full path goes into the hint, from which OpenRecentItem later takes
// it, and the caption holds a shortened form for display.
void TMainForm::Button83Click(QObject*) {
    refreshRecentMirror();
    for (int i = 0; i < 10; ++i) {
        vcl::TMenuItem* item = RecentItems[i];
        item->SetEnabled(true);
        item->SetVisible(true);
        if (i < ListBox5->Items().Count()) {
            item->SetHint(ListBox5->Items()[i]);
            item->SetCaption(documents::ShortenRecentCaption(item->Hint()));
        } else {
            item->SetEnabled(false);
            // Slot 0 stays visible though disabled, so an empty list still shows one line. With
            // three entries, slots 0 to 2 are filled and slots 3 to 9 are hidden.
            if (i != 0) item->SetVisible(false);
        }
    }
}

void TMainForm::OpenRecentItem(int index) {
    // The path is copied first because the slots can be refilled before it is used: AskSaveChanges
    // may lead to a Save As, which adds an entry and rebuilds the menu.
    const QString path = RecentItems[index]->Hint();
    if (!documents::FileReadable(path)) {
        documents::RecentFileList().Remove(index);
        refreshRecentMirror();
        Button83Click(Button83);
        messageBox(LngMenu77, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        vcl::Abort();
    }
    // This can abort, so it runs before any name is changed; on Cancel the open document keeps its
    // name.
    AskSaveChanges();
    OpenDialog.FileName = path;
    OpenDialog.Files = {path};
    filename->SetText(path);
    Edit12->SetText(path);
    Edit14->SetText(path);
    Timer18->Tag = 0;
    Readfile();
    rve_2->setFocus();
    Button81Click(Button81);
}

void TMainForm::Timer20Timer(QObject*) {
    if (CheckBox6->Checked() && RecentItems[0]->Hint() != QLatin1String("none") &&
        RecentItems[0]->Caption() != QLatin1String("none"))
        return;
    // Removing an entry moves the later ones up, and the inner loop then steps past the one that
    // moved. If entries 2 and 3 are both gone, the first round removes entry 2, the old entry 3
    // lands in slot 2, and the second round finds it.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 10; ++i) CheckRecentFile(i, RecentItems[i]);
}

void TMainForm::CheckRecentFile(int index, vcl::TMenuItem* item) {
    const QString path = item->Hint();
    if (documents::SkippedByRecentCheck(path)) return;
    if (documents::FileReadable(path)) return;
    // The "none" mark lasts only where no entry moves into the slot, since Button83Click
    // overwrites it otherwise. In slot 0 it therefore means an emptied list, which Timer20Timer
    // tests for.
    item->SetCaption(QStringLiteral("none"));
    item->SetHint(QStringLiteral("none"));
    documents::RecentFileList().Remove(index);
    refreshRecentMirror();
    Button83Click(Button83);
}

void TMainForm::CheckBox6Click(QObject*) { CustomItem31->SetEnabled(!CheckBox6->Checked()); }

// ---- autosave

void TMainForm::avtClick(QObject*) {
    avto22->SetEnabled(avt->Checked());
    // Timer18 is started even when autosave is switched off, because its tick also updates the bar
    // and stops the timer itself when TickAutosave says so.
    Timer18->SetEnabled(true);
    ProgressBar2->setVisible(avto22->Enabled() && !OptShowProgrBAutosave);
    if (!avto22->Enabled()) Timer18->Tag = 0;
}

void TMainForm::RzGlyphStatus3Click(QObject*) {
    win::TIniFile ini = options::OpenOptions();
    avt->SetChecked(options::ReadBool(ini, options::OptionId::ChickAvto, options::OptionReader::AutosaveGlyph));
    // The mark is first set from the stored option and then inverted, so the click flips what the
    // file holds, whatever the mark showed before.
    avt->SetChecked(!avt->Checked());
    options::WriteBool(ini, options::OptionId::ChickAvto, avt->Checked());
    if (avt->Checked()) Enabled_Autosave();
    else Desabled_Autosave();
}

void TMainForm::Enabled_Autosave() {
    RzGlyphStatus3->SetGlyph(QStringLiteral("E_AUTOSAVE"));
    RzGlyphStatus3->SetHint(LngSpelling92);
}

void TMainForm::Desabled_Autosave() {
    RzGlyphStatus3->SetGlyph(QStringLiteral("D_AUTOSAVE"));
    RzGlyphStatus3->SetHint(LngSpelling93);
}

void TMainForm::Timer18Timer(QObject*) {
    CurrentFileName = filename->Text();
    const documents::AutosaveTick tick = documents::TickAutosave(
        Timer18->Tag, AutosaveBarMaximum, OptPorametrSeSkinEdit16Text, avto22->Enabled(), OptShowProgrBAutosave);
    ProgressBar2->setMaximum(tick.barMaximum);
    ProgressBar2->setValue(tick.barPosition);
    ProgressBar2->setVisible(tick.barVisible);
    if (tick.stopCountdown) Timer18->SetEnabled(false);
    if (!tick.saveDue) return;

    {
        const win::TIniFile ini = options::OpenOptions();
        OptTimesave = options::ReadInt(ini, options::OptionId::ChickTimesave);
    }
    avto22->SetInterval(OptTimesave);
    // Saving can open message boxes, during which timers still fire. With both timers off, no
    // second save can start inside the first.
    Timer18->SetEnabled(false);
    avto22->SetEnabled(false);
    avt->SetEnabled(false);
    HideArchiveSaveMessage = 1;
    // Makes FileSave skip its closing block, so the undo list survives an autosave and the
    // modified flag is not cleared there.
    KeepUndoOnSave = 1;
    if (documents::AutosaveSaves(windowTitle(), LngSpelling21, DocumentModified())) {
        // Abort and write errors both arrive as exceptions. They are swallowed here so that the
        // lines below switch the timers and the check mark on again.
        try {
            FileSave(FileSaveCmd);
        } catch (...) {
        }
    }
    Timer18->SetEnabled(true);
    avto22->SetEnabled(true);
    avt->SetEnabled(true);
}
