#include "TestEnvironment.h"
#include "editing/wizard/BrowserCopy.h"
#include "vcl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wizard;

TEST(BrowserCopyPath, BesideTheDocumentElseInTheFallbackFolder) {
    struct Case { QString document, fallback, expected; } cases[] = {
        {"/docs/a.htm", "/prog/", "/docs/Temp_a.htm"},
        {"/docs/sub dir/Page.HTML", "/prog/", "/docs/sub dir/Temp_Page.HTML"},
        {"/a.htm", "/prog", "/Temp_a.htm"},
        {"Document", "/prog/", "/prog/Temp_Document"},  // untitled: no folder of its own
        {"Document", "/prog", "/prog/Temp_Document"},
        {"sub/a.htm", "/prog/", "/prog/Temp_a.htm"},     // never the working folder
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserCopyPath(c.document, c.fallback), c.expected) << c.document.toStdString();
}

TEST(BrowserCopyBytes, CrLfLineEndsInWindows1251) {
    struct Case { QString text; QByteArray bytes; } cases[] = {
        {"<p>\n</p>\n", "<p>\r\n</p>\r\n"},
        {"a\r\nb\rc", "a\r\nb\r\nc"},
        {QStringLiteral("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {QStringLiteral("\u4E2D|"), "?|"},  // outside the code page
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserCopyBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(WriteBrowserCopy, FallsBackToTheProgramFolderAndRaisesWhenNeitherTakesIt) {
    QTemporaryDir docs;
    const QString program = testsupport::ProgramFolder();
    const QString document = docs.filePath("a.htm");

    EXPECT_EQ(WriteBrowserCopy(document, program, "x\ny"), docs.filePath("Temp_a.htm"));
    EXPECT_EQ(testsupport::ReadFile(docs.filePath("Temp_a.htm")), QByteArray("x\r\ny"));

    // A folder in the way of the copy beside the document.
    ASSERT_TRUE(QFile::remove(docs.filePath("Temp_a.htm")));
    ASSERT_TRUE(QDir(docs.path()).mkdir("Temp_a.htm"));
    EXPECT_EQ(WriteBrowserCopy(document, program, "z"), program + "Temp_a.htm");
    EXPECT_EQ(testsupport::ReadProgramFile("Temp_a.htm"), QByteArray("z"));

    // A document whose folder is gone.
    EXPECT_EQ(WriteBrowserCopy(docs.filePath("gone/b.htm"), program, "b"), program + "Temp_b.htm");

    ASSERT_TRUE(QFile::remove(program + "Temp_a.htm"));
    ASSERT_TRUE(QDir(program).mkdir("Temp_a.htm"));
    try {
        WriteBrowserCopy(document, program, "z");
        ADD_FAILURE() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + program + "Temp_a.htm\"")) << e.Message().toStdString();
    }
}

TEST(WriteBrowserCopy, ReplacesAnOldCopyWhole) {
    QTemporaryDir docs;
    const QString document = docs.filePath("a.htm");
    testsupport::WriteFile(docs.filePath("Temp_a.htm"), QByteArray(5000, 'o'));
    WriteBrowserCopy(document, testsupport::ProgramFolder(), "new");
    EXPECT_EQ(testsupport::ReadFile(docs.filePath("Temp_a.htm")), QByteArray("new"));
}

TEST(RemoveIfUnchanged, DeletesOnlyTheFileThatWasWritten) {
    QTemporaryDir docs;
    const QString path = docs.filePath("Temp_a.htm");
    ASSERT_TRUE(WriteWhole(path, "copy"));
    const QString stamp = StampOf(path);
    ASSERT_FALSE(stamp.isEmpty());

    // Something else saved under the same name in the meantime.
    ASSERT_TRUE(WriteWhole(path, "copy"));
    EXPECT_FALSE(RemoveIfUnchanged(path, stamp));
    EXPECT_TRUE(QFile::exists(path));

    EXPECT_FALSE(RemoveIfUnchanged(path, QString()));
    EXPECT_TRUE(QFile::exists(path));

    EXPECT_TRUE(RemoveIfUnchanged(path, StampOf(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(RemoveIfUnchanged(path, stamp));  // already gone: nothing to do
    EXPECT_TRUE(StampOf(path).isEmpty());
    EXPECT_TRUE(StampOf(docs.path()).isEmpty());   // folders are never a copy
}
