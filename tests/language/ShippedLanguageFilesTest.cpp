// The language files the build ships: complete for every key the code reads.
#include "main/language/LanguageFile.h"
#include "main/language/MainFormTexts.h"

#include "TestEnvironment.h"
#include "win/IniFile.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const char* const kShipped[] = {"Russian (default).lng", "English.lng"};

// Points to the folder the build produced, not to the one in which the other tests write their own
// files.
QString Shipped(const char* name) { return testsupport::BuiltProgramFolder() + QLatin1String(name); }

// Collects names only, so translated values may differ. Lower-casing makes two spellings of one
// key equal, as they are for the reader.
QSet<QString> AllKeys(const win::TIniFile& ini) {
    QSet<QString> keys;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) keys.insert(section.toLower() + QLatin1Char('/') + key.toLower());
    return keys;
}

TEST(ShippedLanguageFiles, HoldEveryKeyTheMainWindowReads) {
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        // Stops here if the file is absent, since otherwise each key below would fail separately
        // and hide the real cause.
        ASSERT_TRUE(QFile::exists(Shipped(name)));
        const win::TIniFile ini(Shipped(name));
        // An empty Lang would make the language check reject the shipped file and fall back.
        EXPECT_FALSE(ini.ReadString(QStringLiteral("General"), QStringLiteral("Lang"), QString()).isEmpty());
        // Asks for the key itself, because reading a missing one quietly gives the built-in
        // default and the gap would go unnoticed.
        for (const language::TextKey& k : language::MainFormTextKeys())
            EXPECT_TRUE(ini.ValueExists(QLatin1String(k.section), QLatin1String(k.key))) << k.section << " " << k.key;
        for (language::GeneralKey g : {language::GeneralKey::Autour, language::GeneralKey::ForVersion,
                                       language::GeneralKey::Data, language::GeneralKey::Help,
                                       language::GeneralKey::Kalendarday, language::GeneralKey::Langsltex})
            EXPECT_TRUE(ini.ValueExists(QStringLiteral("General"), QLatin1String(language::GeneralKeyName(g))));
    }
}

TEST(ShippedLanguageFiles, BothLanguagesHaveTheSameKeys) {
    // The sets must be equal, so a key that only one of the files has fails the test whichever
    // file it is.
    EXPECT_EQ(AllKeys(win::TIniFile(Shipped(kShipped[0]))), AllKeys(win::TIniFile(Shipped(kShipped[1]))));
}

TEST(ShippedLanguageFiles, AreWindows1251WithCrLf) {
    for (const char* name : kShipped) {
        QFile f(Shipped(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // The counts agree only if a CR stands before each LF. "a\r\nb\n" would give 2 against 1.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << name;
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name;
    }
    // A Cyrillic text is stored as its single Windows-1251 bytes: "Файл" is C4 E0 E9 EB.
    QFile ru(Shipped(kShipped[0]));
    ASSERT_TRUE(ru.open(QIODevice::ReadOnly));
    // Looks for the whole line between two line ends, with the text as the four bytes D4 E0 E9 EB.
    // The same word saved as UTF-8 would take eight bytes and not match.
    EXPECT_TRUE(ru.readAll().contains("\r\n9=\xD4\xE0\xE9\xEB\r\n"));
}

TEST(ShippedTypeLists, EntriesFollowTheirFormats) {
    const char* const typeLists[] = {"File_txt.dat", "File_rich.dat", "File_htm.dat"};
    const char* const protectionLists[] = {"File_secnot_sys.dat", "File_secnot_grap.dat", "File_secnot_msoffice.dat",
                                           "File_secnot_med.dat", "File_secnot_all.dat"};
    QSet<QString> typed;
    // The type lists are read first because the protection lists below are compared with what is
    // gathered here.
    for (const char* name : typeLists) {
        QFile f(testsupport::BuiltProgramFolder() + QStringLiteral("Bases/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting "*.txt\r\n" at LF gives "*.txt\r" and an empty piece. The last piece is left
        // out, and the CR still on each line is checked and then cut off.
        for (QByteArray line : lines.mid(0, lines.size() - 1)) {
            ASSERT_TRUE(line.endsWith('\r')) << name;
            line.chop(1);
            EXPECT_TRUE(line.startsWith("*.") && line == line.toLower() && !line.contains(' ')) << name << ": " << line.constData();
            // Drops the '*', so "*.txt" is kept as ".txt", the form that the protection lists use.
            typed.insert(QString::fromLatin1(line.mid(1)));
        }
    }
    // Also makes sure that the set is filled, since with an empty one the overlap check below
    // would pass without comparing anything.
    EXPECT_TRUE(typed.contains(QStringLiteral(".txt")) && typed.contains(QStringLiteral(".rtf")) && typed.contains(QStringLiteral(".html")));
    for (const char* name : protectionLists) {
        QFile f(testsupport::BuiltProgramFolder() + QStringLiteral("Bases/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QList<QByteArray> lines = f.readAll().split('\n');
        // An empty file splits into a single piece and would skip the loop unnoticed, so more than
        // one piece is required.
        EXPECT_GT(lines.size(), 1) << name;
        for (QByteArray line : lines.mid(0, lines.size() - 1)) {
            ASSERT_TRUE(line.endsWith('\r')) << name;
            line.chop(1);
            EXPECT_TRUE(line.startsWith('.') && line == line.toLower() && !line.contains(' ')) << name << ": " << line.constData();
            // A protected kind must not also be a kind the editor opens.
            EXPECT_FALSE(typed.contains(QString::fromLatin1(line))) << name << ": " << line.constData();
        }
    }
}

} // namespace
