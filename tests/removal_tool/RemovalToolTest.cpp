/*
 * Runs the file type removal window and its core against a test registry and checks what is
 * restored, what is deleted and what stays. Tests first seed the earlier owners of the types, then
 * associate them, then start the tool, because associating is what records the owner to go back
 * to. Window tests fire the timers by hand, so no real time has to pass, while core tests call
 * passes and ticks directly. The unprivileged case starts this same program again as a child
 * process that works on the parent's registry folder.
 */
#include "removal_tool/RemovalCore.h"
#include "removal_tool/RemovalForm.h"

#include "../associations/RegistryValues.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "settings/associations/FileAssociations.h"
#include "settings/associations/StartupRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace associations;
using pirrune::TRemovalCore;
using regtest::Classes;
using regtest::SetClasses;
using win::HKEY;

namespace {

RegistrationTexts texts() {
    // The folder's name reappears in the program ids that the tests look for, such as
    // "Orvik.1_html" and "SkinFile_Orvik.1".
    return MakeRegistrationTexts(false, QStringLiteral("/opt/Orvik.1/"), QStringLiteral("/opt/Orvik.1/orvik"));
}

void addUserTypes(const QStringList& types) {
    // The list is read again for each type, so the numbers run on from what is stored: on an empty
    // list three types get 1, 2 and 3.
    for (const QString& t : types) RegisterUserType(ReadUserTypes().size() + 1, t);
    WriteUserTypeProgId(texts());
}

// Fires the window's timers in the order time would, until it closes or the rounds run out.
// Each round is one second: ten progress steps, the 10 ms timers in between, then Timer3.
int runUntilClosed(TForm1& form, int maxRounds = 30) {
    // One round makes 100 short ticks and 10 progress steps. The result is the number of the round
    // in which the window closed, or -1, so callers test for greater than 0.
    for (int round = 1; round <= maxRounds; ++round) {
        for (int step = 0; step < 10; ++step) {
            for (int tick = 0; tick < 10; ++tick) {
                // Enabled is asked just before each shot, because one timer's handler may switch
                // another on or off within the same tick.
                if (form.Timer7->Enabled()) form.Timer7->Fire();
                if (form.Timer1->Enabled()) form.Timer1->Fire();
                if (form.Timer8->Enabled()) form.Timer8->Fire();
            }
            form.Timer4->Fire();
        }
        form.Timer3->Fire();
        // Looked at after Timer3 alone, so a window that closes earlier still finishes its round.
        if (!form.isVisible()) return round;
    }
    return -1;
}

// Satisfies the interface that start-up registration reports to; the tests have no use for its
// progress.
struct StartupSplash : IStartupRegistrationHost {
    void SetProgress(int) override {}
    void ShowErrorButton() override {}
    void SetSystemLanguageNameText(const QString&) override {}
};

} // namespace

TEST(RemovalTool, NothingRegisteredClosesAtTheFirstPass) {
    // The lambda replaces the real rights test and makes the tool act as administrator, whoever
    // runs the tests.
    TForm1 form([] { return true; });
    form.Show();
    EXPECT_EQ(form.Label3->Caption(), "Связей нет");
    EXPECT_EQ(runUntilClosed(form), 1);
    // Ten steps of ten within the single round bring the bar from 0 to 100.
    EXPECT_EQ(form.ProgressBar1->value(), 100);
    EXPECT_EQ(form.Label3->Caption(), "Связей нет");
}

