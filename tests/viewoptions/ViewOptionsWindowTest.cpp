// The main window's options readers, view toggles and exit store on a real window.
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "main/theme/ThemeParts.h"
#include "richview/PageEditor.h"
#include "richview/Rulers.h"
#include "text/Cp1251.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using options::OptionId;

namespace {

// Opens the file anew on each call, so it reports what has been written by then and not a copy
// held by the window. An absent key gives "<missing>", which no test stores.
QString stored(const char* section, const char* key) {
    return win::TIniFile(options::OptionsFilePath())
        .ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
}

// Gives each test a program folder with the companion library and the language files, plus
// scripted message boxes. The window is not built in SetUp, because a test has to write its
// options file first and then call create().
struct ViewOptionsWindow : ::testing::Test {
    std::unique_ptr<testsupport::ScriptedMessageBoxes> boxes;
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on without the
        // library.
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        boxes = std::make_unique<testsupport::ScriptedMessageBoxes>();
    }
    void TearDown() override {
        // The window goes first, while the library and the scripted boxes that it may still use on
        // its way out are there.
        form.reset();
        FreeCompanionLibrary();
        boxes.reset();
    }
    // An options file of these lines; the marker keeps the reserve save from replacing it.
    static void writeOptions(const QByteArray& lines) {
        // The given lines follow directly after the [Chick] keys. Keys without a header therefore
        // belong to [Chick], and a test opens other sections only after them.
        testsupport::WriteProgramFile(QString::fromLatin1(options::kOptionsFileName),
                                      "[Chick]\r\nNewCreate=10220044\r\nLangAll=English.lng\r\n" + lines);
    }
    // A window and the start-up chain that the splash runs when it closes.
    void create() {
        form = std::make_unique<TMainForm>();
        form->Button28Click(form->Button28);
    }
    // isHidden looks at the bar's own flag, so the answer does not depend on whether the window
    // itself is on the screen.
    bool statusBarShown() const { return !form->statusBar()->isHidden(); }
    // The ruler counts as shown only when the panel and both rulers are, so a toggle that forgets
    // one of the three is noticed.
    bool rulerShown() const { return form->Panel3->Visible() && !form->RVRuler1_s->isHidden() && !form->rulVertical_s->isHidden(); }
};

} // namespace

