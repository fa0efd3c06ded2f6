/*
 * Tests the main window from program start to close: binding the companion library, reading
 * options and language files, handling a file from the command line, logging errors and storing
 * the exit state. Much of this happens in the TMainForm constructor, so a test prepares its files
 * first, then builds the window and reads the results from public fields, global variables and the
 * options file. Message boxes, modal forms and calls to the desktop are caught by scripted helpers
 * that must exist before the action that triggers them. Tests that build a second window release
 * the first one and the library in between.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "main/AboutBox.h"
#include "documents/SaveQuestion.h"
#include "main/CompanionLibrary.h"
#include "main/LoadStart.h"
#include "main/MainForm.h"
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Jpeg.h"
#include "win/IniFile.h"
#include "win/Module.h"
#include "win/Registry.h"
#include "win/RecordingShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QDate>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

// Copies the chosen build under the one name the program loads. The old file is removed first
// because QFile::copy refuses to overwrite an existing target.
void installLibrary(const char* built) {
    const QString target = ProgramFolder() + QStringLiteral("libvaskel.so");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(built), target));
}

void installLanguageFiles() {
    testsupport::InstallLanguageFiles();
}

QString optionsValue(const char* section, const char* key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
}

// A main window over a stand-in library; torn down with the library released.
struct MainWindowFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        installLibrary(FAKE_VASKEL_FULL);
        installLanguageFiles();
    }
    void TearDown() override {
        // The form is destroyed while the library is still loaded; the reverse order would leave
        // its destructor with unloaded functions.
        form.reset();
        FreeCompanionLibrary();
    }
    // The new window is constructed before the assignment destroys the old one. A test that
    // creates twice therefore calls form.reset() first, or two main windows would exist at once.
    void create(const QStringList& commandLine = {}) { form = std::make_unique<TMainForm>(commandLine); }
};

} // namespace

// The arguments are joined with spaces, all double quotes are dropped and the ends are trimmed. So
// an unquoted path that the shell split into "/home/u/My" and "File.txt" becomes one name again,
// and no arguments give an empty one.
TEST(CommandLine, ReducedToOneFileName) {
    struct Case { QStringList args; QString expected; } cases[] = {
        {{QStringLiteral("/home/u/My File.txt")}, QStringLiteral("/home/u/My File.txt")},
        {{QStringLiteral("\"/home/u/a.txt\"")}, QStringLiteral("/home/u/a.txt")},
        {{QStringLiteral("/home/u/My"), QStringLiteral("File.txt")}, QStringLiteral("/home/u/My File.txt")},
        {{QStringLiteral("/tmp/we\"ird.txt")}, QStringLiteral("/tmp/weird.txt")},
        {{QStringLiteral("  /tmp/a.txt  ")}, QStringLiteral("/tmp/a.txt")},
        {{}, QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(TMainForm::CommandLineToFileName(c.args), c.expected) << c.args.join('|').toStdString();
}

// Depends on a program folder without libvaskel.so. The box script comes before the form because
// the message is raised during construction. A failed load must leave the handle null, yet the
// window can still be shown.
TEST(Binding, MissingLibraryIsLoggedShownAndTheWindowStillComesUp) {
    testsupport::ScriptedMessageBoxes boxes;
    TMainForm form;
    EXPECT_EQ(CompanionLibraryHandle, nullptr);
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error Loading Vaskel.dll"));
    const QString log = text::FromCp1251(testsupport::ReadProgramFile(QStringLiteral("OrvikError_log.log")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(": Error Loading Vaskel.dll\r\n"))) << log.toStdString();
    form.show();
    EXPECT_TRUE(form.isVisible());
}

// The folder of the loaded file is compared with the program folder, so a library of the same name
// found elsewhere on the search path would fail here.
TEST(Binding, LoadedByAbsolutePathWithEveryExport) {
    installLibrary(FAKE_VASKEL_FULL);
    LoadCompanionLibrary();
    ASSERT_NE(CompanionLibraryHandle, nullptr);
    EXPECT_EQ(QFileInfo(CompanionLibraryHandle->FileName()).absolutePath() + '/', ProgramFolder());
    EXPECT_TRUE(MissingCompanionExports().isEmpty());
    std::int32_t result = 0;
    EXPECT_TRUE(RunCompanionWindow(ShowWab2Proc, FreeForm_WebProc, "ShowWab2", 0, 0, &result));
    EXPECT_EQ(result, 2);
    // The counter export is found by name only, so the function type given here has to match its
    // real signature.
    auto calls = CompanionLibraryHandle->Function<int (*)()>("FakeFreeCalls");
    EXPECT_EQ(calls(), 1);  // the free export follows the show export
    QString text;
    EXPECT_TRUE(RunCompanionText(ScriptHTML1Proc, "ScriptHTML1", text));
    EXPECT_EQ(text, QStringLiteral("При"));
    FreeCompanionLibrary();
    EXPECT_EQ(CompanionLibraryHandle, nullptr);
}

// One absent export must not spoil the rest of the load: the name is listed and its pointer stays
// null. The first run attempt reports it and returns false; the second returns false without
// another box.
TEST(Binding, MissingExportIsToldOnceAndNeverCalled) {
    installLibrary(FAKE_VASKEL_PARTIAL);
    LoadCompanionLibrary();
    EXPECT_EQ(MissingCompanionExports(), QStringList{QStringLiteral("ShowKalk3")});
    EXPECT_EQ(ShowKalk3Proc, nullptr);
    testsupport::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(RunCompanionWindow(ShowKalk3Proc, FreeForm_Kalk2Proc, "ShowKalk3", 0, 0));
    EXPECT_FALSE(RunCompanionWindow(ShowKalk3Proc, FreeForm_Kalk2Proc, "ShowKalk3", 0, 0));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ShowKalk3")));
    FreeCompanionLibrary();
}

TEST_F(MainWindowFixture, TimersAreCreatedWithTheirIntervalsAndStates) {
    create();
    struct Case { vcl::TTimer* timer; int interval; bool enabled; } cases[] = {
        {form->Timer2, 4000, false}, {form->Timer6, 1, false},
        {form->Timer20, 30000, true} /* started by the creation handler */, {form->Timer22, -1 /* woken as each second turns */, true},
        {form->Timer23, 1000, true}, {form->Timer27, 1000, false}, {form->Timer33, 15000, true},
        {form->avto22, -1 /* the options reader's business */, false},
    };
    // An interval of -1 in the table means that only the enabled state is checked for that timer.
    for (const auto& c : cases) {
        if (c.interval >= 0) {
            EXPECT_EQ(c.timer->Interval(), c.interval) << c.timer->Name().toStdString();
        }
        EXPECT_EQ(c.timer->Enabled(), c.enabled) << c.timer->Name().toStdString();
    }
    EXPECT_EQ(StartupFinished, 1);
    EXPECT_EQ(MainFormReady, 1);
    EXPECT_EQ(form->BackgroundMenu->Count(), 17);
    // The tag is compared as unsigned because 0xFF000005 does not fit a signed 32-bit number. It
    // is one of the values that ColorDisplayName calls "Automatic".
    EXPECT_EQ(static_cast<unsigned>(form->BackgroundMenu->Items(16)->Tag), 0xFF000005u);
}

