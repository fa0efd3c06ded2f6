/*
 * Runs the main form's document commands against real files in a test folder: opening, saving,
 * starting new documents, the save question, the recent list, autosave and file drops. A test puts
 * a file on disk or types into the document, triggers a command by a click or a direct call, and
 * then compares form fields, status panes and the bytes on disk. Dialogs are replaced by callbacks
 * on the form or by scripted answers, which have to be in place before the click that needs them.
 * Save As choices reach the form through globals, and some results are read back from the options
 * file and the registry.
 */
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"
#include "DocumentWindowFixture.h"
#include "TestEnvironment.h"
#include "documents/DocumentGlobals.h"
#include "documents/SaveQuestion.h"
#include "documents/StatusGlyph.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "richview/Rtf.h"
#include "text/Cp1251.h"
#include "win/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {


// A main window over a stand-in library, with the shipped-like type and protection lists;
// the open dialog answers with the file the test names.
struct DocumentsWindow : testsupport::DocumentWindowFixture {
    void SetUp() override {
        // The type lists take patterns with a star and the protection lists bare extensions, with
        // a CRLF after each entry. The tests below depend on them: "data.xyz" must stay out of the
        // type lists, and "pack.zip" is refused because of the last list. No entry here names
        // .dll, which is refused all the same.
        MakeWindow(QStringLiteral(FAKE_VASKEL_FULL), {{"Bases/File_txt.dat", "*.txt\r\n*.log\r\n"},
                                                      {"Bases/File_rich.dat", "*.rtf\r\n*.ecl\r\n"},
                                                      {"Bases/File_htm.dat", "*.html\r\n*.htm\r\n"},
                                                      {"Bases/File_secnot_sys.dat", ".sys\r\n"},
                                                      {"Bases/File_secnot_all.dat", ".zip\r\n"}});
    }
    // Edits through a separate cursor on the underlying document, so no key events are sent and
    // the form's own caret is not used. The form learns of the change from the document itself,
    // which is how DocumentModified() becomes true.
    void type(const QString& text) {
        QTextCursor cursor(form->RichDoc->Document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    QString text() const { return form->RichDoc->GetPlainText(); }
    // Plays a confirmed Save As dialog. The callback runs later, inside the click, so path and
    // encoding are captured by value. It leaves the name in SaveDialog and the choices in the
    // globals; an encoding of -1 also sets SaveAsUnicode to 1, any other value sets it to 0. The
    // callback stays installed after the call.
    void saveAs(const QString& path, int encoding) {
        form->ShowSaveAsDialog = [this, path, encoding] {
            form->SaveDialog.FileName = path;
            SaveAsEncoding = encoding;
            SaveAsUnicode = encoding == -1 ? 1 : 0;
            SaveAsConfirmed = 1;
        };
        testsupport::UserClick(form->FileSaveAsCmd);
    }
};

// Written with CRLF because GetPlainText() puts CRLF between paragraphs; with a bare line feed the
// direct comparisons with text() would fail.
const QString kRussian = QStringLiteral("Привет, мир\r\nвторая строка");

} // namespace

TEST_F(DocumentsWindow, Windows1251TextOpensPlainAndSavesTheSameBytes) {
    const QString path = doc("letter.txt");
    testsupport::WriteFile(path, text::ToCp1251(kRussian));
    open(path);
    EXPECT_EQ(text(), kRussian);
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("Plain text"));
    // Pane 5 is on and pane 6 off for plain text; the RTF test expects pane 6 on.
    EXPECT_TRUE(form->RzStatusPane5->Enabled());
    EXPECT_FALSE(form->RzStatusPane6->Enabled());
    EXPECT_EQ(form->RzStatusPane7->text(), QStringLiteral("TxT"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("letter.txt - Orvik.1"));
    EXPECT_EQ(form->RzGlyphStatus1->Glyph(), QStringLiteral("GOODTEXT"));
    EXPECT_FALSE(form->DocumentModified());

    type(QStringLiteral("!"));
    EXPECT_TRUE(form->DocumentModified());
    // Pane 1 mirrors the modified state: it holds LngSpelling20 while there are unsaved changes
    // and is empty again after the save.
    EXPECT_EQ(form->RzStatusPane1->text(), form->LngSpelling20);
    testsupport::UserClick(form->FileSaveCmd);
    EXPECT_EQ(testsupport::ReadFile(path), text::ToCp1251(kRussian + QStringLiteral("!")));
    EXPECT_FALSE(form->DocumentModified());
    EXPECT_TRUE(form->RzStatusPane1->text().isEmpty());
    // A save must leave no "_temp" sibling beside the document.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("_temp")));
}

TEST_F(DocumentsWindow, Utf16TextOfEitherOrderOpensAsUnicodeAndSavesInItsOwnOrder) {
    // Both byte orders go through the same window. The second open raises no question because the
    // first document has just been saved.
    for (const int codePage : {richview::kUtf16LE, richview::kUtf16BE}) {
        const QString path = doc(codePage == richview::kUtf16LE ? "le.txt" : "be.txt");
        // The same flag is passed here and in the expected value below, so input and output are
        // compared in the same form. Pane 7 reads "TxT-(Uni)" for both orders, so only the byte
        // comparison shows that the order was kept.
        testsupport::WriteFile(path, richview::EncodeText(kRussian, codePage, true));
        open(path);
        EXPECT_EQ(text(), kRussian) << codePage;
        EXPECT_EQ(form->RzStatusPane7->text(), QStringLiteral("TxT-(Uni)"));
        type(QStringLiteral("ё"));
        testsupport::UserClick(form->FileSaveCmd);
        EXPECT_EQ(testsupport::ReadFile(path), richview::EncodeText(kRussian + QStringLiteral("ё"), codePage, true)) << codePage;
    }
}

TEST_F(DocumentsWindow, Utf8TextKeepsItsBytesAndSaveAsWritesUtf8) {
    const QString path = doc("utf8.txt");
    testsupport::WriteFile(path, kRussian.toUtf8());
    open(path);  // read as 8-bit text: the code-page commands convert it on request
    // The characters on screen are not checked, since each UTF-8 byte was read as a character of
    // its own. What counts is that saving turns them back into the same bytes.
    testsupport::UserClick(form->FileSaveCmd);
    EXPECT_EQ(testsupport::ReadFile(path), kRussian.toUtf8());

    form->FileNew2(nullptr);
    type(kRussian);
    const QString target = doc("new-utf8.txt");
    // Encoding 2 gives UTF-8. The expected bytes come from toUtf8(), which writes no byte-order
    // mark, so the save must not put one in front.
    saveAs(target, 2);
    EXPECT_EQ(testsupport::ReadFile(target), kRussian.toUtf8());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("new-utf8.txt - Orvik.1"));
    // Save As puts the new path at the head of the recent list, just as opening a file does.
    EXPECT_EQ(form->ListBox5->Items()[0], target);
}

