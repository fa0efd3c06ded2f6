// Archive files: saving the document as ".ecl" (RTF) or ".tecl" (ciphered plain text),
// saving an open archive again, and opening both kinds.
#include "ArchiveFiles.h"
#include "compression/HexText.h"
#include "documents/DocumentGlobals.h"
#include "documents/core/DocumentRules.h"
#include "documents/core/TypeLists.h"
#include "main/MainForm.h"
#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "richview/Rtf.h"
#include "text/Cp1251.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "win/Paths.h"
#ifdef ORVIK_SPELLING_AREA
#include "editing/spelling/SpellingServices.h"
#endif

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTextEdit>

using documents::LowerExtension;

namespace {
// Opens the options on every call, so a changed setting is seen by the next command without a
// restart.
bool option(options::OptionId id) { return options::ReadBool(options::OpenOptions(), id); }
} // namespace

// The password is stored as hex text and returned as raw bytes, which may include zeros, so use
// the string's size and not a terminator. Text that FromHexText rejects by throwing gives an empty
// result, the same as no password; callers cannot tell the two apart.
std::string TMainForm::ArchivePassword() const {
    const QByteArray spelled = options::ReadText(options::OpenOptions(), options::OptionId::ChickArchPass).toLatin1();
    try {
        const std::vector<std::uint8_t> bytes =
            compression::FromHexText(std::string_view(spelled.constData(), std::size_t(spelled.size())));
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return std::string();
    }
}

// A sound is an extra: a failure to play it is swallowed so that the save around it goes on.
// Builds without the spelling area do nothing here.
void TMainForm::PlayResourceSound(const QString& name) {
#ifdef ORVIK_SPELLING_AREA
    try {
        PlayWaveResource(name);
    } catch (const std::exception&) {
    }
#else
    (void)name;
#endif
}

void TMainForm::PlayQuestionSound() {
#if defined(ORVIK_SPELLING_AREA) && defined(ORVIK_VIEWOPTIONS_AREA)
    // An empty field means that no sound was chosen; the pointer is tested too, as the control may
    // not have been created yet.
    if (!Edit29 || Edit29->Text().isEmpty()) return;
    const QString path = win::ResolveProgramPath(Edit29->Text());
    if (!QFileInfo(path).isFile()) return;  // never open a pipe or a device
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    try {
        // At most 8 << 20 = 8388608 bytes are read, which bounds the memory used whatever file the
        // user picked. A longer file is cut off there.
        SpellingServices->Player().PlayWave(file.read(8 << 20));
    } catch (const std::exception&) {
    }
#endif
}

// Takes the lock from the file's own attribute and puts it into the menu item, the form's lock and
// the editor together, so the three agree. It also unlocks when the attribute is clear.
void TMainForm::readOnlyFromAttribute(const QString& name) {
    const int attributes = documents::FileAttributes(name);
    // The sign test must come first: a negative result such as -1 has every bit set and would
    // otherwise pass for read-only.
    const bool readOnly = attributes >= 0 && (attributes & documents::faReadOnly);
    CustomItem4->SetChecked(readOnly);
    setReadOnlyLock(readOnly);
    ApplyReadOnlyState();
    rve_2->SetReadOnly(readOnly);
}

void TMainForm::archiveMessage(const QString& text, const QString& caption, unsigned flags) {
    vcl::MessageBox(text, caption, flags, OptPorametrBringToFront);
}

void TMainForm::showArchiveProgress(const QString& text) {
    progressPanel_->SetCaption(text);
    // The panel appears only when a file name is known, in Edit13 for writing or Edit12 for
    // reading. That is why writeArchiveNamed fills Edit13 before it starts.
    progressPanel_->SetVisible(!Edit13->Text().isEmpty() || !Edit12->Text().isEmpty());
}

void TMainForm::hideArchiveProgress() { progressPanel_->SetVisible(false); }

// Gives the name to each field and dialog that other commands read it from. Call it only after a
// successful write, because Button24Click later saves to whatever stands in filename. Edit16
// receives the extension in lower case with its dot, as eclClick expects.
void TMainForm::nameArchiveDocument(const QString& name) {
    OpenDialog.FileName = name;
    OpenDialog.Files = {name};
    filename->SetText(name);
    Edit14->SetText(name);
    OpenFileName = name;
    Edit16->SetText(LowerExtension(name));
    Button57->SetCaption(QStringLiteral("1"));
    Edit13->SetText(name);
}

