// Closing, restart and the working-set trim.
#include "MainForm.h"

#include "CompanionLibrary.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "win/Shell.h"

#include <QFile>
#include <QLabel>
#include <QTextEdit>

void TMainForm::FormCloseQuery(QObject*, bool& canClose) {
    AskSaveChanges();  // a cancel ends the close with the silent abort

    if (isMinimized()) showNormal();

    deleteBrowserCopy();

    // The options writes run before anything of the document is touched: when they fail,
    // the close is refused and the document stays exactly as it was.
    try {
        win::TIniFile ini = options::OpenOptions();
        Button16->Click();
        options::WriteText(ini, options::OptionId::WABWabName, QStringLiteral("No"));
        options::WriteText(ini, options::OptionId::WABWabBrName, QStringLiteral("No"));
        const int sizeWindow = isMaximized() ? 1 : isMinimized() ? 2 : 3;
        options::WriteInt(ini, options::OptionId::TMainFormSizeWindow, sizeWindow);
        options::WriteInt(ini, options::OptionId::CodingTextOfficeIndex, ComboBox1->ItemIndex());
        const bool saveReadOnly = options::ReadBool(ini, options::OptionId::ChickSaveReadOnlyExit);
        options::WriteBool(ini, options::OptionId::ChickTolkochten, saveReadOnly && CustomItem4->Checked());
    } catch (const std::exception&) {
        canClose = false;
        return;
    }
    Editor->clear();
    RzStatusPane10->setText(QStringLiteral("WIN"));
    RichDoc->Clear();
    closing_ = true;
}

void TMainForm::FormClose(QObject*, vcl::TCloseAction& action) {
    FreeCompanionLibrary();
    action = vcl::caHide;  // the loop ends with the last visible window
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
