// The default options text and the reserve save that writes it.
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"

#include "TestEnvironment.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace options;

namespace {

const QString kOptions = QLatin1String(kOptionsFileName);

TEST(DefaultOptions, TextIsWindows1251WithCrLf) {
    const QByteArray bytes = DefaultOptionsBytes();
    EXPECT_TRUE(bytes.startsWith("[Chick]\r\nNewCreate=10220044\r\ntolkochten=0\r\n"));
    EXPECT_TRUE(bytes.endsWith("Start_creat_ok=1\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // "№", "™", "—", "‰", "¶" and "…" are single Windows-1251 bytes.
    EXPECT_TRUE(bytes.contains("Use_sim2=\xB9\r\n"));
    EXPECT_TRUE(bytes.contains("Use_sim5=\x99\r\n"));
    EXPECT_TRUE(bytes.contains("Use_sim12=\x97\r\nUse_sim13=\x89\r\n"));
    // A hex escape runs on while hex digits follow, so each one here is followed by a space or a
    // backslash. A letter such as A right after it would change the byte.
    EXPECT_TRUE(bytes.contains("Dopsymbol=\xB6 @ $ # % ~ \x99 { } \x85\r\n"));
    // Lines longer than the memo's width stay whole.
    EXPECT_TRUE(bytes.contains("\r\nAHMPageSetupDialog1.MarginsBottom=25\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCertificate=Skins\\Star sky.mskn\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[hot_key_2]\r\nopen1=16463\r\n"));
}

// Three states count as missing: no file, an empty file, and a NewCreate that holds 000000009999.
// In each, ReserveSave returns true and the file ends up equal to the default text, byte for byte.
TEST(ReserveSave, WritesTheDefaultTextWhenNewCreateIsMissing) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
    };
    for (const Case& c : {Case{"no file", std::nullopt}, Case{"empty file", QByteArray()},
                          Case{"marker of the missing value", QByteArray("[Chick]\r\nNewCreate=000000009999\r\n")}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(OptionsFilePath());
        if (c.before) testsupport::WriteProgramFile(kOptions, *c.before);
        EXPECT_TRUE(ReserveSave());
        EXPECT_EQ(testsupport::ReadProgramFile(kOptions), DefaultOptionsBytes());
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(testsupport::ProgramFolder()).entryList(QDir::Files), QStringList{kOptions});
    }
}

// A file without the marker (a start that never got to the reserve save wrote it) keeps every
// value it holds; what it lacks comes from the default text.
TEST(ReserveSave, AddsMissingKeysAndKeepsEveryPresentValue) {
    // The header [chick] differs from the default [Chick] only in letter case. It must be taken as
    // the same section, or a second one would be added and the count of headers below would be 2.
    const QByteArray before("; kept comment\r\n"
                            "[TMainForm]\r\nLeft=222\r\nwidth=1000\r\n\r\n"
                            "[Mine]\r\nown=yes\r\n"
                            "[chick]\r\ntimesave=100000\r\nLangAll=English.lng\r\n");
    testsupport::WriteProgramFile(kOptions, before);
    EXPECT_TRUE(ReserveSave());
    const QByteArray after = testsupport::ReadProgramFile(kOptions);
    const win::TIniFile ini(OptionsFilePath());
    EXPECT_EQ(ini.ReadString("TMainForm", "Left", ""), QStringLiteral("222"));
    EXPECT_EQ(ini.ReadString("TMainForm", "Width", ""), QStringLiteral("1000"));
    EXPECT_EQ(ini.ReadString("TMainForm", "Top", ""), QStringLiteral("44"));
    EXPECT_EQ(ini.ReadString("Mine", "own", ""), QStringLiteral("yes"));
    EXPECT_EQ(ini.ReadString("Chick", "timesave", ""), QStringLiteral("100000"));
    EXPECT_EQ(ini.ReadString("Chick", "LangAll", ""), QStringLiteral("English.lng"));
    EXPECT_EQ(ini.ReadString("Chick", "NewCreate", ""), QLatin1String(kNewCreateMarker));
    // Infoold follows width directly, so added keys go right after the last key of their section,
    // not after the blank line below it.
    EXPECT_TRUE(after.startsWith("; kept comment\r\n[TMainForm]\r\nLeft=222\r\nwidth=1000\r\nInfoold=1024x768\r\n"));
    // Every key of the default text is there once, under its section.
    QString section;
    for (const QString& line : DefaultOptionsLines()) {
        if (line.startsWith('[')) {
            section = line.mid(1, line.size() - 2);
            EXPECT_EQ(after.toLower().count("[" + text::ToCp1251(section.toLower()) + "]\r\n"), 1) << line.toStdString();
            continue;
        }
        const QString key = line.left(line.indexOf('='));
        const QStringList keys = ini.ReadSection(section);
        // Anchors and escaping hold the match to the whole key. Without them a search for Use_sim1
        // would also count Use_sim12, and the dot in AHMPageSetupDialog1.MarginsBottom would match
        // any character. Letter case is ignored, so a key doubled in other case is counted too.
        EXPECT_EQ(keys.filter(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(key)),
                                                 QRegularExpression::CaseInsensitiveOption))
                      .size(),
                  1)
            << section.toStdString() << " " << key.toStdString();
    }
    // A second run finds the marker and changes nothing.
    EXPECT_FALSE(ReserveSave());
    EXPECT_EQ(testsupport::ReadProgramFile(kOptions), after);
}