TEST_F(ViewOptionsWindow, StoredValuesReachTheControlsAndCopies) {
    writeOptions("magnit=0\r\nTolktxt=0\r\nPrintSearch=1\r\nUse_SSL6=0\r\nUse_SSL9=0\r\nautorep=1\r\nOffSkin=1\r\n"
                 "Openfile1=1\r\nRecent_files=1\r\nSave_res_fil=0\r\nUse_SSL2=0\r\npoupme=0\r\nStandHint=1\r\n"
                 "MenyFade=0\r\nVis_new3=1\r\navto=0\r\nUse_sim1=1\r\nUse_sim2=@\r\nUse_sim11=x\r\nUse_sim12=y\r\n"
                 "Use_sim13=z\r\ntolkochten=0\r\nVis_Clock=0\r\nButTry=1\r\nButRoll=1\r\nMagnitpix=9\r\n"
                 "[Server]\r\nPort=321\r\n[hot_key]\r\nHot43=16433\r\n[porametr]\r\nSeSkinEdit13.Text=4\r\n");
    create();
    TMainForm& f = *form;
    EXPECT_FALSE(f.magnit->Checked());
    // Each option has to arrive twice: in the box that the user sees and in the part or copy that
    // the program works with.
    EXPECT_FALSE(f.Theme->SeForm1.Magnetic);
    EXPECT_FALSE(f.txtfor->Checked());
    EXPECT_EQ(f.DocumentFormat, QStringLiteral("RTF"));  // no plain-text-only mode: a rich document
    EXPECT_TRUE(f.SeSkinCheckBox13->Checked());
    EXPECT_FALSE(f.SeSkinCheckBox3->Checked());
    // Use_SSL6=0 clears SeSkinCheckBox3 and also hides the rulers; Use_SSL9=0 does the same for
    // SeSkinCheckBox4 and the status bar.
    EXPECT_FALSE(rulerShown());
    EXPECT_FALSE(f.SeSkinCheckBox4->Checked());
    EXPECT_FALSE(statusBarShown());
    EXPECT_TRUE(f.SeSkinCheckBox11->Checked());
    EXPECT_TRUE(f.SpellAutoReplace);
    EXPECT_TRUE(f.SeSkinCheckBox10->Checked());
    EXPECT_TRUE(f.CheckBox4->Checked());
    EXPECT_TRUE(f.CheckBox6->Checked());
    EXPECT_FALSE(f.CheckBox8->Checked());
    EXPECT_FALSE(f.OptUseSSL2);
    EXPECT_TRUE(f.SeSkinCheckBox1->Checked());  // the box is only written, never read
    EXPECT_FALSE(f.SeSkinCheckBox8->Checked());
    EXPECT_TRUE(f.SeSkinCheckBox9->Checked());
    // This option works the other way round: StandHint=1 checks the box and turns the balloons
    // off.
    EXPECT_FALSE(f.BalloonHints);
    // MenyFade is 0 and Vis_new3 is 1, so RadioButton3 is the one that ends up chosen, and its
    // effect goes to the menu bar.
    EXPECT_TRUE(f.RadioButton3->Checked());
    EXPECT_FALSE(f.SeSkinRadioButton4->Checked());
    EXPECT_EQ(f.Theme->TeMenuBar1.AnimationEffect, QStringLiteral("[ FADE ] - Pixel fade"));
    EXPECT_TRUE(f.Theme->TeMenuBar1.Animation);
    EXPECT_FALSE(f.avt->Checked());
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_EQ(f.Edit8->Text(), QStringLiteral("@"));
    EXPECT_EQ(f.OptUseSim2, QStringLiteral("@"));
    // Joining the three edits checks their contents and their order in one comparison.
    EXPECT_EQ(f.SeSkinEdit8->Text() + f.SeSkinEdit9->Text() + f.SeSkinEdit10->Text(), QStringLiteral("xyz"));
    EXPECT_FALSE(f.CustomItem4->Checked());
    // tolkochten=0 clears the menu item and leaves the editor writable.
    EXPECT_FALSE(f.rve_2->ReadOnly());
    EXPECT_FALSE(f.AHMClock3->Visible());
    // ButTry and ButRoll are both 1 here, and the roll-up button comes last in the list.
    EXPECT_EQ(f.CaptionButtons.size(), 5);
    EXPECT_EQ(f.CaptionButtons.last(), QStringLiteral("rollup"));
    EXPECT_EQ(f.OptMagnitpix, 9);
    EXPECT_EQ(f.NgTrackBar1Position, 321);
    // 16433 is 0x4031, Ctrl with the key 1, kept as the plain number from the file.
    EXPECT_EQ(f.StoredShortCut(int(OptionId::HotKeyHot43)), 16433);
    EXPECT_EQ(f.Edit23->Text(), QStringLiteral("4"));
    EXPECT_EQ(f.Edit9->Text(), QStringLiteral("English.lng"));
    EXPECT_EQ(f.OptLangAll, QStringLiteral("English.lng"));
    EXPECT_EQ(f.Edit24->Text(), testsupport::ProgramFolder());
    EXPECT_EQ(f.Edit21->Text(), testsupport::ProgramFolder() + QStringLiteral("*.lng"));
}