// The lists are read while the window is built, so the files are written before create(). The two
// protected files give 2 + 1 = 3 types, and both joined texts keep a separator after their last
// entry. SupportedTypesCount is held as text, and its 6 equals the three supported types plus the
// three protected ones.
TEST_F(MainWindowFixture, TypeAndProtectionListsLoadAndSummarise) {
    testsupport::WriteProgramFile(QStringLiteral("Bases/File_txt.dat"), ".txt\r\n.log\r\n");
    testsupport::WriteProgramFile(QStringLiteral("Bases/File_rich.dat"), ".rtf\r\n");
    testsupport::WriteProgramFile(QStringLiteral("Bases/File_secnot_sys.dat"), ".exe\r\n.dll\r\n");
    testsupport::WriteProgramFile(QStringLiteral("Bases/File_secnot_med.dat"), ".mp3\r\n");
    create();
    EXPECT_EQ(form->ListBox2->Items().Count(), 2);
    EXPECT_EQ(form->ListBox4->Items().Count(), 0);  // missing file: empty, no message
    EXPECT_EQ(ProtectedTypesCount, 3);
    EXPECT_EQ(ProtectedExtensions, QStringLiteral("*.exe; *.dll; *.mp3; "));
    EXPECT_EQ(SupportedExtensions, QStringLiteral(".txt;.log;.rtf;"));
    EXPECT_EQ(SupportedTypesCount, QStringLiteral("6"));
}