TEST_F(DocumentsWindow, RtfOpensRichAndRoundTrips) {
    richview::TRichDocument source;
    source.InsertText(QStringLiteral("plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Nothing is selected here, so the format applies to the text inserted next: "plain " stays
    // normal and only the second word becomes bold.
    source.ApplyTextFormat(bold);
    source.InsertText(QStringLiteral("жирный"));
    const QString path = doc("rich.rtf");
    ASSERT_TRUE(richview::SaveRtfFile(source, path));
    open(path);
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("RTF"));
    EXPECT_TRUE(form->RzStatusPane6->Enabled());
    EXPECT_EQ(form->RzStatusPane7->text(), QStringLiteral("RTF"));
    EXPECT_EQ(text(), QStringLiteral("plain жирный"));
    type(QStringLiteral("."));
    testsupport::UserClick(form->FileSaveCmd);
    EXPECT_TRUE(testsupport::ReadFile(path).startsWith("{\\rtf1"));
    richview::TRichDocument back;
    ASSERT_TRUE(richview::LoadRtfFile(back, path));
    EXPECT_EQ(back.GetPlainText(), QStringLiteral("plain жирный."));
    bool boldFound = false;
    // Items are runs of equally formatted text. The search uses contains() with a part of the
    // word, so it still matches when the run also holds the full stop typed at the end.
    for (const auto& item : back.Items()) boldFound |= item.text.contains(QStringLiteral("жир")) && item.format.fontWeight() == QFont::Bold;
    EXPECT_TRUE(boldFound);
}

TEST_F(DocumentsWindow, UnknownAndExtensionlessFilesOpenAsPlainText) {
    const QString unknown = doc("data.xyz");
    testsupport::WriteFile(unknown, "abc");
    open(unknown);
    // "error" is the format name given to an extension outside the type lists, not a failed load:
    // the text is there. A name without an extension gets "no_format_tupe" instead. Both strings
    // are compared literally, so their spelling has to match the form's.
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("error"));
    EXPECT_EQ(form->RzGlyphStatus1->Glyph(), QStringLiteral("BADTEXT"));
    EXPECT_EQ(text(), QStringLiteral("abc"));
    const QString bare = doc("README");
    testsupport::WriteFile(bare, "read me");
    open(bare);
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("no_format_tupe"));
    EXPECT_EQ(form->RzGlyphStatus1->Glyph(), QStringLiteral("NOTUPETEXT"));
    EXPECT_EQ(text(), QStringLiteral("read me"));
}