// Throws when the write fails, which writeArchiveOrFail relies on. The captions are set after the
// write, so a failure leaves the figures of the last good save in them.
void TMainForm::writeArchiveFile(const QString& name, const QByteArray& content) {
    const int mode = archive::ModeForChoice(OptPorametrSeSkinDBRadioGroup1ItemIndex);
    const archive::ArchiveResult result = archive::WriteArchive(name, content, mode);
    lbTextSize->SetCaption(LngMenu69 + QStringLiteral(" = ") + QString::number(result.size));
    lbPackedSize->SetCaption(LngMenu70 + QStringLiteral(" = ") + QString::number(result.packedSize));
    lbRate->SetCaption(LngSpelling47 + QStringLiteral(" = ") + archive::FormatRate(result.rate, QLocale().decimalPoint().front()) +
                       QStringLiteral(" %"));
}

// The figures are taken from the label captions, so this describes the latest successful
// writeArchiveFile and makes sense only after one.
QString TMainForm::archiveResultMessage() const {
    return LngMenu71 + QLatin1Char('\n') + lbTextSize->Caption() + QLatin1Char('\n') + lbPackedSize->Caption() +
           QLatin1Char('\n') + lbRate->Caption();
}

// The save dialog, the replace question and the read-only test; false when the command ends.
bool TMainForm::chooseArchiveTarget(const QString& ext, bool skipDialog) {
    // The extension comes without a dot: "ecl" gives a filter ending in " (*.ecl)|*.ecl".
    SaveDialog3.DefaultExt = ext;
    SaveDialog3.Filter = LngSpelling63 + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
    // The caller must have put the target into SaveDialog1.FileName beforehand; the replace
    // question and the read-only test are skipped as well.
    if (skipDialog) return true;
    if (!ShowArchiveSaveDialog || !ShowArchiveSaveDialog(SaveDialog3)) {
        // Cancelling a ".tecl" save ends the whole chain of callers through Abort, while a
        // cancelled ".ecl" save just returns to Button8Click.
        if (ext == QLatin1String("tecl")) vcl::Abort();
        return false;
    }
    const QString name = SaveDialog3.FileName;
    // The save commands read the target from SaveDialog1, not from the dialog shown here, so the
    // name has to be copied across.
    SaveDialog1.FileName = name;
    if (QFileInfo::exists(name)) {
        const int answer = vcl::MessageBox(language::SafeFormat(LngSpelling23, {language::FormatArg::Text(name)}), LngMenu92,
                                           vcl::MB_YESNOCANCEL | vcl::MB_ICONINFORMATION, OptPorametrBringToFront);
        // No and Cancel both end the command; only Yes goes on to the write.
        if (answer != vcl::IDYES) return false;
    }
    if ((QFileInfo::exists(name) || ext == QLatin1String("tecl")) && documents::FileIsReadOnly(name)) {
        archiveMessage(LngSecurity66, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        vcl::Abort();
    }
    return true;
}

// Writes the archive while the progress panel shows; a failure takes the panel away,
// tells the user and ends the command with the document untouched.
void TMainForm::writeArchiveOrFail(const QString& name, const QByteArray& content, const QString& progressText) {
    // The content is already built when this starts, so an exception from making the RTF or the
    // ciphered text does not reach the handler below; only the file write is covered.
    showArchiveProgress(progressText);
    if (option(options::OptionId::ChickSaundInfoCompress)) PlayResourceSound(QStringLiteral("INFO_COMPR"));
    try {
        writeArchiveFile(name, content);
    } catch (const std::exception&) {
        hideArchiveProgress();
        setNamedVisible("Panel5", false);
        ShowLoadProgress(0);
        RzProgressBar->hide();
        archiveMessage(LngMenu68, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        // Abort unwinds through the caller, so nothing after the write runs: the document keeps
        // its old name, its undo and its modified flag.
        vcl::Abort();
    }
}

// The archive's name stands in Edit13 while it is written, and goes back to what it was
// when the write fails.
void TMainForm::writeArchiveNamed(const QString& name, const QByteArray& content) {
    // The destructor runs when Abort unwinds, so no catch is needed here. If Edit13 held "a.ecl"
    // and writing "b.ecl" fails, done is still false and "a.ecl" comes back.
    struct RestoreEdit13 {
        vcl::TEdit* edit;
        QString before;
        bool done = false;
        ~RestoreEdit13() {
            if (!done) edit->SetText(before);
        }
    } restore{Edit13, Edit13->Text()};
    Edit13->SetText(name);
    writeArchiveOrFail(name, content, LngMenu13);
    restore.done = true;
}

// Asks for a target, writes the document as RTF, and only then renames it and resets its state.
// Every early exit happens before the renaming.
void TMainForm::Button8Click(QObject*) {
    ConfirmModifyReadOnly();
    if (!chooseArchiveTarget(QStringLiteral("ecl"), false)) return;
    const QString name = SaveDialog1.FileName;
    // Text waiting in the markup editor has to enter the document before WriteRtf runs, or the
    // archive would lack it.
    if (MarkupEditorVisible() && !MarkupEditorText().isEmpty()) RichDoc->InsertTextAtCaret(MarkupEditorText());

    // Written first: the document takes the archive's name only when the archive is whole.
    writeArchiveNamed(name, richview::WriteRtf(*RichDoc));

    RzStatusPane6->SetEnabled(true);
    RzStatusPane5->SetEnabled(false);
    Button6Click(Button6);
    nameArchiveDocument(name);
    if (option(options::OptionId::ChickLoadedMenuCompressStartFile)) CustomItem33Click(CustomItem33);
    Button8->SetEnabled(true);
    Panel6->SetVisible(false);
    // This save always clears the undo list, so a pending request to keep it is dropped here and
    // cannot leak into a later save.
    KeepUndoOnSave = 0;
    if (OptAutoReadOnlyFile) readOnlyFromAttribute(name);

    SetDocumentModified(false);
    UpdateModifiedPane(false);
    Editor->clear();
    RichDoc->ClearUndo();
    UpdateUndoRedoItems();
    hideArchiveProgress();
    if (!CheckBox6->Checked()) B2Click(B2);
    Button6Click(Button6);
    Button80Click(Button80);
    SetDocumentFileName(name);
    // Cleared a second time because several handlers and the renaming have run since the first;
    // the command must end with the document unmodified.
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    Timer18->Tag = 0;
    Timer7->SetEnabled(true);
    if (option(options::OptionId::ChickEclShowMesSave)) {
        PlayQuestionSound();
        archiveMessage(archiveResultMessage(), LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    }
    Edit25->SetText(name);
    if (!CheckBox6->Checked()) B2Click(B2);
}

void TMainForm::Save_txt_compress_demoClick(QObject*) {
    ConfirmModifyReadOnly();
    // A one-time request to save over the current target. It is reset once the target is settled,
    // so the next save shows the dialog again.
    const bool inPlace = TeclSaveInPlace == 1;
    if (!chooseArchiveTarget(QStringLiteral("tecl"), inPlace)) return;
    TeclSaveInPlace = 0;
    const QString name = SaveDialog1.FileName;
    // Markup text, when visible and not empty, is archived in place of the document's text, not in
    // addition to it.
    const QString plain = MarkupEditorVisible() && !MarkupEditorText().isEmpty() ? MarkupEditorText() : RichDoc->GetPlainText();
    // The archive holds Windows-1251 text: characters outside it would come back as "?".
    if (!text::FitsCp1251(plain)) {
        // Starts at 0 so that anything but an explicit Yes, even a box that sets no answer, stops
        // before a file is written.
        int answer = 0;
        messageBox(LngSpellingLossyarchive, LngSecurity51, vcl::MB_YESNO | vcl::MB_ICONWARNING, &answer);
        if (answer != vcl::IDYES) vcl::Abort();
    }
    // The ciphered text is made beside the document: the document itself, its caret and
    // its undo never change, and a failed write leaves it as it was.
    QString ciphered;
    // The result comes back through the last argument. A false return ends the command before the
    // target file is touched.
    if (!archive::CipherText(plain, std::string(), ciphered)) {
        archiveMessage(LngShifrNotShifrov, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        vcl::Abort();
    }
    // Windows-1251 uses one byte per character and matches the FromCp1251 call in Button7Click, so
    // the two must change together.
    writeArchiveNamed(name, text::ToCp1251(ciphered));

    // Done after the write, unlike in Button8Click, because here the markup text itself was the
    // archive's content.
    if (MarkupEditorVisible() && !MarkupEditorText().isEmpty()) RichDoc->InsertTextAtCaret(MarkupEditorText());
    DisableFormattingCommands();
    // The panes are set the opposite way from the ".ecl" saves, and rich text is refused from now
    // on, since this format holds plain text only.
    RzStatusPane6->SetEnabled(false);
    RzStatusPane5->SetEnabled(true);
    Editor->setAcceptRichText(false);
    Button6Click(Button6);
    nameArchiveDocument(name);
    Button8->SetEnabled(true);
    Panel6->SetVisible(false);
    // Read into a local before the reset, because the decision is needed further down, after the
    // other handlers have run. With 1 both the undo list and the modified flag survive the save.
    const bool keepUndo = KeepUndoOnSave == 1;
    KeepUndoOnSave = 0;
    if (OptAutoReadOnlyFile) readOnlyFromAttribute(name);
    if (!CheckBox6->Checked()) B2Click(B2);
    Button6Click(Button6);
    SetDocumentFileName(name);
    Button80Click(Button80);
    Timer18->Tag = 0;
    Timer7->SetEnabled(true);
    hideArchiveProgress();
    if (!keepUndo) {
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        SetDocumentModified(false);
        UpdateModifiedPane(false);
    }
    if (option(options::OptionId::ChickTeclShowMesSave)) {
        // A 1 suppresses a single message; it is set back so that the next save reports its
        // figures again.
        if (HideArchiveSaveMessage == 1) {
            HideArchiveSaveMessage = 0;
        } else {
            PlayQuestionSound();
            archiveMessage(archiveResultMessage(), LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        }
    }
    Edit25->SetText(name);
    if (!CheckBox6->Checked()) B2Click(B2);
}

// Saves an open archive again under its present name, without a dialog or a replace question, so
// filename must already hold the full target. Edit13 is left alone until the write has succeeded.
void TMainForm::Button24Click(QObject*) {
    const QString name = filename->Text();
    SaveDialog1.FileName = name;
    writeArchiveOrFail(name, richview::WriteRtf(*RichDoc), LngMenu13);

    RzStatusPane6->SetEnabled(true);
    RzStatusPane5->SetEnabled(false);
    nameArchiveDocument(name);
    Button8->SetEnabled(true);
    Panel6->SetVisible(false);
    if (KeepUndoOnSave != 1) {
        Editor->clear();
        RichDoc->ClearUndo();
    }
    // The flag is copied before it is reset, because the modified state is decided after
    // SetDocumentFileName. A 1 leaves the document marked as it was.
    const bool keepUndo = KeepUndoOnSave == 1;
    KeepUndoOnSave = 0;
    SetDocumentFileName(name);
    if (!keepUndo) {
        SetDocumentModified(false);
        UpdateModifiedPane(false);
    }
    Timer18->Tag = 0;
    hideArchiveProgress();
    if (option(options::OptionId::ChickLoadedMenuCompressStartFile)) CustomItem33Click(CustomItem33);
    RzStatusPane6->SetEnabled(true);
    RzStatusPane5->SetEnabled(false);
    Timer7->SetEnabled(true);
    // The request for silence is used up even when the message option is off, so it never carries
    // over to a later save.
    if (HideArchiveSaveMessage == 1) HideArchiveSaveMessage = 0;
    else if (option(options::OptionId::ChickEclShowMesSave))
        archiveMessage(archiveResultMessage(), LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    Edit25->SetText(name);
    if (!CheckBox6->Checked()) B2Click(B2);
}

// Loads the archive named in Edit12 as Windows-1251 plain text. The editor is emptied before the
// read, so a failed read leaves an empty document, not the previous one.
void TMainForm::Button7Click(QObject*) {
    RzProgressBar->show();
    Editor->clear();
    showArchiveProgress(LngMenu14);
    Button8->SetEnabled(true);
    ShowLoadProgress(20);
    try {
        const QByteArray content = readArchiveOnce(Edit12->Text());
        ShowLoadProgress(60);
        Editor->setPlainText(text::FromCp1251(content));
        // Filling the editor counts as an edit, so the modified flag and the undo list are reset
        // after it; otherwise a freshly opened file would look changed and could be undone to
        // empty.
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
    } catch (const std::exception&) {
        hideArchiveProgress();
        RzProgressBar->hide();
        archiveMessage(LngMenu76, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        // The name is removed from the fields and dialogs so that a later save does not pick up
        // the file that could not be read; Button24Click, for one, writes to filename.
        Edit12->SetText(QString());
        OpenDialog.HistoryList.clear();
        OpenDialog.Files.clear();
        SaveDialog1.HistoryList.clear();
        SaveDialog1.Files.clear();
        SaveDialog1.FileName.clear();
        filename->SetText(QString());
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        vcl::Abort();
    }
    if (!CheckBox6->Checked()) B2Click(B2);
    ShowLoadProgress(100);
    RzProgressBar->hide();
}

// Prepares the window for an ".ecl" file and then loads it through arhnow. For any other extension
// it stops after resetting the modified flag and the undo list.
void TMainForm::eclClick(QObject*) {
    Edit16->SetText(LowerExtension(filename->Text()));
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    RichDoc->ClearUndo();
    if (Edit16->Text() != QLatin1String(".ecl")) return;
    Editor->setAcceptRichText(true);
    Panel6->SetVisible(false);
    if (option(options::OptionId::ChickLoadedMenuCompressStartFile)) CustomItem33Click(CustomItem33);
    for (const char* name : {"SeSkinSpeedButton8", "SeSkinSpeedButton66", "TeEffectSpeedButton11", "TeSpeedDivider12",
                             "TeSpeedDivider13", "CustomItem85", "instbook", "perebook"})
        setNamedVisible(name, false);
    // The order matters: the general enabling comes first, then the commands that must stay off
    // for this format are disabled one by one. A read-only document skips both.
    if (!CustomItem4->Checked()) {
        EnableFormattingCommands();
        for (const char* name : {"CustomItem37", "CustomItem86", "CustomItem20", "Button43"}) setNamedEnabled(name, false);
    }
    arhnow->Click();
    // Applied again after loading, so that nothing enabled on the way leaves a read-only document
    // open to editing.
    if (CustomItem4->Checked()) ApplyReadOnlyState();
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    RichDoc->ClearUndo();
}

// Loads the archive named in Edit12 onto the rich text surface. The old content is cleared before
// the read, so after a failure the document is empty and gets the fallback name LngSpelling21.
void TMainForm::arhnowClick(QObject*) {
    Editor->clear();
    showArchiveProgress(LngMenu14);
    Button8->SetEnabled(true);
    if (CustomItem4->Checked()) ApplyReadOnlyState();
    try {
        const QByteArray content = readArchiveOnce(Edit12->Text());
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        if (!CheckBox6->Checked()) B2Click(B2);
        // The RTF goes straight from memory onto the surface; content that is no RTF
        // stays text.
        RichDoc->BeginUpdate();
        RichDoc->Clear();
        // ReadRtf runs only on content that looks like RTF. If either test fails, the same bytes
        // are shown as Windows-1251 text, so an odd file opens instead of raising an error.
        if (!richview::LooksLikeRtf(content) || !richview::ReadRtf(*RichDoc, content))
            richview::SetDocumentText(*RichDoc, text::FromCp1251(content));
        RichDoc->EndUpdate();
#ifdef ORVIK_SPELLING_AREA
        StartLiveSpelling();
#endif
        hideArchiveProgress();
    } catch (const std::exception&) {
        hideArchiveProgress();
        SetDocumentFileName(LngSpelling21);
        // The dialog's name becomes a single space here, not an empty string as in Button7Click,
        // so an isEmpty() test on it gives false.
        OpenDialog.FileName = QStringLiteral(" ");
        OpenDialog.Files = {QStringLiteral(" ")};
        ShowLoadProgress(0);
        RzProgressBar->hide();
        archiveMessage(LngMenu76, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        SetDocumentFileName(LngSpelling21);
        vcl::Abort();
    }
    // Building the document and starting live spelling come after the first reset, so the flag and
    // the undo list are cleared once more to leave the opened file unmodified.
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    RichDoc->ClearUndo();
}
