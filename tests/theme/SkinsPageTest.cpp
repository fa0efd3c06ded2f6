#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/OptionsEditor.h"
#include "win/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads one key of the [Chick] section straight from the options file, so a test sees what was
// written rather than what the dialog holds. The fallback text tells a missing key from one stored
// empty.
QString stored(const char* key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString(QStringLiteral("Chick"), QString::fromLatin1(key), QStringLiteral("<none>"));
}
// Called before open() throughout, so the values are already in the file when the page is built.
void store(const char* key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QString::fromLatin1(key), value);
}

// A minimal skin without Link or [Style], which a skin may leave out. Only the name and the window
// colour vary, so these two identify the applied skin in the checks.
QByteArray skinText(const char* name, const char* window) {
    return QByteArray("[Skin]\nFormat=1\nName=") + name + "\n[Palette]\nWindow=" + window +
           "\nWindowText=#000000\nBase=#ffffff\nText=#000000\nButton=#c0c0c0\nButtonText=#000000\nHighlight=#0000ff\n"
           "HighlightedText=#ffffff\n";
}

// The main window as state, with its theme objects and the calls the page makes on it.
struct SkinsHost : settingsdlg::SettingsHost {
    // Entries look like "SeSkinCheckBox8=1", in call order. A call that sets the value a box
    // already has is logged too, which a look at the final state could not show.
    QStringList checks;
    void SetChecked(const QString& name, bool on) override {
        checks << name + (on ? QStringLiteral("=1") : QStringLiteral("=0"));
        SettingsHost::SetChecked(name, on);
    }
};

// The editor is built on a reference to the host, and members are destroyed in reverse order, so
// the host has to stay declared before the editor to outlive it.
struct SkinsPage : ::testing::Test {
    SkinsHost host;
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<TOptions_editor> d;
    void SetUp() override {
        // This state is shared by the whole process, so without the reset a shift or flag from one
        // test would leak into the next.
        settingsdlg::UnitState() = {};
        testsupport::WriteProgramFile(QStringLiteral("Skins/red.xskn"), skinText("Red", "#ff0000"));
        testsupport::WriteProgramFile(QStringLiteral("Skins/grey.mskn"), skinText("Grey", "#808080"));
        // The name has a skin extension but the content has an unknown format, so this file is
        // listed and fails only when chosen. The text file after it must not be listed at all.
        testsupport::WriteProgramFile(QStringLiteral("Skins/broken.uskn"), "[Skin]\nFormat=2\n");
        testsupport::WriteProgramFile(QStringLiteral("Skins/notes.txt"), "not a skin");
    }
    void open() {
        d = std::make_unique<TOptions_editor>(nullptr, host);
        d->createSkinsPages();  // both run once, whoever calls them first
        d->FormCreateSkins();
    }
    vcl::TControl* c(const char* name) const { return d->Control(QString::fromLatin1(name)); }
    // A click on a list entry, as the user's mouse does it.
    void choose(const QString& entry) {
        // The index is set first because the mouse handler is handed only the list and has to
        // learn the entry from the selection.
        d->FileListBox1->SetItemIndex(d->FileListBox1->Items().IndexOf(entry));
        vcl::Dispatch(d->FileListBox1, [&] { d->FileListBox1MouseUp(d->FileListBox1); });
    }
    QString label67() const { return d->Label67->Caption(); }
};

} // namespace

TEST_F(SkinsPage, ListHoldsTheSkinFilesAndEndsWithTheBuiltInThemes) {
    open();
    // Files come sorted by name across the three extensions, and the built-in themes follow them.
    // The broken skin appears as well, since listing does not judge the content.
    EXPECT_EQ(d->FileListBox1->Items().ToStringList(),
              (QStringList{QStringLiteral("broken.uskn"), QStringLiteral("grey.mskn"), QStringLiteral("red.xskn"),
                           QStringLiteral("*Default (Flat)"), QStringLiteral("*Default (Office XP)")}));
    // With the folder gone, the refresh button must still produce a list, reduced to the two
    // built-in entries.
    QDir(testsupport::ProgramFolder() + QStringLiteral("Skins")).removeRecursively();
    d->Button20Click(nullptr);
    EXPECT_EQ(d->FileListBox1->Items().ToStringList(),
              (QStringList{QStringLiteral("*Default (Flat)"), QStringLiteral("*Default (Office XP)")}));
}

