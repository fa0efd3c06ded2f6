// The main window's new-page wizard and browser commands over a stand-in library that
// plays the library's side of the [WAB] hand-over.
#include "ScriptedMessageBoxes.h"
#include "DocumentWindowFixture.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "documents/DocumentGlobals.h"
#include "editing/markup/SynEditor.h"
#include "editing/richedit/SpeedButton.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "win/Module.h"
#include "win/RecordingShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ProgramFolder;

namespace {

// The library takes plain function pointers, which cannot carry captures. The free functions below
// are handed over instead and forward to these globals, which each test fills with its own lambda.
// An empty one makes the library call do nothing but count.
std::function<void()> wizardAction;
std::function<void()> browserAction;
void wizardHook() {
    if (wizardAction) wizardAction();
}
void browserHook() {
    if (browserAction) browserAction();
}

// The options file is opened anew on each call, so the answer is what the file holds at that
// moment. An absent key gives "<missing>", which cannot be mistaken for the "No" that the
// hand-over uses.
QString wab(const char* key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString("WAB", key, "<missing>");
}
void setWab(const char* key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString("WAB", key, value);
}

// Cyrillic letters and CRLF breaks make a wrong decoding or a changed line ending show up when the
// editor's text is compared with this.
const QString kPage = QStringLiteral("<html>\r\n<head><title>Привет</title></head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");

// Each test gets a window with the fake library loaded and the hooks installed. A test sets
// wizardAction or browserAction first, then clicks; the action runs in the middle of that click,
// and the checks read the window, the options file and the library's counters afterwards.
struct WizardWindow : testsupport::DocumentWindowFixture {
    void SetUp() override {
        MakeWindow(QStringLiteral(FAKE_VASKEL_WEB), {{"Bases/File_txt.dat", "*.txt\r\n"},
                                                     {"Bases/File_rich.dat", "*.rtf\r\n"},
                                                     {"Bases/File_htm.dat", "*.html\r\n*.htm\r\n"}});
        // A failed ASSERT inside MakeWindow leaves only that function, so without this check the
        // set-up would go on with a half-made window.
        if (HasFatalFailure()) return;
        ASSERT_NE(CompanionLibraryHandle, nullptr);
        CompanionLibraryHandle->Function<void (*)(void (*)(), void (*)())>("FakeSetHooks")(wizardHook, browserHook);
        OptDeleteTempFile = true;
    }
    // The two actions and the option are globals that outlive the fixture. A lambda left behind
    // would refer to the finished test's locals, and a test that stopped early could leave the
    // delete option off.
    void TearDown() override {
        DocumentWindowFixture::TearDown();
        wizardAction = nullptr;
        browserAction = nullptr;
        OptDeleteTempFile = true;
    }
    // The function is found by its exported name, so a misspelt counter shows up only at run time.
    // The tests compare absolute counts, and nothing sets a counter back to zero, so they count on
    // starting from zero.
    int libraryCalls(const char* counter) { return CompanionLibraryHandle->Function<int (*)()>(counter)(); }
    QString doc(const QString& name) const { return docs.filePath(name); }

    // A markup document opened through the open road.
    void openMarkup(const QString& path, const QString& text) {
        // The file is stored as Cp1251 with no byte-order mark, so the text may hold only
        // characters which that code page has. A failed ASSERT here ends the helper, not the test
        // that called it.
        testsupport::WriteFile(path, text::ToCp1251(text));
        open(path);
        ASSERT_TRUE(form->MarkupEditorVisible());
        ASSERT_EQ(form->CurrentFileName, path);
    }
    // Only sets up what the wizard will do; nothing is written until the command runs it. Page and
    // text are captured by value because the arguments may be gone by then. The file is written
    // before its name goes into WabName, so the name never points to a page still to come.
    void wizardSaves(const QString& page, const QString& text) {
        wizardAction = [page, text] {
            testsupport::WriteFile(page, text::ToCp1251(text));
            setWab("WabName", page);
        };
    }
    // The wizard's page: the command, then its timer.
    void runWizard() {
        // The click runs the whole library call, so WabName is already set when it returns. The
        // page is opened only by the timer, which is fired by hand here so that the test need not
        // wait for it.
        testsupport::UserClick(form->Action19);
        ASSERT_TRUE(form->Timer15->Enabled());
        form->Timer15->Fire();
    }
};

} // namespace

