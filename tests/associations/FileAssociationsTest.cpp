/*
 * Checks how extensions are taken over in the registry and handed back. Built-in types come from a
 * fixed table, each with its ProgId, and keep the earlier default under "oldopen". Types added by
 * the user share one ProgId, keep the earlier default under "old_v2" and are listed as the
 * numbered values Type1, Type2 and so on, without gaps. Most tests plant starting values, call the
 * association functions and read the keys back. The rest cover the checks on a typed extension,
 * the icon refresh and the start of the removal tool.
 */
#include "settings/associations/FileAssociations.h"

#include "RegistryValues.h"
#include "TestEnvironment.h"
#include "vcl/Messages.h"
#include "vcl/SysUtils.h"
#include "win/RecordingShell.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace associations;
using regtest::Classes;
using regtest::SetClasses;
using win::HKEY;

namespace {

// The tests rely on the table order: 0 is .txt, 1 .rtf, 2 .lng, 3 .ini, 4 .inf, 5 .html and 6
// .htm. The index is not checked.
const BuiltinType& row(int i) { return BuiltinTypes()[static_cast<size_t>(i)]; }

// The folder is passed with its closing slash, and the expected icon paths are that folder
// followed directly by the library's name.
RegistrationTexts texts(bool russian = false) {
    return MakeRegistrationTexts(russian, QStringLiteral("/opt/Orvik.1/"), QStringLiteral("/opt/Orvik.1/orvik"));
}

// Reads the current default right before toggling, so each call flips the real state. The result
// is the default left behind: the ProgId after associating, the restored value after giving it
// back.
QString toggle(int i, bool russian = false) {
    return ToggleBuiltinAssociation(row(i), ReadExtensionDefault(row(i).extension), texts(russian));
}

// The next number is worked out anew for each type, so new entries always follow the ones already
// listed.
void addUserTypes(const QStringList& types) {
    for (const QString& t : types) RegisterUserType(ReadUserTypes().size() + 1, t);
}

// Runs the removal to its end. Each Tick does one step and returns true while steps remain, so the
// loop body has nothing to do.
void removeEntry(int n) {
    UserTypeRemovalLoop loop;
    loop.Start(n);
    while (loop.Tick()) {
    }
}

} // namespace

TEST(BuiltinAssociation, AssociatingWritesTheProgIdAndKeepsThePreviousDefault) {
    SetClasses(".rtf", "", "Word.RTF.8");
    EXPECT_EQ(toggle(1, true), "Orvik.1_rtf");
    EXPECT_EQ(Classes(".rtf", "oldopen"), "Word.RTF.8");
    EXPECT_EQ(Classes("Orvik.1_rtf"), "Формат RTF");
    EXPECT_EQ(Classes("Orvik.1_rtf\\DefaultIcon"), "/opt/Orvik.1/Tamvolux.dll,7");
    EXPECT_EQ(Classes("Orvik.1_rtf\\Shell\\Open"), "Документ Orvik.1");
    EXPECT_EQ(Classes("Orvik.1_rtf\\Shell\\Open\\command"), "\"/opt/Orvik.1/orvik\" \"%1\"");

    EXPECT_EQ(toggle(1), "Word.RTF.8");
    // Giving the extension back deletes the ProgId key but leaves "oldopen" in place, unlike
    // "old_v2" of the user types, which is removed.
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_rtf"));
    EXPECT_EQ(Classes(".rtf", "oldopen"), "Word.RTF.8");
}

TEST(BuiltinAssociation, RepeatedTogglingKeepsTheFirstDefault) {
    SetClasses(".txt", "", "txtfile");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toggle(0), "Orvik.1_txt");
        EXPECT_EQ(toggle(0), "txtfile");
    }
    EXPECT_EQ(Classes(".txt", "oldopen"), "txtfile");
}

TEST(BuiltinAssociation, ExtensionWithoutDefaultGetsAnEmptyDefaultBack) {
    EXPECT_EQ(ReadExtensionDefault(".ini"), "");
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, ".ini"));  // reading creates nothing
    EXPECT_EQ(toggle(3), "Orvik.1_ini");
    // An extension without a default gets an empty "oldopen". These comparisons need a value that
    // exists, so the default is written back as an empty string and the key remains.
    EXPECT_EQ(Classes(".ini", "oldopen"), "");
    EXPECT_EQ(toggle(3), "");
    EXPECT_EQ(Classes(".ini"), "");
    EXPECT_EQ(Classes(".ini", "oldopen"), "");
}