TEST_F(ViewOptionsWindow, TheDefaultOptionsFileGivesItsValues) {
    create();  // no file: the reserve save writes the default options text first
    // Without this check a file that was never written would turn each row below into a comparison
    // with "<missing>".
    ASSERT_NE(stored("Chick", "NewCreate"), QStringLiteral("<missing>"));
    // The expected values are taken from the file that the program wrote, not repeated here, so
    // the defaults can change without a change to this table.
    struct Row { const char* section; const char* key; std::function<bool(TMainForm&)> state; } rows[] = {
        {"Chick", "magnit", [](TMainForm& f) { return f.magnit->Checked(); }},
        {"Chick", "poupme", [](TMainForm& f) { return f.SeSkinCheckBox8->Checked(); }},
        {"Chick", "StandHint", [](TMainForm& f) { return f.SeSkinCheckBox9->Checked(); }},
        {"Chick", "autorep", [](TMainForm& f) { return f.SeSkinCheckBox11->Checked(); }},
        {"Chick", "OffSkin", [](TMainForm& f) { return f.SeSkinCheckBox10->Checked(); }},
        {"Chick", "Openfile1", [](TMainForm& f) { return f.CheckBox4->Checked(); }},
        {"Chick", "Recent_files", [](TMainForm& f) { return f.CheckBox6->Checked(); }},
        {"Chick", "Save_res_fil", [](TMainForm& f) { return f.CheckBox8->Checked(); }},
        {"Chick", "Tolktxt", [](TMainForm& f) { return f.txtfor->Checked(); }},
        {"Chick", "PrintSearch", [](TMainForm& f) { return f.SeSkinCheckBox13->Checked(); }},
        {"Chick", "Use_SSL4", [](TMainForm& f) { return f.SeSkinCheckBox2->Checked(); }},
        {"Chick", "Use_SSL6", [](TMainForm& f) { return f.SeSkinCheckBox3->Checked(); }},
        {"Chick", "Use_SSL9", [](TMainForm& f) { return f.SeSkinCheckBox4->Checked(); }},
        {"Chick", "avto", [](TMainForm& f) { return f.avt->Checked(); }},
        {"Chick", "PassWSh", [](TMainForm& f) { return f.TeCheckBox2->Checked(); }},
        {"Chick", "Use_sim1", [](TMainForm& f) { return f.CheckBox1->Checked(); }},
        {"Chick", "Use_SSL2", [](TMainForm& f) { return f.OptUseSSL2; }},
        {"Chick", "tolkochten", [](TMainForm& f) { return f.CustomItem4->Checked(); }},
        {"Chick", "MenyNone", [](TMainForm& f) { return f.SeSkinRadioButton4->Checked(); }},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.state(*form), stored(r.section, r.key) == QLatin1String("1")) << r.key;
    EXPECT_FALSE(form->Theme->TeMenuBar1.Animation);  // "MenyNone": animation off
    EXPECT_EQ(form->Edit8->Text(), stored("Chick", "Use_sim2"));
    // The file holds text, so the number is turned into text for the comparison.
    EXPECT_EQ(QString::number(form->StoredShortCut(int(OptionId::HotKeyHot20))), stored("hot_key", "Hot20"));
}

TEST_F(ViewOptionsWindow, MissingKeysStartWithEverythingShownAndAPlainReadOnlyDocument) {
    // The file still has the marker and the language name; what is missing are the view keys, so
    // the reader's own defaults apply.
    writeOptions("");
    create();
    TMainForm& f = *form;
    EXPECT_TRUE(f.SeSkinCheckBox2->Checked());
    EXPECT_TRUE(f.SeSkinCheckBox3->Checked());
    EXPECT_TRUE(rulerShown());
    EXPECT_TRUE(f.SeSkinCheckBox4->Checked());
    EXPECT_TRUE(statusBarShown());
    EXPECT_TRUE(f.AHMClock3->Visible());
    EXPECT_TRUE(f.OptUseSSL2);
    EXPECT_TRUE(f.CustomItem4->Checked());
    // tolkochten counts as 1 when missing, so the menu item is checked and the editor refuses
    // changes.
    EXPECT_TRUE(f.rve_2->ReadOnly());
    EXPECT_TRUE(f.txtfor->Checked());
    EXPECT_EQ(f.DocumentFormat, QStringLiteral("Plain text"));
    EXPECT_FALSE(f.Filen2->Enabled());  // plain-text-only mode: no second new plain document
    EXPECT_EQ(f.StoredShortCut(int(OptionId::HotKeyHot20)), 0);
    EXPECT_EQ(f.StoredShortCut(int(OptionId::HotKeyHelp)), 0);
}

