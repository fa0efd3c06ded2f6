// New documents, the save-changes question, Save and Save As.
#include "richview/PageEditor.h"
#include "DocumentGlobals.h"
#include "SaveQuestion.h"
#include "StatusGlyph.h"
#include "core/DocumentRules.h"
#include "core/TypeLists.h"
#include "main/MainForm.h"
#include "main/language/LanguageFile.h"
#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

#include <cstdio>

using documents::LowerExtension;

namespace {
bool option(options::OptionId id) { return options::ReadBool(options::OpenOptions(), id); }
} // namespace

// ---- new documents

void TMainForm::newDocument(bool rich) {
    // Cancel throws from here, so nothing of the old document may be touched before this call.
    AskSaveChanges();
    Editor->clear();
    RichDoc->Clear();
    // The undo list is emptied here and, for a rich document, again near the end, so that the
    // style and page setup in between cannot be undone by the user.
    RichDoc->ClearUndo();
    UpdateUndoRedoItems();

    RichDoc->SetCurParaStyleNo(0);
    RichDoc->SetCurTextStyleNo(0);
    // A failure in the page setup is swallowed: the new document is still made, with whatever
    // layout was reached.
    try {
        // The page of a new document: the margins 35, 15, 25 and 25 on the rulers.
        richview::TPageFormat page = rve_2->PageFormat();
        page.leftMm = 35;
        page.rightMm = 15;
        page.topMm = 25;
        page.bottomMm = 25;
        rve_2->SetPageFormat(page);
#ifdef ORVIK_EDITING_AREA
        FontName_chClick(FontName_ch);
#endif
    } catch (const std::exception&) {
    }
#ifdef ORVIK_EDITING_AREA
    if (rich) RzTrackBar1Change();
#endif
    rve_2->setFocus();
    RichDoc->DeleteUnusedStyles();
    pere->SetChecked(true);
    Editor->setAcceptRichText(rich);
    FontName_ch->SetText(OptPorametrFontindText);

    RzStatusPane6->SetEnabled(rich);
    RzStatusPane5->SetEnabled(!rich);
    if (rich) {
        if (!CustomItem4->Checked()) EnableFormattingCommands();
    } else {
        // CustomItem4 is the read-only mark, so while it is checked the editing commands are not
        // switched on.
        if (!CustomItem4->Checked()) setNamedEnabled("Save_txt_compress_demo", true);
        DisableFormattingCommands();
    }
    for (const char* name : {"CustomItem37", "CustomItem86", "CustomItem20", "Button43"}) setNamedEnabled(name, !rich);
    DocumentFormat = rich ? QStringLiteral("RTF") : QStringLiteral("Plain text");
    UnicodeDocument = 0;
    SaveAsUnicode = 0;
    setDocumentEncoding(richview::kAnsi, false, QStringLiteral("\r\n"));

    // The empty name is what sends the first Save of this document to Save As; LngSpelling21 is
    // the title shown in its place.
    filename->SetText(QString());
    CurrentFileName.clear();
    SetDocumentFileName(LngSpelling21);
    if (!rich) OpenFileName.clear();

    // With 0 here, a direct Save As calls ConfirmModifyReadOnly; FileSave sets 1 after its own
    // call so that the question is not put twice.
    ReadOnlySaveAsked = 0;
    const win::TIniFile ini = options::OpenOptions();
    if (OptAutoReadOnlyFile) {
        CustomItem4->SetChecked(options::ReadBool(ini, options::OptionId::ChickTolkochten));
        setReadOnlyLock(false);
        ApplyReadOnlyState();
        if (CustomItem4->Checked()) ApplyReadOnlyState();
    }
    SeSkinCheckBox3->SetChecked(options::ReadBool(ini, options::OptionId::ChickUseSSL6));
    Panel6->SetVisible(false);
    setNamedVisible("SynEditor1", false);
    applyRulerRule();
    setNamedVisible("Panel24", false);
    setNamedVisible("Panel5", false);
    for (const char* name : {"SeSkinSpeedButton8", "SeSkinSpeedButton66", "TeEffectSpeedButton11", "TeSpeedDivider12",
                             "TeSpeedDivider13", "CustomItem85", "instbook", "perebook"})
        setNamedVisible(name, false);
    deleteBrowserCopy();

    RzStatusPane10->setText(QStringLiteral("WIN"));
    clickNamed("Button79");
    Button6Click(Button6);
    fileSizeText_.clear();
    RzStatusPane2->setText(LngSpelling29 + QStringLiteral(" / ") + QString::number(RichDoc->Document()->pageCount()) +
                           QLatin1Char(' ') + LngMenu175);
    // The glyph and the button click belong to a New chosen by the user. They are left out when
    // the document is cleared for a file being opened, and the flag is then used up.
    if (OpeningFile == 0) {
        flashActionGlyph("IF_NEW_SHOW");
        clickNamed("Button89");
    }
    OpeningFile = 0;
    if (StartupFinished == 1) {
        RzGlyphStatus1->SetGlyph(QStringLiteral("GOODTEXT"));
        RzGlyphStatus1->SetHint(LngSpelling85);
    }
    ShowLoadProgress(0);
    RzProgressBar->hide();
    avto22->SetInterval(OptTimesave);
    Timer18->Tag = 0;
    OpenDialog.Files = {QStringLiteral(" ")};
    if (rich) {
        OpenDialog.HistoryList.clear();
        OpenDialog.DefaultExt.clear();
        OpenDialog.FileName = QStringLiteral(" ");
    } else {
        OpenDialog.FileName.clear();
    }
    {
        // The local variable does not hide the namespace of the same name, because a name before
        // :: is looked up among namespaces and types only.
        win::TIniFile options = options::OpenOptions();
        options::WriteText(options, options::OptionId::BufferSekOpenFile, QStringLiteral("No"));
    }
    if (rich) RichDoc->ClearUndo();
    // Done after the setup, since filling and styling the document may have marked it as modified.
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    Timer13Timer(Timer13);
}