// The two files are treated differently: the log keeps its earlier line and grows by one, while
// the old screenshot is overwritten. The window is shown and made active first because the
// screenshot depends on an active window.
TEST_F(MainWindowFixture, LogExceptionAppendsALineAndReplacesTheScreenshot) {
    create();
    form->show();
    QApplication::setActiveWindow(form.get());
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_log.log"), "earlier line\r\n");
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_screen.jpg"), "old");
    testsupport::ScriptedMessageBoxes boxes;
    // Dispatch runs the lambda like an event handler, so the exception ends up in the
    // application's error handling and does not escape into the test. The Cyrillic message also
    // checks that the log is written in Windows-1251.
    vcl::Dispatch(nullptr, [] { throw vcl::Exception(QStringLiteral("Сбой записи")); });
    const QString log = text::FromCp1251(testsupport::ReadProgramFile(QStringLiteral("OrvikError_log.log")));
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("earlier line"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d.*\\d\\d:\\d\\d:\\d\\d: Сбой записи$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    const QByteArray jpeg = testsupport::ReadProgramFile(QStringLiteral("OrvikError_screen.jpg"));
    ASSERT_GT(jpeg.size(), 3);
    EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8"));  // a JPEG now
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Сбой записи"));

    // the silent abort leaves no trace
    vcl::Dispatch(nullptr, [] { vcl::Abort(); });
    EXPECT_EQ(text::FromCp1251(testsupport::ReadProgramFile(QStringLiteral("OrvikError_log.log"))), log);
}

// With no active window there is nothing to capture, so no screenshot file may appear, but the log
// line is still written. The script takes the error box that would otherwise block the test.
TEST_F(MainWindowFixture, LogExceptionWithoutActiveWindowStillLogs) {
    create();
    QApplication::setActiveWindow(nullptr);
    testsupport::ScriptedMessageBoxes boxes;
    form->LogException(nullptr, vcl::Exception(QStringLiteral("no window")));
    EXPECT_TRUE(testsupport::ReadProgramFile(QStringLiteral("OrvikError_log.log")).endsWith(": no window\r\n"));
    EXPECT_FALSE(QFile::exists(ProgramFolder() + QStringLiteral("OrvikError_screen.jpg")));
}

// "tolkochten" becomes 1 only when the window is read-only and "Save_read_only_exit" is on; the
// first and third rows each lack one of the two. "Size_window" uses the codes read back at start,
// 1 for maximized and 3 for normal, and a minimized window is stored as 3.
TEST_F(MainWindowFixture, CloseWritesTheExitKeys) {
    struct Case { bool saveReadOnlyExit; bool readOnly; bool maximise; bool minimise; const char* sizeWindow; const char* tolkochten; } cases[] = {
        {false, true, false, false, "3", "0"},
        {true, true, true, false, "1", "1"},
        {true, false, false, true, "3", "0"},  // minimised is restored first
    };
    for (const auto& c : cases) {
        create();
        win::TIniFile ini(options::OptionsFilePath());
        ini.WriteBool(QStringLiteral("Chick"), QStringLiteral("Save_read_only_exit"), c.saveReadOnlyExit);
        // A real path is stored first, so the "No" found after closing must have been written by
        // the close itself.
        ini.WriteString(QStringLiteral("WAB"), QStringLiteral("WabBrName"), QStringLiteral("/tmp/page.html"));
        form->CustomItem4->SetChecked(c.readOnly);
        form->show();
        if (c.maximise) form->showMaximized();
        if (c.minimise) form->showMinimized();
        form->Close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(optionsValue("TMainForm", "Size_window"), QString::fromLatin1(c.sizeWindow));
        EXPECT_EQ(optionsValue("Chick", "tolkochten"), QString::fromLatin1(c.tolkochten));
        EXPECT_EQ(optionsValue("WAB", "WabName"), QStringLiteral("No"));
        EXPECT_EQ(optionsValue("WAB", "WabBrName"), QStringLiteral("No"));
        form.reset();
        FreeCompanionLibrary();
        installLibrary(FAKE_VASKEL_FULL);
    }
}

// The inserted text makes closing ask about saving, and the failing options write comes on top.
// Neither may keep the window open once the question is answered with No.
TEST_F(MainWindowFixture, AnOptionsFileThatCannotBeWrittenDoesNotHoldTheWindowOpen) {
    create();
    form->show();
    form->RichDoc->InsertText(QStringLiteral("unsaved work"));
    // the options file cannot be written: its name is taken by a folder
    ASSERT_TRUE(QFile::remove(options::OptionsFilePath()));
    ASSERT_TRUE(QDir().mkpath(options::OptionsFilePath()));
    bool asked = false;
    // Close() blocks inside the modal question, so the answer has to be scripted beforehand. The
    // flag proves that the question really appeared, since the window would also be gone if it had
    // been skipped.
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& question) {
        asked = true;
        static_cast<TConf_info&>(question).Button2->Click();  // "No"
    });
    form->Close();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->isVisible());
    // The folder has to go again, because it occupies the name under which later code expects the
    // options file.
    QDir(options::OptionsFilePath()).removeRecursively();
}

