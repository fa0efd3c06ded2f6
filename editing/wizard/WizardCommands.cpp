// New HTML page through the companion library's wizard, preview in its browser, and the
// system's browser. Both hand-overs with the library go through the options file [WAB].
#include "BrowserCopy.h"
#include "documents/DocumentGlobals.h"
#include "documents/StatusGlyph.h"
#include "editing/markup/SynEditor.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PlainText.h"
#include "vcl/Messages.h"
#include "vcl/SysUtils.h"
#include "win/Paths.h"
#include "win/Shell.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

namespace {
const QString kNo = QStringLiteral("No");
} // namespace

// ---- new HTML page

void TMainForm::ReadWizardPageName() {
    const win::TIniFile ini = options::OpenOptions();
    WizardPageName = options::ReadText(ini, options::OptionId::WABWabName);
    ResumeAutosave();
}

void TMainForm::activwabClick(QObject*) {
    AskSaveChanges();
    if (OpeningFile == 0) Button89->Click();
    // The autosave timers keep running while the wizard is shown.
    if (!RunCompanionWindow(ShowWab2Proc, FreeForm_WebProc, "ShowWab2", vcl::Handle(this), vcl::Handle(this)))
        vcl::Abort();  // no wizard ran, so [WAB] "WabName" says nothing about this run
    ReadWizardPageName();
    const bool saved = WizardPageName != kNo;
    Timer15->SetEnabled(saved);
    if (!saved) vcl::Abort();

    // The window becomes that of a new document; the page itself loads on Timer15.
    Editor->clear();
    RzProgressBar->hide();
    OpenDialog.FileName.clear();
    OpenDialog.Files = {QStringLiteral(" ")};
    PauseAutosave();
    filename->SetText(QString());
    CurrentFileName.clear();
    UnicodeDocument = 0;
    SaveAsUnicode = 0;
    Button6Click(Button6);
    setNamedVisible("Panel5", false);
    Panel24->SetVisible(false);

    if (OptRestartMenuNewLoad) {
        if (SeSkinPanel1->Visible()) Button35->Click();
        else if (SeSkinPanel4->Visible()) SeSkinButton4->Click();
        else if (namedEnabled("CustomItem18")) clickNamed("CustomItem18");
    }
    if (OptAutoReadOnlyFile) {
        CustomItem4->SetChecked(options::ReadBool(options::OpenOptions(), options::OptionId::ChickTolkochten));
        CustomItem4->SetEnabled(true);
        RzStatusPane4->SetEnabled(true);
        ApplyReadOnlyState();
    }
    SeSkinPanel4444Click(this);
    if (OptDeleteTempFile) RemoveBrowserTempFile();

    ReadOnlySaveAsked = 0;
    flashActionGlyph("IF_NEW_SHOW");
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    Timer13Timer(Timer13);
}

void TMainForm::Timer15Timer(QObject*) {
    // Runs once per page: a page that cannot be read is reported once, not every 15 ms.
    Timer15->SetEnabled(false);

    Editor->clear();
    Editor->setAlignment(Qt::AlignLeft);
    QTextCharFormat plain = Editor->currentCharFormat();
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    Editor->setCurrentCharFormat(plain);
    RzStatusPane10->setText(QStringLiteral("WIN"));

    FontName_ch->SetText(OptPorametrFontindText);
    Editor->setFontFamily(OptPorametrFontindText);
    ListBox1->Items().Assign(FontName_ch->Items().ToStringList());
    const int fontIndex = ListBox1->Items().IndexOf(OptPorametrFontindText);
    if (fontIndex >= 0) {
        ListBox1->SetItemIndex(fontIndex);
        FontName_ch->SetItemIndex(fontIndex);
    }
    update();

    // The wizard writes its page in Windows-1251.
    QFile page(WizardPageName);
    if (!page.open(QIODevice::ReadOnly))
        throw vcl::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(WizardPageName, page.errorString()));
    SetMarkupEditorText(richview::DecodeText(page.readAll(), richview::kAnsi));
    page.close();

    OpenDialog.FileName = WizardPageName;
    Edit14->SetText(WizardPageName);
    SetDocumentFileName(WizardPageName);

    Button25->Click();
    // The recent list takes the name from filename, which the reset above emptied.
    filename->SetText(OpenDialog.FileName);
    if (!CheckBox6->Checked()) B2->Click();

    avto22->SetInterval(OptTimesave);
    Timer18->Tag = 0;
    // The reset for the new page stopped autosave; it runs again when it is switched on.
    ResumeAutosave();
    Button6Click(Button6);
    SetDocumentModified(false);
    UpdateModifiedPane(false);

    try {
        SynEditor1->SetCaretPos(std::max(0, static_cast<int>(SynEditor1->Text().size()) - 16));
    } catch (const std::exception&) {
    }

    Edit12->SetText(OpenDialog.FileName);
    Edit14->SetText(OpenDialog.FileName);
    filename->SetText(OpenDialog.FileName);
    ShowLoadProgress(0);
    RzProgressBar->hide();
    Button80Click(Button80);
    Button55->Click();
    RzProgressBar->hide();
}

// ---- the browsers

QString TMainForm::writeBrowserCopy() {
    const QString path = wizard::WriteBrowserCopy(CurrentFileName, win::ProgramFolder(), MarkupEditorText(),
                                                  {{BrowserTempFile, browserTempStamp_}, {shellCopy_, shellCopyStamp_}});
    // The text goes out as written; the document's own state is untouched.
    UpdateModifiedPane(DocumentModified());
    return path;
}

void TMainForm::RemoveBrowserTempFile() {
    if (BrowserTempFile.isEmpty()) return;
    wizard::RemoveIfUnchanged(BrowserTempFile, browserTempStamp_);
    // Whatever is at that path now is not ours to delete later.
    BrowserTempFile.clear();
    browserTempStamp_.clear();
}

void TMainForm::SeSkinSpeedButton66Click(QObject*) {
    BrowserTempFile = writeBrowserCopy();
    browserTempStamp_ = wizard::StampOf(BrowserTempFile);
    {
        win::TIniFile ini = options::OpenOptions();
        options::WriteText(ini, options::OptionId::WABWabBrName, CurrentFileName == LngSpelling21 ? kNo : BrowserTempFile);
    }
    PauseAutosave();
    RunCompanionWindow(ShowWabbr2Proc, FreeForm_Web_browserProc, "ShowWabbr2", vcl::Handle(this), vcl::Handle(this));
    ResumeAutosave();
}

void TMainForm::Button27Click(QObject*) {
    const QString copy = writeBrowserCopy();
    // Written over the preview copy, it is still one of the program's copies; otherwise the
    // next run may write over this one instead of taking yet another name.
    if (copy == BrowserTempFile) {
        browserTempStamp_ = wizard::StampOf(copy);
    } else {
        shellCopy_ = copy;
        shellCopyStamp_ = wizard::StampOf(copy);
    }
    win::Shell().OpenDocument(copy);
}