// The marker is found in lower case too, and its value need not be the default 10220044: here 1 is
// enough. The file then stays as it was, although it lacks most default keys.
TEST(ReserveSave, LeavesAMarkedFileAlone) {
    const QByteArray before("[chick]\r\nnewcreate=1\r\navto=0\r\n");
    testsupport::WriteProgramFile(kOptions, before);
    EXPECT_FALSE(ReserveSave());
    EXPECT_EQ(testsupport::ReadProgramFile(kOptions), before);
}

TEST(ReserveSave, RefusedWriteGivesTheExactMessage) {
    // A folder in the file's place refuses the write for any user.
    QDir(testsupport::ProgramFolder()).mkdir(kOptions);
    try {
        // If this returns without throwing, FAIL ends the test. An exception of another type
        // passes the catch by and GoogleTest reports it as a failure.
        ReserveSave();
        FAIL() << "no exception";
    } catch (const win::EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + OptionsFilePath());
    }
}

TEST(ReserveSave, ReadOnlyFileGivesTheExactMessage) {
    // Without NewCreate there are keys to add, so ReserveSave has to write. A marked file is left
    // alone and would not bring about the refusal.
    const QByteArray before("[Chick]\r\navto=1\r\n");
    testsupport::WriteProgramFile(kOptions, before);
    QFile::setPermissions(OptionsFilePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        ReserveSave();
        FAIL() << "no exception";
    } catch (const win::EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + OptionsFilePath());
    }
    EXPECT_EQ(testsupport::ReadProgramFile(kOptions), before);
}

} // namespace

// A file that cannot be written: the run reads and writes a copy, the file stays as it is.
TEST(SessionCopy, StandsInForAFileThatCannotBeWritten) {
    // The last two fields show where the values in the copy come from. With a folder both come
    // from the default text, 600000 and 89. An unmarked file keeps its 100000 and gets Left added.
    // A marked file gets no additions, so timesave falls back to the catalogue's default 6, while
    // Left stays 5.
    struct Case {
        const char* name;
        bool folder;
        QByteArray content;
        const char* timesave;
        const char* left;
    } cases[] = {
        {"folder in its place", true, QByteArray(), "600000", "89"},
        {"read-only file without the marker", false, QByteArray("[Chick]\r\ntimesave=100000\r\n"), "100000", "89"},
        {"read-only marked file", false, QByteArray("[Chick]\r\nNewCreate=10220044\r\n[TMainForm]\r\nLeft=5\r\n"), "6", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before UseSessionCopy, because OptionsFilePath returns another path while the copy
        // is active.
        const QString real = OptionsFilePath();
        // A file or a folder may be left here from before, and each of these two calls removes
        // only its own kind.
        QFile::remove(real);
        QDir(real).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(real));
        } else {
            testsupport::WriteProgramFile(kOptions, c.content);
            QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        ASSERT_TRUE(UseSessionCopy());
        EXPECT_TRUE(SessionCopyActive());
        EXPECT_NE(OptionsFilePath(), real);
        {
            // The inner block ends ini before EndSessionCopy, so this accessor does not outlive
            // the copy it works on.
            win::TIniFile ini = OpenOptions();
            EXPECT_EQ(ReadText(ini, OptionId::ChickTimesave), QLatin1String(c.timesave));
            // The default -1 differs from each expected value, so a missing key cannot pass
            // unnoticed.
            EXPECT_EQ(ReadInt(ini, OptionId::TMainFormLeft, -1), QByteArray(c.left).toInt());
            WriteInt(ini, OptionId::TMainFormLeft, 333);  // no exception
            EXPECT_EQ(ReadInt(ini, OptionId::TMainFormLeft, -1), 333);
        }
        EndSessionCopy();
        EXPECT_FALSE(SessionCopyActive());
        EXPECT_EQ(OptionsFilePath(), real);
        // The 333 written above must have gone to the copy alone: a folder is still a folder, a
        // file still has its old bytes.
        if (c.folder) EXPECT_TRUE(QFileInfo(real).isDir());
        else EXPECT_EQ(testsupport::ReadProgramFile(kOptions), c.content);
        // Gives write permission back, so that the next case can replace the file.
        QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    }
    QDir(OptionsFilePath()).removeRecursively();
}
