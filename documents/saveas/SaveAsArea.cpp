// The main window's save-as dialog, Office converter and file properties commands.
#include "ConverterInfoDialog.h"
#include "FilePropertiesDialog.h"
#include "OfficeConverters.h"
#include "SaveAsDialog.h"
#include "documents/DocumentGlobals.h"
#include "main/MainForm.h"
#include "main/language/LanguageFile.h"
#include "win/Shell.h"

#include <QCoreApplication>
#include <QLabel>

// Connects the dialogs of this area to the menus, the status glyph and its timer. ServiceMenu,
// FileMenu, RzGlyphStatus4 and Timer24 are used here without a check, so they must already exist.
void TMainForm::createSaveAsArea() {
    ShowSaveAsDialog = [this] { RunSaveAsDialog(); };

    CustomItem180 = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem180"), LngSpelling91);
    CustomItem180->OnClick = [this](QObject* s) { CustomItem180Click(s); };
    ServiceMenu->Add(CustomItem180);
    CustomItem152 = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem152"), LngMenu142);
    CustomItem152->OnClick = [this](QObject* s) { CustomItem152Click(s); };
    ServiceMenu->Add(CustomItem152);
    // Nothing shows this item; the dialog stays out of the user's reach.
    CustomItem168 = new vcl::TMenuItem(FileMenu, QStringLiteral("CustomItem168"), QStringLiteral("Свойства файла"));
    CustomItem168->OnClick = [this](QObject* s) { CustomItem168Click(s); };
    CustomItem168->SetVisible(false);
    FileMenu->Add(CustomItem168);

    RzGlyphStatus4->OnClick = [this](QObject* s) { RzGlyphStatus4Click(s); };
    Timer24->OnTimer = [this](QObject* s) { Timer24Timer(s); };
}

// Runs a modal dialog with autosave paused and DialogOpen set to 1.
void TMainForm::runOwnDialog(vcl::TForm& dialog) {
    PauseAutosave();
    DialogOpen = 1;
    // The destructor undoes both settings on every way out, including an exception from ShowModal.
    struct Resume {
        TMainForm* form;
        ~Resume() {
            form->ResumeAutosave();
            DialogOpen = 0;
        }
    } resume{this};
    dialog.ShowModal();
}

void TMainForm::RunSaveAsDialog() {
    Tsave_as_txt2::Setup setup;
    setup.languageFile = language::LanguageFilePath(OptLangAll);
    setup.caption = LngMenu38;
    setup.typeNames = {LngSpelling62, LngSpelling60, LngSpelling64, LngSpelling66, LngSpelling65, LngSpelling61};
    setup.formatPane = RzStatusPane7->text();
    setup.proposedFileName = SaveDialog.FileName;
    setup.initialFolder = SaveDialog.InitialDir;
    // 65001 is the Windows code page number for UTF-8; the flag also requires RzStatusPane6 to be
    // disabled.
    setup.documentIsUtf8 = DocumentCodePage == 65001 && !RzStatusPane6->Enabled();
    Tsave_as_txt2 dialog(this, setup);
    // Pauses autosave with a guard of its own; unlike runOwnDialog, this leaves DialogOpen alone.
    PauseAutosave();
    struct Resume {
        TMainForm* form;
        ~Resume() { form->ResumeAutosave(); }
    } resume{this};
    dialog.ShowModal();
    // Cancelling leaves the earlier choices untouched, and the guard still resumes autosave on
    // this return.
    if (!dialog.Confirmed) return;
    SaveAsConfirmed = 1;
    SaveAsEncoding = dialog.SaveAsEncoding;
    SaveAsUnicode = dialog.SaveAsUnicode;
    // The name and folder are kept in SaveDialog, from which the setup above takes its proposals
    // the next time.
    SaveDialog.FileName = dialog.FileName;
    SaveDialog.InitialDir = dialog.Folder;
}

// Reloads the six indexes from the options file, so that the check for a missing converter sees
// the stored values.
void TMainForm::Button84Click(QObject*) { documents::StoreConverterIndexes(documents::ReadConverterIndexes()); }

void TMainForm::ShowConverterWarningIfMissing() {
    // Only -1 means that no converter for any format was found; 0 is a valid line index.
    if (OptCodingTextOfficeImportAllTextOpen != -1) return;
    RzGlyphStatus4->SetVisible(true);
    ConverterGlyphPictureShown = true;
    Timer24->SetEnabled(true);
    Timer26->Fire();
    // Stands last because the window is modal: the glyph and its timer are already set up while it
    // is open.
    CustomItem180Click(CustomItem180);
}

void TMainForm::CustomItem180Click(QObject*) {
    TForm4 dialog(this, language::LanguageFilePath(OptLangAll));
    runOwnDialog(dialog);
}

// Opens the window once more and, after it closes, hides the glyph and stops the blinking.
void TMainForm::RzGlyphStatus4Click(QObject*) {
    CustomItem180Click(CustomItem180);
    RzGlyphStatus4->SetVisible(false);
    Timer24->SetEnabled(false);
    Timer26->Fire();
}

void TMainForm::Timer24Timer(QObject*) {
    // The flag is set to true when the warning starts, so the first tick clears the glyph and the
    // second draws it again.
    ConverterGlyphPictureShown = !ConverterGlyphPictureShown;
    if (auto* glyph = qobject_cast<QLabel*>(RzGlyphStatus4->Widget()))
        glyph->setText(ConverterGlyphPictureShown ? QStringLiteral("\u26A0") : QString());
}

void TMainForm::CustomItem152Click(QObject*) {
    if (windowTitle() == LngSpelling21 + QStringLiteral(" - Orvik.1")) return;
    const QString path = filename->Text();
    // A single space counts as no file name, like an empty text.
    if (path.isEmpty() || path == QLatin1String(" ")) return;
    win::Shell().OpenDocument(path);  // the result is not checked: a failure shows nothing
}

void TMainForm::CustomItem168Click(QObject*) {
    TProp_file::Setup setup;
    setup.fileName = filename->Text();
    setup.programPath = QCoreApplication::applicationFilePath();
    // Runs while the dialog is being constructed, before it is shown. Edit45 is read only after
    // the Button97 click, so a change made by that click's handler reaches the dialog.
    setup.handOver = [this](const QString& name) {
        Edit45->SetText(name);
        Button97->Click();
        return Edit45->Text();
    };
    TProp_file dialog(this, std::move(setup));
    runOwnDialog(dialog);
}