TEST_F(WizardWindow, SavedPageOpensInTheMarkupEditor) {
    const QString page = doc("new page.htm");
    wizardSaves(page, kPage);
    // Autosave is switched on beforehand so that the checks at the end can tell that it is running
    // after the page has opened.
    form->avt->SetChecked(true);
    runWizard();

    EXPECT_EQ(libraryCalls("FakeShowCalls"), 1);
    EXPECT_EQ(libraryCalls("FakeFreeCalls"), 1);
    EXPECT_EQ(form->WizardPageName, page);
    EXPECT_FALSE(form->Timer15->Enabled());
    EXPECT_TRUE(form->MarkupEditorVisible());
    // The page went to disk as Cp1251, so equality here means that the Cyrillic title was decoded
    // correctly and the CRLF breaks were kept.
    EXPECT_EQ(form->MarkupEditorText(), kPage);
    EXPECT_EQ(form->CurrentFileName, page);
    EXPECT_EQ(form->filename->Text(), page);
    EXPECT_EQ(form->Edit12->Text(), page);
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("Web format"));
    EXPECT_FALSE(form->DocumentModified());
    EXPECT_FALSE(form->MarkupEditorModified());
    EXPECT_EQ(form->SynEditor1->CaretPos(), kPage.size() - 16);
    EXPECT_TRUE(form->SeSkinSpeedButton66->Visible());
    EXPECT_TRUE(form->SeSkinSpeedButton8->Visible());
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("new page.htm")));
    EXPECT_EQ(form->ListBox5->Items().IndexOf(page), 0);  // first in the recent list
    // Autosave, on before, runs again for the page.
    EXPECT_TRUE(form->avto22->Enabled());
    EXPECT_TRUE(form->Timer18->Enabled());
}

TEST_F(WizardWindow, PageThatCannotBeReadIsReportedOnce) {
    // The wizard names a page but writes no file, so the failure comes when the timer tries to
    // open it. The timer must be off afterwards, or each further tick would show the same message
    // again.
    wizardAction = [this] { setWab("WabName", doc("never written.htm")); };
    testsupport::ScriptedMessageBoxes boxes;
    runWizard();
    EXPECT_FALSE(form->Timer15->Enabled());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Cannot open file")) << boxes.shown[0].text.toStdString();
}

TEST_F(WizardWindow, ReachedFromTheMenuItemAndTheNewPopup) {
    const QString page = doc("p.html");
    wizardSaves(page, "<p>");
    ASSERT_NE(form->CustomItem48, nullptr);
    EXPECT_EQ(form->CustomItem48->LinkedAction(), form->Action19);
    auto* newMenu = form->FileMenu->findChild<vcl::TMenuItem*>("NewMenu");
    ASSERT_NE(newMenu, nullptr);
    EXPECT_GE(newMenu->IndexOf(form->CustomItem48), 0);

    // The timer is never fired in this test, so no page opens between the clicks. The first click
    // has no count check of its own, but the 2 expected after the second click covers both.
    testsupport::UserClick(form->CustomItem48);
    EXPECT_TRUE(form->Timer15->Enabled());
    testsupport::UserClick(form->CustomItem115);  // the New popup's web page
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 2);
    testsupport::UserClick(form->SeSkinSpeedButton6);
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 3);
    auto* sideLink = form->findChild<vcl::TControl*>("AHMIEButton1");
    ASSERT_NE(sideLink, nullptr);
    testsupport::UserClick(sideLink);
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 4);
}

