#pragma once
// A main window over a companion library of the test's choice, with the type lists the test
// writes; the file dialogs answer with the file the test names in `chosen`. Only for tests
// that link the main program.
#include "ScriptedDialogs.h"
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
    struct ChosenFile : ScriptedDialogs {
        explicit ChosenFile(const QString& chosen) : chosen_(chosen) {}
        std::optional<QString> ChooseFile(QWidget* parent, const vcl::FileDialogRequest& r) override {
            everyFile = chosen_;
            return ScriptedDialogs::ChooseFile(parent, r);
        }
        const QString& chosen_;
    } files{chosen};

    // Installs the library, the language files and the type lists ("Bases/..." and their
    // content), then makes the window.
    void MakeWindow(const QString& library, const std::vector<std::pair<const char*, const char*>>& typeLists) {
        ASSERT_TRUE(InstallCompanionLibrary(library));
        InstallLanguageFiles();
        for (const auto& [file, content] : typeLists) WriteProgramFile(QString::fromUtf8(file), content);
        form = std::make_unique<TMainForm>();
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
