#pragma once
// What the settings dialog's tests share: the options file, the program folder in the
// registry, and a main window made of state only.
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/SettingsHost.h"
#include "win/IniFile.h"
#include "win/Registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace settingstest {

using settingsdlg::SettingsHost;
using testsupport::ProgramFolder;

inline QString stored(const QString& section, const QString& key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString(section, key, QStringLiteral("<none>"));
}
inline void store(const QString& section, const QString& key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString(section, key, value);
}
// The program folder as the start-up leaves it, so that the dialog's folder check is quiet.
inline void storeProgramFolder() {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true));
    reg.WriteString(QStringLiteral("DirOrvik2"), ProgramFolder());
    reg.CloseKey();
}

// The main window as state only, with real timers.
struct FakeHost : SettingsHost {
    vcl::TTimer avto22{nullptr, QStringLiteral("avto22"), 100000, true};
    vcl::TTimer timer18{nullptr, QStringLiteral("Timer18"), 1000, true};
    vcl::TTimer timer20{nullptr, QStringLiteral("Timer20"), 30000, false};
    vcl::TTimer* Timer(const QString& name) override {
        if (name == QLatin1String("avto22")) return &avto22;
        if (name == QLatin1String("Timer18")) return &timer18;
        if (name == QLatin1String("Timer20")) return &timer20;
        return nullptr;
    }
    // The main window's handlers of its panel boxes.
    void SetChecked(const QString& name, bool on) override {
        SettingsHost::SetChecked(name, on);
        if (name == QLatin1String("SeSkinCheckBox2")) SetVisible(QStringLiteral("RzSizePanel1"), on);
        if (name == QLatin1String("SeSkinCheckBox3")) SetVisible(QStringLiteral("Panel3"), on && !Visible(QStringLiteral("Panel6")));
        if (name == QLatin1String("SeSkinCheckBox4")) SetVisible(QStringLiteral("StatusBar"), on);
    }
    void SetRecent(const QStringList& paths) { recent_ = paths; }
    QStringList FontNames() const override { return {QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("Times")}; }
};

// The dialog over a FakeHost, with the program folder in the registry.
struct OptionsEditorFixture : ::testing::Test {
    FakeHost host;
    testsupport::ScriptedMessageBoxes boxes;
    void SetUp() override {
        settingsdlg::UnitState() = {};
        storeProgramFolder();
    }
    std::unique_ptr<TOptions_editor> open() { return std::make_unique<TOptions_editor>(nullptr, host); }
};

// The real main window, built in each test; the settings command shows the dialog over it.
struct MainWindowSettings : ::testing::Test {
    std::unique_ptr<testsupport::ScriptedMessageBoxes> boxes;
    std::unique_ptr<TMainForm> main;
    void SetUp() override {
        settingsdlg::UnitState() = {};
        storeProgramFolder();
        testsupport::InstallLanguageFiles();
        boxes = std::make_unique<testsupport::ScriptedMessageBoxes>();
    }
    void TearDown() override {
        main.reset();
        boxes.reset();
    }
};

} // namespace settingstest