TEST(RemovalTool, AdministratorGetsEveryUserTypeRemovedAndTheDefaultsBack) {
    // Three starting points: .log has an owner, .cfg exists with an empty one, and .dat does not
    // exist at all.
    SetClasses(".log", "", "logfile");
    SetClasses(".cfg", "", "");
    const QString fileExts = kExplorerFileExtsKey;
    for (const char* ext : {".log", ".cfg", ".dat"}) regtest::Set(HKEY::CurrentUser, fileExts + ext, "", "x");
    addUserTypes({"log", "cfg", "dat"});

    TForm1 form([] { return true; });
    form.Show();
    EXPECT_GT(runUntilClosed(form), 0);

    EXPECT_TRUE(ReadUserTypes().isEmpty());
    // The list is emptied but its key remains.
    EXPECT_TRUE(regtest::KeyExists(HKEY::CurrentUser, kUserTypesKey));
    // .log gets its owner back and loses the saved copy in old_v2. The other two had no owner to
    // return to, so their keys go altogether.
    EXPECT_EQ(Classes(".log"), "logfile");
    EXPECT_FALSE(Classes(".log", "old_v2").has_value());
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, ".cfg"));
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, ".dat"));
    for (const char* ext : {".log", ".cfg", ".dat"}) EXPECT_FALSE(regtest::KeyExists(HKEY::CurrentUser, fileExts + ext));
    // The program id shared by the user types is not removed with them.
    EXPECT_TRUE(regtest::KeyExists(HKEY::ClassesRoot, kUserTypeProgId));
}

TEST(RemovalTool, UndoesOnlyTheBuiltinTypesThatAreAssociated) {
    SetClasses(".html", "", "htmlfile");
    SetClasses(".htm", "", "htmfile");
    SetClasses(".ini", "", "inifile");
    SetClasses(".rtf", "", "Other.rtf");
    // A saved owner alone must not trigger a restore: .rtf currently belongs to another program,
    // so the pass has to leave it as it is.
    SetClasses(".rtf", "oldopen", "rtffile");
    // Rows 5, 6 and 3 are .html, .htm and .ini. Toggling associates them and keeps the former
    // owner in "oldopen", so the seeding above has to come first.
    for (int row : {5, 6, 3}) ToggleBuiltinAssociation(BuiltinTypes()[row], QString(), texts());
    SetClasses(".ini", "", "Other.ini");  // taken by another program since

    // Used without a window, so the built-in pass runs as one plain call with no timers.
    TRemovalCore core([] { return true; });
    core.BuiltinPass();
    EXPECT_EQ(Classes(".html"), "htmlfile");
    EXPECT_EQ(Classes(".htm"), "htmfile");
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_html"));
    EXPECT_EQ(Classes(".html", "oldopen"), "htmlfile");  // stays
    EXPECT_EQ(Classes(".ini"), "Other.ini");
    // Since .ini changed hands, its program id key is left alone too, unlike the one for .html.
    EXPECT_TRUE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_ini"));
    EXPECT_EQ(Classes(".rtf"), "Other.rtf");
    for (int row = 0; row < 7; ++row) EXPECT_EQ(core.StateLabel(row), "noinstall") << row;
    EXPECT_EQ(core.ListBox3()[5], "htmlfile");
}

TEST(RemovalTool, LeavesTheArchiveSkinAndDictionaryRegistrations) {
    StartupSplash splash;
    // Gives the tool registrations it must not touch, next to the seven built-in types and the
    // user type that it should undo.
    RegisterStartupTypes({false, "/opt/Orvik.1/", "/opt/Orvik.1/orvik", "English"}, splash);
    for (int row = 0; row < 7; ++row) ToggleBuiltinAssociation(BuiltinTypes()[row], QString(), texts());
    addUserTypes({"log"});

    TForm1 form([] { return true; });
    form.Show();
    EXPECT_GT(runUntilClosed(form), 0);
    for (const char* ext : {".adm", ".adu"}) EXPECT_EQ(Classes(ext), "Tamvolux2");
    EXPECT_EQ(Classes(".ecl"), "Compressed_textual");
    EXPECT_EQ(Classes(".tecl"), "Compressed_textual_text");
    for (const char* ext : {".xskn", ".uskn", ".kskn", ".mskn"}) EXPECT_EQ(Classes(ext), "SkinFile_Orvik.1");
    for (const char* key : {"Tamvolux2", "Compressed_textual", "Compressed_textual_text", "SkinFile_Orvik.1"})
        EXPECT_TRUE(regtest::KeyExists(HKEY::ClassesRoot, key)) << key;
    for (const BuiltinType& t : BuiltinTypes()) EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, t.progId));
}

