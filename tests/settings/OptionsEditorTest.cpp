/*
 * Checks that the settings dialog carries options correctly between the options file, its own
 * controls and the main window. Most tests store keys, open the dialog, change controls, apply or
 * cancel, and then compare the file with a host object that records what the main window would
 * receive. Apply is what normally writes to the file, though a few controls act at once, and
 * Cancel reads the stored options back. The last tests use a real main window and the language
 * files. Control names are often not the same on the two sides, so a matching name does not mean a
 * matching option.
 */
#include "ScriptedMessageBoxes.h"
#include "SettingsTestHost.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/OptionsEditor.h"
#include "win/IniFile.h"
#include "win/Registry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QKeySequenceEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using settingsdlg::SettingsHost;
using testsupport::ProgramFolder;
using namespace settingstest;

namespace {

// Ties one key in the options file to the dialog control that shows it, with the same text
// expected on both sides.
struct Row {
    const char* section;
    const char* key;
    const char* control;
    const char* value;  // in the file and, for the dialog, the control's value
};

// Gives the control's state as text, whatever its kind: switches read "1" or "0", lists their text
// or index, colours a decimal number.
QString valueOf(TOptions_editor& d, const char* control) {
    return d.CurrentValues().at(QString::fromLatin1(control));
}

} // namespace

TEST_F(OptionsEditorFixture, OpeningReadsTheOptionsIntoThePages) {
    const Row rows[] = {
        {"Chick", "avto", "avt", "1"},
        {"porametr", "SeSkinEdit16.Text", "SeSkinEdit16", "4"},
        {"Chick", "Use_SSL9", "SeSkinCheckBox4", "0"},
        {"Chick", "Tolktxt", "txtfor", "1"},
        {"Chick", "Des_SekFile_MSOF", "CheckBox10", "1"},
        {"Chick", "font_size", "FontSize", "14"},
        {"porametr", "Time_Auto_Read_Ned_File", "Edit70", "45000"},
        {"WAB", "Color2", "OvcColorComboBox2", "255"},
        {"LangSpilling", "LangComb", "SeSkinComboBox1", "German"},
        {"Symbols", "Dopsymbol", "Edit20", "§©"},
        {"porametr", "SeSkinDBRadioGroup1.ItemIndex", "SeSkinDBRadioGroup1", "4"},
        {"Chick", "MenySlide", "SeSkinRadioButton4", "1"},
    };
    // Stored before the dialog is opened, because opening is what reads the file.
    for (const Row& r : rows) store(QString::fromLatin1(r.section), QString::fromLatin1(r.key), QString::fromUtf8(r.value));
    auto d = open();
    for (const Row& r : rows) EXPECT_EQ(valueOf(*d, r.control), QString::fromUtf8(r.value)) << r.key;
    // This choice is on by default; the stored MenySlide has to switch it off.
    EXPECT_EQ(valueOf(*d, "SeSkinRadioButton3"), QStringLiteral("0"));  // one animation at a time
    // What the reader does to the main window.
    EXPECT_FALSE(host.Visible(QStringLiteral("StatusBar")));
    // The two timers differ: avto22 does the saving at its interval, so it follows the stored
    // option, while the countdown is held back.
    EXPECT_TRUE(host.avto22.Enabled());     // switched back on because autosave is on
    EXPECT_FALSE(host.timer18.Enabled());   // the countdown stays stopped while open
    // The stored text goes to the timer as it stands, 45000 being milliseconds.
    EXPECT_EQ(host.timer20.Interval(), 45000);
    EXPECT_EQ(host.Text(QStringLiteral("AutosaveGlyph")), QStringLiteral("E_AUTOSAVE"));
    EXPECT_EQ(host.Value(QStringLiteral("OptUseSSL2")), 1);
    EXPECT_EQ(host.Text(QStringLiteral("RzGlyphStatus")), QStringLiteral("SECWAR"));
    EXPECT_TRUE(host.Checked(QStringLiteral("N19")));
    EXPECT_EQ(host.Text(QStringLiteral("Edit23")), QStringLiteral("10"));
    EXPECT_EQ(d->Caption(), QStringLiteral("Adjustments"));
}