TEST(BuiltinAssociation, StaleNotAssociatedStateDoesNotSaveOurOwnProgId) {
    SetClasses(".lng", "", "langfile");
    toggle(2);
    // The dialog decides by the state it read before: here, wrongly "not associated".
    AssociateBuiltin(row(2), texts());
    // Had the second call saved the current default, "oldopen" would now hold the program's own
    // ProgId and the next line would restore that instead of "langfile".
    EXPECT_EQ(Classes(".lng", "oldopen"), "langfile");
    DisassociateBuiltin(row(2));
    EXPECT_EQ(Classes(".lng"), "langfile");
}

TEST(BuiltinAssociation, HtmlAndHtmShareOneProgIdAndRestoreTheirOwnDefaults) {
    SetClasses(".html", "", "htmlfile");
    SetClasses(".htm", "", "htmfile");
    // Both rows write the same ProgId key, so the second call overwrites the description of the
    // first, while each extension keeps its own "oldopen".
    toggle(5);
    toggle(6);
    EXPECT_EQ(Classes("Orvik.1_html"), "HTM Document");  // the row associated last

    EXPECT_EQ(toggle(5), "htmlfile");
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_html"));
    // Being associated depends only on the extension's default matching the ProgId, so .htm still
    // counts although the shared key went with .html. Its own restore works without that key too.
    EXPECT_TRUE(IsAssociated(ReadExtensionDefault(".htm"), "Orvik.1_html"));
    EXPECT_EQ(toggle(6), "htmfile");
    EXPECT_FALSE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_html"));
}

TEST(BuiltinAssociation, AssociationIsACaseSensitiveMatchOfTheWholeDefault) {
    EXPECT_TRUE(IsAssociated("Orvik.1_txt", "Orvik.1_txt"));
    EXPECT_FALSE(IsAssociated("orvik.1_txt", "Orvik.1_txt"));
    EXPECT_FALSE(IsAssociated("Orvik.1_txt2", "Orvik.1_txt"));
    EXPECT_FALSE(IsAssociated("", "Orvik.1_txt"));
}

TEST(BuiltinAssociation, TableRowsAndDescriptions) {
    ASSERT_EQ(BuiltinTypes().size(), 7u);
    EXPECT_EQ(row(4).extension, ".inf");
    EXPECT_EQ(row(4).progId, "Orvik.1_inf");
    // The icon index is a column of its own and need not match the row: .rtf is row 1 and uses
    // icon 7.
    EXPECT_EQ(row(4).iconIndex, 4);
    EXPECT_EQ(row(6).button, "Button24");
    EXPECT_EQ(Description(row(0), true), "Текстовый документ");
    EXPECT_EQ(Description(row(0), false), "Textual document");
    EXPECT_EQ(OpenVerbCaption(false), "Document Orvik.1");
}

TEST(UserTypes, RegisteringListsTheTypeAndKeepsThePreviousDefaultInOldV2) {
    SetClasses(".log", "", "logfile");
    EXPECT_EQ(RegisterUserType(1, "log"), "log");
    // Registering a type only points the extension at the shared ProgId; the description, icon and
    // command of that ProgId are written by this separate call.
    WriteUserTypeProgId(texts());
    EXPECT_EQ(ReadUserTypes(), QStringList{"log"});
    EXPECT_EQ(Classes(".log"), "Orvik.1_All");
    EXPECT_EQ(Classes(".log", "old_v2"), "logfile");
    EXPECT_EQ(Classes("Orvik.1_All"), "Textual document");
    EXPECT_EQ(Classes("Orvik.1_All\\DefaultIcon"), "/opt/Orvik.1/Tamvolux.dll,9");
    EXPECT_EQ(Classes("Orvik.1_All\\Shell\\Open\\command"), "\"/opt/Orvik.1/orvik\" \"%1\"");

    removeEntry(1);
    EXPECT_EQ(Classes(".log"), "logfile");
    EXPECT_FALSE(Classes(".log", "old_v2").has_value());
    EXPECT_TRUE(ReadUserTypes().isEmpty());
    // An emptied list keeps its key; only the numbered values go.
    EXPECT_TRUE(regtest::KeyExists(HKEY::CurrentUser, "Software\\Orvik.1\\tupefile"));
    EXPECT_TRUE(regtest::KeyExists(HKEY::ClassesRoot, "Orvik.1_All"));  // never deleted
}

