/*
 * Checks how version strings are read from ELF files: from the built program and library, from
 * damaged or foreign files, and from raw block bytes. TVersionInfo takes a file and answers
 * lookups by backslash-separated keys, while ParseVersionBlock turns the bytes into key and value
 * pairs. A file that cannot be used is expected to give no block and empty values, not an error.
 */
#include "win/VersionInfo.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using win::TVersionInfo;

namespace {

const QString kFileVersion = QStringLiteral("StringFileInfo\\041904E3\\FileVersion");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(VersionInfo, ReadBackFromBuiltDeliverables) {
    const struct {
        const char* file;
        const char* originalName;
    } cases[] = {{"orvik", "orvik.exe"}, {"libvaskel.so", "Vaskel.dll"}};
    for (const auto& c : cases) {
        const TVersionInfo info(testsupport::BuiltProgramFolder() + QString::fromLatin1(c.file));
        ASSERT_TRUE(info.HasBlock()) << c.file;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(info.Value(kFileVersion)).hasMatch())
            << c.file << " " << info.Value(kFileVersion).toStdString();
        EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\ProductVersion")), info.Value(kFileVersion));
        EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\OriginalFilename")), QString::fromLatin1(c.originalName));
        EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\ProductName")), QStringLiteral("Orvik.1"));
        EXPECT_EQ(info.Value(QStringLiteral("VarFileInfo\\Translation")), QStringLiteral("041904E3"));
        EXPECT_EQ(info.Value(QStringLiteral("NoSuchKey")), QString());
    }
    // The build's version gets a fourth part appended, so 1.2.3 would be reported as 1.2.3.0.
    EXPECT_EQ(TVersionInfo(testsupport::BuiltProgramFolder() + QStringLiteral("orvik")).Value(kFileVersion),
              QStringLiteral(ORVIK_VERSION ".0"));
}

TEST(VersionInfo, FilesWithoutABlockGiveNothing) {
    const QString folder = testsupport::ProgramFolder();
    const QByteArray orvik = readFile(testsupport::BuiltProgramFolder() + QStringLiteral("orvik"));
    // Stops the test if the program could not be read, because the code below writes to fixed
    // positions up to byte 61.
    ASSERT_GT(orvik.size(), 4096);
    QByteArray badOffsets = orvik;
    // Bytes 40 to 47 of a 64-bit ELF header hold the section table's offset; all ones is the
    // largest 64-bit value, so adding a table size to it would wrap around.
    for (int i = 40; i < 48; ++i) badOffsets[i] = char(0xFF);  // section table far past the end
    QByteArray badCount = orvik;
    // Bytes 60 and 61 hold the number of sections, here 65535.
    badCount[60] = char(0xFF);
    badCount[61] = char(0xFF);  // more sections than the file holds
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", "just some text, not a program"},
        {"elf magic only", "\x7F" "ELF"},
        {"truncated header", orvik.left(40)},
        {"truncated before sections", orvik.left(orvik.size() / 2)},
        {"bad section offset", badOffsets},
        {"bad section count", badCount},
        {"elf32", QByteArray("\x7F" "ELF\x01\x01\x01") + QByteArray(100, '\0')},
    };
    // The 40-byte case ends just before the section offset. The elf32 case is 107 bytes long, more
    // than the 64 of a 64-bit header, so its length alone does not rule it out.
    for (const auto& c : cases) {
        const QString path = folder + QString::fromLatin1(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(TVersionInfo(path).HasBlock()) << c.name;
        EXPECT_EQ(TVersionInfo(path).Value(kFileVersion), QString()) << c.name;
    }
    EXPECT_FALSE(TVersionInfo(folder + QStringLiteral("does not exist")).HasBlock());
    EXPECT_FALSE(TVersionInfo(folder).HasBlock());  // a folder
}

TEST(VersionInfo, BlockParsing) {
    using win::ParseVersionBlock;
    // Lengths are given explicitly because the data contains NULs. This block differs from the
    // accepted one in the last character of its signature; the next has the signature but no NUL
    // after it.
    EXPECT_TRUE(ParseVersionBlock(QByteArray("ORVIKVERSION2\0a\0b\0\0", 20)).isEmpty());
    EXPECT_TRUE(ParseVersionBlock(QByteArray("ORVIKVERSION1", 13)).isEmpty());
    // After the signature come keys and values, each ended by a NUL, until an empty key. k1 has
    // v1, k2 has an empty value, and the next NUL is the empty key that ends the list, so k3 is
    // not read.
    const auto e = ParseVersionBlock(QByteArray("ORVIKVERSION1\0k1\0v1\0k2\0\0\0k3\0v3\0", 31));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[1].first, QStringLiteral("k2"));
    EXPECT_EQ(e[1].second, QString());
    // A value cut off at the end of the section is dropped.
    EXPECT_EQ(ParseVersionBlock(QByteArray("ORVIKVERSION1\0k1\0v1", 19)).size(), 0);
}

} // namespace