TEST(Binding, TheRealLibraryBindsEveryExport) {
    installLibrary((testsupport::BuiltProgramFolder() + QStringLiteral("libvaskel.so")).toLocal8Bit().constData());
    LoadCompanionLibrary();
    ASSERT_NE(CompanionLibraryHandle, nullptr);
    EXPECT_TRUE(MissingCompanionExports().isEmpty()) << MissingCompanionExports().join(',').toStdString();
    QString java;
    EXPECT_TRUE(RunCompanionText(FourthTemplateProc, "ScriptJAVA1", java));
    EXPECT_TRUE(java.startsWith(QStringLiteral("class Hello {\n")));
    FreeCompanionLibrary();
}

// The assertion before create() makes sure that the options come from this start and not from an
// earlier test. Panel11 must stay hidden, because it is what the window shows when a language file
// is broken.
TEST_F(MainWindowFixture, FirstStartWritesTheDefaultOptionsAndReadsRussianTexts) {
    ASSERT_FALSE(QFile::exists(options::OptionsFilePath()));
    create();
    EXPECT_EQ(optionsValue("Chick", "NewCreate"), QStringLiteral("10220044"));
    EXPECT_EQ(optionsValue("Coding_Text_Office", "Start_creat_ok"), QStringLiteral("1"));
    EXPECT_EQ(form->OptLangAll, QStringLiteral("Russian (default).lng"));
    EXPECT_EQ(form->Edit9->Text(), form->OptLangAll);
    EXPECT_EQ(form->FileMenu->Caption(), QStringLiteral("Файл"));
    EXPECT_FALSE(form->Panel11->Visible());
}

// The first window only serves to write the default options. The language is chosen during
// construction, so the change needs a second window to take effect.
TEST_F(MainWindowFixture, EnglishChosenShowsEnglishTexts) {
    create();
    form.reset();
    FreeCompanionLibrary();
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QStringLiteral("English.lng"));
    create();
    EXPECT_EQ(form->FileMenu->Caption(), QStringLiteral("File"));
    EXPECT_EQ(form->FileExitCmd->Caption(), QStringLiteral("Exit"));
}