TEST_F(ViewOptionsWindow, EachToggleFlipsItsBoxAndItsPart) {
    writeOptions("");
    create();
    // Each part function returns true when the part is in the state that a checked box stands for.
    // That is why "balloons off" negates BalloonHints.
    struct Row { const char* name; vcl::TCheckBox* box; std::function<bool()> part; } rows[] = {
        {"ruler", form->SeSkinCheckBox3, [this] { return rulerShown(); }},
        {"side panel", form->SeSkinCheckBox2, [this] { return form->RzSizePanel1->Visible(); }},
        {"status bar", form->SeSkinCheckBox4, [this] { return statusBarShown(); }},
        {"key sounds", form->SeSkinCheckBox1, [this] { return form->OptUseSSL2; }},
        {"snapping", form->magnit, [this] { return form->Theme->SeForm1.Magnetic; }},
        {"balloons off", form->SeSkinCheckBox9, [this] { return !form->BalloonHints; }},
        {"auto-replacement", form->SeSkinCheckBox11, [this] { return form->SpellAutoReplace; }},
    };
    for (const auto& r : rows) {
        const bool before = r.box->Checked();
        // Box and part have to agree before the flip; otherwise the checks after it would say
        // nothing about the toggle.
        ASSERT_EQ(r.part(), before) << r.name;
        testsupport::UserCheck(r.box, !before);
        EXPECT_EQ(r.box->Checked(), !before) << r.name;
        EXPECT_EQ(r.part(), !before) << r.name;
        // Flipping back tests the other direction and leaves the window as it was for the next
        // row.
        testsupport::UserCheck(r.box, before);
        EXPECT_EQ(r.box->Checked(), before) << r.name;
        EXPECT_EQ(r.part(), before) << r.name;
    }
}

TEST_F(ViewOptionsWindow, ToggleSwitchesThePartOverEvenWhenTheBoxHadDrifted) {
    writeOptions("");
    create();
    // The part was hidden behind the box's back: setting the box still switches the part over
    // and the box ends up showing it.
    form->statusBar()->hide();
    // The box is still checked while the bar is hidden. Unchecking it runs the toggle, which goes
    // by the state of the part: hidden becomes shown, and then the box is set back to checked to
    // match.
    form->SeSkinCheckBox4->SetChecked(false);
    EXPECT_TRUE(statusBarShown());
    EXPECT_TRUE(form->SeSkinCheckBox4->Checked());
}

TEST_F(ViewOptionsWindow, StatusBarAndRulerMenuItemsWriteTheirKeys) {
    writeOptions("");
    create();
    // One click on the item has to change four things together: its own mark, the box in the
    // options, the status bar and the two keys in the file.
    testsupport::UserClick(form->CustomItem209);
    EXPECT_FALSE(form->CustomItem209->Checked());
    EXPECT_FALSE(form->SeSkinCheckBox4->Checked());
    EXPECT_FALSE(statusBarShown());
    EXPECT_EQ(stored("Chick", "Use_SSL9"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "Use_SSL8"), QStringLiteral("0"));

    testsupport::UserClick(form->CustomItem210);
    EXPECT_FALSE(form->CustomItem210->Checked());
    EXPECT_FALSE(form->SeSkinCheckBox3->Checked());
    EXPECT_FALSE(rulerShown());
    EXPECT_EQ(stored("Chick", "Use_SSL6"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "Use_SSL5"), QStringLiteral("0"));

    // The second click brings the rulers back and writes 1, so the key follows the state and is
    // not just cleared.
    testsupport::UserClick(form->CustomItem210);
    EXPECT_TRUE(rulerShown());
    EXPECT_EQ(stored("Chick", "Use_SSL6"), QStringLiteral("1"));
}