TEST_F(OptionsEditorFixture, EmptyOptionsFileOpensWithTheDefaults) {
    // No key is stored first, so what the checks below see comes from the defaults in the reader.
    auto d = open();
    EXPECT_FALSE(d->Box(QStringLiteral("avt"))->Checked());
    EXPECT_EQ(valueOf(*d, "SeSkinEdit16"), QStringLiteral("6"));
    for (const char* on : {"SeSkinCheckBox4", "SeSkinCheckBox3", "SeSkinCheckBox2", "CheckBox29", "CheckBox15",
                           "SeSkinRadioButton3", "SeSkinCheckBox98", "SeSkinCheckBox12"})
        EXPECT_TRUE(d->Box(QString::fromLatin1(on))->Checked()) << on;
    for (const char* off : {"SeSkinCheckBox9", "SeSkinCheckBox1", "CheckBox7", "CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13"})
        EXPECT_FALSE(d->Box(QString::fromLatin1(off))->Checked()) << off;
    EXPECT_EQ(host.Value(QStringLiteral("OptUseSSL2")), 1);  // the main window's key sounds stay on
    EXPECT_EQ(valueOf(*d, "Edit70"), QStringLiteral("30000"));
    EXPECT_EQ(valueOf(*d, "SeSkinDBRadioGroup1"), QStringLiteral("0"));
    EXPECT_EQ(valueOf(*d, "fontind.Text"), QStringLiteral("Arial"));
    EXPECT_EQ(valueOf(*d, "FontSize"), QStringLiteral("11"));
    EXPECT_EQ(valueOf(*d, "SeSkinEdit14"), QStringLiteral("Dictionary\\EngThesaurus.adt"));
    EXPECT_EQ(d->Label77->Caption(), QStringLiteral("У вас защита файлов изменена рекомендуется настроить защиту файлов по умолчанию!"));
    EXPECT_EQ(host.Text(QStringLiteral("RzGlyphStatus")), QStringLiteral("SECWAR"));
    EXPECT_FALSE(host.avto22.Enabled());
    EXPECT_EQ(host.Text(QStringLiteral("AutosaveGlyph")), QStringLiteral("D_AUTOSAVE"));
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("0"));
}

TEST_F(OptionsEditorFixture, ApplyWritesTheControlsBack) {
    // With these two keys already in the file, the mark on Button15 is expected to stay at "0"
    // through Apply, as the last check shows.
    store("Chick", "Sek_Dir", "0");
    store("porametr", "fontind.ItemIndex", "0");
    auto d = open();
    // SeSkinEdit12 appears twice because one control writes two keys, the language of the spelling
    // checker and that of the thesaurus.
    struct Change { const char* control; const char* value; const char* section; const char* key; const char* stored; } changes[] = {
        {"avt", "1", "Chick", "avto", "1"},
        {"txtfor", "1", "Chick", "Tolktxt", "1"},
        {"CheckBox16", "1", "Chick", "ExtendedConMeny", "1"},
        {"CheckBox27", "0", "Chick", "Save_res_fil", "0"},
        {"SeSkinEdit16", "3", "porametr", "SeSkinEdit16.Text", "3"},
        {"Edit70", "60000", "porametr", "Time_Auto_Read_Ned_File", "60000"},
        {"OvcColorComboBox1", "12345", "WAB", "Color1", "12345"},
        {"CheckBox13", "1", "Chick", "Des_SekFile_SYS", "1"},
        {"Edit20", "§", "Symbols", "Dopsymbol", "§"},
        {"SeSkinEdit12", "ltEnglish", "LangSpilling", "RVAddictSpell31.UILanguage", "ltEnglish"},
        {"SeSkinEdit12", "ltEnglish", "LangSpilling", "Thesaurus.UILanguage", "ltEnglish"},
    };
    // Collected by control name, so the two rows for SeSkinEdit12 become a single entry.
    settingsdlg::PageValues v;
    for (const auto& c : changes) v[QString::fromLatin1(c.control)] = QString::fromUtf8(c.value);
    d->SetValues(v);
    testsupport::UserClick(d->SeSkinButton6);
    for (const auto& c : changes)
        EXPECT_EQ(stored(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), QString::fromUtf8(c.stored)) << c.key;
    // Minutes in the box become milliseconds in the file and in the timer: 3 * 60 * 1000 = 180000.
    EXPECT_EQ(stored("Chick", "timesave"), QStringLiteral("180000"));
    EXPECT_EQ(host.avto22.Interval(), 180000);
    EXPECT_TRUE(host.Checked(QStringLiteral("avt")));
    EXPECT_EQ(host.timer20.Interval(), 60000);
    EXPECT_EQ(host.Value(QStringLiteral("OptExtendedConMeny")), 1);
    EXPECT_TRUE(host.Visible(QStringLiteral("CustomItem58")));
    // The dialog's CheckBox27 is answered by CheckBox8 on the main window. The dialog has a
    // CheckBox8 of its own, which belongs to the tray button and the key ButTry.
    EXPECT_FALSE(host.Checked(QStringLiteral("CheckBox8")));
    EXPECT_EQ(host.Text(QStringLiteral("RzGlyphStatus")), QStringLiteral("SECWAR"));
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("0"));
}