// The order of the three parts matters. The Yes answer in the last block turns protection off,
// after which the refusals before it could no longer be seen.
TEST_F(DocumentsWindow, ProtectedFilesAreRefusedAndTheDocumentStays) {
    const QString kept = doc("kept.txt");
    testsupport::WriteFile(kept, "kept");
    open(kept);
    // The expected texts are put together from the language strings the form has loaded, so they
    // don't depend on the wording of a language file. The button set tells a refusal that can be
    // overridden (Yes/No) from a final one (OK).
    struct Case { const char* name; QString text; unsigned buttons; } cases[] = {
        {"lib.dll", form->LngSecurity12 + QStringLiteral(", ") + form->LngSecurity11 + QLatin1Char(' ') + form->LngSecurity57, vcl::MB_YESNO},
        {"pack.zip", form->LngSecurity13 + QStringLiteral(", ") + form->LngSecurity11 + QLatin1Char(' ') + form->LngSecurity57, vcl::MB_YESNO},
        {"letter.docx", form->LngSecurity58, vcl::MB_OK},  // no converter on this system
    };
    for (const auto& c : cases) {
        const QString path = doc(c.name);
        // The three files hold the same bytes, so the different messages can come only from their
        // names.
        testsupport::WriteFile(path, "MZ");
        testsupport::ScriptedMessageBoxes boxes;
        // The scripted answer has to be a button the box really has: an OK box gets IDOK, a Yes/No
        // box gets IDNO, which declines the offer.
        boxes.Answer(c.buttons == vcl::MB_OK ? vcl::IDOK : vcl::IDNO);
        open(path);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].Buttons(), c.buttons);
        EXPECT_EQ(text(), QStringLiteral("kept"));
        EXPECT_EQ(form->filename->Text(), kept);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("kept.txt - Orvik.1"));
    }
    {   // a folder: refused without offer
        testsupport::ScriptedMessageBoxes boxes;
        open(docs.path());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, form->LngSecurity13 + QStringLiteral(", ") + form->LngSecurity11 + QLatin1Char(' ') + form->LngSecurity14);
    }
    {   // Yes switches all protection off and opens the file
        // The same name that was refused in the loop above now opens, which shows that the answer
        // made the difference.
        const QString path = doc("pack.zip");
        testsupport::WriteFile(path, "zipped");
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(vcl::IDYES);
        open(path);
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(text(), QStringLiteral("zipped"));
        // The choice outlives this one file: it is written to the options file as "1".
        EXPECT_EQ(win::TIniFile(options::OptionsFilePath()).ReadString(QStringLiteral("Chick"), QStringLiteral("Des_SekFile"), QString()), QStringLiteral("1"));
        EXPECT_EQ(form->RzGlyphStatus->Glyph(), QStringLiteral("SECMAX"));
        EXPECT_FALSE(form->N19->Enabled());
        // This global has to be back at 0 once the file is open, or the override would carry over
        // into a later open.
        EXPECT_EQ(ProtectionOverride, 0);
    }
}