TEST_F(SkinsPage, ChoosingASkinAppliesItWithBothShiftsAtZero) {
    store("SkinMeny3", QStringLiteral("1"));
    open();
    // Set after open(), so the choice below does not depend on what building the page leaves in
    // the flag.
    settingsdlg::UnitState().DlgSkinsEverywhere = true;
    // Box and engine both start at 44, so the zeros expected later prove a reset and not merely an
    // untouched default.
    c("Edit39")->SetCaption(QStringLiteral("44"));
    host.ThemeEngine().SetDeltaHue(44);
    choose(QStringLiteral("red.xskn"));
    // The link and the engine are separate objects and both must receive the file, spelled
    // relative to the program folder with a backslash.
    EXPECT_EQ(host.ThemeLink().ThemeFile(), QStringLiteral("Skins\\red.xskn"));
    EXPECT_EQ(host.ThemeEngine().ThemeFile(), QStringLiteral("Skins\\red.xskn"));
    EXPECT_TRUE(host.SkinForm().Active());
    EXPECT_EQ(host.ThemeEngine().Palette()->color(QPalette::Window), QColor(0xff, 0, 0));
    EXPECT_EQ(c("Edit1")->Caption(), QStringLiteral("Skins\\red.xskn"));
    EXPECT_EQ(c("Edit39")->Caption(), QStringLiteral("0"));
    EXPECT_EQ(c("Edit58")->Caption(), QStringLiteral("0"));
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 0);
    EXPECT_EQ(label67(), QStringLiteral("Skin - << Red >>"));
    EXPECT_EQ(host.Value(QStringLiteral("SkinRefreshes")), 1);

    // The skin already applied: nothing changes, not even the shift boxes.
    c("Edit39")->SetCaption(QStringLiteral("17"));
    choose(QStringLiteral("red.xskn"));
    EXPECT_EQ(c("Edit39")->Caption(), QStringLiteral("17"));
    EXPECT_EQ(host.Value(QStringLiteral("SkinRefreshes")), 1);
}

TEST_F(SkinsPage, StoredSkinChosenAgainBringsBackItsStoredShifts) {
    store("Certificate", QStringLiteral("Skins\\grey.mskn"));
    store("DeltaHue", QStringLiteral("40"));
    store("Brightness", QStringLiteral("10"));
    open();
    settingsdlg::UnitState().DlgSkinsEverywhere = true;
    // Red goes first so that picking grey is a real change of skin, because choosing the skin
    // already applied does nothing.
    choose(QStringLiteral("red.xskn"));
    choose(QStringLiteral("grey.mskn"));
    EXPECT_EQ(c("Edit39")->Caption(), QStringLiteral("40"));
    EXPECT_EQ(c("Edit58")->Caption(), QStringLiteral("10"));
    // The stored hue of 40 has to arrive in the box, the link, the engine and the shared dialog
    // state; one left behind would make the page and the window disagree.
    EXPECT_EQ(host.ThemeLink().DeltaHue(), 40);
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 40);
    EXPECT_EQ(host.ThemeEngine().Brightness(), 10);
    EXPECT_EQ(settingsdlg::UnitState().DlgDeltaHue, 40);
    choose(QStringLiteral("red.xskn"));  // another skin starts at 0
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 0);
    EXPECT_EQ(settingsdlg::UnitState().DlgDeltaHue, 0);
}

TEST_F(SkinsPage, SkinsOffForTheWholeWindowMakesTheListDoNothing) {
    open();
    settingsdlg::UnitState().DlgSkinsEverywhere = false;
    choose(QStringLiteral("red.xskn"));
    // The link staying empty shows that the choice is dropped before anything is loaded, not
    // undone afterwards.
    EXPECT_TRUE(host.ThemeLink().ThemeFile().isEmpty());
    EXPECT_FALSE(host.SkinForm().Active());
}

TEST_F(SkinsPage, SkinThatCannotBeReadIsReportedAndTheShiftsGoToZero) {
    open();
    settingsdlg::UnitState().DlgSkinsEverywhere = true;
    choose(QStringLiteral("red.xskn"));
    // Both objects get a hue of 30 by hand, so the zeros at the end show that a failed choice
    // resets the shifts even though the skin file itself stays.
    host.ThemeLink().SetDeltaHue(30);
    host.ThemeEngine().SetDeltaHue(30);
    choose(QStringLiteral("broken.uskn"));
    // An assertion that stops the test, because the checks after it index the first recorded box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Ошибка при чтении и загрузки скина."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.shown[0].Icon(), unsigned(vcl::MB_ICONERROR));
    EXPECT_EQ(host.ThemeEngine().ThemeFile(), QStringLiteral("Skins\\red.xskn"));  // the engine kept the last one
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 0);
    EXPECT_EQ(host.ThemeLink().DeltaHue(), 0);
}

