#pragma once
// A main window over a companion library of the test's choice, with the type lists the test
// writes; the open dialog answers with the file the test names. Only for tests that link
// the main program.
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

struct DocumentWindowFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QTemporaryDir docs;
    QString chosen;

    // Installs the library, the language files and the type lists ("Bases/..." and their
    // content), then makes the window.
    void MakeWindow(const QString& library, const std::vector<std::pair<const char*, const char*>>& typeLists) {
        ASSERT_TRUE(InstallCompanionLibrary(library));
        InstallLanguageFiles();
        for (const auto& [file, content] : typeLists) WriteProgramFile(QString::fromUtf8(file), content);
        form = std::make_unique<TMainForm>();
        form->BrowseForFileName = [this](QString& name, const QString&, const QString&, const QString&) {
            name = chosen;
            return !chosen.isEmpty();
        };
    }
    void TearDown() override {
        form.reset();
        FreeCompanionLibrary();
    }
    QString doc(const char* name) const { return docs.filePath(QString::fromUtf8(name)); }
    void open(const QString& path) {
        chosen = path;
        UserClick(form->FileOpenCmd);
    }
};

} // namespace testsupport