TEST_F(OptionsEditorFixture, AutomaticReplacementReachesTheMainWindowWithTheFirstApply) {
    // Starts from on, so that switching off and switching on again are both real changes.
    store("Chick", "autorep", "1");
    auto d = open();
    d->Box(QStringLiteral("SeSkinCheckBox9"))->SetChecked(false);
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("Chick", "autorep"), QStringLiteral("0"));
    // Checked after a single Apply in each direction, so a value that reached the main window one
    // Apply late would fail here. The dialog's SeSkinCheckBox9 corresponds to SeSkinCheckBox11
    // there.
    EXPECT_FALSE(host.Checked(QStringLiteral("SeSkinCheckBox11")));
    d->Box(QStringLiteral("SeSkinCheckBox9"))->SetChecked(true);
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("Chick", "autorep"), QStringLiteral("1"));
    EXPECT_TRUE(host.Checked(QStringLiteral("SeSkinCheckBox11")));
}

TEST_F(OptionsEditorFixture, ApplyTakesThePanelsFromTheMainWindow) {
    // A visible Panel6 keeps Apply from writing Use_SSL6. The stored "1" therefore has to survive
    // although SeSkinCheckBox3 is switched off.
    host.SetVisible(QStringLiteral("Panel6"), true);
    store("Chick", "Use_SSL6", "1");
    auto d = open();
    d->Box(QStringLiteral("SeSkinCheckBox4"))->SetChecked(false);
    d->Box(QStringLiteral("SeSkinCheckBox3"))->SetChecked(false);
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("Chick", "Use_SSL8"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "Use_SSL9"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "Use_SSL6"), QStringLiteral("1"));  // not written while Panel6 shows
    EXPECT_FALSE(host.Visible(QStringLiteral("StatusBar")));
}

TEST_F(OptionsEditorFixture, AnimationChoiceKeepsItsOwnKey) {
    auto d = open();
    // A user click is needed rather than SetChecked, because the main window is expected to follow
    // at once, before Apply.
    testsupport::UserClick(d->Control(QStringLiteral("SeSkinRadioButton6")));  // none
    // On the main window "none" is SeSkinRadioButton4 and "slide" SeSkinRadioButton6.
    EXPECT_TRUE(host.Checked(QStringLiteral("SeSkinRadioButton4")));
    EXPECT_FALSE(host.Checked(QStringLiteral("SeSkinRadioButton6")));
    d->SeSkinButton1Click(nullptr);
    // The chosen animation stores "1" and the other two "0", so that at most one of the keys is
    // set when they are read again.
    EXPECT_EQ(stored("Chick", "MenyNone"), QStringLiteral("1"));
    EXPECT_EQ(stored("Chick", "MenySlide"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "MenyFade"), QStringLiteral("0"));
    // A second dialog reads the file afresh, which shows that the key written and the key read
    // belong to the same button.
    auto again = open();
    EXPECT_TRUE(again->Box(QStringLiteral("SeSkinRadioButton6"))->Checked());
}

