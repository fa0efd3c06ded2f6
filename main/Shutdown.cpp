// Closing, restart and the working-set trim.
#include "MainForm.h"

#include "CompanionLibrary.h"
#include "main/layout/LayoutCore.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "win/Shell.h"

#include <QFile>
#include <QSessionManager>
#include <QLabel>
#include <QTextEdit>

void TMainForm::FormCloseQuery(QObject*, bool&) {
    AskSaveChanges();  // a cancel ends the close with the silent abort

    if (isMinimized()) showNormal();

    deleteBrowserCopy();

    // A start that ended before the options were read (no companion library) has nothing of
    // the user's to store: its controls hold design values.
    // The options writes run before anything of the document is touched. A file that cannot
    // be written keeps no settings, but it must not keep the user in the program: the
    // document has had its question already.
    if (StartupOptionsRead) try {
        win::TIniFile ini = options::OpenOptions();
        Button16->Click();
        options::WriteText(ini, options::OptionId::WABWabName, QStringLiteral("No"));
        options::WriteText(ini, options::OptionId::WABWabBrName, QStringLiteral("No"));
        const int sizeWindow = isMaximized() ? 1 : isMinimized() ? 2 : 3;
        options::WriteInt(ini, options::OptionId::TMainFormSizeWindow, sizeWindow);
        // The form-state store: the normal place and the state.
        ini.WriteString(QStringLiteral("TMainForm"), QStringLiteral("NormalPos"), layout::NormalPosText(NormalFrameGeometry()));
        ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("ShowCmd"), isMaximized() ? 3 : 1);
        options::WriteInt(ini, options::OptionId::CodingTextOfficeIndex, ComboBox1->ItemIndex());
        const bool saveReadOnly = options::ReadBool(ini, options::OptionId::ChickSaveReadOnlyExit);
        options::WriteBool(ini, options::OptionId::ChickTolkochten, saveReadOnly && CustomItem4->Checked());
    } catch (const win::EIniFileException&) {
    }
    Editor->clear();
    RzStatusPane10->setText(QStringLiteral("WIN"));
    RichDoc->Clear();
    closing_ = true;
}

void TMainForm::FormClose(QObject*, vcl::TCloseAction& action) {
    FreeCompanionLibrary();
    action = vcl::caHide;
    // The main window closing ends the program, whatever other window (a tray icon, a tool
    // window) is still about.
    vcl::Application().Terminate();
}

// Logging out asks the same close question; a cancelled or refused close keeps the session.
void TMainForm::CommitDataRequest(QSessionManager& manager) {
    if (!isVisible() || !manager.allowsInteraction()) return;
    Close();
    if (isVisible()) manager.cancel();
    manager.release();
}

void TMainForm::FormDestroy(QObject*) { registerDropTargets(false); }

void TMainForm::FileExit(QObject*) { Close(); }

// Restart: the save question runs first (through the close); the new instance starts
// only when the close went through.
void TMainForm::Button52Click(QObject*) {
    Close();
    if (isVisible()) return;  // the close was refused or cancelled
    win::Shell().RestartSelf();
}

void TMainForm::Button96Click(QObject*) { win::Shell().TrimWorkingSet(); }