TEST_F(WizardWindow, CancelledWizardLeavesTheDocumentAsItWas) {
    const QString path = doc("a.htm");
    openMarkup(path, "<b>old</b>");
    // The edit leaves the document modified, which is what brings up the save question when the
    // command is given.
    form->SynEditor1->SetTextUndoable("<b>changed</b>");
    ASSERT_TRUE(form->MarkupEditorModified());
    int questions = 0;
    form->ShowSaveChangesWindow = [&](const QString&) {
        ++questions;
        return QStringLiteral("2");  // No
    };
    // Answering "2" lets the wizard start, and "No" in WabName then says that it made no page. The
    // timer stays off, and the unsaved text, its modified flag and the file name must all survive,
    // although the user declined to save.
    wizardAction = [] { setWab("WabName", "No"); };
    testsupport::UserClick(form->Action19);

    EXPECT_EQ(questions, 1);
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 1);
    EXPECT_FALSE(form->Timer15->Enabled());
    EXPECT_EQ(form->MarkupEditorText(), QStringLiteral("<b>changed</b>"));
    EXPECT_TRUE(form->MarkupEditorModified());
    EXPECT_EQ(form->CurrentFileName, path);
    EXPECT_EQ(form->filename->Text(), path);
    EXPECT_TRUE(form->MarkupEditorVisible());
}

TEST_F(WizardWindow, CancelledSaveQuestionNeverStartsTheWizard) {
    openMarkup(doc("a.htm"), "<i>");
    form->SynEditor1->SetTextUndoable("<i>x");
    // The answer "3" stops the command before the library is called. The wizard is still set up to
    // save a page, so if it did run, both the count and the timer would give it away.
    form->ShowSaveChangesWindow = [](const QString&) { return QStringLiteral("3"); };
    wizardSaves(doc("p.htm"), "<p>");
    testsupport::UserClick(form->Action19);
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 0);
    EXPECT_FALSE(form->Timer15->Enabled());
    EXPECT_EQ(form->MarkupEditorText(), QStringLiteral("<i>x"));
}

TEST_F(WizardWindow, PreviewWritesTheCopyAndHandsItToTheBrowser) {
    const QString path = doc("a.htm");
    openMarkup(path, "<p>один</p>\r\n<p>two</p>");
    form->avt->SetChecked(true);
    QString handedOver;
    QByteArray copyAtCall;
    // Starts as true so that the check below fails if the browser call never happens.
    bool autosaveDuringCall = true;
    // The values are taken during the call because they do not last: the action itself puts "No"
    // back into WabBrName, and autosave is on again once the call returns.
    browserAction = [&] {
        handedOver = wab("WabBrName");
        copyAtCall = testsupport::ReadFile(doc("Temp_a.htm"));
        autosaveDuringCall = form->avto22->Enabled() || form->Timer18->Enabled();
        setWab("WabBrName", "No");  // what the browser does when it closes
    };
    testsupport::UserClick(form->SeSkinSpeedButton66);

    EXPECT_EQ(libraryCalls("FakeShowCalls"), 1);
    EXPECT_EQ(libraryCalls("FakeFreeCalls"), 1);
    EXPECT_EQ(handedOver, doc("Temp_a.htm"));
    // Nothing declared: UTF-8 under a byte-order mark, which every browser reads.
    EXPECT_EQ(copyAtCall, "\xEF\xBB\xBF" + QStringLiteral("<p>один</p>\r\n<p>two</p>").toUtf8());
    EXPECT_EQ(form->BrowserTempFile, doc("Temp_a.htm"));
    EXPECT_FALSE(autosaveDuringCall);
    EXPECT_TRUE(form->avto22->Enabled());
    EXPECT_FALSE(form->MarkupEditorModified());
    EXPECT_EQ(form->CurrentFileName, path);
}