TEST_F(OptionsEditorFixture, BadNumberStopsApplyBeforeAnythingIsWritten) {
    auto d = open();
    // An empty box is no number, which makes this control fail the check.
    d->Control(QStringLiteral("Edit58"))->SetCaption(QString());
    // A valid change next to the bad one. It would be stored as avto "1", so its absence below
    // shows that checking is finished before the first write.
    d->Box(QStringLiteral("avt"))->SetChecked(true);
    // EAbort ends Apply after the message has been shown; code that calls the handler directly has
    // to expect it.
    EXPECT_THROW(d->SeSkinButton1Click(nullptr), vcl::EAbort);
    EXPECT_EQ(stored("Chick", "avto"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("Chick", "DeltaHue"), QStringLiteral("<none>"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("0..250"))) << boxes.shown[0].text.toStdString();
}

TEST_F(OptionsEditorFixture, OkWithARestartChangeShowsTheNoticeOnce) {
    store("Chick", "Sek_Dir", "0");
    store("porametr", "fontind.ItemIndex", "0");
    auto d = open();
    d->Box(QStringLiteral("CheckBox8"))->SetChecked(true);  // tray button: next start
    testsupport::ModalScript script;
    // Queued before ShowModal, which returns only once the button has closed the dialog.
    script.Then([](vcl::TForm& f) { testsupport::UserClick(static_cast<TOptions_editor&>(f).SeSkinButton4); });
    // OK also ends with mrCancel here, so the modal result cannot be used to tell whether options
    // were saved.
    EXPECT_EQ(d->ShowModal(), vcl::mrCancel);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Подтверждение"));
    // Only the beginning is compared; the rest of the notice may change without breaking the test.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Some changes demand reboot")));
    EXPECT_EQ(stored("Chick", "ButTry"), QStringLiteral("1"));
}

TEST_F(OptionsEditorFixture, ApplyWithNothingChangedMarksNoRestart) {
    store("Chick", "Sek_Dir", "0");
    store("porametr", "fontind.ItemIndex", "0");
    // Gives the main window's list a known position before the dialog opens, so that Apply has no
    // difference to find.
    host.SetValue(QStringLiteral("ListBox1"), 0);
    auto d = open();
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("0"));
    // Both captions serve as marks for a pending restart, and "0" means none.
    EXPECT_EQ(d->Button16->Caption(), QStringLiteral("0"));
}

TEST_F(OptionsEditorFixture, CancelPutsTheStoredOptionsBack) {
    store("Chick", "avto", "1");
    auto d = open();
    d->Box(QStringLiteral("avt"))->SetChecked(false);
    d->Box(QStringLiteral("txtfor"))->SetChecked(true);
    testsupport::ModalScript script;
    script.Then([](vcl::TForm& f) { testsupport::UserClick(static_cast<TOptions_editor&>(f).SeSkinButton5); });
    EXPECT_EQ(d->ShowModal(), vcl::mrCancel);
    // The changed switch must not have reached the file.
    EXPECT_EQ(stored("Chick", "Tolktxt"), QStringLiteral("<none>"));
    // Cancel also resets the controls: avt returns to the stored "1" and txtfor to its default.
    EXPECT_TRUE(d->Box(QStringLiteral("avt"))->Checked());
    EXPECT_FALSE(d->Box(QStringLiteral("txtfor"))->Checked());
    EXPECT_TRUE(host.avto22.Enabled());
    // Opening had stopped this timer, so Cancel has to start it again and not just leave it alone.
    EXPECT_TRUE(host.timer18.Enabled());  // the countdown runs again since autosave is on
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OptionsEditorFixture, CancelAfterAnotherLevelRestoresTheMainWindowsLevel) {
    store("porametr", "SeSkinDBRadioGroup1.ItemIndex", "2");
    auto d = open();
    // Level 7 is set in the control only, while the file still says 2.
    static_cast<vcl::TComboBox*>(d->Control(QStringLiteral("SeSkinDBRadioGroup1")))->SetItemIndex(7);
    testsupport::ModalScript script;
    // Closing the window without a button counts as Cancel.
    script.Then([](vcl::TForm& f) { f.Close(); });
    d->ShowModal();
    // Two groups on the main window show the level, and both must return to the stored 2.
    EXPECT_EQ(host.Value(QStringLiteral("rgLevel")), 2);
    EXPECT_EQ(host.Value(QStringLiteral("SeSkinRadioGroup1")), 2);
}