TEST_F(ViewOptionsWindow, AnimationRadioButtonsAndContextMenus) {
    // With poupme=0 the animation choice reaches the menu bar only, and the context menus stay
    // without animation.
    writeOptions("poupme=0\r\n");
    create();
    // These are references into the theme, so the checks below see each later change without
    // fetching the options again.
    const theme::TPopupOptions& bar = form->Theme->TeMenuBar1;
    const theme::TPopupOptions& rich = form->Theme->SeSkinPopupMenu1;
    const theme::TPopupOptions& markup = form->Theme->TePopupMenu3;
    EXPECT_EQ(bar.AnimationEffect, QStringLiteral("[ FADE ] - Fade"));  // "MenyFade" default 1
    EXPECT_TRUE(bar.Animation);
    EXPECT_FALSE(rich.Animation);
    testsupport::UserCheck(form->RadioButton2, true);
    EXPECT_EQ(bar.AnimationEffect, QStringLiteral("[ FADE ] - SmoothDiagonal"));
    // Choosing one radio button has to clear the one that the start-up default had set.
    EXPECT_FALSE(form->SeSkinRadioButton3->Checked());
    EXPECT_FALSE(rich.Animation);

    // Context menus too: the radio buttons are set again from the file.
    testsupport::UserCheck(form->SeSkinCheckBox8, true);
    // The file has no animation key, so reading it again gives the default Fade. The choice of
    // RadioButton2 was not stored and is replaced.
    EXPECT_TRUE(form->SeSkinRadioButton3->Checked());
    EXPECT_EQ(rich.AnimationEffect, QStringLiteral("[ FADE ] - Fade"));
    EXPECT_EQ(markup.AnimationEffect, QStringLiteral("[ FADE ] - Fade"));
    EXPECT_TRUE(rich.Animation);
    EXPECT_TRUE(markup.Animation);
    testsupport::UserCheck(form->SeSkinRadioButton4, true);  // "No"
    EXPECT_FALSE(bar.Animation);
    EXPECT_FALSE(rich.Animation);
    // "No" switches the animation off and also puts another effect name in place of the old one,
    // so the name alone does not tell whether menus are animated.
    EXPECT_EQ(bar.AnimationEffect, QStringLiteral("[ RANDOM ] - Random selection"));

    testsupport::UserCheck(form->SeSkinRadioButton5, true);
    // Clearing the box takes the animation from the two context menus and leaves the menu bar's as
    // it was just chosen.
    testsupport::UserCheck(form->SeSkinCheckBox8, false);
    EXPECT_FALSE(rich.Animation);
    EXPECT_FALSE(markup.Animation);
    EXPECT_TRUE(bar.Animation);
}

TEST_F(ViewOptionsWindow, DragModeOneOrZeroReachesTheSkinnedFormOthersLeaveIt) {
    // Only 0 and 1 are passed on. For 2 and 7 the form keeps its own value 2, so 7 does not arrive
    // as 7.
    struct Case { const char* value; int expected; } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}};
    for (const auto& c : cases) {
        writeOptions(QByteArray("[TMainForm]\r\nDragMode=") + c.value + "\r\n");
        create();
        EXPECT_EQ(form->Theme->SeForm1.DragMode, c.expected) << c.value;
        // Each round needs a new window, because the options are read at start-up. The order is
        // that of TearDown: the window first, then the library.
        form.reset();
        FreeCompanionLibrary();
    }
}

TEST_F(ViewOptionsWindow, LanguageChangeRereadKeepsTheFullReadValues) {
    writeOptions("[hot_key]\r\nHot20=100\r\nHot44=200\r\n[Server]\r\nPort=1\r\n");
    create();
    // The status bar must be shown at this point, or the check after the re-read could not tell a
    // kept value from a changed one.
    ASSERT_TRUE(statusBarShown());
    {
        // Each of these keys now differs from what the window has read. The scope ends before the
        // window opens the file itself.
        win::TIniFile ini = options::OpenOptions();
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("Use_SSL9"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("Use_SSL6"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Server"), QStringLiteral("Port"), QStringLiteral("2"));
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("Hot20"), QStringLiteral("101"));
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("Hot44"), QStringLiteral("201"));
    }
    // LoadViewOptions and CheckBox5 put the window in the state of a language change. Both have to
    // be set before the two reads and are put back after them.
    form->LoadViewOptions = 0;
    form->CheckBox5->SetChecked(true);
    form->ReadOptionsFile();
    form->ReadConfiguration335();
    form->LoadViewOptions = 1000;
    form->CheckBox5->SetChecked(false);
    // The file now says Use_SSL9=0, but that key belongs to the full read, so the bar stays. The
    // port and Hot20 keep their first values for the same reason.
    EXPECT_TRUE(statusBarShown());
    EXPECT_EQ(form->NgTrackBar1Position, 1);
    EXPECT_EQ(form->StoredShortCut(int(OptionId::HotKeyHot20)), 100);
    // Hot44 is read on each pass, so here the new number 201 replaces 200.
    EXPECT_EQ(form->StoredShortCut(int(OptionId::HotKeyHot44)), 201);
    EXPECT_FALSE(rulerShown());  // the ruler stays hidden after the change
    EXPECT_EQ(form->FirstOptionsRead, 0);
}

