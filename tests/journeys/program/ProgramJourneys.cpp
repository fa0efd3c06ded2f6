// The program as a user meets it: start from a fresh install, work, exit, start again.
#include "Journey.h"

#include "win/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::Journey;
using testsupport::ReadFile;

TEST(FreshInstall, StartsShowsAnUntitledDocumentAndExits) {
    Journey j;
    j.Start();
    EXPECT_TRUE(j.Window().isVisible());
    EXPECT_TRUE(j.Caption().endsWith(QStringLiteral(" - Orvik.1"))) << j.Caption().toStdString();
    EXPECT_TRUE(QFileInfo::exists(j.File(QStringLiteral("Options_Orvik.1.ini"))));
    j.Exit();
}

TEST(PlainText, TypedTextIsSavedAndComesBackAfterARestart) {
    Journey j;
    j.Start();
    const QString file = j.Documents() + QStringLiteral("note.txt");
    QFile::remove(file);
    testsupport::WriteFile(file, QByteArray("first line\r\n"));
    j.Open(file);
    // The file ends its line with CR and LF, while the editor's text has a single \n there, so
    // "first line\r\n" is expected back as "first line\n".
    EXPECT_EQ(j.Text(), QStringLiteral("first line\n"));
    j.Type(QStringLiteral("more"));
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    // Only the presence of the word is checked, so the test does not depend on where the caret
    // stands after opening.
    EXPECT_TRUE(ReadFile(file).contains("more")) << ReadFile(file).toStdString();
    j.Restart();
    j.Open(file);
    EXPECT_TRUE(j.Text().contains(QStringLiteral("more"))) << j.Text().toStdString();
    j.Exit();
}

TEST(Restarts, EveryStartOpensTheDocumentAgain) {
    Journey j;
    j.Start();
    const QString file = j.Documents() + QStringLiteral("again.txt");
    testsupport::WriteFile(file, QByteArray("same text\r\n"));
    // Each pass opens the file in a program just started and ends with a restart. Ten passes make
    // eleven starts with the one before the loop, and Exit closes the last.
    for (int start = 0; start < 10; ++start) {
        j.Open(file);
        EXPECT_EQ(j.Text(), QStringLiteral("same text\n")) << "start " << start;
        j.Restart();
    }
    j.Exit();
}