TEST_F(OptionsEditorFixture, ShortcutOfTheSelectedCommandIsStoredByApply) {
    // Shortcuts are stored as one number. 112 is the code of F1, without a modifier.
    store("hot_key", "help", "112");
    auto d = open();
    EXPECT_EQ(host.Value(QStringLiteral("ShortCut.Spr")), 112);  // given when the options are read
    // The key field always works for the selected row. With no selection the key must be dropped,
    // so code 43 stays 0.
    d->HotKey37->setKeySequence(QKeySequence(QStringLiteral("Ctrl+N")));  // no row selected: nothing stored
    EXPECT_EQ(d->HotKeyCodes[43], 0);
    // Row 50 is the help command, and selecting it must bring its stored F1 into the key field.
    d->ListBox1->SetItemIndex(50);
    EXPECT_EQ(d->HotKey37->keySequence(), QKeySequence(Qt::Key_F1));
    d->ListBox1->SetItemIndex(43);  // Calendar
    d->HotKey37->setKeySequence(QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(stored("hot_key_2", "cut3"), QStringLiteral("<none>"));  // only Apply writes
    d->SeSkinButton1Click(nullptr);
    // Ctrl adds 16384 to the key code and N is 78, which gives 16462.
    EXPECT_EQ(stored("hot_key_2", "cut3"), QStringLiteral("16462"));
    EXPECT_EQ(host.Value(QStringLiteral("ShortCut.Action1")), 16462);
    // Apply must leave the shortcuts of rows that were not edited as they were.
    EXPECT_EQ(stored("hot_key", "help"), QStringLiteral("112"));
}

TEST_F(OptionsEditorFixture, SmallPagesActAtOnce) {
    auto d = open();
    // Symbols are stored as typed, before Apply or Cancel.
    auto* symbols = qobject_cast<QLineEdit*>(d->Control(QStringLiteral("Edit20"))->Widget());
    symbols->setText(QStringLiteral("§"));
    // Emitted by hand because setText does not raise textEdited, which Qt reserves for typing by
    // the user.
    emit symbols->textEdited(QStringLiteral("§"));
    EXPECT_EQ(stored("Symbols", "Dopsymbol"), QStringLiteral("§"));
    // The level group moves the main window's groups and the bar.
    auto* levels = qobject_cast<QComboBox*>(d->Control(QStringLiteral("SeSkinDBRadioGroup1"))->Widget());
    levels->setCurrentIndex(8);
    // Likewise, setCurrentIndex does not raise activated, so without this line the dialog would
    // not notice the choice.
    emit levels->activated(8);
    EXPECT_EQ(host.Value(QStringLiteral("rgLevel")), 8);
    EXPECT_EQ(host.Value(QStringLiteral("SeSkinRadioGroup1")), 8);
    EXPECT_EQ(d->Panel29->height(), 151);
    // Unlike the symbols, the level moves the main window at once but waits for Apply before it is
    // stored.
    EXPECT_EQ(stored("porametr", "SeSkinDBRadioGroup1.ItemIndex"), QStringLiteral("<none>"));
    // Autosave minutes follow the switch; sticking goes to the main window.
    testsupport::UserCheck(d->Box(QStringLiteral("avt")), true);
    EXPECT_TRUE(d->Control(QStringLiteral("SeSkinEdit16"))->Enabled());
    testsupport::UserCheck(d->Box(QStringLiteral("avt")), false);
    EXPECT_FALSE(d->Control(QStringLiteral("SeSkinEdit16"))->Enabled());
    testsupport::UserCheck(d->Box(QStringLiteral("magnit")), false);
    EXPECT_FALSE(host.Checked(QStringLiteral("magnit")));
    // Each click of the hint box switches the main window's hint style.
    host.SetValue(QStringLiteral("FormHints1.Balloon"), 1);
    // Asks for the opposite of the present state, so that the click is a real change whatever the
    // box started with.
    testsupport::UserCheck(d->Box(QStringLiteral("SeSkinCheckBox8")), !d->Box(QStringLiteral("SeSkinCheckBox8"))->Checked());
    EXPECT_EQ(host.Value(QStringLiteral("FormHints1.Balloon")), 0);
    EXPECT_TRUE(host.Checked(QStringLiteral("SeSkinCheckBox9")));
    testsupport::UserClick(d->findChild<vcl::TButton*>(QStringLiteral("Button18")));
    // Colours are held as decimal text, so 0xFF0000 is compared as "16711680".
    EXPECT_EQ(d->CurrentValues().at(QStringLiteral("OvcColorComboBox1")), QString::number(0xFF0000));
}

TEST_F(OptionsEditorFixture, RecentFilesPageShowsAndClearsTheList) {
    // This switch is on by default and then hides the group, so it has to be stored as off for the
    // list to show.
    store("Chick", "Recent_files", "0");
    host.SetRecent({QStringLiteral("C:\\a.txt"), QStringLiteral("C:\\b.rtf")});
    // The list exists twice, in the main window and under this registry key, and clearing has to
    // reach both.
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1\\MruFile"), true));
    reg.WriteString(QStringLiteral("1"), QStringLiteral("C:\\a.txt"));
    reg.CloseKey();
    auto d = open();
    EXPECT_EQ(d->RecentLabels[1]->Caption(), QStringLiteral("C:\\b.rtf"));
    // Labels beyond the end of the list stay empty; here two files leave the third one blank.
    EXPECT_EQ(d->RecentLabels[2]->Caption(), QString());
    EXPECT_TRUE(d->SeSkinGroupBox1->Visible());
    // No comes first, while there is still a list to keep. The same button then gets Yes and must
    // empty the list, the labels and the registry key.
    boxes.Answer(vcl::IDNO);
    testsupport::UserClick(d->findChild<vcl::TButton*>(QStringLiteral("SeSkinButton10")));
    EXPECT_EQ(host.RecentFiles().size(), 2);
    boxes.Answer(vcl::IDYES);
    testsupport::UserClick(d->findChild<vcl::TButton*>(QStringLiteral("SeSkinButton10")));
    EXPECT_TRUE(host.RecentFiles().isEmpty());
    EXPECT_EQ(d->RecentLabels[0]->Caption(), QString());
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Orvik.1\\MruFile")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("You are confident that want to remove links of recent files. To continue?"));
    // Switching the box on hides the list and disables the option next to it right away, without
    // Apply.
    testsupport::UserCheck(d->Box(QStringLiteral("SeSkinCheckBox12")), true);
    EXPECT_FALSE(d->SeSkinGroupBox1->Visible());
    EXPECT_FALSE(d->Control(QStringLiteral("CheckBox20"))->Enabled());
}

TEST_F(OptionsEditorFixture, ProtectionSwitchDisablesTheGroups) {
    auto d = open();
    // CheckBox7 overrides the single protection options: while it is on they cannot be changed and
    // the status glyph shows SECMAX. Switching it off must make them available again.
    testsupport::UserCheck(d->Box(QStringLiteral("CheckBox7")), true);
    EXPECT_FALSE(d->Control(QStringLiteral("CheckBox10"))->Enabled());
    EXPECT_EQ(host.Text(QStringLiteral("RzGlyphStatus")), QStringLiteral("SECMAX"));
    testsupport::UserCheck(d->Box(QStringLiteral("CheckBox7")), false);
    EXPECT_TRUE(d->Control(QStringLiteral("CheckBox13"))->Enabled());
}

TEST_F(OptionsEditorFixture, TreeNodesShowTheirPages) {
    auto d = open();
    QTreeWidget* tree = d->TreeView1();
    // The iterator visits a parent before its children, so a node added in the middle shifts the
    // number of each later page.
    int page = 0;  // tree order is page order
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        EXPECT_EQ(d->CurrentPage(), page++);
    }
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Interface"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    // A child page puts its parent's text in front of its own in the title.
    EXPECT_EQ(d->PageTitle(), QStringLiteral("Interface - Skins"));
}

