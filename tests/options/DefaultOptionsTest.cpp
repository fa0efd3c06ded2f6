// The default options text and the reserve save that writes it.
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace options;

namespace {

const QString kOptions = QLatin1String(kOptionsFileName);

TEST(DefaultOptions, TextIsWindows1251WithCrLf) {
    const QByteArray bytes = DefaultOptionsBytes();
    EXPECT_TRUE(bytes.startsWith("[Chick]\r\nNewCreate=10220044\r\ntolkochten=0\r\n"));
    EXPECT_TRUE(bytes.endsWith("Start_creat_ok=1\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // "№", "™", "—", "‰", "¶" and "…" are single Windows-1251 bytes.
    EXPECT_TRUE(bytes.contains("Use_sim2=\xB9\r\n"));
    EXPECT_TRUE(bytes.contains("Use_sim5=\x99\r\n"));
    EXPECT_TRUE(bytes.contains("Use_sim12=\x97\r\nUse_sim13=\x89\r\n"));
    EXPECT_TRUE(bytes.contains("Dopsymbol=\xB6 @ $ # % ~ \x99 { } \x85\r\n"));
    // Lines longer than the memo's width stay whole.
    EXPECT_TRUE(bytes.contains("\r\nAHMPageSetupDialog1.MarginsBottom=25\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCertificate=Skins\\Star sky.mskn\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[hot_key_2]\r\nopen1=16463\r\n"));
}

TEST(ReserveSave, WritesTheDefaultTextWhenNewCreateIsMissing) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
    };
    for (const Case& c : {Case{"no file", std::nullopt}, Case{"file without the marker", QByteArray("[Chick]\r\navto=1\r\n")},
                          Case{"marker of another value", QByteArray("[Chick]\r\nNewCreate=000000009999\r\n")}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(OptionsFilePath());
        if (c.before) testsupport::WriteProgramFile(kOptions, *c.before);
        EXPECT_TRUE(ReserveSave());
        EXPECT_EQ(testsupport::ReadProgramFile(kOptions), DefaultOptionsBytes());
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(testsupport::ProgramFolder()).entryList(QDir::Files), QStringList{kOptions});
    }
}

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
        ReserveSave();
        FAIL() << "no exception";
    } catch (const win::EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + OptionsFilePath());
    }
}

TEST(ReserveSave, ReadOnlyFileGivesTheExactMessage) {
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
