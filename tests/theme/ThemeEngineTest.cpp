/*
 * Exercises how a look is loaded from a skin file or taken from the built-in ones, shifted in
 * colour and painted onto windows or the whole application, and also checks menu effects and
 * command pictures. The fixture writes two skins that load and one that is turned down before each
 * of its tests. The engine tests judge the outcome by widget palettes and style sheets, where a
 * user would see it. The application's palette and style sheet are shared by the whole process, so
 * the engine tests that change them end by giving them back.
 */
#include "TestEnvironment.h"
#include "theme/ColorShift.h"
#include "theme/CommandIcons.h"
#include "theme/ThemeEngine.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <gtest/gtest.h>

using testsupport::ProgramFolder;

namespace {

// The one colour goes into three places: the Window and Button palette entries and the QToolBar
// rule. A test can therefore follow it through the palette and through the style sheet; "#ff0000"
// gives a sheet that contains "background: #ff0000;". Starting with a QByteArray makes each + join
// bytes, as two plain literals could not be added.
QByteArray skinText(const char* name, const char* window) {
    return QByteArray("[Skin]\nFormat=1\nName=") + name + "\n[Palette]\nWindow=" + window +
           "\nWindowText=#000000\nBase=#ffffff\nText=#000000\nButton=" + window +
           "\nButtonText=#000000\nHighlight=#0000ff\nHighlightedText=#ffffff\n[Style]\nQToolBar { background: " + window +
           "; }\n";
}

struct ThemeEngineFixture : ::testing::Test {
    void SetUp() override {
        // The name on disk is lower case, which the path test relies on when it asks for RED.xskn.
        testsupport::WriteProgramFile(QStringLiteral("Skins/red.xskn"), skinText("Red", "#ff0000"));
        testsupport::WriteProgramFile(QStringLiteral("Skins/grey.mskn"), skinText("Grey", "#808080"));
        // This file exists but has another Format number and neither name nor palette, so it tests
        // rejection by content, apart from the case of a missing file.
        testsupport::WriteProgramFile(QStringLiteral("Skins/broken.xskn"), "[Skin]\nFormat=7\n");
    }
    // Naming the Active group keeps the answer independent of the palette's current colour group.
    static QColor windowOf(const QWidget& w) { return w.palette().color(QPalette::Active, QPalette::Window); }
};

} // namespace

TEST(BuiltInThemes, NamesAndLooks) {
    EXPECT_EQ(theme::BuiltInThemeNames(), (QStringList{QStringLiteral("No theme"), QStringLiteral("Flat"), QStringLiteral("OfficeXP")}));
    // "No theme" is a known name without a look, so it gives an empty optional; a name that is not
    // in the list throws instead, as "flat" does below because case counts.
    EXPECT_FALSE(theme::BuiltInTheme(theme::kNoTheme).has_value());
    const auto flat = theme::BuiltInTheme(theme::kFlat), xp = theme::BuiltInTheme(theme::kOfficeXP);
    // Has to stop the test on failure, since the lines below dereference both optionals.
    ASSERT_TRUE(flat && xp);
    EXPECT_EQ(flat->name, QStringLiteral("Flat"));
    EXPECT_EQ(xp->name, QStringLiteral("OfficeXP"));
    EXPECT_NE(flat->colours.at(QPalette::Window), xp->colours.at(QPalette::Window));
    EXPECT_FALSE(flat->styleSheet.isEmpty());
    EXPECT_THROW(theme::BuiltInTheme(QStringLiteral("flat")), theme::SkinFileError);
    EXPECT_FALSE(theme::IsBuiltInTheme(QString()));
}

TEST_F(ThemeEngineFixture, SkinFileIsFoundInTheProgramFolderAsTheOptionsSpellIt) {
    // The options use a backslash and may differ in case, while the result must carry the spelling
    // on disk: Skins\RED.xskn becomes Skins/red.xskn under the program folder.
    EXPECT_EQ(theme::SkinFilePath(QStringLiteral("Skins\\RED.xskn")), ProgramFolder() + QStringLiteral("Skins/red.xskn"));
    // A full path comes back as it is, without the program folder being put in front a second
    // time.
    EXPECT_EQ(theme::SkinFilePath(ProgramFolder() + QStringLiteral("Skins/red.xskn")), ProgramFolder() + QStringLiteral("Skins/red.xskn"));
}