TEST_F(DocumentsWindow, SaveChangesQuestionYesNoCancel) {
    const QString path = doc("q.txt");
    testsupport::WriteFile(path, "old");
    // Each row gives the answer code, whether a new document follows, and what the file then
    // holds. With "1", the file starts as "old", "?" is typed, the save writes "old?" and the name
    // becomes LngSpelling21.
    struct Case { const char* answer; bool newDocument; const char* onDisk; } cases[] = {
        {"1", true, "old?"},   // Yes saves, then the new document comes
        {"2", true, "old"},    // No goes on without saving
        {"3", false, "old"},   // Cancel stops the command
    };
    for (const auto& c : cases) {
        // Written anew for each case, because the Yes case leaves "old?" in the file.
        testsupport::WriteFile(path, "old");
        open(path);
        type(QStringLiteral("?"));
        int asked = 0;
        // The callback refers to asked and c by reference, so it is taken out again at the end of
        // the loop body, before they go out of scope.
        form->ShowSaveChangesWindow = [&](const QString& name) {
            ++asked;
            EXPECT_EQ(name, path);
            return QString::fromLatin1(c.answer);
        };
        testsupport::UserClick(form->FileNewCmd);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(testsupport::ReadFile(path), QByteArray(c.onDisk)) << c.answer;
        EXPECT_EQ(form->CurrentFileName == form->LngSpelling21, c.newDocument) << c.answer;
        // The caption reads "3" after all three answers, so it doesn't show the answer just given.
        EXPECT_EQ(form->Button57->Caption(), QStringLiteral("3"));
        form->ShowSaveChangesWindow = nullptr;
        // After Cancel the document still has its unsaved change. Clearing the flag keeps the
        // question from coming up in the step after the loop.
        if (!c.newDocument) form->SetDocumentModified(false);
    }
    // an unmodified document asks nothing
    form->ShowSaveChangesWindow = [](const QString&) -> QString { ADD_FAILURE(); return QStringLiteral("3"); };
    testsupport::UserClick(form->FileNewCmd);
}

TEST_F(DocumentsWindow, UntitledYesThatLeavesSaveAsCancelsTheCommand) {
    form->FileNew2(nullptr);
    type(QStringLiteral("draft"));
    // An untitled document has no file to save to, so Yes leads on to Save As. The dialog callback
    // below sets neither a name nor SaveAsConfirmed, and the command has to stop with the draft
    // intact.
    form->ShowSaveChangesWindow = [](const QString&) { return QStringLiteral("1"); };
    form->ShowSaveAsDialog = [] {};  // left without saving
    testsupport::UserClick(form->FileNewCmd);
    EXPECT_EQ(text(), QStringLiteral("draft"));
    EXPECT_TRUE(form->DocumentModified());
}

