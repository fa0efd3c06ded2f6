/*
 * Covers turning document names into URLs, mapping Windows program names to files in the program
 * folder, starting a process, and replacing the shell behind win::Shell(). The first tests call
 * TDesktopShell directly, and one of them really runs a script. The last goes through win::Shell()
 * while a TRecordingShell is alive, so its calls are recorded instead of carried out.
 */
#include "win/RecordingShell.h"
#include "win/Shell.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using win::TDesktopShell;

TEST(Shell, DocumentUrls) {
    const QString folder = testsupport::ProgramFolder();
    // The spelling on disk differs from the help\readme.txt asked for below, so that case has to
    // turn the backslash and match names regardless of case.
    testsupport::WriteProgramFile(QStringLiteral("Help/Readme.TXT"), "x");
    const struct {
        QString in, out;
    } cases[] = {
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"www.example.org", "http://www.example.org"},
        {"/tmp/a b.txt", "file:///tmp/a%20b.txt"},
        {"-rf", QUrl::fromLocalFile(folder + "-rf").toString(QUrl::FullyEncoded)},  // never an option
        {"help\\readme.txt", QUrl::fromLocalFile(folder + "Help/Readme.TXT").toString(QUrl::FullyEncoded)},
    };
    for (const auto& c : cases) EXPECT_EQ(TDesktopShell::DocumentUrl(c.in), c.out) << c.in.toStdString();
}

TEST(Shell, ProgramPaths) {
    const QString folder = testsupport::ProgramFolder();
    // The .exe ending is dropped and the name lowercased; an absolute path passes through
    // untouched.
    EXPECT_EQ(TDesktopShell::ProgramPath(QStringLiteral("Pirrune.exe")), folder + QStringLiteral("pirrune"));
    EXPECT_EQ(TDesktopShell::ProgramPath(QStringLiteral("orvik.exe")), folder + QStringLiteral("orvik"));
    EXPECT_EQ(TDesktopShell::ProgramPath(QStringLiteral("/usr/bin/env")), QStringLiteral("/usr/bin/env"));
}

TEST(Shell, StartsProgramDetachedWithArgumentList) {
    // A script that records its arguments; a shell would expand "$(...)" and split on blanks.
    const QString folder = testsupport::ProgramFolder();
    // The script writes to a temporary name and renames it when done, so the waiting loop cannot
    // see a half-written result. The brackets make the bounds of each argument visible.
    testsupport::WriteProgramFile(QStringLiteral("pirrune"),
                                  "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    QFile::setPermissions(folder + "pirrune", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TDesktopShell shell;
    ASSERT_TRUE(shell.StartProgram(QStringLiteral("Pirrune.exe"), {QStringLiteral("a b"), QStringLiteral("$(touch x)")}, {}));
    const QString out = folder + QStringLiteral("pirrune.out");
    // A detached start returns without waiting for the script, so this polls for up to 500 * 10
    // ms, about 5 seconds.
    for (int i = 0; i < 500 && !QFileInfo::exists(out); ++i) QThread::msleep(10);
    EXPECT_EQ(testsupport::ReadProgramFile(QStringLiteral("pirrune.out")), QByteArray("[a b]\n[$(touch x)]\n"));
    EXPECT_FALSE(QFileInfo::exists(folder + "x"));
    EXPECT_FALSE(shell.StartProgram(QStringLiteral("Missing.exe"), {}, {}));
}

TEST(Shell, RecordingShellStandsInWhileItLives) {
    {
        // Constructing the object is enough to put it behind win::Shell(); the end of the block
        // gives the desktop shell back.
        win::TRecordingShell fake;
        EXPECT_TRUE(win::Shell().OpenDocument(QStringLiteral("http://example.org")));
        win::Shell().StartProgram(QStringLiteral("Pirrune.exe"), {QStringLiteral("-x")});
        win::Shell().RestartSelf();
        win::Shell().TrimWorkingSet();
        ASSERT_EQ(fake.calls.size(), 4);
        EXPECT_EQ(fake.calls[0].what, QStringLiteral("open"));
        EXPECT_EQ(fake.calls[1].target, QStringLiteral("Pirrune.exe"));
        EXPECT_EQ(fake.calls[1].arguments, QStringList{"-x"});
        EXPECT_EQ(fake.calls[2].what, QStringLiteral("restart"));
    }
    EXPECT_NE(dynamic_cast<TDesktopShell*>(&win::Shell()), nullptr);
    win::Shell().TrimWorkingSet();  // harmless for real
}