TEST_F(SkinsPage, DefaultEntriesSetTheBuiltInThemes) {
    open();
    settingsdlg::UnitState().DlgSkinsEverywhere = true;
    choose(QStringLiteral("*Default (Flat)"));
    // The list entry and the theme name differ: "*Default (Flat)" stands for "Flat", and "*Default
    // (Office XP)" for "OfficeXP" without the space.
    EXPECT_EQ(host.ThemeEngine().ThemeBuilding(), QStringLiteral("Flat"));
    EXPECT_EQ(label67(), QStringLiteral("Skin - << Flat >>"));
    choose(QStringLiteral("*Default (Office XP)"));
    EXPECT_EQ(host.ThemeLink().ThemeBuilding(), QStringLiteral("OfficeXP"));
    EXPECT_EQ(host.ThemeEngine().ThemeBuilding(), QStringLiteral("OfficeXP"));
    // This handler selects the theme named "No theme", which is a name of its own and not an empty
    // string.
    d->TeRadioButton1Click(nullptr);
    EXPECT_EQ(host.ThemeEngine().ThemeBuilding(), QStringLiteral("No theme"));
}

TEST_F(SkinsPage, HueAndBrightnessApplyOrAskForANumber) {
    open();
    host.ThemeEngine().SetThemeFile(QStringLiteral("Skins\\grey.mskn"));
    // The value the hue box falls back to after bad input. It is still 12 after 30 and then 0 have
    // been applied, so the fallback is this field and not the last applied hue.
    settingsdlg::UnitState().DlgDeltaHue = 12;
    c("Edit39")->SetCaption(QStringLiteral("30"));
    d->SeSkinButton9Click(nullptr);
    EXPECT_EQ(host.ThemeLink().DeltaHue(), 30);
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 30);
    c("Edit39")->SetCaption(QStringLiteral("0"));
    d->SeSkinButton9Click(nullptr);
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 0);
    EXPECT_TRUE(boxes.shown.empty());

    // A fraction is refused: one message appears and the box returns to 12, but the engine stays
    // at 0, since restoring the text does not apply it.
    c("Edit39")->SetCaption(QStringLiteral("3,5"));
    d->SeSkinButton9Click(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid value of number."));
    EXPECT_EQ(c("Edit39")->Caption(), QStringLiteral("12"));
    EXPECT_EQ(host.ThemeEngine().DeltaHue(), 0);

    settingsdlg::UnitState().DlgDeltaBrightness = 7;
    c("Edit58")->SetCaption(QStringLiteral("300"));  // not limited beyond the spin button
    d->TeEffectSpeedButton2Click(nullptr);
    EXPECT_EQ(host.ThemeEngine().Brightness(), 300);
    // An empty box counts as bad input too. The message count rises to 2, the box shows the
    // fallback 7, and the engine keeps 300.
    c("Edit58")->SetCaption(QString());
    d->TeEffectSpeedButton2Click(nullptr);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(c("Edit58")->Caption(), QStringLiteral("7"));
    EXPECT_EQ(host.ThemeEngine().Brightness(), 300);
}

TEST_F(SkinsPage, SwitchesEnableTheirControls) {
    open();
    // This box works the other way round: checking it disables the skin list, its refresh button
    // and the scope box.
    auto* group = d->Box(QStringLiteral("TeGroupBox1"));
    group->SetChecked(true);
    // The casts give the list a single element type, because the members are of different control
    // classes.
    for (vcl::TControl* x : {static_cast<vcl::TControl*>(d->FileListBox1), static_cast<vcl::TControl*>(d->Button20), c("CheckBox15")})
        EXPECT_FALSE(x->Enabled()) << x->Name().toStdString();
    group->SetChecked(false);
    EXPECT_TRUE(d->FileListBox1->Enabled());

    auto* everywhere = d->Box(QStringLiteral("CheckBox15"));
    const std::vector<vcl::TControl*> ten = {c("CheckBox4"), c("CheckBox5"), c("Edit39"), d->TeEffectSpinButton2,
                                             d->TeEffectSpeedButton1, c("Edit58"), d->TeEffectSpinButton4,
                                             d->TeEffectSpeedButton2, c("CheckBox8"), c("CheckBox9")};
    for (bool on : {false, true}) {
        // The opposite state is set first so that the next call is a real change in both rounds,
        // whatever state the box was in before.
        everywhere->SetChecked(!on);
        everywhere->SetChecked(on);
        for (vcl::TControl* x : ten) EXPECT_EQ(x->Enabled(), on) << x->Name().toStdString();
    }
}