void TMainForm::FileNew(QObject*) { newDocument(true); }
void TMainForm::FileNew2(QObject*) { newDocument(false); }

// The encoding has to be set after FileNew2, which resets it to ANSI. If the user cancels there,
// the exception skips these lines and the old document keeps its encoding.
void TMainForm::CustomItem193Click(QObject*) {
    FileNew2(nullptr);
    UnicodeDocument = 1;
    SaveAsUnicode = 1;
    setDocumentEncoding(richview::kUtf16LE, true, QStringLiteral("\r\n"));
    Timer13Timer(Timer13);
}

void TMainForm::runNewPopupCommand(vcl::TMenuItem* item) {
    if (item == CustomItem113) FileNew2(item);
    else if (item == CustomItem198) CustomItem193Click(item);
    else if (item == CustomItem114) FileNew(item);
    else clickNamed("CustomItem48");  // the HTML page wizard
}

void TMainForm::NewPopupItemClick(vcl::TMenuItem* item) {
    // The command runs before the marks move, so a cancelled New leaves the previous item checked.
    runNewPopupCommand(item);
    for (vcl::TMenuItem* i : {CustomItem113, CustomItem198, CustomItem114, CustomItem115}) i->SetChecked(i == item);
    ReadOnlySaveAsked = 0;
}

// ---- the save-changes question

void TMainForm::AskSaveChanges() {
    if (!documents::SaveQuestionNeeded(DocumentModified(), MarkupEditorVisible(), MarkupEditorModified())) return;
    Button60->SetCaption(CurrentFileName);
    if (OptPorametrBringToFront) vcl::Application().BringToFront();
    // An installed hook replaces the built-in window and returns the same kind of box value.
    if (ShowSaveChangesWindow) {
        Button57->SetCaption(ShowSaveChangesWindow(CurrentFileName));
    } else {
        // Autosave is paused so that it cannot save the document while the question about saving
        // it is open.
        PauseAutosave();
        {
            TConf_info window(this, language::LanguageFilePath(OptLangAll), CurrentFileName,
                              [this](const QString& box) { Button57->SetCaption(box); });
            window.ShowModal();
        }
        ResumeAutosave();
    }
    documents::SaveAnswer answer = documents::SaveAnswerFromBox(Button57->Caption());
    if (answer == documents::SaveAnswer::Yes) {
        // For an unnamed document this reaches FileSaveAs, which sets the caption to "3" at its
        // start and to "1" at its end. If the dialog is left, the second reading gives Cancel, and
        // the document is not discarded. A plain save leaves the "1" of the Yes button.
        FileSave(nullptr);
        // A Save that went through Save As and was left without saving counts as Cancel.
        answer = documents::SaveAnswerFromBox(Button57->Caption());
    }
    // The caption goes back to the Cancel value, so an old Yes cannot be taken for the answer to a
    // later question.
    Button57->SetCaption(QStringLiteral("3"));
    if (answer != documents::SaveAnswer::Yes && answer != documents::SaveAnswer::No) {
        ShowLoadProgress(0);
        RzProgressBar->hide();
        vcl::Abort();
    }
}