// ---- the main window's side


TEST_F(MainWindowSettings, ServiceCommandOpensTheDialogAndApplyReachesTheMainWindow) {
    store("Chick", "LangAll", "English.lng");
    // 16459 is 16384 for Ctrl plus 75 for K; the last check expects it back unchanged.
    store("hot_key_2", "cut3", "16459");
    main = std::make_unique<TMainForm>();
    ASSERT_NE(main->CustomItem512, nullptr);
    main->Edit9->SetText(QStringLiteral("English.lng"));
    // With Panel6 hidden Apply may write Use_SSL6, the opposite of the case tested with the fake
    // host.
    main->Panel6->SetVisible(false);
    QString caption, tree0;
    QObject* owner = nullptr;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& f) {
        auto& d = static_cast<TOptions_editor&>(f);
        // Owner, caption and tree text are copied into locals, because the dialog is open only
        // while this step runs.
        owner = d.parent();
        caption = d.Caption();
        tree0 = d.TreeView1()->topLevelItem(0)->text(0);
        d.Box(QStringLiteral("SeSkinCheckBox4"))->SetChecked(false);
        d.Box(QStringLiteral("SeSkinCheckBox3"))->SetChecked(false);
        d.Box(QStringLiteral("CheckBox27"))->SetChecked(false);
        // OK applies and closes in one go, so the checks after the click see the final state.
        testsupport::UserClick(d.SeSkinButton4);
    });
    testsupport::UserClick(main->CustomItem512);
    EXPECT_EQ(owner, main.get());
    EXPECT_EQ(caption, QStringLiteral("Settings"));
    EXPECT_FALSE(tree0.isEmpty());
    EXPECT_TRUE(main->statusBar()->isHidden());
    EXPECT_FALSE(main->Panel3->Visible());
    EXPECT_FALSE(main->CheckBox8->Checked());
    EXPECT_EQ(stored("Chick", "Use_SSL9"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "Use_SSL6"), QStringLiteral("0"));
    EXPECT_EQ(stored("Chick", "LangAll"), QStringLiteral("English.lng"));
    EXPECT_EQ(main->Edit9->Text(), QStringLiteral("English.lng"));
    EXPECT_TRUE(main->Timer4->Enabled());
    // Applying other options must not replace a shortcut that was read from the file with an empty
    // one.
    EXPECT_EQ(main->Action1->ShortCut(), 16459);  // the calendar keeps its stored shortcut
}