TEST_F(WizardWindow, UntitledPreviewWritesTheCopyButHandsNo) {
    // A fresh window holds the untitled document; give it markup text.
    ASSERT_EQ(form->CurrentFileName, form->LngSpelling21);
    // Button25 switches the window to markup mode, where the browser buttons are visible.
    form->Button25->Click();
    form->SetMarkupEditorText("<h1>");
    QString handedOver;
    browserAction = [&] { handedOver = wab("WabBrName"); };
    testsupport::UserClick(form->SeSkinSpeedButton66);
    EXPECT_EQ(handedOver, QStringLiteral("No"));
    // The untitled name has no folder, so the copy goes to the program folder. It is written and
    // remembered as usual, yet the browser is handed "No" instead of its path.
    const QString copy = ProgramFolder() + "Temp_" + form->LngSpelling21;
    EXPECT_EQ(form->BrowserTempFile, copy);
    EXPECT_EQ(testsupport::ReadFile(copy), QByteArray("\xEF\xBB\xBF<h1>"));
}

// A file of the copy's name that the user has is never written over; the copy keeps the
// page's declared encoding.
TEST_F(WizardWindow, PreviewCopyTakesAFreeNameInThePagesEncoding) {
    // The contents are easy to recognise, so any write to the user's file would show in the
    // comparisons below.
    const QByteArray users(411, 'u');
    testsupport::WriteFile(doc("Temp_a.htm"), users);
    const QString page = QStringLiteral("<meta charset=\"koi8-r\"><p>Привет</p>");
    const QString path = doc("a.htm");
    testsupport::WriteFile(path, text::ToCp1251(page));
    open(path);
    ASSERT_TRUE(form->MarkupEditorVisible());
    QString handedOver;
    browserAction = [&] { handedOver = wab("WabBrName"); };
    testsupport::UserClick(form->SeSkinSpeedButton66);
    EXPECT_EQ(handedOver, doc("Temp_a_2.htm"));
    EXPECT_EQ(testsupport::ReadFile(doc("Temp_a.htm")), users);
    // The file on disk was Cp1251, but the copy follows the charset the page declares: П is stored
    // as CF in the document and as F0 in the copy. A declared charset also means no byte-order
    // mark in front.
    EXPECT_EQ(testsupport::ReadFile(doc("Temp_a_2.htm")),
              QByteArray("<meta charset=\"koi8-r\"><p>\xF0\xD2\xC9\xD7\xC5\xD4</p>"));

    // The next preview writes over its own copy and takes no further name.
    testsupport::UserClick(form->SeSkinSpeedButton66);
    EXPECT_EQ(handedOver, doc("Temp_a_2.htm"));
    EXPECT_FALSE(QFile::exists(doc("Temp_a_3.htm")));
    EXPECT_EQ(testsupport::ReadFile(doc("Temp_a.htm")), users);
}

TEST_F(WizardWindow, CopyGoesToTheProgramFolderWhenTheDocumentFolderTakesNone) {
    ASSERT_TRUE(QDir(docs.path()).mkdir("sub"));
    openMarkup(doc("sub/a.htm"), "<p>");
    // The folder goes only after the document is open, so the window still holds a path whose
    // folder no longer exists.
    ASSERT_TRUE(QDir(doc("sub")).removeRecursively());  // no file can be written there now
    QString handedOver;
    browserAction = [&] { handedOver = wab("WabBrName"); };
    testsupport::UserClick(form->SeSkinSpeedButton66);
    EXPECT_EQ(handedOver, ProgramFolder() + "Temp_a.htm");
    EXPECT_EQ(testsupport::ReadProgramFile("Temp_a.htm"), QByteArray("\xEF\xBB\xBF<p>"));
}

TEST_F(WizardWindow, CopyThatNoFolderTakesReachesTheExceptionEvent) {
    ASSERT_TRUE(QDir(docs.path()).mkdir("sub"));
    openMarkup(doc("sub/a.htm"), "<p>");
    ASSERT_TRUE(QDir(doc("sub")).removeRecursively());
    // Every name the copy could take in the program folder is in use.
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir("Temp_a.htm"));
    // Directories take the names, since a file cannot be created over one. With the plain name and
    // the numbers 2 to 1000, a thousand names are taken.
    for (int n = 2; n <= 1000; ++n) ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("Temp_a_%1.htm").arg(n)));
    testsupport::ScriptedMessageBoxes boxes;
    // Gives the key a known value, so the last check can show that the failed preview handed
    // nothing over.
    setWab("WabBrName", "No");
    testsupport::UserClick(form->SeSkinSpeedButton66);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Cannot create file")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 0);
    EXPECT_EQ(wab("WabBrName"), QStringLiteral("No"));
}

