/*
 * Tests a registry kept in text files, one .reg file per root key, in the folder named by
 * ORVIK_REGISTRY_DIR. TRegistry opens a key and then reads and writes values relative to it, and
 * the tests check both what it returns and what the store file contains. Since the files are
 * shared between processes, some tests fork children to prove that writes are seen at once and
 * none is lost. The rest covers damaged stores, keys deleted by others and a folder that cannot be
 * written.
 */
#include "win/Registry.h"
#include "win/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using win::HKEY;
using win::TRegDataType;
using win::TRegistry;

namespace {

QString storePath(const char* root) { return qEnvironmentVariable("ORVIK_REGISTRY_DIR") + '/' + root + ".reg"; }

// A store that does not exist yet reads as empty, which the tests use to show that a root was
// never written.
QByteArray readStore(const char* root) {
    QFile f(storePath(root));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeStore(const char* root, const QByteArray& bytes) {
    QFile f(storePath(root));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs body in a child process; returns its exit code.
template <class Body>
int inChild(Body body) {
    // The child must end in _exit whatever happens. An exception let through, or a normal return,
    // would have it run the remaining tests a second time next to the parent. An exception gives
    // code 1, and a child ended by a signal gives -1 in the parent.
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The second write names the value in capitals: it replaces the data but neither adds a second
// value nor changes the spelling. Key paths follow the same rule when opened again.
TEST(Registry, NamesAreCaseInsensitiveAndKeepTheirCase) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1\\tupefile"), true));
    reg.WriteString(QStringLiteral("Type1"), QStringLiteral("Txt"));
    reg.WriteString(QStringLiteral("TYPE1"), QStringLiteral("doc"));  // same value, first spelling kept
    reg.CloseKey();

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\orvik.1\\TUPEFILE"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("type1")), QStringLiteral("doc"));
    EXPECT_EQ(reg.GetValueNames(), QStringList{"Type1"});
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("software"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{"Orvik.1"});
    EXPECT_TRUE(readStore("HKEY_CURRENT_USER").contains("[HKEY_CURRENT_USER\\Software\\Orvik.1\\tupefile]\r\n\"Type1\"=\"doc\"\r\n"));
}

TEST(Registry, DefaultValueAndTypes) {
    TRegistry reg;
    reg.RootKey = HKEY::ClassesRoot;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral(".txt"), true));
    EXPECT_FALSE(reg.ValueExists(QString()));
    // Missing values are treated unequally: reading a string gives an empty one, while reading an
    // integer throws, as checked further down.
    EXPECT_EQ(reg.ReadString(QString()), QString());  // unset default reads empty
    reg.WriteString(QString(), QStringLiteral("Orvik.1_txt"));
    reg.WriteString(QStringLiteral("oldopen"), QString());
    // Quotes and the backslash in this value need no escaping on disk, as the expand type is
    // stored as hex bytes of UTF-16, low byte first: "%H" starts as 25,00,48,00.
    reg.WriteExpandString(QStringLiteral("Path"), QStringLiteral("%HOME%\\x \"q\""));
    // Stored as an unsigned 32-bit pattern: 2^32 - 10 is fffffff6, which must read back as -10.
    reg.WriteInteger(QStringLiteral("n"), -10);
    reg.WriteString(QStringLiteral("multi"), QStringLiteral("a\r\nb"));
    reg.CloseKey();

    // Opened for reading only, so the write attempted at the end of this block has to throw
    // although the key exists.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral(".TXT")));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("Orvik.1_txt"));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("OLDOPEN")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Path")), QStringLiteral("%HOME%\\x \"q\""));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("path")), TRegDataType::rdExpandString);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("n")), -10);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("n")), TRegDataType::rdInteger);
    EXPECT_EQ(reg.ReadString(QStringLiteral("multi")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("none")), TRegDataType::rdUnknown);
    EXPECT_EQ(reg.ReadString(QStringLiteral("none")), QString());
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("none")), win::ERegistryException);
    EXPECT_THROW(reg.ReadString(QStringLiteral("n")), win::ERegistryException);
    try {
        // The default value holds a string here, so the type does not fit. Its name is empty,
        // which is why the message ends in an empty pair of quotes.
        reg.ReadInteger(QString());
        ADD_FAILURE();
    } catch (const win::ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for ''");
    }
    EXPECT_THROW(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")), win::ERegistryException);  // read-only

    const QByteArray text = readStore("HKEY_CLASSES_ROOT");
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"));
    EXPECT_TRUE(text.contains("[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"Orvik.1_txt\"\r\n\"oldopen\"=\"\"\r\n"));
    EXPECT_TRUE(text.contains("\"n\"=dword:fffffff6\r\n"));
    EXPECT_TRUE(text.contains("\"Path\"=hex(2):25,00,48,00"));
    EXPECT_TRUE(readStore("HKEY_CURRENT_USER").isEmpty());  // roots are separate
}