// ---- saving

namespace {

// Formats whose save may be switched to Unicode when the file on disk already is. RTF is not among
// them, as it is written by its own saver.
bool isUnicodeCandidate(const QString& format) {
    return format == QLatin1String("Plain text") || format == QLatin1String("error") ||
           format == QLatin1String("Web format") || format == QLatin1String("no_format_tupe");
}

} // namespace

// These three values describe how the document is written as plain text and are changed together.
// After a save they are set once the write has succeeded.
void TMainForm::setDocumentEncoding(int codePage, bool byteOrderMark, const QString& lineEnd) {
    DocumentCodePage = codePage;
    DocumentByteOrderMark = byteOrderMark;
    DocumentLineEnd = lineEnd;
}

void TMainForm::writeDocument(const QString& target, bool asRtf, int codePage, bool byteOrderMark) {
    // The saver writes beside the target and renames over it when whole, so a failed
    // write leaves the old file (and a link's target, and its permissions) as they were.
    bool ok = false;
    if (asRtf) ok = richview::SaveRtfFile(*RichDoc, target);
    else ok = richview::SaveTextFile(*RichDoc, target, richview::TextEncoding{codePage, byteOrderMark, DocumentLineEnd});
    // Throws without a message, so the caller can first restore its own state and then call
    // failWrite.
    if (!ok) throw vcl::Exception(LngMenu68);
}

