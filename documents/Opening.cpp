// Opening: the open command, the reading road, the format dispatch, the readers, the
// loader into the rich surface, pictures and dropped files.
#include "richview/PageEditor.h"
#include "DocumentGlobals.h"
#include "StatusGlyph.h"
#include "core/DocumentRules.h"
#include "core/OpenedFile.h"
#include "core/Prefetch.h"
#include "core/TypeLists.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PlainText.h"
#include "richview/Rtf.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"
#include "archive/ArchiveFiles.h"
#include "win/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextEdit>

using documents::LowerExtension;

namespace {
// Takes a chosen or dropped file from its name to a filled document. Button46Click and WMDropFiles
// ask about unsaved changes, put the name into filename and OpenDialog, and lead to Readfile.
// refuseUnopenableFile judges the content first and leaves accepted bytes in openedFile_, which a
// reader later takes once, so judging and loading work on the same bytes. Button80Click then sets
// DocumentFormat from the extension, and this must happen before Button5Click, which chooses its
// reader by that word and by Edit16. RichDoc receives the content, while Editor is a plain buffer
// emptied along the way.
bool option(options::OptionId id) { return options::ReadBool(options::OpenOptions(), id); }
} // namespace

// Gives the message to show when the file must be refused, or an empty text when the open may go
// on. Empty does not promise that the file can be read: missing files, files that fail to open and
// converted kinds also give it, and later steps deal with them. An accepted text, RTF or archive
// file stays behind in openedFile_.
QString TMainForm::unopenableFileText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QString();  // the open test of the reading road says so
    // Only a look at the entry: opening a pipe or a device could block for ever.
    if (!info.isFile())
        return QStringLiteral("\"%1\" is not a regular file and cannot be opened.").arg(QDir::toNativeSeparators(path));
    const QString ext = LowerExtension(path);
    if (documents::IsConvertedKind(ext)) return QString();  // their bytes are not judged here
    // judged already in this open, and unchanged since
    if (openedFile_ && openedFile_->IsFile(path)) return QString();
    // What was judged is what the readers of this open take: the file is read once.
    auto opened = std::make_shared<documents::TOpenedFile>(documents::TOpenedFile::Of(path));
    // the file named at the start was read while the window was built
    if (auto ahead = documents::TakePrefetched(path)) {
        *opened = std::move(*ahead);
        // Prefetched content passes the same judgement as freshly read content. This return comes
        // before the archive and picture branches, so whatever TakePrefetched hands over is judged
        // as RTF or text.
        return judgeRead(std::move(opened), ext, path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    if (ext == QLatin1String(".ecl") || ext == QLatin1String(".tecl")) {
        // ReadArchive goes by the path and does its own reading. The open above served as a test
        // that the file can be read at all.
        file.close();
        opened->kind = documents::TOpenedKind::Archive;
        try {
            opened->bytes = archive::ReadArchive(path, ArchivePassword());
            if (ext == QLatin1String(".tecl")) {
                QString plain;
                const QString hex = text::FromCp1251(opened->bytes);
                // A trial run: the deciphered text in plain is dropped and success alone counts. A
                // buffer that cannot be deciphered is thus reported before Readfile starts to
                // replace the document.
                if (archive::SpellsPackedBuffer(hex) && !archive::DecipherText(hex, std::string(), plain)) return LngMenu76;
            }
        } catch (const std::exception&) {
            // Exceptions from the archive reader become the same message as a failed decipher, so
            // callers have one kind of refusal to handle.
            return LngMenu76;
        }
        openedFile_ = std::move(opened);
        return QString();
    }
    if (ext == QLatin1String(".bmp")) {
        // The picture is decoded in full just to see whether it can be. Nothing is kept in
        // openedFile_, and Button23Click decodes it again from disk.
        if (QImage(path).isNull())
            return LngSpellingOpenbadbmp.arg(QDir::toNativeSeparators(path));
        return QString();
    }
    if (!opened->ReadTextOrRtf(file)) return QString();  // the reader meets the failure itself
    return judgeRead(std::move(opened), ext, path);
}

// Decides on bytes already in memory. An .rtf must look like RTF, and any other extension must
// have been detected as text. openedFile_ is set on acceptance alone, so refused content cannot
// reach a loader.
QString TMainForm::judgeRead(std::shared_ptr<documents::TOpenedFile> opened, const QString& ext, const QString& path) {
    if (ext == QLatin1String(".rtf")) {
        if (!richview::LooksLikeRtf(opened->bytes))
            return LngSpellingOpennotrtf.arg(QDir::toNativeSeparators(path));
    } else if (!opened->detection.isText) {
        return LngSpellingOpennottext.arg(QDir::toNativeSeparators(path));
    }
    openedFile_ = std::move(opened);
    return QString();
}

// Hands the judged file over once. It is given out when both the kind and the file fit, and
// openedFile_ is empty afterwards in either case. A null result tells the caller to read from
// disk. Giving up the member matters because Button5Click moves the bytes out of the object, which
// must not be offered again after that.
std::shared_ptr<documents::TOpenedFile> TMainForm::takeOpenedFile(const QString& path, documents::TOpenedKind kind) {
    std::shared_ptr<documents::TOpenedFile> taken;
    if (openedFile_ && openedFile_->kind == kind && openedFile_->IsFile(path)) taken = std::move(openedFile_);
    openedFile_.reset();
    return taken;
}

// Uses the archive content that unopenableFileText already unpacked, if it is still held.
// Otherwise the archive is read now, and a failure there reaches the caller as an exception.
QByteArray TMainForm::readArchiveOnce(const QString& path) {
    if (const auto opened = takeOpenedFile(path, documents::TOpenedKind::Archive)) return opened->bytes;
    return archive::ReadArchive(path, ArchivePassword());
}

// Returns quietly when the file may be opened. Otherwise it restores the names, shows the reason
// and leaves through Abort, so code after a call to this method can rely on the file having
// passed.
void TMainForm::refuseUnopenableFile(const QString& path) {
    const QString why = unopenableFileText(path);
    if (why.isEmpty()) return;
    // The open document stays as it was: its name goes back to the places the roads
    // filled with the refused one.
    const bool untitled = CurrentFileName.isEmpty() || CurrentFileName == LngSpelling21 || CurrentFileName == path;
    // An untitled document has no name to restore, so the fields are emptied. With "a.txt" open
    // and "b.bin" refused, the fields return to "a.txt". If the refused path is itself the current
    // name, the document becomes untitled.
    const QString own = untitled ? QString() : CurrentFileName;
    filename->SetText(own);
    OpenDialog.FileName = own;
    OpenDialog.Files = {own};
    Edit12->SetText(own);
    Edit14->SetText(own);
    Edit16->SetText(LowerExtension(own));
    OpenFileName = own;
    if (CurrentFileName == path) SetDocumentFileName(LngSpelling21);
    ShowLoadProgress(0);
    RzProgressBar->hide();
    messageBox(why, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
    // Abort unwinds the whole open command by a silent exception. The user has already seen the
    // message, and callers clean up through their scope guards.
    vcl::Abort();
}

void TMainForm::FileOpen(QObject* sender) { Button46Click(sender); }

// Does nothing unless deleting is switched on and a preview copy is known. Button46Click compares
// the chosen file with BrowserTempFile before it calls this, because the name may be gone
// afterwards.
void TMainForm::deleteBrowserCopy() {
    if (!OptDeleteTempFile || BrowserTempFile.isEmpty()) return;
#ifdef ORVIK_WIZARD_AREA
    RemoveBrowserTempFile();  // only while it is still the preview's own copy
#else
    QFile::remove(BrowserTempFile);
    BrowserTempFile.clear();
#endif
}

// The rulers belong to the rich surface: they need the check box and must stay hidden while
// Panel6, the markup panel, is shown. The vertical ruler copies the state of Panel3, so the two
// cannot differ. Call it again after a change of format, since Button25Click and the other format
// handlers switch Panel6.
void TMainForm::applyRulerRule() {
    Panel3->SetVisible(SeSkinCheckBox3->Checked() && !Panel6->Visible());
    setNamedVisible("rulVertical_s", Panel3->Visible());
}

void TMainForm::Button46Click(QObject*) {
    AskSaveChanges();
    const documents::FilterTexts texts{LngSpelling59, LngSpelling60, LngSpelling61, LngSpelling62};
    const QString filter = documents::BarFilter(documents::OpenFilterPairs(texts, Edit39->Text(), false));
    QString initialDir = win::ProgramFolder();
    // The first entry of ListBox5 supplies the folder when the option asks for it. An empty list
    // keeps the program folder.
    if (option(options::OptionId::ChickFileDirOpen) && ListBox5->Items().Count() > 0)
        initialDir = QFileInfo(ListBox5->Items()[0]).absolutePath();

    if (avt->Checked()) DialogOpen = 1;
    PauseAutosave();
    QString chosen;
    // BrowseForFileName is a replaceable hook. When none is set, the command behaves as if the
    // dialog had been cancelled, and autosave resumes either way.
    const bool ok = BrowseForFileName && BrowseForFileName(chosen, initialDir, QStringLiteral("Orvik.1"), filter);
    ResumeAutosave();
    if (avt->Checked()) DialogOpen = 0;
    if (ok) {
        // The judged bytes must not outlive this open, even when Abort throws below. Readfile has
        // a guard of its own, but a refusal here happens before Readfile is reached.
        const auto forgetOpened = qScopeGuard([this] { openedFile_.reset(); });
        OpenDialog.FileName = chosen;
        UnicodeDocument = 0;
        SaveAsUnicode = 0;
        Editor->clear();
        RzStatusPane10->setText(QStringLiteral("WIN"));
        FontName_ch->SetText(OptPorametrFontindText);
        filename->SetText(chosen);
        OptDesSekFile = option(options::OptionId::ChickDesSekFile);
        if (!OptDesSekFile) Button67Click(Button67);
        // Readfile judges the file again. For text, RTF and archives that second call finds
        // openedFile_ filled and returns at once, so the file is not read twice.
        refuseUnopenableFile(chosen);
        // The preview's own temporary copy may not become a document, because deleteBrowserCopy
        // would delete it while it was being opened.
        if (!BrowserTempFile.isEmpty() && chosen == BrowserTempFile) {
            messageBox(LngSecurity21, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
            deleteBrowserCopy();
            vcl::Abort();
        }
        Timer18->Tag = 0;
        filename->SetText(chosen);
        OpenDialog.Files = {chosen};
        Readfile();
        rve_2->setFocus();
        // Readfile has added the file to the recent list already.
    }
    ShowLoadProgress(0);
}

// Loads the file named by OpenDialog.FileName into the document. The order is: judge the file,
// choose the format, test that it opens, name the document, fill RichDoc, then clear undo and the
// modified mark. A refused or unreadable file leaves by Abort, so code after a call runs for
// loaded files.
void TMainForm::Readfile() {
    const auto forgetOpened = qScopeGuard([this] { openedFile_.reset(); });
    refuseUnopenableFile(OpenDialog.FileName.isEmpty() ? filename->Text() : OpenDialog.FileName);
    OptDesSekFile = option(options::OptionId::ChickDesSekFile);
    Timer13Timer(Timer13);
    Button67->SetCaption(LowerExtension(filename->Text()));
    // An earlier file with the read-only attribute may have disabled this item through
    // setReadOnlyLock. It is enabled again before this file's own attribute is looked at.
    CustomItem4->SetEnabled(true);
    if (!OptDesSekFile) Button67Click(Button67);
    ShowLoadProgress(2);

    CustomItem4->SetChecked(option(options::OptionId::ChickTolkochten));
    ApplyReadOnlyState();
    Editor->clear();
    UnicodeDocument = 0;
    SaveAsUnicode = 0;

    qqqqretr->Click();
    Edit14->SetText(OpenDialog.Files.join(QLatin1Char('\n')));
    OpenFileName = OpenDialog.FileName;
    Edit16->SetText(LowerExtension(OpenFileName));
    ShowLoadProgress(4);

    // Sets DocumentFormat and prepares the controls. It loads no content yet; the loader further
    // down depends on the format chosen here.
    Button80Click(Button80);

    Editor->clear();
    filename->SetText(OpenDialog.FileName);
    deleteBrowserCopy();
    applyRulerRule();
    ShowLoadProgress(6);

    // The open test: two attempts to open the file for reading.
    const QString path = filename->Text();
    bool readable = false;
    // Stops at the first success. Each attempt has its own QFile, which closes at the end of the
    // pass, so no handle stays open during the load. A directory counts as unreadable.
    for (int attempt = 0; attempt < 2 && !readable; ++attempt) {
        QFile file(path);
        readable = !QFileInfo(path).isDir() && file.open(QIODevice::ReadOnly);
        if (readable) (void)file.size();
    }
    // Missing files and files without read permission end here, since unopenableFileText lets both
    // pass. The window is left with an untitled, unmodified document and no undo steps before the
    // message appears.
    if (!readable) {
        applyRulerRule();
        SetDocumentFileName(LngSpelling21);
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        RichDoc->ClearUndo();
        ShowLoadProgress(0);
        RzProgressBar->hide();
        messageBox(LowerExtension(path) == QLatin1String(".ecl") ? LngMenu76 : LngMenu79, LngSecurity49,
                   vcl::MB_OK | vcl::MB_ICONERROR);
        ShowLoadProgress(0);
        RzProgressBar->hide();
        vcl::Abort();
    }
    applyRulerRule();
    SetDocumentModified(false);
    UpdateModifiedPane(false);

    Edit12->SetText(OpenDialog.FileName);
    {
        const bool readOnly = option(options::OptionId::ChickTolkochten);
        CustomItem4->SetChecked(readOnly);
        rve_2->SetReadOnly(readOnly);
    }
    RichDoc->ClearUndo();
    clickNamed("ecl");
    Edit14->SetText(QString());
    setNamedText("Edit20", QString());
    // Button5Click loads from CurrentFileName and not from the filename box, so the document must
    // have its name before the loader runs.
    SetDocumentFileName(filename->Text());
    ShowLoadProgress(10);

    const win::TIniFile ini = options::OpenOptions();
    // Runs at the end of either branch, once the content is in place, so that the lock comes after
    // the load has written to the surface.
    const auto readOnlyByAttribute = [&] {
        if (!options::ReadBool(ini, options::OptionId::ChickAutoReadOnlyFile)) return;
        DocumentFileAttributes = documents::FileAttributes(filename->Text());
        // A negative value means the attributes could not be read. Left as it is, -1 has every bit
        // set and would pass the faReadOnly test below, locking the document by mistake.
        if (DocumentFileAttributes < 0) DocumentFileAttributes = 0;
        if (DocumentFileAttributes & documents::faReadOnly) {
            CustomItem4->SetChecked(true);
            setReadOnlyLock(true);
            ApplyReadOnlyState();
            rve_2->SetReadOnly(true);
        }
    };

    if (Edit16->Text() == QLatin1String(".tecl")) {
        TextArchiveRead = true;
        RichDoc->BeginUpdate();
        // Balances BeginUpdate if a step below throws: updates are resumed, TextArchiveRead is
        // cleared and the progress is reset. Without it the surface would stay frozen after a
        // failed archive.
        struct EndUpdate {
            TMainForm* form;
            bool ended = false;
            ~EndUpdate() {
                if (ended) return;
                form->RichDoc->EndUpdate();
                form->TextArchiveRead = false;
                form->ShowLoadProgress(0);
            }
        } endUpdate{this};
        clickNamed("Button7");
        RichDoc->Clear();
        // The archive's text passes through Editor, so Editor must be filled before this line and
        // is emptied just after it.
        RichDoc->InsertText(Editor->toPlainText());
        Editor->clear();
        TextArchiveRead = false;
        clickNamed("CustomItem22");
        // Set before EndUpdate, so that the destructor does not end the same update a second time,
        // even if the call itself throws.
        endUpdate.ended = true;
        RichDoc->EndUpdate();
        // Undo is cleared after the text is in, otherwise the user could undo the load and be left
        // with an empty document.
        RichDoc->ClearUndo();
        Timer13Timer(Timer13);
        Editor->clear();
        UpdateUndoRedoItems();
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        setNamedVisible("Panel5", false);
        readOnlyByAttribute();
    } else {
        UnicodeDocument = 0;
        processMessages();
        RichDoc->ClearUndo();
        const QString ext = Edit16->Text();
        if (ext == QLatin1String(".bmp")) {
            try {
                // A picture that fails to convert does not stop the open. The remaining steps
                // still run, so the progress bar and the modified mark end in their usual state.
                Button23Click(Button23);
            } catch (const std::exception&) {
            }
        } else if (ext != QLatin1String(".ecl")) {
            // Every other file goes through the loader, so the surface always holds the
            // content that the rest of the road expects.
            Button5Click(Button5);
        }
        ShowLoadProgress(90);
        processMessages();
        Edit16->SetText(QString());
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
        SetDocumentModified(false);
        UpdateModifiedPane(false);
        readOnlyByAttribute();
        if (!options::ReadBool(ini, options::OptionId::ChickRecentFiles)) Button81Click(Button81);
    }

    Button6Click(Button6);
    AutoConvertToWin1251();
    // Comes after the loader because the markup editor gets its text from the rich surface.
    if (MarkupEditorVisible()) clickNamed("Button88");
    ShowLoadProgress(100);
    RzProgressBar->hide();
    ShowLoadProgress(0);
    Timer13Timer(Timer13);
}

// Takes the read-only switch away from the user or gives it back. Whether the document is
// read-only is set separately, by the item's check mark and the surface.
void TMainForm::setReadOnlyLock(bool locked) {
    CustomItem4->SetEnabled(!locked);
    RzStatusPane4->SetEnabled(!locked);
}

// Chooses the document format from the extension of the name in the filename box, sets up the
// controls for it and reports the outcome in RzGlyphStatus1. It can be run repeatedly for one
// file, as WMDropFiles does, because it starts from "error" each time and reads no content.
void TMainForm::Button80Click(QObject*) {
    UnicodeDocument = 0;
    OptDesSekFile = option(options::OptionId::ChickDesSekFile);
    RzProgressBar->show();
    const QString path = filename->Text();
    const QString ext = LowerExtension(path);
    Button67->SetCaption(ext);
    if (!OptDesSekFile) Button67Click(Button67);
    // The starting value doubles as the failure mark. A format handler replaces it, so it is still
    // "error" below when the extension matched no list.
    DocumentFormat = QStringLiteral("error");

    OpenDialog.FileName = path;
    Button67->SetCaption(ext);
    Edit32->SetText(ext);
    Edit16->SetText(ext);
    SaveDialog.FileName = path;
    SaveDialog.InitialDir = QFileInfo(path).absolutePath();
    Button84->Click();
    deleteBrowserCopy();

    MatchedTypeEntry = QString::fromLatin1(documents::kNoTypeEntry);
    // Adds the user's own file types to ListBox2 first; the dispatch reads that list, so types
    // added later would be missed.
    Button87Click(Button87);
    const documents::TypeMatch match = documents::DispatchByExtension(
        ext, ListBox2->Items().ToStringList(), ListBox3->Items().ToStringList(), ListBox4->Items().ToStringList());
    if (match.kind != documents::DocumentKind::Unknown) MatchedTypeEntry = match.matchedEntry;
    if (CustomItem4->Checked()) ApplyReadOnlyState();
    switch (match.kind) {
    case documents::DocumentKind::Plain: Button86Click(Button86); break;
    case documents::DocumentKind::Rich: Button49Click(Button49); break;
    case documents::DocumentKind::Markup: Button25Click(Button25); break;
    case documents::DocumentKind::Unknown: break;
    }

    if (DocumentFormat == QLatin1String("error")) {
        RzGlyphStatus1->SetGlyph(QStringLiteral("BADTEXT"));
        RzGlyphStatus1->SetHint(LngSpelling84);
        // Makes Button86Click set up the plain text controls without writing DocumentFormat. The
        // word stays "error", which Button5Click needs to recognise an unknown kind. The flag is
        // cleared below even if the handler throws.
        ForcedPlainReading = 1;
        if (option(options::OptionId::ChickSaveErrorTxt)) {
            try {
                Button86Click(Button86);
            } catch (const std::exception&) {
            }
        }
        ForcedPlainReading = 0;
    } else if (!MatchedTypeEntry.isEmpty() && MatchedTypeEntry != QLatin1String(";")) {
        RzGlyphStatus1->SetGlyph(QStringLiteral("GOODTEXT"));
        RzGlyphStatus1->SetHint(LngSpelling85);
    } else {
        // The dispatch found a kind but the list entry is blank or a bare ";". This replaces the
        // word the handler has just set, for example "RTF".
        DocumentFormat = QStringLiteral("no_format_tupe");
        RzGlyphStatus1->SetGlyph(QStringLiteral("NOTUPETEXT"));
        RzGlyphStatus1->SetHint(LngSpelling94);
    }
    clickNamed("Button89");
    Timer13Timer(Timer13);
}

namespace {
// Controls that belong to markup editing. Button25Click shows them, and Button86Click and
// Button49Click hide them, so a new markup tool needs just an entry here.
const char* const kMarkupTools[] = {"SeSkinSpeedButton66", "SeSkinSpeedButton8", "TeEffectSpeedButton11",
                                    "TeSpeedDivider12",    "TeSpeedDivider13",   "CustomItem85",
                                    "instbook",            "perebook"};
} // namespace

void TMainForm::Button86Click(QObject*) {
    RzStatusPane5->SetEnabled(true);
    RzStatusPane6->SetEnabled(false);
    Editor->setAcceptRichText(false);
    Panel6->SetVisible(false);
    setNamedVisible("SynEditor1", false);
    for (const char* name : kMarkupTools) setNamedVisible(name, false);
    DisableFormattingCommands();
    setNamedEnabled("CustomItem37", true);
    // These follow the real state of CustomItem37, read back after the line above, instead of
    // assuming that enabling it worked.
    for (const char* name : {"CustomItem20", "Button43", "CustomItem86"}) setNamedEnabled(name, namedEnabled("CustomItem37"));
    setNamedEnabled("SeSkinSpeedButton61", false);
    setNamedEnabled("SeSkinSpeedButton62", false);
    if (ForcedPlainReading != 1) DocumentFormat = QStringLiteral("Plain text");
    if (CustomItem4->Checked()) ApplyReadOnlyState();
}

void TMainForm::Button49Click(QObject*) {
    RzStatusPane6->SetEnabled(true);
    RzStatusPane5->SetEnabled(false);
    Editor->setAcceptRichText(true);
    Panel6->SetVisible(false);
    setNamedVisible("SynEditor1", false);
    for (const char* name : kMarkupTools) setNamedVisible(name, false);
    // A read-only document must not get its formatting commands back, so they are enabled only
    // while the read-only item is unchecked.
    if (!CustomItem4->Checked()) {
        EnableFormattingCommands();
        RzStatusPane6->SetEnabled(true);
    }
    DocumentFormat = QStringLiteral("RTF");
    if (CustomItem4->Checked()) ApplyReadOnlyState();
}

// Markup files are read into the rich surface; the reading road then hands the text to the
// markup editor (Button88).
void TMainForm::Button25Click(QObject*) {
    RzStatusPane5->SetEnabled(true);
    RzStatusPane6->SetEnabled(false);
    Editor->setAcceptRichText(false);
    for (const char* name : kMarkupTools) setNamedVisible(name, true);
    DisableFormattingCommands();
    setNamedEnabled("CustomItem37", true);
    setNamedEnabled("Button43", false);
    setNamedEnabled("CustomItem20", false);
    setNamedEnabled("CustomItem86", namedEnabled("CustomItem37"));
    setNamedEnabled("SeSkinSpeedButton61", false);
    setNamedEnabled("SeSkinSpeedButton62", false);
    Panel6->SetVisible(true);
    setNamedVisible("SynEditor1", true);
    // Gives the same result as applyRulerRule, which hides both rulers while Panel6 is visible.
    Panel3->SetVisible(false);
    setNamedVisible("rulVertical_s", false);
    DocumentFormat = QStringLiteral("Web format");
    if (CustomItem4->Checked()) ApplyReadOnlyState();
}

namespace {
// Import through an Office text converter; none is installed on this system.
bool importThroughConverter(int index) {
    (void)index;
    // The constant false sends Office formats on to their fallbacks: .wri and .doc have further
    // readers in Button5Click, while .docx and .docm have none and leave the surface empty.
    return false;
}
} // namespace

// Fills RichDoc from CurrentFileName with the reader that fits Edit16 and DocumentFormat. The
// extension branches come first, then the catch-all converter for unknown kinds, then RTF, and
// everything left is read as text. If the chosen reader fails, a second, more tolerant attempt
// follows.
void TMainForm::Button5Click(QObject*) {
    UnicodeDocument = 0;
    // The defaults for a file whose reader reports no encoding. The text branch replaces them with
    // what it found.
    setDocumentEncoding(richview::kAnsi, false, QStringLiteral("\r\n"));
    RichDoc->Clear();
    const int textStyle = RichDoc->CurTextStyleNo();
    const int paraStyle = RichDoc->CurParaStyleNo();
    RichDoc->Clear();
    // The current style numbers are kept across Clear, so known kinds of text are loaded in the
    // style that was in use.
    RichDoc->SetCurTextStyleNo(textStyle);
    RichDoc->SetCurParaStyleNo(paraStyle);

    const auto status = [this](const QString& text) {
        RzStatusPane8->setText(text);
        processMessages();
    };
    status(LngSpelling96);
    const QString path = CurrentFileName;
    const QString ext = Edit16->Text();
    bool ok = false;
    if (ext == QLatin1String(".docm")) {
        status(LngSpelling97);
        ok = importThroughConverter(OptCodingTextOfficeImportDocm);
    } else if (ext == QLatin1String(".docx")) {
        status(LngSpelling98);
        ok = importThroughConverter(OptCodingTextOfficeImportDocx);
    } else if (ext == QLatin1String(".doc")) {
        status(LngSpelling99);
        ok = importThroughConverter(OptCodingTextOfficeImportDocNormal);
        if (!ok) {
            status(LngSpelling99);
            ok = importThroughConverter(OptCodingTextOfficeImportDoc95);
        }
    } else if (ext == QLatin1String(".wri")) {
        status(LngSpelling100);
        ok = importThroughConverter(OptCodingTextOfficeImportWri);
        if (!ok) {
            status(LngSpelling100);
            ok = richview::LoadRtfFile(*RichDoc, path);
        }
    } else if (DocumentFormat == QLatin1String("error") && OptCodingTextOfficeImportAllTextOpen != -1) {
        ok = importThroughConverter(OptCodingTextOfficeImportAllTextOpen);
    } else if (ext == QLatin1String(".rtf")) {
        status(LngSpelling101);
        const auto opened = takeOpenedFile(path, documents::TOpenedKind::Rtf);
        ok = opened ? richview::ReadRtf(*RichDoc, opened->bytes) : richview::LoadRtfFile(*RichDoc, path);
    } else {
        // Read and write agree: the spelling found here is the one every save writes.
        const bool unknownKind = DocumentFormat == QLatin1String("error");
        // Text of an unknown kind gets style 0 for characters and paragraphs instead of the styles
        // in use.
        const int textNo = unknownKind ? 0 : textStyle, paraNo = unknownKind ? 0 : paraStyle;
        richview::TextEncoding found;
        if (const auto opened = takeOpenedFile(path, documents::TOpenedKind::Text)) {
            found = opened->detection.encoding;
            // Moves the bytes out, so opened holds no content after this. The encoding was copied
            // to found beforehand and remains valid for the save settings below.
            richview::TakeTextBytes(*RichDoc, std::move(opened->bytes), found.codePage, textNo, paraNo);
            ok = true;
        } else {
            ok = richview::LoadTextFile(*RichDoc, path, found, textNo, paraNo);
        }
        if (ok) {
            setDocumentEncoding(found.codePage, found.byteOrderMark, found.lineEnd);
            if (richview::IsUnicodeCodePage(found.codePage)) {
                status(LngSpelling102);
                UnicodeDocument = 1;
            }
        }
        // The text just loaded stays. With an extension such as ".xyz" the block below shows its
        // status but runs no second reader, since those serve .wri, .doc and .rtf.
        if (unknownKind) ok = false;  // the format word stays "error"
    }
    if (!ok) {
        status(LngSpelling103);
        try {
            if (ext == QLatin1String(".wri")) {
                status(LngSpelling105);
                // The last resort for .wri: the bytes are shown as ANSI text, whatever they hold.
                richview::LoadTextFile(*RichDoc, path, richview::kAnsi, 0, 0);
            } else if (ext == QLatin1String(".doc") || ext == QLatin1String(".rtf")) {
                status(LngSpelling101);
                // For .doc this gives a file that holds RTF under that extension a chance. For
                // .rtf it is a second try, read from disk because the judged bytes have already
                // been taken.
                richview::LoadRtfFile(*RichDoc, path);
            }
        } catch (const std::exception&) {
        }
    }
    Editor->setAcceptRichText(true);
#ifdef ORVIK_SPELLING_AREA
    StartLiveSpelling();
#endif
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    status(LngSpelling106);
    RzStatusPane8->setText(QString());
}

// Wraps the picture in a minimal RTF document, so the RTF reader can place it and no separate
// picture path into RichDoc is needed.
QString TMainForm::BitmapToRtf(const QImage& bitmap) {
    // The device-independent form: a BMP file without its 14-byte file header.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    // The \dibitmap keyword expects the data from the bitmap's info header onwards, as hexadecimal
    // text. A BMP of 58 bytes leaves 44 here, written as 88 digits. An image that could not be
    // saved would give no digits, so the caller tests for a null image first.
    const QByteArray dib = bytes.mid(14);
    return QStringLiteral("{\\rtf1 {\\pict\\dibitmap ") + QString::fromLatin1(dib.toHex()) + QStringLiteral(" }}");
}

void TMainForm::Button23Click(QObject*) {
    const QImage image(filename->Text());
    if (image.isNull()) return;
    // The picture becomes the document.
    RichDoc->Clear();
    // The RTF text consists of ASCII characters, so toLatin1 loses nothing.
    richview::ReadRtf(*RichDoc, BitmapToRtf(image).toLatin1());
}

// Puts a file into Editor as Windows-1251 text, with no format dispatch, no encoding detection and
// no use of openedFile_. Editor stays empty if the file cannot be opened.
void TMainForm::LoadFileIntoBuffer(const QString& name) {
    QFile file(name);
    Editor->clear();
    if (file.open(QIODevice::ReadOnly)) Editor->setPlainText(text::FromCp1251(file.readAll()));
    SetDocumentFileName(name);
    // Comes after setPlainText, so that filling the buffer does not count as an edit by the user.
    SetDocumentModified(false);
    UpdateModifiedPane(false);
    ReadOnlySaveAsked = 0;
}

void TMainForm::Button58Click(QObject*) {
    // Edit39 keeps the joined extensions of the three type lists, and Button46Click builds the
    // dialog's filter from it. It has to be filled before the open dialog is shown.
    Edit39->SetText(documents::JoinedFilterExtensions(win::ResolveProgramPath(QStringLiteral("Bases\\File_htm.dat")),
                                                      win::ResolveProgramPath(QStringLiteral("Bases\\File_rich.dat")),
                                                      win::ResolveProgramPath(QStringLiteral("Bases\\File_txt.dat"))));
}

void TMainForm::Button87Click(QObject*) {
    QStringList plain = ListBox2->Items().ToStringList();
    documents::AppendUserFileTypes(plain, documents::ReadUserFileTypes());
    // Written back only when the count changed. With 12 entries and 2 added user types, 14 differs
    // from 12 and the list is replaced; with nothing added the list box is left alone.
    if (plain.size() != ListBox2->Items().Count()) ListBox2->Items().Assign(plain);
}

// Determines the format again for the file in the filename box. Edit16 is emptied because
// Button80Click fills it anew from the name.
void TMainForm::KodopredeleniyClick(QObject*) {
    qqqqretr->Click();
    Edit16->SetText(QString());
    Edit14->SetText(OpenDialog.Files.join(QLatin1Char('\n')));
    Button80Click(Button80);
}

// Opens the first of the dropped files and ignores the rest. The names are set and the file is
// judged before the buffer is cleared, so a refused drop goes back to the open document through
// refuseUnopenableFile.
void TMainForm::WMDropFiles(const QStringList& files) {
    if (files.isEmpty()) return;
    const auto forgetOpened = qScopeGuard([this] { openedFile_.reset(); });
    OptDesSekFile = option(options::OptionId::ChickDesSekFile);
    AskSaveChanges();
    RzProgressBar->show();
    filename->SetText(files.front());
    deleteBrowserCopy();
    if (!OptDesSekFile) Button67Click(Button67);
    refuseUnopenableFile(files.front());
    Editor->clear();
    Edit12->SetText(files.front());
    Edit14->SetText(QString());
    setNamedText("Edit20", QString());
    Edit16->SetText(QString());
    OpenDialog.Files = {files.front()};
    OpenDialog.HistoryList.clear();
    OpenDialog.DefaultExt.clear();
    OpenDialog.FileName = files.front();
    KodopredeleniyClick(Kodopredeleniy);
    Edit14->SetText(files.front());
    Button80Click(Button80);
    Editor->clear();
    clickNamed("ecl");
    {
        const win::TIniFile ini = options::OpenOptions();
        avto22->SetInterval(options::ReadInt(ini, options::OptionId::ChickTimesave));
    }
    Timer18->Tag = 0;
    filename->SetText(OpenDialog.FileName);
    SetDocumentFileName(filename->Text());
    // An .ecl archive does not go through Readfile here; the "ecl" click above is its step, and
    // this branch just settles the name.
    if (LowerExtension(filename->Text()) != QLatin1String(".ecl")) {
        Readfile();
        rve_2->setFocus();
    } else {
        SetDocumentFileName(filename->Text());
    }
    applyRulerRule();
    ShowLoadProgress(100);
    RzProgressBar->hide();
}

// Shows how far the surface has got. It also clears the modified mark at each report, so content
// arriving during a load is not taken for the user's edits.
void TMainForm::rve_2Progress(int percent) {
    RzProgressBar->setValue(percent);
    ShowLoadProgress(percent);
    SetDocumentModified(false);
    UpdateModifiedPane(false);
}