TEST_F(SkinsPage, ReleasingTheScopeBoxAppliesAtOnceWithANotice) {
    store("SkinMeny3", QStringLiteral("1"));
    open();
    d->Box(QStringLiteral("CheckBox15"))->SetChecked(false);
    // The handler is called directly because SetChecked changes the state without a mouse release.
    // The stored value going from 1 to 0 shows that the page was saved.
    d->CheckBox15MouseUp(nullptr);
    EXPECT_EQ(stored("SkinMeny3"), QStringLiteral("0"));  // Apply ran
    EXPECT_TRUE(d->Label89->Visible());
    EXPECT_TRUE(d->Timer9->Enabled());
    // Fires the timer by hand instead of waiting. Its handler must hide the notice and also switch
    // the timer off, or it would keep firing.
    d->Timer9->Fire();
    EXPECT_FALSE(d->Label89->Visible());
    EXPECT_FALSE(d->Timer9->Enabled());
}

TEST_F(SkinsPage, MenuShadowIsStoredAtOnce) {
    store("MenuSadow", QStringLiteral("4"));
    store("poupme", QStringLiteral("0"));  // the context menus keep their shadow
    open();
    // Changing the text is enough, with no Apply: 12 goes to the file, the shared state and the
    // menu bar at once.
    c("Edit40")->SetCaption(QStringLiteral("12"));
    EXPECT_EQ(stored("MenuSadow"), QStringLiteral("12"));
    EXPECT_EQ(settingsdlg::UnitState().DlgMenuShadow, 12);
    EXPECT_EQ(host.PopupOptions(QStringLiteral("TeMenuBar1")).ShadowSize, 12);
    EXPECT_EQ(host.PopupOptions(QStringLiteral("TePopupMenu3")).ShadowSize, 0);  // context menus only with their box
    // With this box on in the main window, the next size reaches the context menus too, so
    // TePopupMenu3 goes from 0 to 7.
    host.SetChecked(QStringLiteral("SeSkinCheckBox8"), true);
    c("Edit40")->SetCaption(QStringLiteral("7"));
    EXPECT_EQ(host.PopupOptions(QStringLiteral("SeSkinPopupMenu1")).ShadowSize, 7);
    EXPECT_EQ(host.PopupOptions(QStringLiteral("TePopupMenu3")).ShadowSize, 7);
    // An emptied box or a size out of range is still being typed: nothing is stored.
    for (const char* typed : {"", "41", "-1"}) {
        // The last good size, 7, stays in the file while the text remains as typed. Correcting the
        // text here would fight the user, and an exception from converting an empty text must not
        // escape.
        EXPECT_NO_THROW(c("Edit40")->SetCaption(QString::fromLatin1(typed)));
        EXPECT_EQ(stored("MenuSadow"), QStringLiteral("7"));
        EXPECT_EQ(c("Edit40")->Caption(), QString::fromLatin1(typed));
    }
}

TEST_F(SkinsPage, NumberBoxesTakeDigitsAndTheDecimalSeparatorAndStillEdit) {
    open();
    for (const char* name : {"Edit39", "Edit58", "Edit40"}) {
        // Key events go to the real line edit inside the control, so the key filter is exercised
        // together with Qt's own editing.
        auto* edit = qobject_cast<QLineEdit*>(c(name)->Widget());
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QStringLiteral("5"));
        edit->setCursorPosition(1);
        const auto type = [&](int key, const QString& text) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &press);
        };
        type(Qt::Key_A, QStringLiteral("a"));
        // The minus sign is filtered like a letter, so a negative number cannot be typed here.
        type(Qt::Key_Minus, QStringLiteral("-"));
        EXPECT_EQ(edit->text(), QStringLiteral("5")) << name;
        // Backspace arrives with the control character "\b" as its text, so a filter that looks
        // only for digits would swallow it; Delete below has the same trap with "\x7f".
        type(Qt::Key_Backspace, QStringLiteral("\b"));  // Backspace edits
        EXPECT_EQ(edit->text(), QString()) << name;
        type(Qt::Key_5, QStringLiteral("5"));
        type(Qt::Key_7, QStringLiteral("7"));
        // The key code is 0, so the filter has to decide by the text. The separator is taken from
        // the locale because it may be a point or a comma.
        type(0, QLocale().decimalPoint());
        EXPECT_EQ(edit->text(), QStringLiteral("57") + QLocale().decimalPoint()) << name;
        edit->setCursorPosition(0);
        type(Qt::Key_Delete, QStringLiteral("\x7f"));  // Delete still deletes
        EXPECT_EQ(edit->text(), QStringLiteral("7") + QLocale().decimalPoint()) << name;
        edit->setText(QStringLiteral("0"));
    }
}

