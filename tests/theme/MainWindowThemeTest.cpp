/*
 * Checks how the main window takes on a skin: directly through ApplySkin, or from stored options
 * through ApplyStoredSkin and ApplyStoredSkinShifts. The fixture puts a good and a broken skin
 * into the program folder and then makes the form, since options and files are read from there.
 * Results are read from the window's palette and from the form's theme link and engine, which have
 * to agree. The global OptSkinMeny3 decides whether a skin reaches the whole application, so tests
 * set it themselves and the fixture sets it back.
 */
#include "TestEnvironment.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "main/theme/ThemeParts.h"
#include "theme/ColorShift.h"
#include "win/IniFile.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

const QColor kCoolWindow(0xdf, 0xe6, 0xee);  // Window of the shipped "cool 21.xskn"

// Writes to the section and file that the form reads its stored options from, so it must run
// before the call that is to see the value.
void store(const char* key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QString::fromLatin1(key), value);
}

struct MainWindowTheme : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QColor applicationWindow;
    // The theme files are installed first because making the form may already apply a stored skin.
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        testsupport::WriteProgramFile(QStringLiteral("Skins/cool 21.xskn"),
                                      testsupport::ReadFile(testsupport::BuiltProgramFolder() + QStringLiteral("Skins/cool 21.xskn")));
        // The Window colour is cut short, "#12" instead of six digits, so the file exists but
        // cannot be used as a skin.
        testsupport::WriteProgramFile(QStringLiteral("Skins/broken.xskn"), "[Skin]\nFormat=1\nName=Broken\n[Palette]\nWindow=#12\n");
        // Taken before the form exists, so TearDown can tell whether the application's own look
        // came back.
        applicationWindow = QApplication::palette().color(QPalette::Window);
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override {
        // The form has to be gone before the palette is compared, since its engine restores the
        // look as it is destroyed.
        form.reset();
        FreeCompanionLibrary();
        // This global outlives the form and would carry the setting into the next test.
        OptSkinMeny3 = 0;
        // The window's engine gives the application its own look back when it goes.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), applicationWindow);
    }
    // The Active group is named so that the result does not depend on whether the window has the
    // focus.
    QColor windowColour() const { return form->palette().color(QPalette::Active, QPalette::Window); }
    QString coolPath() const { return ProgramFolder() + QStringLiteral("Skins/cool 21.xskn"); }
};

} // namespace

TEST_F(MainWindowTheme, ApplySkinChangesTheWindowsPaletteWithTheShifts) {
    // With 0 the skin stays within the window; the application palette is compared at the end of
    // this step.
    OptSkinMeny3 = 0;
    form->ApplySkin(coolPath(), 0, 0);
    EXPECT_EQ(windowColour(), kCoolWindow);
    EXPECT_TRUE(form->Theme->SeForm1.Active());
    EXPECT_EQ(form->Theme->TeThemeLink1.ThemeName(), QStringLiteral("Cool 21"));
    EXPECT_EQ(form->AppliedSkinPath, coolPath());
    // Skins for the window only: the rest of the application keeps its look.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), applicationWindow);

    // The same skin again, now with hue 120 and brightness 20. The shift starts from the skin's
    // own colour and not from the one already shown.
    form->ApplySkin(coolPath(), 120, 20);
    EXPECT_EQ(windowColour(), theme::ShiftColour(kCoolWindow, 120, 20));
    EXPECT_EQ(form->Theme->TeThemeEngine1.DeltaHue(), 120);
    EXPECT_EQ(form->Theme->TeThemeLink1.Brightness(), 20);
    EXPECT_EQ(form->CurrentDeltaHue, 120);
    EXPECT_EQ(form->CurrentBrightness, 20);
}

TEST_F(MainWindowTheme, SkinsEverywhereSkinTheWholeApplication) {
    OptSkinMeny3 = 1;
    form->ApplySkin(coolPath(), 0, 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kCoolWindow);
    // A widget without a parent takes the application's palette, as a dialog opened later would.
    QWidget dialog;
    EXPECT_EQ(dialog.palette().color(QPalette::Window), kCoolWindow);
}

TEST_F(MainWindowTheme, SkinThatCannotBeAppliedThrowsAndChangesNothing) {
    // A working skin with a hue of 10 comes first, so that a failed attempt which reset part of
    // the state would be noticed.
    form->ApplySkin(coolPath(), 10, 0);
    const QColor before = windowColour();
    // Two ways to fail: a file that exists but has a bad colour, and one that does not exist.
    for (const QString& bad : {ProgramFolder() + QStringLiteral("Skins/broken.xskn"), ProgramFolder() + QStringLiteral("Skins/none.xskn")}) {
        EXPECT_THROW(form->ApplySkin(bad, 0, 0), vcl::Exception) << bad.toStdString();
        EXPECT_EQ(windowColour(), before);
        EXPECT_EQ(form->Theme->TeThemeLink1.ThemeFile(), coolPath());
        EXPECT_EQ(form->Theme->TeThemeEngine1.DeltaHue(), 10);
        EXPECT_EQ(form->AppliedSkinPath, coolPath());
    }
}