// A language file without a Lang entry in [General] counts as broken. The window then shows
// Panel11, writes the default language back to the options and arms Timer2 for a restart. Writing
// the default is what keeps the next start from failing on the same file.
TEST_F(MainWindowFixture, BrokenLanguageFileFallsBackAndSchedulesTheRestart) {
    create();
    form.reset();
    FreeCompanionLibrary();
    testsupport::WriteProgramFile(QStringLiteral("Broken.lng"), "[Menu]\r\n9=Broken\r\n");  // no [General] Lang
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QStringLiteral("Broken.lng"));
    win::TRecordingShell shell;
    create();
    EXPECT_TRUE(form->Panel11->Visible());
    EXPECT_TRUE(form->Timer2->Enabled());
    EXPECT_EQ(form->Timer2->Interval(), 4000);
    EXPECT_EQ(optionsValue("Chick", "LangAll"), QStringLiteral("Russian (default).lng"));
    form->show();
    form->Timer2->Fire();  // the first tick restarts once
    // The second tick stands for one that arrives late. It must not ask for another restart, so
    // exactly one such call may be recorded.
    form->Timer2->Fire();
    EXPECT_FALSE(form->isVisible());
    int restarts = 0;
    for (const auto& call : shell.calls) restarts += call.what == QLatin1String("restart");
    EXPECT_EQ(restarts, 1);
}

namespace {
// Kept as one constant because the installed copy is later compared with it byte for byte.
const QByteArray kSkin = "[Skin]\nFormat=1\nName=Blue\n[Palette]\nWindow=#d0d8f0\nWindowText=#000000\n"
                         "Base=#ffffff\nText=#000000\nButton=#c0c8e0\nButtonText=#000000\n"
                         "Highlight=#3050a0\nHighlightedText=#ffffff\n";

// A skin file outside the program folder, and the options the command-line start reads.
struct CommandLineStart : MainWindowFixture {
    QTemporaryDir outside;
    QString skin;
    void SetUp() override {
        // The base setup comes first so that the library and language files are ready. The skin
        // file is flushed and closed when f goes out of scope, before a test reads it.
        MainWindowFixture::SetUp();
        skin = outside.filePath(QStringLiteral("blue.xskn"));
        QFile f(skin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSkin);
    }
    // Starts from the complete default options and overrides three keys, so it must run before the
    // window is created. Inside this method options:: still names the namespace, because a lookup
    // before :: ignores functions.
    void options(bool execFile, int skins) {
        options::WriteFileAtomically(options::OptionsFilePath(), options::DefaultOptionsBytes());
        win::TIniFile ini(options::OptionsFilePath());
        ini.WriteBool(QStringLiteral("Chick"), QStringLiteral("ExecFile"), execFile);
        ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("SkinMeny3"), skins);
        ini.WriteBool(QStringLiteral("Chick"), QStringLiteral("Des_SekFile"), true);  // no protection question
    }
    // The path is put in quotes, which the command-line reduction strips again. Firing Timer6 runs
    // the delayed part at once, so the questions appear inside this call and their answers must be
    // queued before it.
    void start(const QString& file) {
        create({QStringLiteral("\"") + file + QStringLiteral("\"")});
        form->show();
        form->Timer6->Fire();  // the delayed start, without waiting for the timer
    }
    QString copied() const { return ProgramFolder() + QStringLiteral("Skins/blue.xskn"); }
};
} // namespace

TEST_F(CommandLineStart, ExecFileOffIgnoresTheCommandLine) {
    options(false, 1);
    start(skin);  // no box may appear
    EXPECT_FALSE(QFile::exists(copied()));
    EXPECT_TRUE(form->CommandLineFileName().isEmpty());
}

// Two questions are expected, whether to continue and whether to apply; the one about replacing a
// file is left out because the target does not exist yet.
TEST_F(CommandLineStart, SkinIsInstalledWhenSkinsAreOn) {
    options(true, 1);
    testsupport::ScriptedMessageBoxes boxes;
    boxes.Answer(vcl::IDYES);
    boxes.Answer(vcl::IDYES);
    start(skin);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, form->LngSecurity22);
    EXPECT_EQ(boxes.shown[0].caption, form->LngMenu92);
    EXPECT_EQ(boxes.shown[1].text, form->LngSecurity24);
    EXPECT_EQ(testsupport::ReadProgramFile(QStringLiteral("Skins/blue.xskn")), kSkin);
    // The options hold a relative path with a backslash, while AppliedSkinPath holds the full path
    // with forward slashes. Code that reads the key has to convert it.
    EXPECT_EQ(optionsValue("Chick", "Certificate"), QStringLiteral("Skins\\blue.xskn"));
    EXPECT_EQ(CommandLineSkinHandled, 0);
    EXPECT_EQ(form->AppliedSkinPath, copied());
}