TEST_F(ThemeEngineFixture, FileThatIsNoSkinLeavesTheSettingsAsTheyWere) {
    theme::TThemeLink link;
    link.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
    for (const char* bad : {"Skins\\broken.xskn", "Skins\\missing.xskn"})
        EXPECT_THROW(link.SetThemeFile(QString::fromLatin1(bad)), theme::SkinFileError) << bad;
    // The link keeps the file name as it was given, backslash included, and not the resolved path.
    // Name, file and palette must all survive a failed load, so new values may replace them only
    // after the load has succeeded.
    EXPECT_EQ(link.ThemeFile(), QStringLiteral("Skins\\red.xskn"));
    EXPECT_EQ(link.ThemeName(), QStringLiteral("Red"));
    EXPECT_EQ(link.Palette()->color(QPalette::Window), QColor(0xff, 0, 0));
}

TEST_F(ThemeEngineFixture, BuiltInThemeStandsInForTheFileUntilAFileIsSetAgain) {
    theme::TThemeLink link;
    EXPECT_THROW(link.ThemeName(), vcl::Exception);  // nothing loaded
    // With no look loaded the palette is an empty optional, whereas asking for the name throws;
    // callers have to treat the two differently.
    EXPECT_FALSE(link.Palette().has_value());
    link.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
    // The built-in theme covers the file's look but does not forget it, so choosing "No theme"
    // brings Red back without another SetThemeFile.
    link.SetThemeBuilding(theme::kFlat);
    EXPECT_EQ(link.ThemeName(), QStringLiteral("Flat"));
    link.SetThemeBuilding(theme::kNoTheme);
    EXPECT_EQ(link.ThemeName(), QStringLiteral("Red"));
    link.SetThemeBuilding(theme::kOfficeXP);
    // The last one set wins: the file now supplies the look although ThemeBuilding still answers
    // OfficeXP. The name in effect therefore cannot be told from ThemeBuilding alone.
    link.SetThemeFile(QStringLiteral("Skins\\grey.mskn"));
    EXPECT_EQ(link.ThemeName(), QStringLiteral("Grey"));
    EXPECT_EQ(link.ThemeBuilding(), theme::kOfficeXP);
    // An unknown name throws before the stored choice is touched.
    EXPECT_THROW(link.SetThemeBuilding(QStringLiteral("Glass")), theme::SkinFileError);
    EXPECT_EQ(link.ThemeBuilding(), theme::kOfficeXP);
    link.SetThemeFile(QString());
    EXPECT_EQ(link.ThemeName(), QStringLiteral("OfficeXP"));  // the built-in theme is what is left
}

TEST_F(ThemeEngineFixture, EngineGivesTheShiftedLookToItsWindowsAndTakesItBack) {
    // Declared before the engine, so both windows outlive it.
    QMainWindow window, other;
    const QColor plain = windowOf(window);
    theme::TThemeEngine engine;
    engine.AddWindow(&window);
    engine.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
    EXPECT_EQ(windowOf(window), QColor(0xff, 0, 0));
    EXPECT_EQ(windowOf(other), plain);
    EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("#ff0000")));

    // Hue is turned in degrees: red stands at 0, so a shift of 120 gives pure green. The colours
    // written in the style sheet have to turn with the palette.
    engine.SetDeltaHue(120);
    EXPECT_EQ(windowOf(window), QColor(0, 0xff, 0));
    EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("#00ff00")));
    engine.SetBrightness(-64);
    // The expected value comes from one shift of the skin's own red by both amounts. Hue and
    // brightness are thus combined on the original colour and not judged step by step.
    EXPECT_EQ(windowOf(window), theme::ShiftColour(QColor(0xff, 0, 0), 120, -64));
    engine.ResetHue();
    engine.ResetBrightness();
    EXPECT_EQ(engine.DeltaHue(), 0);
    EXPECT_EQ(engine.Brightness(), 0);
    // Exact red again, so no rounding from the earlier shifts may remain.
    EXPECT_EQ(windowOf(window), QColor(0xff, 0, 0));

    engine.RemoveWindow(&window);
    EXPECT_EQ(windowOf(window), plain);
    EXPECT_TRUE(window.styleSheet().isEmpty());
}