TEST(RemovalTool, ReadsAndCyclesAlternateOneEntryAtATime) {
    addUserTypes({"aaa", "bbb", "ccc"});
    TRemovalCore core([] { return true; });
    core.StartRead();
    // A tick reads one entry, so three ticks fetch the three names. It takes a fourth to find the
    // end of the list, and a cycle may not start before that.
    for (int i = 0; i < 3; ++i) core.ReadTick();
    EXPECT_EQ(core.ListBox4(), (QStringList{"aaa", "bbb", "ccc"}));
    EXPECT_EQ(core.Label3(), "Удаление/Востановление типа: << *.aaa >>");
    EXPECT_FALSE(core.CycleCanStart());  // the read has not met the end yet
    core.ReadTick();
    ASSERT_TRUE(core.CycleCanStart());

    core.StartCycle();
    int steps = 0;
    while (core.CycleRunning()) core.CycleTick(), ++steps;
    // With aaa removed, bbb moves into its place and ccc into the place of bbb: one removal and
    // two moves. The list is then read afresh, and with two entries left the core is not finished.
    EXPECT_EQ(steps, 3);  // the removal, then one move per later entry
    EXPECT_TRUE(core.Reading());
    EXPECT_EQ(ReadUserTypes(), (QStringList{"bbb", "ccc"}));
    EXPECT_FALSE(core.Finished());
}

TEST(RemovalTool, RefusedWritesAreReportedOnceAndTheToolStillFinishes) {
    SetClasses(".aaa", "", "aaafile");
    addUserTypes({"aaa", "bbb"});
    // The type is taken over by another program after its registration, so its entry differs in
    // state from that of bbb.
    SetClasses(".aaa", "", "Other.aaa");
    ToggleBuiltinAssociation(BuiltinTypes()[0], QString(), texts());
    // Comes after the seeding, which itself has to write to the classes part.
    regtest::RefuseClassesRootWrites();

    testsupport::ScriptedMessageBoxes boxes;
    TForm1 form([] { return true; });
    form.Show();
    EXPECT_GT(runUntilClosed(form), 0);
    // Three types fail, .txt among the built-in ones and two user types, yet they share a single
    // message.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString().find("Failed"), std::string::npos);
    for (const char* left : {".txt", ".aaa", ".bbb"}) EXPECT_TRUE(boxes.shown[0].text.contains(left)) << left;
    // Entries whose system part could not be undone stay listed, in their old order.
    EXPECT_EQ(ReadUserTypes(), (QStringList{"aaa", "bbb"}));
    for (vcl::TTimer* t : {form.Timer1, form.Timer3, form.Timer4, form.Timer7, form.Timer8}) EXPECT_FALSE(t->Enabled());
}

TEST(RemovalTool, ClosingTheWindowStopsEveryTimer) {
    addUserTypes({"aaa", "bbb"});
    TForm1 form([] { return true; });
    form.Show();
    // Starts the read, so the window is closed in the middle of its work and not while idle.
    form.Timer7->Fire();
    form.Close();
    EXPECT_FALSE(form.isVisible());
    for (vcl::TTimer* t : {form.Timer1, form.Timer3, form.Timer4, form.Timer7, form.Timer8}) EXPECT_FALSE(t->Enabled());
    form.Timer1->Fire();  // a tick already queued starts nothing
    EXPECT_FALSE(form.Timer8->Enabled());
    EXPECT_EQ(ReadUserTypes(), (QStringList{"aaa", "bbb"}));
}

// The tool run by a user who may write the user's part of the store but not the system
// part: the test's registry folder is set up by root, and the case below runs in a child
// process of this program under an unprivileged user id.
namespace {
// Hands the parent's registry folder to the child run, which refuses to go on without it.
const char* kChildStore = "PIRRUNE_TEST_UNPRIVILEGED_STORE";
// Has to equal the numbers given to setpriv below, or the child could not write the files handed
// over to this id.
constexpr uid_t kNobody = 65534;

// The same number serves as user and group. The result is true on success, so calls can be joined
// inside one ASSERT_TRUE.
bool chownTo(const QString& path, uid_t uid) { return ::chown(QFile::encodeName(path).constData(), uid, uid) == 0; }
bool chmodTo(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }
} // namespace