// With skins off the same file is an ordinary document, so its name is kept as the command-line
// file and nothing is copied.
TEST_F(CommandLineStart, SkinIsADocumentWhenSkinsAreOff) {
    options(true, 0);
    start(skin);  // no skin question
    EXPECT_FALSE(QFile::exists(copied()));
    EXPECT_EQ(form->CommandLineFileName(), skin);
}

// A source that already lies in Skins would be copied onto itself, so one information box ends the
// attempt. CommandLineSkinHandled stays 1 here, while a finished or declined installation leaves
// it at 0.
TEST_F(CommandLineStart, SkinAlreadyInSkinsIsRefused) {
    options(true, 1);
    testsupport::WriteProgramFile(QStringLiteral("Skins/blue.xskn"), "inside");
    testsupport::ScriptedMessageBoxes boxes;
    start(copied());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngSecurity41);
    EXPECT_EQ(boxes.shown[0].Icon(), unsigned(vcl::MB_ICONINFORMATION));
    EXPECT_EQ(CommandLineSkinHandled, 1);
}

// Each row ends with a No at a different question, and the number of boxes must equal the number
// of answers, so nothing may be asked after it. The second row needs an existing target to reach
// the replace question.
TEST_F(CommandLineStart, EveryNoLeavesTheOptionsFileAsItWas) {
    struct Case { std::vector<int> answers; bool targetExists; } cases[] = {
        {{vcl::IDNO}, false},                          // continue?
        {{vcl::IDYES, vcl::IDNO}, true},               // replace the existing one?
        {{vcl::IDYES, vcl::IDNO}, false},              // apply?
    };
    for (const auto& c : cases) {
        options(true, 1);
        // Removes the "older" file left by the row before; otherwise the last row would meet the
        // replace question instead of the apply one.
        QFile::remove(copied());
        if (c.targetExists) testsupport::WriteProgramFile(QStringLiteral("Skins/blue.xskn"), "older");
        create({skin});
        // Read after create(), so anything the window writes to the options while starting is
        // already part of the comparison.
        const QByteArray before = testsupport::ReadProgramFile(QString::fromLatin1(options::kOptionsFileName));
        const QString skinBefore = form->CurrentSkinFile;
        {
            testsupport::ScriptedMessageBoxes boxes;
            for (int a : c.answers) boxes.Answer(a);
            vcl::Dispatch(nullptr, [&] { form->Button66->Click(); });
            EXPECT_EQ(boxes.shown.size(), c.answers.size());
        }
        EXPECT_EQ(testsupport::ReadProgramFile(QString::fromLatin1(options::kOptionsFileName)), before);
        EXPECT_EQ(CommandLineSkinHandled, 0);
        EXPECT_EQ(form->CurrentSkinFile, skinBefore);
        EXPECT_TRUE(form->AppliedSkinPath.isEmpty());  // nothing reached the theme layer
        form.reset();
        FreeCompanionLibrary();
    }
}

// A hint has a short and a long part divided by "|", and the pane takes the long one. Setting an
// empty hint clears the pane, so an old text does not stay behind.
TEST_F(MainWindowFixture, HintGoesToTheStatusPaneOnlyWhenAsked) {
    create();
    form->SeSkinCheckBox10->SetChecked(false);  // the default options have "OffSkin" on
    vcl::Application().SetHint(QStringLiteral("Open|Opens a document"));
    EXPECT_TRUE(form->RzStatusPane8->text().isEmpty());  // "OffSkin" off: the pane stays
    form->SeSkinCheckBox10->SetChecked(true);
    vcl::Application().SetHint(QStringLiteral("Open|Opens a document"));
    EXPECT_EQ(form->RzStatusPane8->text(), QStringLiteral("Opens a document"));
    vcl::Application().SetHint(QString());
    EXPECT_TRUE(form->RzStatusPane8->text().isEmpty());
}

TEST_F(MainWindowFixture, AboutBoxNeedsTheLibrarysVersionBlock) {
    create();
    testsupport::ScriptedMessageBoxes boxes;
    // Run through Dispatch, so an error raised while the box is being built becomes a message
    // instead of ending the test.
    vcl::Dispatch(nullptr, [&] { form->N22Click(nullptr); });  // the stand-in library has no version block
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Lo siento, no hay VersionInfo"));
}