// Ends in Abort and does not return; anything the caller must put back has to be put back before
// this call.
void TMainForm::failWrite() {
    if (OptPorametrBringToFront) vcl::Application().BringToFront();
    ShowLoadProgress(0);
    RzProgressBar->hide();
    setNamedVisible("Panel5", false);
    messageBox(LngMenu68, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
    vcl::Abort();
}

// Changes just the caller's two values, not the document's encoding. Yes switches to UTF-16 with a
// byte order mark, No keeps the code page although some characters do not fit it, and any other
// answer aborts the save.
void TMainForm::offerUnicodeForLossySave(int& codePage, bool& byteOrderMark) {
    if (richview::FitsCodePage(richview::DocumentText(*RichDoc), codePage)) return;
    int answer = 0;
    messageBox(LngSpellingLossysave, LngSecurity51, vcl::MB_YESNOCANCEL | vcl::MB_ICONWARNING, &answer);
    if (answer == vcl::IDYES) {
        codePage = richview::kUtf16LE;
        byteOrderMark = true;
    } else if (answer != vcl::IDNO) {
        vcl::Abort();
    }
}

// Returns on Yes alone, so the lines after a call may rely on consent. The flags must offer a Yes
// button.
void TMainForm::askYes(const QString& text, const QString& caption, unsigned flags) {
    int answer = 0;
    messageBox(text, caption, flags, &answer);
    if (answer != vcl::IDYES) vcl::Abort();
}

// Kinds that the editor reads but should not write back in their own format.
void TMainForm::askExtensionQuestions(const QString& ext) {
    if (ext == QLatin1String(".bmp")) askYes(LngSecurity52, LngSecurity51, vcl::MB_YESNO | vcl::MB_ICONWARNING);
    if (!OptDOCSaveWhat) return;
    if (ext == QLatin1String(".doc") || ext == QLatin1String(".wri"))
        askYes(LngSecurity53, LngSecurity51, vcl::MB_YESNO | vcl::MB_ICONWARNING);
    if (ext == QLatin1String(".docx") || ext == QLatin1String(".docm")) {
        messageBox(LngSecurity54, LngSecurity51, vcl::MB_OK | vcl::MB_ICONWARNING);
        vcl::Abort();
    }
}

// Refusals and questions come first, then the name is settled, then the write happens. Every
// refusal throws, so a caller that gets control back was not refused.
void TMainForm::FileSave(QObject*) {
    const auto finish = [this] {
        if (OptPorametrBringToFront) vcl::Application().BringToFront();
        RzProgressBar->hide();
        Timer13Timer(Timer13);
    };

    ConfirmModifyReadOnly();
    ReadOnlySaveAsked = 1;
    // A document without a real name goes to Save As. FileSaveAs calls this method again once it
    // has set the chosen name, and that call passes this test.
    if (filename->Text().isEmpty() || filename->Text() == LngSpelling21 || CurrentFileName == LngSpelling21) {
        FileSaveAs(nullptr);
        finish();
        return;
    }
    if (DocumentFormat == QLatin1String("error")) askYes(LngSecurity19, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION);
    if (DocumentFormat == QLatin1String("no_format_tupe"))
        askYes(LngSecurity65, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION);
    askExtensionQuestions(LowerExtension(filename->Text()));
    if (CurrentFileName.isEmpty()) CurrentFileName = filename->Text();
    // Looks at the file already on disk: a Unicode file stays Unicode even if the document was
    // held in another code page. With OptUnicodeSaveWhat on, this happens without a question.
    if (richview::IsUnicodeFile(CurrentFileName) && isUnicodeCandidate(DocumentFormat)) {
        if (!OptUnicodeSaveWhat) askYes(LngSecurity55, LngSecurity51, vcl::MB_YESNO | vcl::MB_ICONWARNING);
        SaveAsUnicode = 1;
    }
    UnicodeDocument = 0;
    // Taken before the markup text is copied into the document, which may change the flag; a
    // failed write restores this value.
    const bool wasModified = DocumentModified();
    if (documents::FileIsReadOnly(filename->Text())) {
        messageBox(LngSecurity56, LngSecurity50, vcl::MB_OK | vcl::MB_ICONERROR);
        vcl::Abort();
    }
    // The savers read RichDoc alone, so edits made in the markup editor must be copied there
    // first.
    if (MarkupEditorVisible()) richview::SetDocumentText(*RichDoc, MarkupEditorText());

    OpenDialog.FileName = CurrentFileName;
    Edit14->SetText(CurrentFileName);
    OpenFileName = CurrentFileName;
    SaveDialog1.FileName = CurrentFileName;
    // A bare file name is sent to Save As, a full path is not. If Edit12 holds "C:/docs/a.txt",
    // then "a.txt" in CurrentFileName becomes the unnamed title, while "C:/docs/a.txt" stays and
    // is written directly.
    if (!Edit12->Text().isEmpty() && CurrentFileName == QFileInfo(Edit12->Text()).fileName())
        CurrentFileName = LngSpelling21;
    RzGlyphStatus2->SetGlyph(QStringLiteral("IF_SAVE_SHOW"));
    Button80Click(Button80);

    const QString currentExt = LowerExtension(CurrentFileName);
    // These two extensions are saved by other commands, so the method returns before its own
    // writing and undo handling.
    if (currentExt == QLatin1String(".tecl")) {
        TeclSaveInPlace = 1;
        clickNamed("Save_txt_compress_demo");
        TeclSaveInPlace = 0;
        finish();
        return;
    }
    if (currentExt == QLatin1String(".ecl")) {
        clickNamed("Button24");
        finish();
        return;
    }
    if (CurrentFileName == LngSpelling21) {
        FileSaveAs(nullptr);
    } else {
        Timer18->Tag = 0;
        const QString target = filename->Text();
        BackupSuffix = CheckBox8->Checked() ? QStringLiteral("_temp") : QString();
        CurrentFileName = target;
        Edit14->SetText(target);
        Edit12->SetText(target);
        OpenDialog.FileName = target;
        OpenFileName = target;
        SetDocumentFileName(target);
        Button80Click(Button80);
        const bool rtf = RzStatusPane7->text() == QLatin1String("RTF");
        int codePage = DocumentCodePage;
        bool byteOrderMark = DocumentByteOrderMark;
        // A document whose code page is already Unicode keeps it; the request for Unicode changes
        // just the others, to UTF-16 with a byte order mark.
        if (SaveAsUnicode == 1 && !richview::IsUnicodeCodePage(codePage)) {
            codePage = richview::kUtf16LE;
            byteOrderMark = true;
        }
        if (!rtf) offerUnicodeForLossySave(codePage, byteOrderMark);
        try {
            writeDocument(target, rtf, codePage, byteOrderMark);
        } catch (const std::exception&) {
            // The flag is restored before failWrite, which throws.
            SetDocumentModified(wasModified);
            UpdateModifiedPane(wasModified);
            failWrite();
        }
        // The document takes the encoding after the write, so a failed save cannot leave it with
        // one that its file does not have.
        if (!rtf) setDocumentEncoding(codePage, byteOrderMark, DocumentLineEnd);
        SaveAsUnicode = 0;
        UnicodeDocument = richview::IsUnicodeCodePage(DocumentCodePage) && !rtf ? 1 : 0;
        Button6Click(Button6);
        Timer7->SetEnabled(true);
    }
    // An ordinary save ends the undo history and the modified state. An autosave sets
    // KeepUndoOnSave to keep both, and the reset below makes that hold for a single save.
    if (KeepUndoOnSave != 1) {
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        SetDocumentModified(false);
        UpdateModifiedPane(false);
    }
    KeepUndoOnSave = 0;
    finish();
}

void TMainForm::FileSaveAs(QObject*) {
    if (ReadOnlySaveAsked == 0) ConfirmModifyReadOnly();
    // The caption says Cancel from the start and turns to "1" on the last lines, so every early
    // return or exception reads as not saved in AskSaveChanges.
    Button57->SetCaption(QStringLiteral("3"));
    // The dialog's encoding holds only for a save that happens: a dialog left, a No to
    // the replace question or a refusal leaves the route of the next Save as it was.
    struct KeepRoute {
        int unicode = SaveAsUnicode;
        int encoding = SaveAsEncoding;
        bool done = false;
        // The destructor covers the plain returns as well as the exceptions thrown by Abort; once
        // done is set, the values stay as the save left them.
        ~KeepRoute() {
            if (done) return;
            SaveAsUnicode = unicode;
            SaveAsEncoding = encoding;
        }
    } route;
    if (ShowSaveAsDialog) ShowSaveAsDialog();
    // SaveAsConfirmed also stays unset when no dialog hook is installed, and the method then ends
    // like a dialog that was left.
    if (SaveAsConfirmed != 1) {
        Timer13Timer(Timer13);
        return;
    }
    SaveAsConfirmed = 0;
    const QString chosen = SaveDialog.FileName;

    const QString ext = LowerExtension(chosen);
    askExtensionQuestions(ext);
    // SaveAsEncoding 0 and 2 are explicit choices of ANSI and UTF-8, so an existing Unicode file
    // does not override them.
    if (SaveAsEncoding != 0 && SaveAsEncoding != 2 && richview::IsUnicodeFile(chosen) && isUnicodeCandidate(DocumentFormat)) {
        if (!OptUnicodeSaveWhat) askYes(LngSecurity55, LngSecurity51, vcl::MB_YESNO | vcl::MB_ICONWARNING);
        SaveAsUnicode = 1;
    }

    // exists() follows links and returns false for one whose target is gone; the second test makes
    // such a link ask before it is replaced too.
    if (QFileInfo::exists(chosen) || QFileInfo(chosen).isSymLink()) {
        int answer = 0;
        messageBox(language::SafeFormat(LngSpelling23, {language::FormatArg::Text(chosen)}), LngMenu92,
                   vcl::MB_YESNOCANCEL | vcl::MB_ICONINFORMATION, &answer);
        if (answer != vcl::IDYES) return;
        if (documents::FileIsReadOnly(chosen)) {
            messageBox(LngSecurity66, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
            vcl::Abort();
        }
    }
    if (MarkupEditorVisible()) richview::SetDocumentText(*RichDoc, MarkupEditorText());

    // The file is written before the document takes the new name, format or route, so a
    // failed write leaves all of them (and the modified flag and undo) as they were.
    Button87Click(Button87);
    const documents::TypeMatch finalKind = documents::DispatchByExtension(
        ext, ListBox2->Items().ToStringList(), ListBox3->Items().ToStringList(), ListBox4->Items().ToStringList());
    // A known extension decides by itself. For an unknown one, say "notes.xyz", the file is RTF if
    // the rich pane is enabled and ChickSaveErrorTxt is off, and plain text otherwise.
    const bool rtf = finalKind.kind == documents::DocumentKind::Rich ||
                     (finalKind.kind == documents::DocumentKind::Unknown && RzStatusPane6->Enabled() &&
                      !option(options::OptionId::ChickSaveErrorTxt));
    int codePage = DocumentCodePage;
    bool byteOrderMark = DocumentByteOrderMark;
    // SaveAsUnicode wins over the dialog's encoding. If it is not 1 and SaveAsEncoding is neither
    // 0 nor 2, the document's present code page and mark are kept.
    if (SaveAsUnicode == 1) {
        codePage = richview::kUtf16LE;
        byteOrderMark = true;
    } else if (SaveAsEncoding == 2) {
        codePage = richview::kUtf8;
        byteOrderMark = false;
    } else if (SaveAsEncoding == 0) {
        codePage = richview::kAnsi;
        byteOrderMark = false;
    }
    if (!rtf) offerUnicodeForLossySave(codePage, byteOrderMark);
    BackupSuffix = CheckBox8->Checked() ? QStringLiteral("_temp") : QString();
    try {
        writeDocument(chosen, rtf, codePage, byteOrderMark);
    } catch (const std::exception&) {
        failWrite();
    }
    route.done = true;
    SaveAsUnicode = 0;
    if (!rtf) setDocumentEncoding(codePage, byteOrderMark, DocumentLineEnd);

    CurrentFileName = chosen;
    UnicodeDocument = 0;
    // Used twice: the first call gives the handlers below the new name, and the second makes sure
    // that all four places hold it after those handlers have run.
    const auto holdName = [&] {
        CurrentFileName = chosen;
        filename->SetText(chosen);
        OpenDialog.FileName = chosen;
        OpenFileName = chosen;
    };
    holdName();
    Edit16->SetText(ext);
    Edit32->SetText(ext);
    Edit14->SetText(chosen);

    // Unlike ext, this keeps the case as typed: "Report.TXT" gives ".TXT", "a.tar.gz" gives ".gz",
    // and a name without a dot gives an empty string.
    const QString typedExt = [&] {
        const QString name = QFileInfo(chosen).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? QString() : name.mid(dot);
    }();
    const documents::TypeMatch match = documents::SaveAsKindByExtension(
        typedExt, ListBox2->Items().ToStringList(), ListBox3->Items().ToStringList(), ListBox4->Items().ToStringList());
    if (match.kind != documents::DocumentKind::Unknown) MatchedTypeEntry = match.matchedEntry;
    if (match.kind == documents::DocumentKind::Plain) Button86Click(Button86);
    else if (match.kind == documents::DocumentKind::Rich) Button49Click(Button49);
    else if (match.kind == documents::DocumentKind::Markup) {
        // The markup editor gets the document's text before Button25Click runs, so the handler
        // finds the saved content there.
        SetMarkupEditorText(richview::DocumentText(*RichDoc));
        Button25Click(Button25);
    }

    Edit16->SetText(ext);
    Timer18->Tag = 0;
    KeepUndoOnSave = 0;
    // The read-only lock now follows the new file's attribute and not that of the file the
    // document came from.
    if (OptAutoReadOnlyFile) {
        const bool readOnly = documents::FileIsReadOnly(chosen);
        CustomItem4->SetChecked(readOnly);
        setReadOnlyLock(readOnly);
        ApplyReadOnlyState();
        rve_2->SetReadOnly(readOnly);
    }
    holdName();
    Edit14->SetText(chosen);
    Edit12->SetText(chosen);
    SetDocumentFileName(chosen);
    Button80Click(Button80);
    UnicodeDocument = richview::IsUnicodeCodePage(DocumentCodePage) && !rtf ? 1 : 0;
    Timer13Timer(Timer13);

    flashActionGlyph("IF_SAVE_SHOW");
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    SetDocumentFileName(chosen);
    SetDocumentModified(false);
    Timer18->Tag = 0;

    // Runs the ordinary save under the new name. The name is set and KeepUndoOnSave is 0, so it
    // takes the direct route and clears the undo list and the modified flag.
    FileSave(nullptr);

    ShowLoadProgress(0);
    RzProgressBar->hide();
    Timer18->Tag = 0;
    applyRulerRule();
    // The new name enters the recent list unless CheckBox6 is checked.
    if (!CheckBox6->Checked()) B2Click(B2);
    Button6Click(Button6);
    if (OptPorametrBringToFront) vcl::Application().BringToFront();
    // Reached when nothing above returned or threw; AskSaveChanges takes this value as a completed
    // save.
    Button57->SetCaption(QStringLiteral("1"));
    Timer13Timer(Timer13);
}