// The DISABLED_ prefix keeps this out of ordinary runs; the test below starts it by name with the
// matching switch.
TEST(RemovalToolUnprivileged, DISABLED_ChildRun) {
    const QString store = qEnvironmentVariable(kChildStore);
    ASSERT_FALSE(store.isEmpty());
    // Redirects this process to the parent's store before the window or the rights test looks at
    // the registry.
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(store));
    ASSERT_FALSE(pirrune::IsAdministrator());

    testsupport::ScriptedMessageBoxes boxes;
    TForm1 form;  // the real rights test
    form.Show();
    EXPECT_GT(runUntilClosed(form), 0);
    for (vcl::TTimer* t : {form.Timer1, form.Timer3, form.Timer4, form.Timer7, form.Timer8}) EXPECT_FALSE(t->Enabled());
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QString said = boxes.shown[0].text;
    for (const char* left : {".txt", ".log", ".cfg"}) EXPECT_TRUE(said.contains(left)) << left;
    // The system part of .dat belongs to another program, so there is nothing in it to undo. The
    // user's part is enough, and .dat must not be reported.
    EXPECT_FALSE(said.contains(".dat"));
    EXPECT_FALSE(said.contains("Failed"));
}

TEST(RemovalToolUnprivileged, DoesTheUsersPartReportsTheRestOnceAndFinishes) {
    const QString folder = qEnvironmentVariable("ORVIK_REGISTRY_DIR");
    ToggleBuiltinAssociation(BuiltinTypes()[0], QString(), texts());  // .txt
    SetClasses(".log", "", "logfile");
    addUserTypes({"log", "dat", "cfg"});
    SetClasses(".dat", "", "Other.dat");  // its system part is no longer ours
    for (const char* ext : {".log", ".dat"}) regtest::Set(HKEY::CurrentUser, kExplorerFileExtsKey + ext, "", "x");
    const QString classes = folder + "/HKEY_CLASSES_ROOT.reg";
    const QString user = folder + "/HKEY_CURRENT_USER.reg";
    ASSERT_TRUE(QFile::exists(classes) && QFile::exists(classes + ".lock") && QFile::exists(user));
    // Kept byte for byte, to show afterwards that the child changed nothing in the system part.
    const QByteArray classesBefore = testsupport::ReadFile(classes);

    const bool root = ::geteuid() == 0;
    QStringList command;
    if (root) {
        // The system part stays root's and read-only; the sticky folder keeps it from being
        // replaced; the user's part belongs to the user.
        ASSERT_TRUE(chmodTo(classes, 0644) && chmodTo(classes + ".lock", 0644));
        ASSERT_TRUE(chownTo(user, kNobody));
        if (QFile::exists(user + ".lock")) {
            ASSERT_TRUE(chownTo(user + ".lock", kNobody));
        }
        // Mode 01777 lets the other user create files in the folder, while the sticky bit stops it
        // from deleting or renaming those of root.
        ASSERT_TRUE(chmodTo(folder, 01777));
        // Climbs from the folder's parent to the root. Reaching a path needs execute permission on
        // each directory along it, so those lacking it for others are opened.
        for (QString up = QFileInfo(folder).absolutePath(); up != "/"; up = QFileInfo(up).absolutePath()) {
            if (!(QFileInfo(up).permissions() & QFileDevice::ExeOther)) {
                ASSERT_TRUE(chmodTo(up, 0755));
            }
        }
        command << "setpriv" << "--reuid=65534" << "--regid=65534" << "--clear-groups";
    } else {
        // Without root the test cannot change user, so it takes write permission away from its own
        // files. The access call then finds users whom the mode does not hold back, and the test
        // is skipped for them.
        ASSERT_TRUE(chmodTo(classes, 0444) && chmodTo(classes + ".lock", 0444));
        if (::access(QFile::encodeName(classes).constData(), W_OK) == 0)
            GTEST_SKIP() << "the system part of the store stays writable for this user, so a user without "
                            "the right to it cannot be shown";
    }
    QString program = QCoreApplication::applicationFilePath();
    if (root) {
        // A copy the other user can run wherever the build folder lies.
        const QString copy = QFileInfo(folder).absolutePath() + "/removal_tool_child";
        // Placed beside the registry folder, on the path that the loop above has just made
        // reachable.
        ASSERT_TRUE(QFile::copy(program, copy));
        ASSERT_TRUE(chmodTo(copy, 0755));
        program = copy;
    }
    command << program << "--gtest_also_run_disabled_tests"
            << "--gtest_filter=RemovalToolUnprivileged.DISABLED_ChildRun";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits the rest of the environment. When started by root it also gets the
    // registry folder as its home, which it can enter and write to.
    env.insert(kChildStore, folder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (root) env.insert("HOME", folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The argument list is passed by reference and takeFirst has shortened it before start runs,
    // so the program name does not turn up again among the arguments.
    child.start(command.takeFirst(), command);
    ASSERT_TRUE(child.waitForStarted(10000)) << "cannot start the child run: " << child.errorString().toStdString();
    if (!child.waitForFinished(120000)) {  // never let a hanging tool hang the suite
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the tool did not finish: " << child.readAll().toStdString();
    }
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is not enough: googletest also returns 0 when the filter matches no test. This
    // line proves that one test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    // Read back as the test's own user.
    EXPECT_EQ(testsupport::ReadFile(classes), classesBefore);
    EXPECT_EQ(Classes(".txt"), "Orvik.1_txt");
    // Only dat could be completed. The entries log and cfg need the system part, so they stay, and
    // so does the user's key for .log.
    EXPECT_EQ(ReadUserTypes(), (QStringList{"log", "cfg"}));
    EXPECT_FALSE(regtest::KeyExists(HKEY::CurrentUser, kExplorerFileExtsKey + ".dat"));
    EXPECT_TRUE(regtest::KeyExists(HKEY::CurrentUser, kExplorerFileExtsKey + ".log"));
}

TEST(RemovalTool, ProgressStepsByTenAndStartsOverPast100) {
    EXPECT_EQ(TRemovalCore::NextProgress(0), 10);
    EXPECT_EQ(TRemovalCore::NextProgress(90), 100);
    // A full bar goes on with 10, so it shows neither 0 nor a value above its maximum.
    EXPECT_EQ(TRemovalCore::NextProgress(100), 10);
}

TEST(RemovalTool, WindowLayout) {
    // The window is never shown here; the timers have their starting state from construction.
    TForm1 form([] { return true; });
    EXPECT_EQ(form.Caption(), "Удаление");
    EXPECT_EQ(form.size(), QSize(418, 79));
    EXPECT_EQ(form.Label2->Caption(), "Удаление типов файлов.");
    EXPECT_EQ(form.Label5->Caption(), "Версия программы удаления типов файлов 1.4");
    EXPECT_EQ(form.ProgressBar1->maximum(), 100);
    EXPECT_TRUE(form.Timer7->Enabled());  // the read starts with the window
    EXPECT_FALSE(form.Timer8->Enabled());
}

TEST(RemovalTool, AdministratorMeansTheClassesStoreCanBeWritten) {
    const QString folder = qEnvironmentVariable("ORVIK_REGISTRY_DIR");
    EXPECT_TRUE(pirrune::IsAdministrator());

    regtest::RefuseClassesRootWrites();
    EXPECT_FALSE(pirrune::IsAdministrator());
    // Refusing the writes left a directory in the place of the lock file. It is removed so the
    // next case fails for its own reason.
    QDir(folder).rmdir("HKEY_CLASSES_ROOT.reg.lock");

    QDir(folder).mkpath("HKEY_CLASSES_ROOT.reg");  // not a store file
    EXPECT_FALSE(pirrune::IsAdministrator());
    QDir(folder).rmdir("HKEY_CLASSES_ROOT.reg");

    // No folder can be created beneath a plain file, so this store could never come into being.
    const QString notAFolder = folder + "/file";
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(notAFolder + "/registry"));
    EXPECT_FALSE(pirrune::IsAdministrator());
    // Folders that do not exist yet still count as writable, as long as they can be created.
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(folder + "/not/made/yet"));
    EXPECT_TRUE(pirrune::IsAdministrator());
    // The variable holds for the whole process, so it is set back for whatever runs next.
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(folder));
}