TEST_F(MainWindowTheme, StoredSkinIsAppliedWhenTheSplashCloses) {
    // A stored skin file needs skins on and the built-in switch off. A known built-in name such as
    // "Flat" then replaces the theme's name while the file stays; the unknown "Glass" leaves the
    // skin's own name.
    struct Case {
        const char* skins;
        const char* builtInSwitch;
        const char* building;
        bool active;
        QString file;
        QString name;  // empty: no theme
    } cases[] = {
        {"1", "0", "No theme", true, QStringLiteral("Skins\\cool 21.xskn"), QStringLiteral("Cool 21")},
        {"1", "0", "Flat", true, QStringLiteral("Skins\\cool 21.xskn"), QStringLiteral("Flat")},
        {"1", "0", "Glass", true, QStringLiteral("Skins\\cool 21.xskn"), QStringLiteral("Cool 21")},  // no such theme
        {"1", "1", "No theme", false, QString(), QString()},  // built-in themes instead of files: standard frame
        {"0", "0", "No theme", false, QString(), QString()},  // skins off
    };
    for (const Case& c : cases) {
        // The old form goes before the options are written, so the new one is made with this row's
        // values from the start.
        form.reset();
        FreeCompanionLibrary();
        // The splash applies the stored skin while the window is made; once more changes nothing.
        store("SkinMeny3", QString::fromLatin1(c.skins));
        store("ThemeBuildingEnab", QString::fromLatin1(c.builtInSwitch));
        store("ThemeBuilding", QString::fromLatin1(c.building));
        store("Certificate", QStringLiteral("Skins\\cool 21.xskn"));
        form = std::make_unique<TMainForm>();
        // Applying the stored skin a second time must leave the state as it was, since the checks
        // hold for both times together.
        form->ApplyStoredSkin();
        const std::string label = std::string(c.skins) + c.builtInSwitch + c.building;
        EXPECT_EQ(form->Theme->SeForm1.Active(), c.active) << label;
        EXPECT_EQ(form->Theme->TeThemeLink1.ThemeFile(), c.file) << label;
        EXPECT_EQ(form->Theme->TeThemeEngine1.ThemeFile(), c.file) << label;
        if (c.name.isEmpty()) {
            // Without a theme the engine has no name to give and throws, so the empty name in the
            // table stands for an exception.
            EXPECT_THROW(form->Theme->TeThemeEngine1.ThemeName(), vcl::Exception) << label;
        } else {
            EXPECT_EQ(form->Theme->TeThemeEngine1.ThemeName(), c.name) << label;
        }
    }
}

TEST_F(MainWindowTheme, StoredSkinThatIsGoneLeavesThePlainLook) {
    store("SkinMeny3", QStringLiteral("1"));
    store("Certificate", QStringLiteral("Skins\\broken.xskn"));
    // Read while the form still has its plain look; the unusable skin is stored after the form was
    // made and met in the explicit call.
    const QColor before = windowColour();
    form->ApplyStoredSkin();  // no exception, no message
    EXPECT_EQ(windowColour(), before);
    EXPECT_TRUE(form->Theme->TeThemeLink1.ThemeFile().isEmpty());
}

TEST_F(MainWindowTheme, StoredShiftsAreAppliedOnlyAboveZeroAndWithSkinsOn) {
    struct Case {
        int skins;
        const char* hue;
        const char* brightness;
        int expectedHue, expectedBrightness;
    } cases[] = {
        {1, "30", "12", 30, 12},
        {1, "0", "12", 5, 12},   // 0 leaves the hue as it is
        {1, "-20", "0", 5, 6},   // so does a negative one
        {0, "30", "12", 5, 6},   // skins off
    };
    for (const Case& c : cases) {
        // The rows share one form, so the shifts go back to 5 and 6 first, and an expected 5 or 6
        // means "left alone". Hue and brightness are judged separately: stored values 0 and 12
        // give 5 and 12.
        form->SetSkinShifts(5, 6);
        // The switch is set in the global directly, while the two shifts are read from the options
        // file.
        OptSkinMeny3 = c.skins;
        store("DeltaHue", QString::fromLatin1(c.hue));
        store("Brightness", QString::fromLatin1(c.brightness));
        form->ApplyStoredSkinShifts();
        EXPECT_EQ(form->Theme->TeThemeLink1.DeltaHue(), c.expectedHue) << c.hue;
        EXPECT_EQ(form->Theme->TeThemeEngine1.DeltaHue(), c.expectedHue) << c.hue;
        EXPECT_EQ(form->Theme->TeThemeLink1.Brightness(), c.expectedBrightness) << c.brightness;
        EXPECT_EQ(form->Theme->TeThemeEngine1.Brightness(), c.expectedBrightness) << c.brightness;
    }
}

TEST_F(MainWindowTheme, BuiltInThemeGoesToLinkThenEngine) {
    form->SetThemeBuilding(theme::kOfficeXP);
    EXPECT_EQ(form->Theme->TeThemeLink1.ThemeBuilding(), theme::kOfficeXP);
    EXPECT_EQ(form->Theme->TeThemeEngine1.ThemeBuilding(), theme::kOfficeXP);
    // An unknown name throws, and the engine keeps the theme set before.
    EXPECT_THROW(form->SetThemeBuilding(QStringLiteral("Glass")), vcl::Exception);
    EXPECT_EQ(form->Theme->TeThemeEngine1.ThemeBuilding(), theme::kOfficeXP);
}