TEST(UserTypes, RemovalTakesBackOnlyWhatTheProgramWrote) {
    struct Case {
        const char* name;
        const char* previousDefault;  // nullptr: the key did not exist
        const char* otherProgramSince;  // a default written by another program after ours
        // Whether the extension's key still exists after the removal.
        bool keyKept;
        // An empty string here stands for an empty default and for a missing one alike, because
        // the check folds both with value_or.
        const char* defaultAfter;
    };
    // A non-empty "old_v2" is written back whatever the default is now, so "cfgfile" returns even
    // over "Other.cfg". With nothing to restore, another program's default stays, while the
    // program's own is dropped and the key goes if nothing else is in it.
    const Case cases[] = {
        {"no key before", nullptr, nullptr, false, ""},
        {"empty default before", "", nullptr, false, ""},
        {"default before", "cfgfile", nullptr, true, "cfgfile"},
        {"taken since by another program", "cfgfile", "Other.cfg", true, "cfgfile"},
        {"taken since, nothing before", nullptr, "Other.cfg", true, "Other.cfg"},
        {"old_v2 equals the current default", "cfgfile", "cfgfile", true, "cfgfile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regtest::Set(HKEY::ClassesRoot, "", "", "");  // root exists
        win::TRegistry reg;
        reg.RootKey = HKEY::ClassesRoot;
        // Clears the extension so that a saved default from the previous case cannot affect this
        // one.
        reg.DeleteKey("\\.cfg");
        if (c.previousDefault) SetClasses(".cfg", "", c.previousDefault);
        RegisterUserType(1, "cfg");
        // Written after the registration, so "old_v2" still holds the default from before it and
        // knows nothing of this one.
        if (c.otherProgramSince) SetClasses(".cfg", "", c.otherProgramSince);
        removeEntry(1);
        EXPECT_EQ(regtest::KeyExists(HKEY::ClassesRoot, ".cfg"), c.keyKept);
        EXPECT_EQ(Classes(".cfg").value_or(""), c.defaultAfter);
    }
}

TEST(UserTypes, RemovalKeepsWhatOtherProgramsStoredUnderTheExtension) {
    win::TRegistry reg;
    reg.RootKey = HKEY::ClassesRoot;
    reg.DeleteKey("\\.pqr");
    SetClasses(".pqr", "PerceivedType", "text");
    // The extra value and the subkey are what keep the extension's key alive; in the table above a
    // key with nothing else in it was deleted.
    SetClasses(".pqr\\ShellNew", "NullFile", "");
    RegisterUserType(1, "pqr");
    removeEntry(1);
    EXPECT_EQ(Classes(".pqr", "PerceivedType"), "text");
    EXPECT_TRUE(regtest::KeyExists(HKEY::ClassesRoot, ".pqr\\ShellNew"));
    EXPECT_FALSE(Classes(".pqr", "old_v2").has_value());
    // The default is missing altogether here, not merely empty, just as it was before the
    // registration.
    EXPECT_FALSE(Classes(".pqr").has_value());  // it had no default before
}

TEST(UserTypes, RemovingKeepsTheNumberingWithoutGaps) {
    const QStringList three{"aaa", "bbb", "ccc"};
    struct Case {
        int removed;
        QStringList left;
    };
    for (const Case& c : {Case{1, {"bbb", "ccc"}}, Case{2, {"aaa", "ccc"}}, Case{3, {"aaa", "bbb"}}}) {
        SCOPED_TRACE(c.removed);
        // The entries after a removed one move up, so removing number 1 three times clears up to
        // three entries. The previous case leaves two, and the surplus calls must cope with an
        // empty list.
        removeEntry(1), removeEntry(1), removeEntry(1);
        addUserTypes(three);
        removeEntry(c.removed);
        EXPECT_EQ(ReadUserTypes(), c.left);
        // The last number must be deleted, not left with old text. Removing entry 1 moves "bbb" to
        // Type1 and "ccc" to Type2, and a remaining Type3 would list "ccc" twice.
        EXPECT_EQ(regtest::Value(HKEY::CurrentUser, "Software\\Orvik.1\\tupefile", "Type3"), std::nullopt);
    }
}

TEST(UserTypes, RemovingTheLastEntryEndsAfterTheFirstStep) {
    addUserTypes({"aaa", "bbb"});
    UserTypeRemovalLoop loop;
    loop.Start(2);
    // Nothing follows entry 2, so there is nothing to move up and the first Tick already reports
    // the end.
    EXPECT_FALSE(loop.Tick());
    EXPECT_FALSE(loop.Running());
    EXPECT_EQ(ReadUserTypes(), QStringList{"aaa"});
}

TEST(UserTypes, RemovalDeletesExplorersChoiceOfTheExtension) {
    const QString fileExts = kExplorerFileExtsKey;
    regtest::Set(HKEY::CurrentUser, fileExts + ".abc\\UserChoice", "Progid", "Other");
    regtest::Set(HKEY::CurrentUser, fileExts + ".xyz", "", "keep");
    addUserTypes({"abc"});
    removeEntry(1);
    // The whole key of the extension goes, including its UserChoice subkey, while the neighbouring
    // .xyz is left alone.
    EXPECT_FALSE(regtest::KeyExists(HKEY::CurrentUser, fileExts + ".abc"));
    EXPECT_TRUE(regtest::KeyExists(HKEY::CurrentUser, fileExts + ".xyz"));
}

TEST(UserTypes, ReadingAnAbsentListCreatesTheEmptyKey) {
    // Reading the list creates its key, in contrast to ReadExtensionDefault, which leaves the
    // registry as it was.
    EXPECT_TRUE(ReadUserTypes().isEmpty());
    EXPECT_TRUE(regtest::KeyExists(HKEY::CurrentUser, "Software\\Orvik.1\\tupefile"));
}

TEST(UserTypes, TheListEndsAtTheFirstEmptyEntry) {
    const QString key = kUserTypesKey;
    regtest::Set(HKEY::CurrentUser, key, "Type1", "a");
    regtest::Set(HKEY::CurrentUser, key, "Type2", "");
    // "c" is never reached, because reading stops at the empty Type2. A gap would hide all later
    // entries, which is why removal has to close it.
    regtest::Set(HKEY::CurrentUser, key, "Type3", "c");
    EXPECT_EQ(ReadUserTypes(), QStringList{"a"});
}

TEST(UserTypes, SameExtensionInOtherLettersKeepsTheFirstSavedDefault) {
    SetClasses(".dat", "", "datfile");
    // Registry key names ignore case, so both entries mean one key. The second registration finds
    // the program's own ProgId as default and must not save it over "datfile".
    addUserTypes({"dat", "DAT"});
    EXPECT_EQ(Classes(".dat", "old_v2"), "datfile");
    removeEntry(1);
    EXPECT_EQ(Classes(".DAT"), "datfile");
}

TEST(UserTypes, AnEmptyEntryTouchesNoExtensionKey) {
    // An empty entry would turn into the key name ".", so a value is planted there to show that
    // removal leaves it alone.
    SetClasses(".", "", "keep");
    regtest::Set(HKEY::CurrentUser, kUserTypesKey, "Type1", "");
    regtest::Set(HKEY::CurrentUser, kUserTypesKey, "Type2", "bbb");
    removeEntry(1);
    EXPECT_EQ(Classes("."), "keep");
    EXPECT_EQ(ReadUserTypes(), QStringList{"bbb"});
}

TEST(UserTypes, ARefusedRestoreLeavesTheListWhole) {
    SetClasses(".aaa", "", "aaafile");
    addUserTypes({"aaa", "bbb"});
    SetClasses(".aaa", "", "Other.aaa");  // the restore has to write "aaafile" back
    regtest::RefuseClassesRootWrites();
    UserTypeRemovalLoop loop;
    loop.Start(1);
    EXPECT_THROW(loop.Tick(), win::ERegistryException);
    EXPECT_FALSE(loop.Running());
    // The extension is restored before the list is changed, so a refused write ends the loop with
    // both entries still listed and the removal can be started again.
    EXPECT_EQ(ReadUserTypes(), (QStringList{"aaa", "bbb"}));
}

TEST(AddUserType, ChecksInTheirOrder) {
    struct Case {
        const char* typed;
        // What is left of the typed text once a leading "*." or "." is taken off. Only one prefix
        // goes, so "*.*doc" becomes "*doc".
        const char* extension;
        UserTypeRefusal refusal;
        // Whether the question about a protected extension was put to the user.
        bool asked;
    };
    // "Cfg" is listed to show that duplicates are compared with case: typing "cfg" is accepted,
    // and so is "lo", because only whole names count.
    const QStringList listed{"log", "Cfg"};
    // These entries carry a dot and are matched without regard to case, so a typed "EXE" meets
    // ".exe".
    const QStringList protection{".exe", ".dll", ".theme"};
    const Case cases[] = {
        {"", "", UserTypeRefusal::Empty, false},
        {".", "", UserTypeRefusal::Empty, false},
        {"*.", "", UserTypeRefusal::Empty, false},
        {"doc", "doc", UserTypeRefusal::None, false},
        {".doc", "doc", UserTypeRefusal::None, false},
        {"*.doc", "doc", UserTypeRefusal::None, false},
        {"*.*doc", "*doc", UserTypeRefusal::None, false},
        {"log", "log", UserTypeRefusal::Duplicate, false},
        {"lo", "lo", UserTypeRefusal::None, false},
        {"cfg", "cfg", UserTypeRefusal::None, false},
        {"EXE", "EXE", UserTypeRefusal::ProtectedDeclined, true},
        {"THEME", "THEME", UserTypeRefusal::ProtectedDeclined, true},
        {"Tecl", "Tecl", UserTypeRefusal::HandledByProgram, false},
        {"kskin", "kskin", UserTypeRefusal::HandledByProgram, false},
        {"txt", "txt", UserTypeRefusal::Builtin, false},
        {"TXT", "TXT", UserTypeRefusal::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool asked = false;
        const UserTypeCheck check = CheckUserTypeToAdd(c.typed, listed, protection, [&] {
            asked = true;
            // The answer is always no, so each protected extension ends as ProtectedDeclined. The
            // next test covers yes.
            return false;
        });
        EXPECT_EQ(check.extension, c.extension);
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(AddUserType, AYesToTheProtectedQuestionGoesOnToTheLaterChecks) {
    const QStringList protection{".exe", ".theme"};
    EXPECT_EQ(CheckUserTypeToAdd("exe", {}, protection, [] { return true; }).refusal, UserTypeRefusal::None);
    // A yes lifts only the protection: "theme" then meets the check for types the program handles
    // itself and is still refused.
    EXPECT_EQ(CheckUserTypeToAdd("theme", {}, protection, [] { return true; }).refusal,
              UserTypeRefusal::HandledByProgram);
    const UserTypeCheck dup = CheckUserTypeToAdd("exe", {"exe"}, protection, [] { return true; });
    EXPECT_TRUE(dup.duplicate);
}

namespace {
// Counts the window messages with number 0x001A and a WParam of 42. Other window messages are
// taken as handled without being counted, and the remaining events go on to QWidget.
class SettingChangeWindow : public QWidget {
public:
    int changes = 0;
    bool event(QEvent* e) override {
        if (e->type() == vcl::WindowMessageEvent::EventType) {
            auto* m = static_cast<vcl::WindowMessageEvent*>(e);
            if (m->Msg == 0x001A && m->WParam == 42) ++changes;
            return true;
        }
        return QWidget::event(e);
    }
};
} // namespace

TEST(ShellRefresh, NudgesTheIconSizeAndRestoresIt) {
    SettingChangeWindow window;
    const QString metrics = "Control Panel\\Desktop\\WindowMetrics";
    EXPECT_FALSE(RefreshShellIcons());  // no key
    regtest::Set(HKEY::CurrentUser, metrics, "Other", "1");
    EXPECT_FALSE(RefreshShellIcons());  // no value
    regtest::Set(HKEY::CurrentUser, metrics, "Shell Icon Size", "32");
    EXPECT_TRUE(RefreshShellIcons());
    EXPECT_EQ(regtest::Value(HKEY::CurrentUser, metrics, "Shell Icon Size"), "32");
    // One message belongs to the changed size and one to the restored size. The window has existed
    // since the start, so the count also shows that the two refused calls sent nothing.
    EXPECT_EQ(window.changes, 2);
    // A missing key or value returns false, but text that is not a number raises an exception, so
    // callers have to expect both.
    regtest::Set(HKEY::CurrentUser, metrics, "Shell Icon Size", "big");
    EXPECT_THROW(RefreshShellIcons(), vcl::Exception);
}

TEST(RemovalTool, StartsFromTheProgramFolderWithoutArguments) {
    // The recorder has to exist before the call, so that the start lands in `calls`.
    win::TRecordingShell shell;
    StartRemovalTool();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].what, "start");
    EXPECT_EQ(shell.calls[0].target, "Pirrune.exe");
    EXPECT_TRUE(shell.calls[0].arguments.isEmpty());
}