// A path without a leading backslash starts at the open key, one with it starts at the root. After
// CloseKey the two mean the same. A failed open without creation must leave nothing behind, not
// even the first part of the path.
TEST(Registry, OpenWithAndWithoutCreationAndRelativePaths) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), false));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Control Panel")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Shell Icon Size")), QString());  // no key open
    EXPECT_THROW(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")), win::ERegistryException);

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Orvik.1_txt"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Shell\\Open\\command"), true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Orvik.1_txt\\Shell\\Open\\command"));
    // The trailing backslash is dropped, so the current path does not end in an empty key name.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts"));
    // CreateKey works from the open key but does not move to the new one: the next check still
    // finds .ABC directly below FileExts.
    EXPECT_TRUE(reg.CreateKey(QStringLiteral(".abc\\UserChoice")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral(".ABC")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\orvik.1_TXT\\shell")));
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Orvik.1_txt\\Shell\\Open\\command")));

    // Key names are opaque: nothing here may reach outside the store file.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("..\\..\\etc/passwd"), true));
    reg.WriteString(QStringLiteral("../x"), QStringLiteral("y"));
    // The store and its lock file are the only files, so the dots and slashes in the names above
    // were taken as plain text.
    EXPECT_EQ(QDir(qEnvironmentVariable("ORVIK_REGISTRY_DIR")).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
    // In the store a key name stands in a header of one line, so a name with a line break is
    // refused even with creation asked for.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("bad\nname"), true));
}

TEST(Registry, DeleteValueKeyTreeAndRename) {
    TRegistry reg;
    reg.RootKey = HKEY::ClassesRoot;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Orvik.1_html\\Shell\\Open\\command"), true));
    reg.WriteString(QString(), QStringLiteral("cmd"));
    // Deleting a tree must compare whole path parts. A bare prefix match on Orvik.1_html would
    // take Orvik.1_htmlx away as well.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Orvik.1_htmlx"), true));  // a sibling sharing the prefix
    reg.CloseKey();

    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("ORVIK.1_HTML")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Orvik.1_html\\Shell")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Orvik.1_html")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Orvik.1_htmlx")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Orvik.1_html")));  // missing: silent
    EXPECT_FALSE(reg.DeleteKey(QString()));                       // never the root

    reg.RootKey = HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1\\tupefile"), true));
    reg.WriteString(QStringLiteral("Type1"), QStringLiteral("a"));
    reg.WriteString(QStringLiteral("Type2"), QStringLiteral("b"));
    reg.WriteString(QStringLiteral("Type3"), QStringLiteral("c"));
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("TYPE1")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Type1")));
    // Type1 was deleted just above, so the name is free and the rename goes through. The next one
    // finds it taken and must leave both values as they were, since overwriting would lose the
    // data "b".
    reg.RenameValue(QStringLiteral("type2"), QStringLiteral("Type1"));
    reg.RenameValue(QStringLiteral("Type3"), QStringLiteral("Type1"));  // target exists: nothing happens
    reg.RenameValue(QStringLiteral("Missing"), QStringLiteral("Type9"));
    EXPECT_EQ(reg.GetValueNames(), (QStringList{"Type1", "Type3"}));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Type1")), QStringLiteral("b"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Type3")), QStringLiteral("c"));

    // A write to a key deleted meanwhile fails instead of bringing it back.
    TRegistry other;
    // Done through a second object, so reg still has the deleted key open and learns of the loss
    // only from its next write.
    EXPECT_TRUE(other.DeleteKey(QStringLiteral("Software\\Orvik.1")));
    EXPECT_THROW(reg.WriteString(QStringLiteral("Type4"), QStringLiteral("d")), win::ERegistryException);
    // The leading backslash is needed: reg still has its old path open, and without it the name
    // would be looked up below that path.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Orvik.1")));
}