// Each case previews a.htm, which leaves Temp_a.htm behind, then lets the wizard make a new page.
// The copy goes only if the option is on and the file is still the one the preview wrote.
TEST_F(WizardWindow, PreviewCopyIsRemovedWhenTheWizardMakesANewPage) {
    struct Case {
        const char* name;
        bool deleteOption;
        bool replacedByUser;
        bool removed;
    } cases[] = {
        {"option on", true, false, true},
        {"option off", false, false, false},
        {"someone else's file now", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = doc("a.htm");
        openMarkup(path, "<p>");
        testsupport::UserClick(form->SeSkinSpeedButton66);
        const QString copy = doc("Temp_a.htm");
        ASSERT_EQ(form->BrowserTempFile, copy);
        ASSERT_TRUE(QFile::exists(copy));
        if (c.replacedByUser) {
            // Puts a different file under the copy's name, so the name alone no longer shows that
            // the file may be deleted.
            QFile::remove(copy);
            testsupport::WriteFile(copy, "the user's own page");
        }
        OptDeleteTempFile = c.deleteOption;
        wizardSaves(doc("new.htm"), "<p>new");
        runWizard();
        EXPECT_EQ(QFile::exists(copy), !c.removed);
        if (c.replacedByUser) {
            EXPECT_EQ(testsupport::ReadFile(copy), QByteArray("the user's own page"));
        }
        // With the option on, the remembered path is cleared even when the file itself is left in
        // place.
        if (c.deleteOption) {
            EXPECT_TRUE(form->BrowserTempFile.isEmpty());
        }
        // A leftover file would carry into the next case, where a foreign one would push the
        // preview on to Temp_a_2.htm. The next openMarkup also brings a.htm back as the current
        // document.
        QFile::remove(copy);
        wizardAction = nullptr;
    }
}

TEST_F(WizardWindow, OpenInBrowserHandsTheCopyToTheShell) {
    const QString path = doc("page.html");
    openMarkup(path, "<p>x</p>\n");
    win::TRecordingShell shell;
    // Both buttons must give the same result, so the loop below checks the two recorded calls
    // alike. The recording shell notes each request, and the library is not involved.
    testsupport::UserClick(form->SeSkinSpeedButton8);
    testsupport::UserClick(form->Button27);
    ASSERT_EQ(shell.calls.size(), 2);
    for (const auto& call : shell.calls) {
        EXPECT_EQ(call.what, QStringLiteral("open"));
        EXPECT_EQ(call.target, doc("Temp_page.html"));
    }
    // The document ended in a bare line feed; the copy has CRLF there, and a byte-order mark
    // because the page declares no charset.
    EXPECT_EQ(testsupport::ReadFile(doc("Temp_page.html")), QByteArray("\xEF\xBB\xBF<p>x</p>\r\n"));
    EXPECT_FALSE(QFile::exists(doc("Temp_page_2.html")));  // the second run wrote over its own copy
    EXPECT_TRUE(form->BrowserTempFile.isEmpty());  // not the preview's copy: never deleted
    EXPECT_EQ(libraryCalls("FakeShowCalls"), 0);
}

TEST_F(WizardWindow, BrowserButtonsShowOnlyInMarkupMode) {
    EXPECT_FALSE(form->SeSkinSpeedButton66->Visible());
    EXPECT_FALSE(form->SeSkinSpeedButton8->Visible());
    form->Button25->Click();
    EXPECT_TRUE(form->SeSkinSpeedButton66->Visible());
    EXPECT_TRUE(form->SeSkinSpeedButton8->Visible());
    // Button49 leaves markup mode again, so the buttons are checked in both directions as well as
    // in a fresh window.
    form->Button49->Click();
    EXPECT_FALSE(form->SeSkinSpeedButton66->Visible());
    EXPECT_FALSE(form->SeSkinSpeedButton8->Visible());
}
