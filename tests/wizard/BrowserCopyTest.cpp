/*
 * Covers the temporary copy of a page that is written for viewing in a browser. BrowserCopyPath
 * gives the preferred name, BrowserCopyBytes the encoded content, and WriteBrowserCopy writes the
 * file under that name or the next one it may use. Ownership rests on stamps: a file may be
 * replaced or removed only while StampOf still gives the value remembered for it.
 */
#include "TestEnvironment.h"
#include "editing/wizard/BrowserCopy.h"
#include "vcl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wizard;

TEST(BrowserCopyPath, BesideTheDocumentElseInTheFallbackFolder) {
    // Only an absolute document path supplies the folder. A relative one keeps just its file name,
    // so sub/a.htm becomes Temp_a.htm in the fallback folder, which may come with or without a
    // trailing slash.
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

TEST(BrowserCopyBytes, CrLfLineEndsInThePagesOwnEncoding) {
    const QByteArray bom("\xEF\xBB\xBF");
    const QString cp1251 = QStringLiteral("<meta charset=\"windows-1251\">");
    const QString koi8 = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; Charset=koi8-r\">");
    const QString utf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><meta charset=utf-8>");
    // A lone CR becomes CR LF and an existing pair is not doubled, so "a\r\nb\rc" ends up with two
    // pairs. The byte order mark is added when nothing is declared or the declared encoding cannot
    // hold the text; a declared encoding that fits is used without a mark.
    struct Case { QString text; QByteArray bytes; } cases[] = {
        {"<p>\n</p>\n", bom + "<p>\r\n</p>\r\n"},  // nothing declared
        {"a\r\nb\rc", bom + "a\r\nb\r\nc"},
        {QStringLiteral("Привет"), bom + QStringLiteral("Привет").toUtf8()},
        {cp1251 + QStringLiteral("Привет"), cp1251.toLatin1() + "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {koi8 + QStringLiteral("Привет"), koi8.toLatin1() + "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {utf8 + QStringLiteral("\u4E2D"), (utf8 + QStringLiteral("\u4E2D")).toUtf8()},
        // A character the declared page lacks: the whole text in UTF-8 under a mark.
        {cp1251 + QStringLiteral("\u4E2D|"), bom + (cp1251 + QStringLiteral("\u4E2D|")).toUtf8()},
        {"", bom},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserCopyBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(WriteBrowserCopy, TakesAFreeNameBesideTheDocumentElseInTheProgramFolder) {
    QTemporaryDir docs;
    const QString program = testsupport::ProgramFolder();
    const QString document = docs.filePath("a.htm");
    const QByteArray bom("\xEF\xBB\xBF");

    EXPECT_EQ(WriteBrowserCopy(document, program, "x\ny"), docs.filePath("Temp_a.htm"));
    EXPECT_EQ(testsupport::ReadFile(docs.filePath("Temp_a.htm")), bom + "x\r\ny");

    // A folder in the way of the copy's name: the next free name.
    ASSERT_TRUE(QFile::remove(docs.filePath("Temp_a.htm")));
    ASSERT_TRUE(QDir(docs.path()).mkdir("Temp_a.htm"));
    // The number goes before the extension and starts at 2; a name without an extension gets it at
    // the end.
    EXPECT_EQ(WriteBrowserCopy(document, program, "z"), docs.filePath("Temp_a_2.htm"));
    EXPECT_EQ(testsupport::ReadFile(docs.filePath("Temp_a_2.htm")), bom + "z");

    // A document whose folder is gone.
    EXPECT_EQ(WriteBrowserCopy(docs.filePath("gone/b.htm"), program, "b"), program + "Temp_b.htm");
    // A name without an extension.
    testsupport::WriteFile(program + "Temp_Document", "user's");
    EXPECT_EQ(WriteBrowserCopy("Document", program, "u"), program + "Temp_Document_2");

    try {
        // Neither folder exists, so there is nowhere left to write; the message names the path in
        // the program folder, the last place tried.
        WriteBrowserCopy(docs.filePath("gone/c.htm"), docs.filePath("no program folder"), "z");
        ADD_FAILURE() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot create file \"" + docs.filePath("no program folder/Temp_c.htm\"")))
            << e.Message().toStdString();
    }
    // No hidden file beginning with .Temp_ may be left beside the document after these writes.
    EXPECT_TRUE(QDir(docs.path()).entryList(QStringList{".Temp_*"}, QDir::Hidden | QDir::Files).isEmpty());
}

TEST(WriteBrowserCopy, NeverReplacesAFileOfTheUsersButItsOwnCopyWhole) {
    QTemporaryDir docs;
    const QString document = docs.filePath("a.htm");
    const QByteArray users(411, 'u');
    testsupport::WriteFile(docs.filePath("Temp_a.htm"), users);
    // No list of own copies is passed, so the existing Temp_a.htm counts as the user's and the
    // next name is taken.
    const QString first = WriteBrowserCopy(document, testsupport::ProgramFolder(), "one");
    EXPECT_EQ(first, docs.filePath("Temp_a_2.htm"));
    EXPECT_EQ(testsupport::ReadFile(docs.filePath("Temp_a.htm")), users);

    // Its own copy, unchanged since it was written, is replaced whole.
    testsupport::WriteFile(first, QByteArray(5000, 'o'));
    // The stamp is taken after the 5000 bytes were written, which makes that content the program's
    // own. The new copy is only 6 bytes, the mark and "two", so any leftover of the longer file
    // would show.
    const QList<OwnCopy> own{{first, StampOf(first)}};
    EXPECT_EQ(WriteBrowserCopy(document, testsupport::ProgramFolder(), "two", own), first);
    EXPECT_EQ(testsupport::ReadFile(first), QByteArray("\xEF\xBB\xBFtwo"));

    // Changed by someone since: no longer the program's to replace.
    testsupport::WriteFile(first, "edited");
    // own still carries the earlier stamp, which the edit has made stale. Temp_a.htm and
    // Temp_a_2.htm are therefore both off limits, and the copy becomes Temp_a_3.htm.
    EXPECT_EQ(WriteBrowserCopy(document, testsupport::ProgramFolder(), "three", own), docs.filePath("Temp_a_3.htm"));
    EXPECT_EQ(testsupport::ReadFile(first), QByteArray("edited"));
}

TEST(RemoveIfUnchanged, DeletesOnlyTheFileThatWasWritten) {
    QTemporaryDir docs;
    const QString path = docs.filePath("Temp_a.htm");
    ASSERT_TRUE(WriteWhole(path, "copy"));
    const QString stamp = StampOf(path);
    ASSERT_FALSE(stamp.isEmpty());

    // Something else saved under the same name in the meantime.
    ASSERT_TRUE(WriteWhole(path, "copy"));
    // The bytes are the same as before, yet the old stamp no longer matches, so a stamp depends on
    // more than the content.
    EXPECT_FALSE(RemoveIfUnchanged(path, stamp));
    EXPECT_TRUE(QFile::exists(path));

    // An empty stamp never permits deletion. StampOf returns one for a missing file or a folder,
    // so a copy that could not be stamped is left alone.
    EXPECT_FALSE(RemoveIfUnchanged(path, QString()));
    EXPECT_TRUE(QFile::exists(path));

    EXPECT_TRUE(RemoveIfUnchanged(path, StampOf(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(RemoveIfUnchanged(path, stamp));  // already gone: nothing to do
    EXPECT_TRUE(StampOf(path).isEmpty());
    EXPECT_TRUE(StampOf(docs.path()).isEmpty());   // folders are never a copy
}