TEST_F(ThemeEngineFixture, HeldRepaintsGiveOnlyTheLastLookWhenTheHoldEnds) {
    const QColor plain = QApplication::palette().color(QPalette::Window);
    QMainWindow window;
    theme::TThemeEngine engine;
    {
        // The hold ends with its block, so the checks inside see the look before painting and
        // those after it see the result.
        const theme::TThemeEngine::TRepaintHold hold(engine);
        engine.AddWindow(&window);
        engine.SetApplicationWide(true);
        engine.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
        {
            // Holds nest: when this inner one ends the outer one is still open, and the two checks
            // after it prove that nothing has been painted yet.
            const theme::TThemeEngine::TRepaintHold inner(engine);
            engine.SetThemeFile(QStringLiteral("Skins\\grey.mskn"));
        }
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);
        EXPECT_TRUE(window.styleSheet().isEmpty());
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    // Grey was set last; red was set under the hold and must not show up in the result.
    EXPECT_EQ(windowOf(window), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#808080")));

    {
        const theme::TThemeEngine::TRepaintHold nothingChanges(engine);
    }
    engine.SetApplicationWide(false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);
}

TEST_F(ThemeEngineFixture, WindowsTakeTheApplicationsLookAndHaveTheirOwnWithoutIt) {
    QMainWindow window;
    theme::TThemeEngine engine;
    engine.AddWindow(&window);
    engine.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
    EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("#ff0000")));

    engine.SetApplicationWide(true);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(window.styleSheet().isEmpty());  // the application's sheet serves it
    EXPECT_EQ(windowOf(window), QColor(0xff, 0, 0));
    // The window has no sheet of its own at this point, so the new hue reaches it through the
    // application.
    engine.SetDeltaHue(120);
    EXPECT_EQ(windowOf(window), QColor(0, 0xff, 0));

    engine.SetApplicationWide(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // The window's own sheet returns with the current shift, green, and not with the red it had
    // before the application took over.
    EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("#00ff00")));
    EXPECT_EQ(windowOf(window), QColor(0, 0xff, 0));
}

TEST_F(ThemeEngineFixture, ApplicationWideLookReachesEveryWindowAndIsGivenBack) {
    const QColor plain = QApplication::palette().color(QPalette::Window);
    {
        // The inner block lets the engine's destructor run before the last two checks.
        theme::TThemeEngine engine;
        engine.SetThemeFile(QStringLiteral("Skins\\grey.mskn"));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);  // not yet application-wide
        engine.SetApplicationWide(true);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        // This widget was never added to the engine; it gets its colours from the application's
        // palette.
        QWidget dialog;
        EXPECT_EQ(windowOf(dialog), QColor(0x80, 0x80, 0x80));
        engine.SetApplicationWide(false);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        // Switched on once more so that the destructor has a look to take back.
        engine.SetApplicationWide(true);
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);  // the engine's end gives it back
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(ThemeEngineFixture, DestroyedWindowDropsOut) {
    theme::TThemeEngine engine;
    // Created with new so that it can be deleted while the engine is still alive.
    auto* window = new QMainWindow;
    engine.AddWindow(window);
    EXPECT_TRUE(engine.Skins(window));
    delete window;
    engine.SetThemeFile(QStringLiteral("Skins\\red.xskn"));  // repaints without touching it
    // The pointer no longer names an object, so Skins must answer without following it.
    EXPECT_FALSE(engine.Skins(window));
}

TEST_F(ThemeEngineFixture, SkinnedFormSwitchesTheWindowsSkinAndState) {
    QMainWindow window;
    window.show();
    theme::TThemeEngine engine;
    engine.SetThemeFile(QStringLiteral("Skins\\red.xskn"));
    theme::TSkinForm form(&window, engine);
    // Creating the form is not enough to skin the window; that starts with SetActive(true).
    EXPECT_NE(windowOf(window), QColor(0xff, 0, 0));
    form.SetActive(true);
    EXPECT_EQ(windowOf(window), QColor(0xff, 0, 0));
    form.SetWindowState(theme::TSkinForm::kwsMaximized);
    EXPECT_EQ(form.WindowState(), theme::TSkinForm::kwsMaximized);
    form.SetWindowState(theme::TSkinForm::kwsMinimized);
    EXPECT_EQ(form.WindowState(), theme::TSkinForm::kwsMinimized);
    // Restoring from minimized leads to the normal state, although the window was maximized before
    // that.
    form.Restore();
    EXPECT_EQ(form.WindowState(), theme::TSkinForm::kwsNormal);
    form.SetActive(false);
    EXPECT_NE(windowOf(window), QColor(0xff, 0, 0));
}