TEST_F(MainWindowFixture, AboutBoxListsTheRealLibraryAndScrollsBothWays) {
    installLibrary((testsupport::BuiltProgramFolder() + QStringLiteral("libvaskel.so")).toLocal8Bit().constData());
    create();
    TAboutBox box(form.get());
    EXPECT_EQ(box.ModuleTable->item(0, 2)->text(), QStringLiteral("2.7.0.0"));
    EXPECT_FALSE(box.ModuleTable->item(0, 1)->text().isEmpty());
    box.show();
    // Lets Qt lay out the shown box, since the scroll range depends on the real sizes of the
    // credits and their view.
    QApplication::processEvents();
    // from the top: a pause, then down one pixel per pass until the end, a pause, and back
    int passes = 0;
    // ScrollStep() is the direction, 1 for down and -1 for up. The limit of 5000 passes makes a
    // scroll that does not turn round fail instead of looping forever.
    while (box.ScrollStep() == 1 && passes < 5000) {
        box.CreditsScrollStep();
        ++passes;
    }
    EXPECT_EQ(box.ScrollStep(), -1);
    EXPECT_GT(box.ScrollPosition(), 0);
    const int bottom = box.ScrollPosition();
    // Of these 40 passes 39 are spent waiting at the bottom and the last one moves, which gives
    // bottom - 1. A change to the length of the pause shifts this number.
    for (int i = 0; i < 40; ++i) box.CreditsScrollStep();  // the pause, then one step up
    EXPECT_EQ(box.ScrollPosition(), bottom - 1);
    box.ToggleScrolling();
    box.CreditsScrollStep();
    EXPECT_EQ(box.ScrollPosition(), bottom - 1);  // stopped where it was
    // The second toggle resumes in the old direction without a new pause, so a single pass reaches
    // bottom - 2.
    box.ToggleScrolling();
    box.CreditsScrollStep();
    EXPECT_EQ(box.ScrollPosition(), bottom - 2);
}

TEST_F(MainWindowFixture, MailHandsTheTextToTheMailClient) {
    create();
    win::TRecordingShell shell;
    form->toemailClick(nullptr);  // an empty document gives an empty body
    ASSERT_EQ(shell.calls.size(), 1);
    EXPECT_EQ(shell.calls[0].what, QStringLiteral("open"));
    EXPECT_EQ(shell.calls[0].target, QStringLiteral("mailto:?body="));
    form->RichDoc->InsertText(QStringLiteral("Привет & пока"));
    form->toemailClick(nullptr);
    // The query is compared after decoding, so the test requires the whole text to arrive but does
    // not fix how it is percent-encoded.
    EXPECT_EQ(QUrl(shell.calls[1].target).query(QUrl::FullyDecoded), QStringLiteral("body=Привет & пока"));
    testsupport::ScriptedMessageBoxes boxes;
    // From here on the recorder reports failure, so the third attempt must tell the user. The box
    // script starts only now, which means the two successful calls had to get by without a box.
    shell.result = false;
    form->toemailClick(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngMenu33);
}

// The recorder would answer with failure, yet that must not matter: the missing file has to be
// noticed before the shell is asked.
TEST_F(MainWindowFixture, HelpWithoutAHelpFileOpensNothingAndSaysNothing) {
    create();
    win::TRecordingShell shell;
    shell.result = false;
    form->N20Click(nullptr);  // no box may appear
    EXPECT_TRUE(shell.calls.empty());  // nothing handed to the desktop for a file that is not there
}

TEST_F(MainWindowFixture, MenusTakeTheLanguageTexts) {
    create();
    EXPECT_EQ(form->HelpMenu->Caption(), form->LngMenu11);
    const auto item = [&](vcl::TMenuItem* menu, const char* name) {
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Name() == QLatin1String(name)) return menu->Items(i)->Caption();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(item(form->ServiceMenu, "N17"), form->LngAnother2);
    EXPECT_EQ(item(form->ServiceMenu, "CustomItem124"), form->LngAnother1);
    EXPECT_EQ(form->HelpMenu->Items(1)->Caption(), form->LngMenu57);
}