TEST_F(ViewOptionsWindow, DamagedValuesReadAsTheirDefaults) {
    writeOptions("Use_SSL6=abc\r\nUse_SSL9=on\r\nTolktxt=x1\r\nMagnitpix=ten\r\n[Server]\r\nPort=?\r\n");
    create();
    // Neither "abc" nor "on" is a number, so both flags fall back to 1 and the parts are shown.
    EXPECT_TRUE(rulerShown());
    EXPECT_TRUE(statusBarShown());
    EXPECT_TRUE(form->txtfor->Checked());
    EXPECT_EQ(form->OptMagnitpix, 20);
    EXPECT_EQ(form->NgTrackBar1Position, 0);  // the track bar's own position
}

TEST_F(ViewOptionsWindow, ReadOnlyOptionBeforeAFileRead) {
    writeOptions("tolkochten=1\r\nMagnitpix=3\r\n");
    create();
    {
        win::TIniFile ini = options::OpenOptions();
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("tolkochten"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("Magnitpix"), QStringLiteral("12"));
    }
    // This read also refreshes other options: Magnitpix goes from 3 to 12 along with the read-only
    // state.
    form->ReadReadOnlyOption();
    EXPECT_FALSE(form->CustomItem4->Checked());
    EXPECT_FALSE(form->rve_2->ReadOnly());
    EXPECT_EQ(form->OptMagnitpix, 12);
}

TEST_F(ViewOptionsWindow, AMissingEditorSizeKeepsTheWindowsEditingArea) {
    writeOptions("[Editor]\r\nHeight=0\r\nWidth=0\r\n");
    create();
    // A stored size of 0 must not shrink the window; 200 is just a lower bound that a collapsed
    // window would miss.
    EXPECT_GT(form->height(), 200);
    EXPECT_GT(form->width(), 200);
}

TEST_F(ViewOptionsWindow, LanguageFileGivesTheSidePanelAndStatusPaneWidths) {
    writeOptions("");
    create();
    // The expected widths come from the language file itself, so the test holds for whatever
    // numbers that file carries.
    const win::TIniFile lang(testsupport::ProgramFolder() + form->Edit9->Text());
    const auto width = [&](const char* key, int fallback) {
        return lang.ReadInteger(QStringLiteral("parametr"), QString::fromLatin1(key), fallback);
    };
    // A width of 1 makes sure that the value checked below comes from this read and not from
    // start-up.
    form->SetRzSizePanel1Width(1);
    form->ReadConfiguration335();
    // The side panel's width is capped at 320; the status pane takes its number as it is.
    EXPECT_EQ(form->RzSizePanel1Width(), std::min(width("dop_panel", 220), 320));
    EXPECT_EQ(form->RzStatusPane->width(), width("panel", 110));

    // Without the language file both widths fall back to their defaults, 220 and 110.
    QFile::remove(testsupport::ProgramFolder() + form->Edit9->Text());
    form->ReadConfiguration335();
    EXPECT_EQ(form->RzSizePanel1Width(), 220);
    EXPECT_EQ(form->RzStatusPane->width(), 110);
}

TEST_F(ViewOptionsWindow, ColoursOfTheStatusBarAndRulersFromTheReadCopies) {
    writeOptions("[Color]\r\nsvetstatbar=255\r\nsvetlin=16711680\r\n");  // red and blue, as TColor
    create();
    // Start-up only copies the number; the colours are checked on the widgets after
    // ReadColorPanelST has run.
    EXPECT_EQ(form->OptColorSvetstatbar, 255);
    form->ReadColorPanelST();
    // TColor has red in the low byte, while the style sheet writes red first: 255 becomes #ff0000,
    // and 16711680, which is 0xFF0000, becomes blue.
    EXPECT_TRUE(form->statusBar()->styleSheet().contains(QStringLiteral("#ff0000"))) << form->statusBar()->styleSheet().toStdString();
    EXPECT_EQ(form->RVRuler1_s->palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(form->rulVertical_s->palette().color(QPalette::Window), QColor(Qt::blue));
}