TEST_F(DocumentsWindow, SaveChangesWindowAnswersThroughItsButtonsAndEscape) {
    testsupport::ModalScript script;
    QString answer;
    const auto ask = [&](std::function<void(TConf_info&)> act) {
        // The action is queued before the window exists because ShowModal() blocks until it
        // closes; the script runs the action while the window is open. The cast holds as long as
        // TConf_info is the window shown next.
        script.Then([act](vcl::TForm& f) { act(static_cast<TConf_info&>(f)); });
        TConf_info window(nullptr, ProgramFolder() + QStringLiteral("English.lng"), QStringLiteral("/d/a.txt"),
                          [&](const QString& box) { answer = box; });
        // The constructor itself already reports "0", before any button is pressed. On the second
        // and third call this also shows that the earlier answer was overwritten.
        EXPECT_EQ(answer, QStringLiteral("0"));
        window.ShowModal();
        return window.Label1->text();
    };
    EXPECT_TRUE(ask([](TConf_info& w) { testsupport::UserClick(w.Button2); }).contains(QStringLiteral("/d/a.txt")));
    EXPECT_EQ(answer, QStringLiteral("2"));
    ask([](TConf_info& w) { testsupport::UserClick(w.Button1); });
    EXPECT_EQ(answer, QStringLiteral("1"));
    // Closing the window without using either button reports "3", the code that the save question
    // treats as Cancel.
    ask([](TConf_info& w) { w.Close(); });
    EXPECT_EQ(answer, QStringLiteral("3"));
}