// The row is filled only for a code in the table, so the return value must be checked before its
// fields are used. "1036" and an empty code are both refused.
TEST(Splash, FirstRunLanguageTableAndRussianNames) {
    FirstRunLanguage row{};
    ASSERT_TRUE(FirstRunLanguageFor(QStringLiteral("1058"), row));
    EXPECT_STREQ(row.langAll, "Ukraine.lng");
    EXPECT_STREQ(row.uiLanguage, "ltUkraine");
    EXPECT_FALSE(FirstRunLanguageFor(QStringLiteral("1036"), row));
    EXPECT_FALSE(FirstRunLanguageFor(QString(), row));
    // Names are matched without regard to case and in both Latin and Cyrillic script. "russisch"
    // shares "russi" with "RUSSIAN" but must not match, so the comparison needs more than those
    // five letters.
    for (const char* name : {"Русский", "RUSSIAN (Russia)", "российская федерация"})
        EXPECT_TRUE(IsRussianLanguageName(QString::fromUtf8(name))) << name;
    for (const char* name : {"English", "українська", "russisch"})
        EXPECT_FALSE(IsRussianLanguageName(QString::fromUtf8(name))) << name;
}

// "LangSetup" is a one-time order: its code "1033" is spread over the four language keys and then
// emptied, so a later start keeps whatever the user chooses. The options are prepared by hand
// because these values must be there before the first window.
TEST_F(MainWindowFixture, SplashAppliesTheFirstRunLanguageOnceAndMarksTheStart) {
    options::WriteFileAtomically(options::OptionsFilePath(), options::DefaultOptionsBytes());
    win::TIniFile ini(options::OptionsFilePath());
    ini.WriteString(QStringLiteral("Chick"), QStringLiteral("LangSetup"), QStringLiteral("1033"));
    ini.DeleteKey(QStringLiteral("Chick"), QStringLiteral("tolkochten"));
    ini.WriteBool(QStringLiteral("Chick"), QStringLiteral("Sek_Dir"), false);
    create();
    EXPECT_EQ(optionsValue("Chick", "LangAll"), QStringLiteral("English.lng"));
    EXPECT_EQ(optionsValue("Chick", "LangAll4"), QStringLiteral("English.lng"));
    EXPECT_EQ(optionsValue("LangSpilling", "LangComb"), QStringLiteral("English"));
    EXPECT_EQ(optionsValue("LangSpilling", "RVAddictSpell31.UILanguage"), QStringLiteral("ltEnglish"));
    // The key is expected to exist with an empty value; a deleted key would come back as
    // "<missing>".
    EXPECT_EQ(optionsValue("Chick", "LangSetup"), QString());
    EXPECT_TRUE(form->CustomItem4->Checked());  // "tolkochten" missing: read-only start
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Orvik.1")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Start")), 1);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("DirOrvik2")));  // "Sek_Dir" off
    form.reset();
    FreeCompanionLibrary();
    ini.WriteBool(QStringLiteral("Chick"), QStringLiteral("Sek_Dir"), true);
    create();
    // reg already has a key open, so the leading backslash makes the path start at the root again
    // and not below that key, as in the VCL.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Orvik.1")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("DirOrvik2")), ProgramFolder());
}

// Colours keep blue in the highest of the three bytes, so 0xFF0000 is "Blue" and not red. Three
// different special values share the name "Automatic", which means that a name cannot be turned
// back into its value. A colour without a name becomes "$" and eight hex digits.
TEST(Colours, DisplayNames) {
    struct Case { unsigned color; const char* name; } cases[] = {
        {0x20000000, "Automatic"}, {0xFF000005, "Automatic"}, {0xFF000008, "Automatic"}, {0xFF0000, "Blue"},
        {0x808080, "Gray"}, {0xC0DCC0, "MoneyGreen"}, {0x8000000F, "BtnFace"}, {0x123456, "$00123456"},
    };
    for (const auto& c : cases) EXPECT_EQ(TMainForm::ColorDisplayName(c.color), QString::fromLatin1(c.name)) << c.color;
}