TEST_F(SkinsPage, VisualizationChoicesReachTheMainWindow) {
    open();
    struct Case {
        const char* dialog;
        const char* mainWindow;
    } cases[] = {{"SeSkinRadioButton6", "SeSkinRadioButton4"}, {"SeSkinRadioButton4", "SeSkinRadioButton6"},
                 {"SeSkinRadioButton5", "SeSkinRadioButton5"}, {"RadioButton3", "RadioButton3"}};
    for (const Case& k : cases) {
        testsupport::UserClick(c(k.dialog));
        EXPECT_TRUE(host.Checked(QString::fromLatin1(k.mainWindow))) << k.dialog;
        // The eight buttons form one choice, so picking one must leave the other seven off,
        // including those with the other name prefix.
        for (const char* other : {"SeSkinRadioButton3", "SeSkinRadioButton4", "SeSkinRadioButton5", "SeSkinRadioButton6",
                                  "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
            if (QLatin1String(other) != QLatin1String(k.mainWindow)) {
                EXPECT_FALSE(host.Checked(QString::fromLatin1(other))) << k.dialog << " " << other;
            }
    }

    // The context-menu box: first the opposite, then the same, so the main window's handler runs.
    host.checks.clear();
    auto* proba = d->Box(QStringLiteral("Proba1"));
    proba->SetChecked(!proba->Checked());
    // The expected values are worked out from the state after the toggle, so the check holds
    // whichever state the box started in.
    const QString on = proba->Checked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString off = proba->Checked() ? QStringLiteral("0") : QStringLiteral("1");
    EXPECT_EQ(host.checks, (QStringList{QStringLiteral("SeSkinCheckBox8=") + off, QStringLiteral("SeSkinCheckBox8=") + on}));

    auto* buttons = d->Box(QStringLiteral("CheckBox22"));
    // The meaning is inverted between the two windows: checked here is unchecked there.
    buttons->SetChecked(true);
    EXPECT_FALSE(host.Checked(QStringLiteral("TeCheckBox1")));  // "off Animation" is the opposite
    buttons->SetChecked(false);
    EXPECT_TRUE(host.Checked(QStringLiteral("TeCheckBox1")));

    // The colour travels as a decimal text in the combo box and arrives in the host as a number.
    c("AHMColorCombo1")->SetCaption(QStringLiteral("255"));
    EXPECT_EQ(host.Value(QStringLiteral("Editor.Color")), 255);
    c("AHMColorCombo2")->SetCaption(QStringLiteral("65280"));
    EXPECT_EQ(host.Value(QStringLiteral("Ruler.Color")), 65280);
}

TEST_F(SkinsPage, PageReadsAndWritesItsOptions) {
    store("DeltaHue", QStringLiteral("25"));
    store("Brightness", QStringLiteral("7"));
    store("SkinMeny3", QStringLiteral("0"));
    store("SkinMeny1", QStringLiteral("0"));
    open();
    // The general form setup fills the controls from the file; the checks after it pair DeltaHue
    // with Edit39, Brightness with Edit58, SkinMeny3 with CheckBox15 and SkinMeny1 with CheckBox4.
    d->FormCreate(nullptr);
    EXPECT_EQ(c("Edit39")->Caption(), QStringLiteral("25"));
    EXPECT_EQ(c("Edit58")->Caption(), QStringLiteral("7"));
    EXPECT_FALSE(d->Box(QStringLiteral("CheckBox15"))->Checked());
    EXPECT_FALSE(d->Box(QStringLiteral("CheckBox4"))->Checked());
    // Disabled because SkinMeny3 was stored as 0: loading has to set the dependent controls along
    // with the box.
    EXPECT_FALSE(d->TeEffectSpeedButton1->Enabled());
    EXPECT_FALSE(d->TeEffectSpinButton4->Enabled());

    c("Edit39")->SetCaption(QStringLiteral("60"));
    d->Box(QStringLiteral("CheckBox15"))->SetChecked(true);
    d->Box(QStringLiteral("CheckBox4"))->SetChecked(true);
    // Saves the page. Brightness was not edited and must come back as the same 7.
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("DeltaHue"), QStringLiteral("60"));
    EXPECT_EQ(stored("Brightness"), QStringLiteral("7"));
    EXPECT_EQ(stored("SkinMeny3"), QStringLiteral("1"));
    EXPECT_EQ(stored("SkinMeny1"), QStringLiteral("1"));
    EXPECT_TRUE(d->TeEffectSpeedButton1->Enabled());
}