TEST_F(DocumentsWindow, FailedSaveKeepsTheModifiedState) {
    ASSERT_TRUE(QDir().mkpath(doc("sub")));
    const QString path = doc("sub/keep.txt");
    testsupport::WriteFile(path, "original");
    open(path);
    type(QStringLiteral(" changed"));
    form->CheckBox8->SetChecked(true);
    // The folder vanishes under the open document: the write cannot happen.
    ASSERT_TRUE(QDir(doc("sub")).removeRecursively());
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::UserClick(form->FileSaveCmd);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngMenu68);
    // The failed save must not bring the missing folder back.
    EXPECT_FALSE(QFileInfo::exists(doc("sub")));
    EXPECT_TRUE(form->DocumentModified());
    EXPECT_EQ(form->RzStatusPane1->text(), form->LngSpelling20);

    // With the folder back, the same command succeeds without a new edit, since the document kept
    // its text, its path and its modified state.
    ASSERT_TRUE(QDir().mkpath(doc("sub")));
    testsupport::UserClick(form->FileSaveCmd);  // the new file is renamed into place whole
    EXPECT_EQ(testsupport::ReadFile(path), QByteArray("original changed"));
    // Hidden files are listed too, so a leftover helper file whose name starts with a dot would
    // also fail the test.
    EXPECT_EQ(QDir(doc("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(DocumentsWindow, OpenedFilesEnterTheRecentListAndVanishedOnesLeaveIt) {
    const QString a = doc("a.txt"), b = doc("b.txt");
    testsupport::WriteFile(a, "A");
    testsupport::WriteFile(b, "B");
    open(a);
    open(b);
    // The newest file comes first. Menu items beyond the length of the list are hidden, hence
    // RecentItems[2] below.
    EXPECT_EQ(form->ListBox5->Items().ToStringList(), (QStringList{b, a}));
    EXPECT_EQ(form->RecentItems[0]->Hint(), b);
    EXPECT_TRUE(form->RecentItems[1]->Visible());
    EXPECT_FALSE(form->RecentItems[2]->Visible());
    {
        win::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1\\MruFile"), false));
        // Each path is stored under a letter, and MRUList gives the order of the letters with the
        // newest first. The first file opened took "a", the second "b", so the order reads "ba".
        EXPECT_EQ(reg.ReadString(QStringLiteral("MRUList")), QStringLiteral("ba"));
        EXPECT_EQ(reg.ReadString(QStringLiteral("a")), a);
    }
    // Item 1 is the older file. Opening it again moves it to the front of the list.
    testsupport::UserClick(form->RecentItems[1]);
    EXPECT_EQ(text(), QStringLiteral("A"));
    EXPECT_EQ(form->ListBox5->Items()[0], a);

    QFile::remove(b);
    form->Timer20->Fire();  // the periodic check drops it without a message
    EXPECT_EQ(form->ListBox5->Items().ToStringList(), QStringList{a});
    QFile::remove(a);
    testsupport::ScriptedMessageBoxes boxes;
    // Here the file is gone but the timer has not fired since, so the click itself finds out: it
    // shows one message and removes the entry.
    testsupport::UserClick(form->RecentItems[0]);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngMenu77);
    EXPECT_EQ(form->ListBox5->Items().Count(), 0);
    EXPECT_FALSE(form->RecentItems[0]->Enabled());
}

TEST_F(DocumentsWindow, AutosaveSavesANamedModifiedDocumentAndKeepsItModified) {
    const QString path = doc("auto.txt");
    testsupport::WriteFile(path, "one");
    open(path);
    type(QStringLiteral(" two"));
    // With the value 1 the period comes to 3838 ticks.
    OptPorametrSeSkinEdit16Text = 1;
    form->avt->SetChecked(true);
    EXPECT_TRUE(form->avto22->Enabled());
    EXPECT_TRUE(form->Timer18->Enabled());
    // Real ticks would also count in Tag and make the exact numbers below unreliable.
    form->Timer18->SetEnabled(false);  // ticks are driven by the test
    // Tag counts the ticks. The first Fire() brings it to 3837 and saves nothing; the second
    // reaches 3838, saves and sets it back to 0.
    form->Timer18->Tag = 3836;
    form->Timer18->Fire();
    EXPECT_EQ(testsupport::ReadFile(path), QByteArray("one"));
    form->Timer18->Fire();  // the 3838th tick
    EXPECT_EQ(testsupport::ReadFile(path), QByteArray("one two"));
    EXPECT_TRUE(form->DocumentModified());  // the next period saves again
    EXPECT_EQ(form->Timer18->Tag, 0);
    EXPECT_TRUE(form->avto22->Enabled());
    EXPECT_TRUE(form->avt->Enabled());

    form->avt->SetChecked(false);
    EXPECT_FALSE(form->avto22->Enabled());
    form->Timer18->Fire();
    EXPECT_FALSE(form->Timer18->Enabled());
}

TEST_F(DocumentsWindow, NewDocumentsAndReadOnlyCaption) {
    form->CustomItem193Click(nullptr);
    EXPECT_EQ(form->RzStatusPane7->text(), QStringLiteral("TxT-(Uni)"));
    EXPECT_EQ(form->windowTitle(), form->LngSpelling21 + QStringLiteral(" - Orvik.1"));
    EXPECT_TRUE(form->RzStatusPane5->Enabled());
    form->FileNew(nullptr);
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("RTF"));
    EXPECT_EQ(form->RzStatusPane7->text(), QStringLiteral("RTF"));
    EXPECT_FALSE(form->DocumentModified());
    // A command of another area, reached by its name, follows the mode.
    auto* ansi = form->findChild<vcl::TMenuItem*>(QStringLiteral("CustomItem37"));
    // The form's handlers find this item by its name, so when the form has none, one created under
    // that name and owned by the form takes its place.
    if (!ansi) ansi = new vcl::TMenuItem(form.get(), QStringLiteral("CustomItem37"));
    form->Button86Click(nullptr);
    EXPECT_TRUE(ansi->Enabled());
    form->Button49Click(nullptr);
    EXPECT_FALSE(ansi->Enabled());
    // Switches the document to read-only, which adds LngSpelling28 in brackets after the program
    // name.
    form->CustomItem4Click(nullptr);
    EXPECT_TRUE(form->CustomItem4->Checked());
    EXPECT_EQ(form->windowTitle(), form->LngSpelling21 + QStringLiteral(" - Orvik.1 (") + form->LngSpelling28 + QLatin1Char(')'));
}

TEST_F(DocumentsWindow, DroppingFilesOpensTheFirstOne) {
    const QString a = doc("first.txt"), b = doc("second.txt");
    testsupport::WriteFile(a, "first");
    testsupport::WriteFile(b, "second");
    // Calls the drop handler directly with both paths. The second file is neither opened nor
    // entered in the recent list.
    form->WMDropFiles({a, b});
    EXPECT_EQ(text(), QStringLiteral("first"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("first.txt - Orvik.1"));
    EXPECT_EQ(form->ListBox5->Items().ToStringList(), QStringList{a});
}