// The parent reads the value once before the child writes it, so an answer remembered from that
// first read would show up as a failure. The second child then checks the other direction.
TEST(Registry, SecondProcessSeesWritesAtOnce) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), true));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Shell Icon Size")), QString());
    // The exit code tells the failures apart: 1 for an exception, 2 for a key that could not be
    // opened, and 3 further down for wrong data.
    EXPECT_EQ(inChild([] {
                  TRegistry child;
                  if (!child.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), false)) return 2;
                  child.WriteString(QStringLiteral("Shell Icon Size"), QStringLiteral("32"));
                  return 0;
              }),
              0);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Shell Icon Size")), QStringLiteral("32"));
    reg.WriteString(QStringLiteral("Shell Icon Size"), QStringLiteral("31"));
    EXPECT_EQ(inChild([] {
                  TRegistry child;
                  child.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), false);
                  return child.ReadString(QStringLiteral("shell icon size")) == QLatin1String("31") ? 0 : 3;
              }),
              0);
}

TEST(Registry, WritingTheSameDataAgainLeavesTheFileAlone) {
    // Inode and the nanosecond part of the change time together show both a replaced file and one
    // rewritten in place.
    const auto stamp = [] {
        struct stat st {};
        ::stat(QFile::encodeName(storePath("HKEY_CURRENT_USER")).constData(), &st);
        return std::pair{st.st_ino, st.st_mtim.tv_nsec};
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\Same"), true));
    reg.WriteString(QStringLiteral("a"), QStringLiteral("1"));
    const auto written = stamp();
    // The name in other letter case with the same data and type counts as no change.
    reg.WriteString(QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(stamp(), written);
    reg.WriteExpandString(QStringLiteral("a"), QStringLiteral("1"));  // another type is a change
    EXPECT_NE(stamp(), written);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("a")), TRegDataType::rdExpandString);
    reg.WriteExpandString(QStringLiteral("a"), QStringLiteral("1"));

    // Another process's change is seen: the same data as before is no longer the same.
    EXPECT_EQ(inChild([] {
                  TRegistry child;
                  if (!child.OpenKey(QStringLiteral("Software\Same"), false)) return 2;
                  child.WriteExpandString(QStringLiteral("a"), QStringLiteral("2"));
                  return 0;
              }),
              0);
    // This repeats the parent's own last write, but the file holds "2" by now. Comparing with what
    // this object wrote last would skip the write and leave the child's value standing.
    reg.WriteExpandString(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(inChild([] {
                  TRegistry child;
                  child.OpenKey(QStringLiteral("Software\Same"), false);
                  return child.ReadString(QStringLiteral("a")) == QLatin1String("1") ? 0 : 3;
              }),
              0);
}

// All four children are started before any is waited for, so their writes overlap. Each write has
// to read, change and store the file as one step, or a writer working from an older state would
// wipe out values of the others.
TEST(Registry, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4, kValues = 40;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            int code = 0;
            try {
                TRegistry reg;
                for (int i = 0; i < kValues; ++i) {
                    // Alternate open paths so key creation races too.
                    if (!reg.OpenKey(QStringLiteral("\\Software\\Race\\K%1").arg(i % 3), true)) code = 2;
                    // The value equals the second number in its name, so the check needs no other
                    // record: w2_17 holds 17 and lies in K2, as 17 % 3 is 2.
                    reg.WriteInteger(QStringLiteral("w%1_%2").arg(w).arg(i), i);
                }
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistry reg;
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Race\\K%1").arg(k), false));
        for (const QString& name : reg.GetValueNames()) {
            // Takes the part after the underscore, so "w2_17" gives 17.
            const int i = name.section('_', 1).toInt();
            EXPECT_EQ(reg.ReadInteger(name), i);
            ++found;
        }
    }
    // 4 writers with 40 values each make 160. Names differ between writers, so a smaller sum means
    // a lost write.
    EXPECT_EQ(found, kWriters * kValues);
}

TEST(Registry, DamagedStoreIsReadAndUnreadableLinesSurvive) {
    // Good entries alternate with a value without closing quote, a bad dword, raw bytes, an
    // unclosed header, a foreign root and a cut-off last line. The unclosed header starts no key.
    // The length 12 is given because of the NUL inside that piece.
    writeStore("HKEY_CURRENT_USER",
               QByteArray("garbage before header\r\n"
                          "Windows Registry Editor Version 5.00\r\n"
                          "\r\n"
                          "[HKEY_CURRENT_USER\\Software\\A]\r\n"
                          "\"good\"=\"1\"\r\n"
                          "\"broken=\"no end\r\n"
                          "\"num\"=dword:zz\r\n"
                          "\"bin\"=hex:01,02,\\\r\n"
                          "  03\r\n"
                          "@=\"def\"\r\n"
                          "\x01\x02\xff\xfe binary junk\r\n"
                          "[HKEY_CURRENT_USER\\Software\\A\r\n"
                          "[HKEY_LOCAL_MACHINE\\Elsewhere]\r\n"
                          "\"foreign\"=\"x\"\r\n"
                          "[HKEY_CURRENT_USER\\Software\\B]\r\n"
                          "\"n\"=dword:0000000a\r\n"
                          "\"s\"=\"quote \\\" and \\\\ back\"\r\n") +
                   QByteArray("\"nul\0\"=\"x\"\r\n", 12) + "[HKEY_CURRENT_USER");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\A"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("good")), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("def"));
    // The hex data runs over two lines, joined by the backslash at the end of the first.
    EXPECT_EQ(reg.GetDataType(QStringLiteral("bin")), TRegDataType::rdBinary);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("num")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\B"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("n")), 10);
    EXPECT_EQ(reg.ReadString(QStringLiteral("s")), QStringLiteral("quote \" and \\ back"));
    // The section of the other root is kept in the file but must not appear as a key of this one.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Elsewhere")));

    // One added value makes the store write the whole file again, including the lines it could not
    // make sense of.
    reg.WriteString(QStringLiteral("added"), QStringLiteral("yes"));
    const QByteArray after = readStore("HKEY_CURRENT_USER");
    // The binary value comes out on a single line, 01,02,03, while the unreadable lines keep their
    // text.
    for (const char* kept : {"garbage before header", "\"broken=\"no end", "\"num\"=dword:zz", "\x01\x02",
                             "[HKEY_LOCAL_MACHINE\\Elsewhere]", "\"foreign\"=\"x\"", "\"bin\"=hex:01,02,03"})
        EXPECT_TRUE(after.contains(kept)) << kept;
    // What was written reads back the same, and a second round changes nothing.
    const win::reg::Store again = win::reg::Store::Parse(after, QStringLiteral("HKEY_CURRENT_USER"));
    // What was written is already in its final form, so parsing and writing it once more gives the
    // same bytes.
    EXPECT_EQ(again.Serialize(), after);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\A"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("good")), QStringLiteral("1"));
}

// OpenKey reports the failure by returning false even when asked to create, whereas CreateKey
// throws. Looking for a key just finds none.
TEST(Registry, UnwritableStoreFolderRefusesWrites) {
    const QString dir = qEnvironmentVariable("ORVIK_REGISTRY_DIR");
    QFile f(dir + "/file");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray old = qgetenv("ORVIK_REGISTRY_DIR");
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(dir + "/file/sub"));  // under a file: cannot exist
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    EXPECT_THROW(reg.CreateKey(QStringLiteral("Software\\X")), win::ERegistryException);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software")));
    // The variable belongs to the whole process, so the old folder is put back for the tests that
    // follow.
    qputenv("ORVIK_REGISTRY_DIR", old);
}

} // namespace