TEST_F(MainWindowSettings, LanguageFileDecidesTheDialogsTexts) {
    struct Case { const char* file; } cases[] = {{"English.lng"}, {"Russian (default).lng"}};
    for (const auto& c : cases) {
        store("Chick", "LangAll", QString::fromUtf8(c.file));
        // This state is shared by all dialogs of the process. It is reset in each round so that
        // nothing from the previous language or test remains, and the language file is set before
        // the dialog is built because the constructor already loads the texts.
        settingsdlg::UnitState() = {};
        settingsdlg::UnitState().DlgLanguageFile = QString::fromUtf8(c.file);
        FakeHost host;
        TOptions_editor d(nullptr, host);
        // The expected texts are read from the language file itself, so a changed translation does
        // not break the test.
        const win::TIniFile lng(ProgramFolder() + QString::fromUtf8(c.file));
        EXPECT_EQ(d.Caption(), lng.ReadString(QStringLiteral("Another"), QStringLiteral("3"), QString())) << c.file;
        EXPECT_EQ(d.TreeView1()->topLevelItem(0)->text(0), lng.ReadString(QStringLiteral("Param"), QStringLiteral("men_inter"), QString()));
        EXPECT_EQ(host.Text(QStringLiteral("Edit9")), QString::fromUtf8(c.file));
        // The dialog passes texts on to the main window as well, not just to its own controls.
        EXPECT_EQ(host.Text(QStringLiteral("LngMenu92")), lng.ReadString(QStringLiteral("Menu"), QStringLiteral("92"), QString()));
    }
}
