// Test entry: a headless QApplication and a temporary program and registry folder per test.
#include "TestEnvironment.h"

#include "vcl/CommonDialogs.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {

// Holds the running test's folder, with "program" and "registry" inside it. Resetting the pointer
// deletes the folder and all the test wrote there, so it is null between tests.
std::unique_ptr<QTemporaryDir> currentDir;

// Gives each test its folders through gtest's event hooks, which run outside the fixture's own
// set-up and tear-down. A fixture can therefore use ProgramFolder() in its constructor. main()
// appends the object to gtest's listener list, which then owns and deletes it.
class PerTestFolders : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        currentDir = std::make_unique<QTemporaryDir>();
        QDir(currentDir->path()).mkpath(QStringLiteral("program"));
        QDir(currentDir->path()).mkpath(QStringLiteral("registry"));
        win::SetProgramFolderForTesting(currentDir->path() + QStringLiteral("/program"));
        // The last argument lets setenv replace the value left by the test before. Child processes
        // a test starts inherit the variable too.
        setenv("ORVIK_REGISTRY_DIR", QFile::encodeName(currentDir->path() + QStringLiteral("/registry")).constData(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        win::SetProgramFolderForTesting(QString());
        // Installing again drops modal actions the test pushed but did not use, so they cannot
        // answer a window of the next test.
        vcl::ModalDriver::Install(true);
        vcl::Application().SetOnException(nullptr);
        currentDir.reset();
    }
};

// A message box that no test script expects fails the test instead of blocking it.
class UnexpectedMessageBoxes : public vcl::IMessageBoxService {
    // ADD_FAILURE is not fatal, so the caller needs an answer to go on: OK where that is the one
    // button, otherwise Cancel.
    int Show(const vcl::MessageBoxRequest& r) override {
        ADD_FAILURE() << "unexpected message box: " << r.caption.toStdString() << ": " << r.text.toStdString();
        return r.Buttons() == vcl::MB_OK ? vcl::IDOK : vcl::IDCANCEL;
    }
};

// A file or colour chooser that no test script expects cancels and fails the test.
class UnexpectedCommonDialogs : public vcl::ICommonDialogService {
    std::optional<QString> ChooseFile(QWidget*, const vcl::FileDialogRequest& r) override {
        ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override {
        ADD_FAILURE() << "unexpected font dialog";
        return std::nullopt;
    }
};

} // namespace

QString ProgramFolder() { return win::ProgramFolder(); }

QString BuiltProgramFolder() {
    // The build's own program folder, unless the run names another one.
    const char* dir = std::getenv("ORVIK_BUILD_PROGRAM_DIR");
    // An empty variable counts as unset; the fallback path is fixed when the tests are built.
    QString d = dir && *dir ? QString::fromLocal8Bit(dir) : QString::fromUtf8(ORVIK_BUILT_PROGRAM_DIR);
    // Callers append bare file names, so the separator must be there.
    if (!d.endsWith('/')) d += '/';
    return d;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(bytes);
}

void WriteProgramFile(const QString& relativePath, const QByteArray& bytes) {
    const QString path = ProgramFolder() + relativePath;
    // QFile::open does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFile(path, bytes);
}

QByteArray ReadProgramFile(const QString& relativePath) { return ReadFile(ProgramFolder() + relativePath); }

void InstallLanguageFiles() {
    for (const char* name : {"Russian (default).lng", "English.lng"}) {
        const QString file = QString::fromUtf8(name);
        // QFile::copy refuses to overwrite, so a language file the test has already written stays
        // as it is.
        QFile::copy(BuiltProgramFolder() + file, ProgramFolder() + file);
    }
}

bool InstallCompanionLibrary(const QString& builtLibrary) {
    const QString target = ProgramFolder() + QStringLiteral("libvaskel.so");
    // Removed first because QFile::copy does not replace an existing file. If the removal fails,
    // the copy fails as well and the caller gets false.
    QFile::remove(target);
    return QFile::copy(builtLibrary, target);
}

} // namespace testsupport

int main(int argc, char** argv) {
    // Must come before QApplication, which loads the platform plugin in its constructor. A
    // platform chosen by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The services are handed over as plain pointers, so static storage keeps them alive through
    // the whole run, including when ScriptedMessageBoxes puts the previous service back.
    static testsupport::UnexpectedMessageBoxes unexpected;
    vcl::SetMessageBoxService(&unexpected);
    static testsupport::UnexpectedCommonDialogs unexpectedDialogs;
    vcl::SetCommonDialogService(&unexpectedDialogs);
    vcl::ModalDriver::Install(true);
    vcl::ModalDriver::SetUnscripted([](vcl::TForm& form) {
        ADD_FAILURE() << "unexpected modal window: " << form.objectName().toStdString() << " \""
                      << form.Caption().toStdString() << "\"";
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::PerTestFolders);
    return RUN_ALL_TESTS();
}