TEST(MenuEffects, KindOfEffectDecides) {
    // The words after the dash decide, not the bracket: "[ FADE ] - SlideIn" animates. The last
    // row is switched off and must also clear the animation the row before it turned on, as the
    // flags belong to the whole process.
    struct Case {
        bool on;
        const char* effect;
        bool fade, animate;
    } cases[] = {
        {true, "[ FADE ] - Fade", true, false},         {true, "[ FADE ] - SlideIn", false, true},
        {true, "[ FADE ] - Pixel fade", true, false},   {true, "[ RANDOM ] - Random selection", false, true},
        {false, "[ FADE ] - Fade", false, false},
    };
    // Qt reports the single effects as off while UI_General is off, so the rows that expect true
    // would fail without this.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    for (const Case& c : cases) {
        theme::ApplyMenuEffects({4, c.on, QString::fromLatin1(c.effect)});
        EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_FadeMenu), c.fade) << c.effect;
        EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), c.animate) << c.effect;
    }
}

// A command's picture in the colour of the text it stands for, at each size a bar or menu
// asks for; a disabled command's picture faded. Two colours of one picture stay apart.
TEST(CommandIcons, PicturesTakeTheColourAskedAtEverySize) {
    theme::InitCommandIcons(testsupport::BuiltProgramFolder());
    const QColor red(0xd0, 0x10, 0x10), blue(0x10, 0x20, 0xe0);
    const QIcon onRed = theme::CommandIcon(QStringLiteral("document-open"), red);
    const QIcon onBlue = theme::CommandIcon(QStringLiteral("document-open"), blue);
    ASSERT_FALSE(onRed.isNull());
    // the strongest alpha of a picture, and whether every well-covered pixel is the colour
    const auto look = [](const QPixmap& pm, const QColor& colour) {
        // ARGB32 keeps colour channels that are not multiplied by alpha, so they can be compared
        // with the wanted colour directly.
        const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        int strongest = 0;
        bool coloured = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                strongest = std::max(strongest, c.alpha());
                // Thin edge pixels are left out and 3 steps allowed because multiplying by alpha
                // and back loses precision: 208 at alpha 128 is held as 104 and returns as 207.
                if (c.alpha() >= 128 && (std::abs(c.red() - colour.red()) > 3 || std::abs(c.green() - colour.green()) > 3 ||
                                         std::abs(c.blue() - colour.blue()) > 3))
                    coloured = false;
            }
        return std::pair{strongest, coloured};
    };
    for (int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = onRed.pixmap(size, size);
        ASSERT_FALSE(normal.isNull()) << size;
        EXPECT_LE(normal.width(), size);
        // A picture may be smaller than asked but not below half: for 48, a width from 24 to 48
        // passes.
        EXPECT_GE(normal.width(), size / 2) << size;
        const auto [alpha, coloured] = look(normal, red);
        EXPECT_GT(alpha, 200) << size;
        EXPECT_TRUE(coloured) << size;
        EXPECT_TRUE(look(onBlue.pixmap(size, size), blue).second) << size;
        const auto [faded, fadedColoured] = look(onRed.pixmap(size, size, QIcon::Disabled), red);
        // Fading shows in the alpha: the strongest pixel lies between 61 and 110 of 255, where the
        // normal picture has more than 200.
        EXPECT_GT(faded, 60) << size;
        EXPECT_LE(faded, 110) << size;
    }
    // An unknown name gives a null icon and no substitute picture, so callers can test for it.
    EXPECT_TRUE(theme::CommandIcon(QStringLiteral("no-such-picture-anywhere"), red).isNull());
}
