// The settings dialog's smaller pages: shortcuts, page navigation, markup colours,
// information, program folder, recent files and protection.
#include "SettingsTestHost.h"
#include "UserActions.h"
#include "documents/core/DocumentRules.h"
#include "documents/core/RecentFiles.h"
#include "vcl/Graphics.h"
#include "win/Paths.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace settingstest;

namespace {

// Gives different markers for a missing key and a missing value, so a failed check tells which one
// it was. Opening with false keeps the lookup from creating the key.
QString folderInRegistry() {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    if (!reg.OpenKey(QStringLiteral("Software\\Orvik.1"), false)) return QStringLiteral("<no key>");
    const QString v = reg.ValueExists(QStringLiteral("DirOrvik2")) ? reg.ReadString(QStringLiteral("DirOrvik2")) : QStringLiteral("<none>");
    reg.CloseKey();
    return v;
}

// Opens with true so that the key exists even when nothing has created it, leaving just the value
// missing. A failed ASSERT leaves only this helper, not the calling test, and it requires the void
// return type.
void deleteFolderValue() {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true));
    reg.DeleteValue(QStringLiteral("DirOrvik2"));
    reg.CloseKey();
}

// Reads the label's own palette and converts back to a TColor, whose byte order differs from
// QColor's, so results can be compared with the vcl::cl constants directly.
vcl::TColor fontColour(vcl::TLabel* label) {
    return vcl::QColorToColor(label->Widget()->palette().color(QPalette::WindowText));
}

// Runs a timer's handler until it switches itself off (bounded).
int runUntilStopped(vcl::TTimer* timer) {
    int ticks = 0;
    // Calls the handler directly, without waiting for real time. A timer that is already off gets
    // no tick at all, and one that fails to stop ends after 1000 ticks and leaves the caller's
    // size check to report it.
    while (timer->Enabled() && ticks < 1000) {
        timer->Fire();
        ++ticks;
    }
    return ticks;
}

void chooseShortcut(TOptions_editor& d, int row, const char* keys) {
    // The row has to be selected first: the shortcut box edits the code of the selected row, so
    // the reverse order would change the row chosen before. An empty keys text clears the
    // shortcut.
    d.ListBox1->SetItemIndex(row);
    d.HotKey37->setKeySequence(QKeySequence(QString::fromLatin1(keys)));
}

} // namespace

// ---- shortcuts

TEST_F(OptionsEditorFixture, OneShortcutMayServeSeveralCommands) {
    // Both rows get Ctrl+N, that is 0x4000 + 'N' = 16384+78 = 16462. The dialog neither warns
    // about the duplicate nor takes the combination away from the first row.
    auto d = open();
    chooseShortcut(*d, 43, "Ctrl+N");  // Calendar
    chooseShortcut(*d, 0, "Ctrl+N");   // New text
    EXPECT_TRUE(boxes.shown.empty());
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("hot_key_2", "cut3"), QStringLiteral("16462"));
    EXPECT_EQ(stored("hot_key", "text1"), QStringLiteral("16462"));
    // The two rows reach three commands, because a row may have several targets and each of them
    // receives the code.
    for (const char* target : {"Action1", "n2", "TxtSaveFile1"}) EXPECT_EQ(host.Value(QStringLiteral("ShortCut.") + target), 16462) << target;
}

TEST_F(OptionsEditorFixture, ClearedShortcutStoresNoShortcut) {
    // 24659 is Ctrl (16384) + Shift (8192) + 'S' (83).
    store("hot_key", "Hot43", "24659");
    auto d = open();
    d->ListBox1->SetItemIndex(36);  // "1-> one" keeps its code under Hot43
    EXPECT_EQ(d->HotKey37->keySequence(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    d->HotKey37->clear();
    // Clearing the box changes the code in memory at once; the file and the commands follow only
    // with the button click below.
    EXPECT_EQ(d->HotKeyCodes[36], 0);
    d->SeSkinButton1Click(nullptr);
    // The key stays in the file with an explicit 0 and is not deleted. All targets of the row are
    // told 0 as well, so an old shortcut does not linger on one of them.
    EXPECT_EQ(stored("hot_key", "Hot43"), QStringLiteral("0"));
    for (const char* target : {"CustomItem56", "CustomItem82", "CustomItem103"})
        EXPECT_EQ(host.Value(QStringLiteral("ShortCut.") + target), 0) << target;
}

TEST_F(OptionsEditorFixture, ShortcutBoxHoldsOneCombination) {
    auto d = open();
    d->ListBox1->SetItemIndex(48);
    // Two combinations typed in one go: the later one counts.
    d->HotKey37->setKeySequence(QKeySequence(QStringLiteral("Ctrl+N, Alt+F")));
    // A QKeySequence can hold several combinations, but a row stores a single code. Alt+F is
    // 32768+70 = 32838, and the box itself is reduced to the same combination so that it shows
    // what will be stored.
    EXPECT_EQ(d->HotKeyCodes[48], 32838);
    EXPECT_EQ(d->HotKey37->keySequence(), QKeySequence(QStringLiteral("Alt+F")));
    d->SeSkinButton1Click(nullptr);
    EXPECT_EQ(stored("hot_key", "Hot42"), QStringLiteral("32838"));
}

TEST_F(OptionsEditorFixture, ShortcutOfAnotherRowIsShownWhenTheSelectionMoves) {
    // 112 is the key code of F1, and 16463 is Ctrl (16384) + 'O' (79).
    store("hot_key", "help", "112");
    store("hot_key_2", "open1", "16463");
    auto d = open();
    d->ListBox1->SetItemIndex(3);
    EXPECT_EQ(d->HotKey37->keySequence(), QKeySequence(QStringLiteral("Ctrl+O")));
    d->ListBox1->SetItemIndex(50);
    EXPECT_EQ(d->HotKey37->keySequence(), QKeySequence(Qt::Key_F1));
    d->ListBox1->SetItemIndex(1);  // no shortcut stored
    EXPECT_TRUE(d->HotKey37->keySequence().isEmpty());
    // Moving the selection fills the box from code, which must not count as an edit. If it did,
    // the empty row visited last or a neighbour's shortcut could overwrite a stored one.
    EXPECT_EQ(d->HotKeyCodes[3], 16463);  // showing stores nothing
    EXPECT_EQ(d->HotKeyCodes[50], 112);
}

TEST_F(MainWindowSettings, ShortcutsReachTheMainWindowsCommands) {
    // Stored before the main window is created, so Open begins with Ctrl+O and clearing it below
    // is a real change.
    store("hot_key_2", "open1", "16463");
    main = std::make_unique<TMainForm>();
    testsupport::ModalScript script;
    // The script runs inside the modal dialog that the menu click opens, so it has to be prepared
    // before that click. The cast holds because that click opens the options dialog.
    script.Then([](vcl::TForm& f) {
        auto& d = static_cast<TOptions_editor&>(f);
        chooseShortcut(d, 44, "Ctrl+Shift+K");  // Calculator
        chooseShortcut(d, 49, "F9");            // Adjustment
        chooseShortcut(d, 3, "");               // Open: cleared
        testsupport::UserClick(d.SeSkinButton4);
    });
    testsupport::UserClick(main->CustomItem512);
    // Follows the whole route: box, code list, button, then the live command of the main window.
    // The expected code is 16384+8192+75 = 24651.
    EXPECT_EQ(main->Action2->ShortCut(), vcl::scCtrl | vcl::scShift | 'K');
    // 0x78 is 120, the key code of F9, and the same number appears as decimal text in the file
    // below.
    EXPECT_EQ(main->param1->ShortCut(), 0x78);
    EXPECT_EQ(main->FileOpenCmd->ShortCut(), 0);
    EXPECT_EQ(stored("hot_key_2", "copy3"), QString::number(vcl::scCtrl | vcl::scShift | 'K'));
    EXPECT_EQ(stored("hot_key", "nastr"), QStringLiteral("120"));
    EXPECT_EQ(stored("hot_key_2", "open1"), QStringLiteral("0"));
}

TEST_F(MainWindowSettings, ShortcutListTakesTheLanguagesCommandNames) {
    store("Chick", "LangAll", "English.lng");
    // The language name is put in both places before the dialog is built, because the list is
    // filled during construction.
    settingsdlg::UnitState().DlgLanguageFile = QStringLiteral("English.lng");
    // Declared ahead of the dialog that uses it, so it is destroyed after the dialog.
    FakeHost host;
    TOptions_editor d(nullptr, host);
    const win::TIniFile lng(ProgramFolder() + QStringLiteral("English.lng"));
    const auto text = [&](const char* s, const char* k) { return lng.ReadString(QString::fromLatin1(s), QString::fromLatin1(k), QString()); };
    // Missing keys read as an empty string on the expected side. This guard stops the test when
    // the language file is not found, before empty texts could be compared with each other.
    ASSERT_FALSE(text("Menu", "48").isEmpty());
    EXPECT_EQ(d.ListBox1->Items()[0], text("spelling", "5"));
    EXPECT_EQ(d.ListBox1->Items()[43], text("Another", "1"));
    // Some rows are put together from several entries: here two with a blank between them, in row
    // 51 two joined by " + ", and in row 35 a fixed prefix with one entry.
    EXPECT_EQ(d.ListBox1->Items()[18], text("Menu", "48") + QLatin1Char(' ') + text("Menu", "9"));
    EXPECT_EQ(d.ListBox1->Items()[35], QStringLiteral("1-> one_") + text("Menu", "139"));
    EXPECT_EQ(d.ListBox1->Items()[51], text("spelling", "26") + QStringLiteral(" + ") + text("spelling", "27"));
    EXPECT_EQ(d.ListBox1->Items()[25], QStringLiteral("WIN-1251-> DOS 866"));  // keeps its own text
    EXPECT_EQ(d.ListBox1->Items().Count(), 53);
    EXPECT_EQ(d.Label47->Caption(), text("Another", "31"));
}

// ---- page navigation

TEST_F(OptionsEditorFixture, NodesSelectPagesAndTitlesByTheirStateIndex) {
    auto d = open();
    QTreeWidget* tree = d->TreeView1();
    // A nested page's title carries its parent's name in front, as in "Editor - Compression of the
    // text", while a top-level page shows its own name alone.
    struct Case { int state; int page; const char* title; } cases[] = {
        {11, 0, "Interface"},
        {63, 5, "Editor - Compression of the text"},
        {66, 7, "Editor - Illumination HTML of a code"},
        {3, 9, "Shortcuts"},
        {68, 12, "Система защиты"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a state index absent from the tree is caught by the ASSERT and
        // does not reuse the node found before.
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == c.state) node = *it;
        ASSERT_NE(node, nullptr) << c.state;
        tree->setCurrentItem(node);
        // Selecting an item from code is not a click, so the handler is called by hand. It takes
        // the page from the current item, which must therefore be set first.
        d->TreeView1MouseUp();
        EXPECT_EQ(d->CurrentPage(), c.page) << c.state;
        EXPECT_EQ(d->PageTitle(), QString::fromUtf8(c.title)) << c.state;
    }
}

TEST_F(OptionsEditorFixture, KeyOnTheTreeWithoutASelectionChangesNothing) {
    auto d = open();
    // Picks a known page explicitly, so the check does not depend on which page the dialog opens
    // with.
    d->ShowPage(9);
    const QString title = d->PageTitle();
    d->TreeView1()->setCurrentItem(nullptr);
    // With no current item the handler has no state index to read, and must leave both page and
    // title as they are.
    d->TreeView1KeyUp();
    EXPECT_EQ(d->CurrentPage(), 9);
    EXPECT_EQ(d->PageTitle(), title);
}

TEST_F(OptionsEditorFixture, RecentFilesNodeRefreshesThePage) {
    // Recent_files holds 0 when the list is kept; the default of its box, SeSkinCheckBox12, is 1,
    // which hides the list.
    store("Chick", "Recent_files", "0");
    auto d = open();
    EXPECT_EQ(d->RecentLabels[0]->Caption(), QString());
    // The list changes after the dialog was opened, so the label can show the new path only if
    // choosing the node loads the list again.
    host.SetRecent({QStringLiteral("/home/u/late.txt")});
    d->ShowPage(0);
    // The top-level nodes begin with pages 0, 3 and 8; the pages between them are children. Index
    // 2 is therefore page 8.
    QTreeWidgetItem* recent = d->TreeView1()->topLevelItem(2);
    d->TreeView1()->setCurrentItem(recent);
    d->TreeView1MouseUp();
    EXPECT_EQ(d->CurrentPage(), 8);
    EXPECT_EQ(d->RecentLabels[0]->Caption(), QStringLiteral("/home/u/late.txt"));
    EXPECT_EQ(d->PageTitle(), QStringLiteral("Recent files"));
}

// ---- editor, compression and markup pages

TEST_F(OptionsEditorFixture, MarkupColoursPaintThePreview) {
    auto d = open();
    // The colour box carries its value as decimal text in the caption, here 1193046 for 0x123456.
    // Changing it repaints only the three labels tied to this box.
    d->Control(QStringLiteral("OvcColorComboBox2"))->SetCaption(QString::number(0x123456));
    for (vcl::TLabel* l : {d->Label50, d->Label55, d->Label57}) EXPECT_EQ(fontColour(l), 0x123456u);
    EXPECT_NE(fontColour(d->Label54), 0x123456u);
    // The button resets all three colours together, so the group just painted by hand has to turn
    // red as well.
    testsupport::UserClick(d->findChild<vcl::TButton*>(QStringLiteral("Button18")));
    for (vcl::TLabel* l : {d->Label54, d->Label56, d->Label58}) EXPECT_EQ(fontColour(l), vcl::clBlue);
    for (vcl::TLabel* l : {d->Label50, d->Label55, d->Label57}) EXPECT_EQ(fontColour(l), vcl::clRed);
    for (vcl::TLabel* l : {d->Label51, d->Label52}) EXPECT_EQ(fontColour(l), vcl::clGreen);
    EXPECT_EQ(d->Control(QStringLiteral("OvcColorComboBox3"))->Caption(), QString::number(vcl::clGreen));
    EXPECT_EQ(stored("WAB", "Color1"), QStringLiteral("<none>"));  // only Apply stores them
}

TEST_F(OptionsEditorFixture, StoredMarkupColoursShowWhenOpened) {
    // Color3 belongs to Label51 and Label52, the same pair that the reset button paints green.
    // They must take the stored colour while the dialog opens, without any user action.
    store("WAB", "Color3", QString::number(0x00AA00));
    auto d = open();
    EXPECT_EQ(fontColour(d->Label51), 0x00AA00u);
    EXPECT_EQ(fontColour(d->Label52), 0x00AA00u);
}

TEST_F(OptionsEditorFixture, LevelBarKeepsItsLookWithoutALevel) {
    store("porametr", "SeSkinDBRadioGroup1.ItemIndex", "3");
    auto d = open();
    EXPECT_EQ(d->Panel29->height(), 49);
    // An index of -1 means that no level is selected. The handler must not compute a bar from it;
    // the panel keeps the height of 49 it had for level 3.
    static_cast<vcl::TComboBox*>(d->Control(QStringLiteral("SeSkinDBRadioGroup1")))->SetItemIndex(-1);
    d->Button12Click(nullptr);
    EXPECT_EQ(d->Panel29->height(), 49);
}

TEST_F(OptionsEditorFixture, HintStyleSwitchesBackOnTheSecondClick) {
    // The host starts with balloon hints on, so a handler that did nothing on either click would
    // also end at 1; the main window test further down checks the state between the two clicks.
    host.SetValue(QStringLiteral("FormHints1.Balloon"), 1);
    auto d = open();
    vcl::TCheckBox* box = d->Box(QStringLiteral("SeSkinCheckBox8"));
    // Inverts whatever state the box has, so the test works whether it opens checked or not.
    testsupport::UserCheck(box, !box->Checked());
    testsupport::UserCheck(box, !box->Checked());
    EXPECT_EQ(host.Value(QStringLiteral("FormHints1.Balloon")), 1);
    // Other boxes of the page leave the style alone.
    testsupport::UserCheck(d->Box(QStringLiteral("CheckBox19")), !d->Box(QStringLiteral("CheckBox19"))->Checked());
    testsupport::UserCheck(d->Box(QStringLiteral("SeSkinCheckBox9")), !d->Box(QStringLiteral("SeSkinCheckBox9"))->Checked());
    EXPECT_EQ(host.Value(QStringLiteral("FormHints1.Balloon")), 1);
}

TEST_F(OptionsEditorFixture, EmptiedSymbolsAreStoredEmpty) {
    store("Symbols", "Dopsymbol", "§©");
    auto d = open();
    auto* edit = qobject_cast<QLineEdit*>(d->Control(QStringLiteral("Edit20"))->Widget());
    edit->setText(QString());
    // setText emits only textChanged, so the signal of a user's edit has to be sent by hand. The
    // handler stores at once, without Apply.
    emit edit->textEdited(QString());
    // The key must exist with an empty value. Skipping the write for an empty text would bring the
    // old symbols back the next time the dialog opens.
    EXPECT_EQ(stored("Symbols", "Dopsymbol"), QString());
}

// ---- information page

TEST_F(OptionsEditorFixture, InformationPageShowsTheTypeLists) {
    // Set before opening, because the page is filled while the dialog opens. The protected count
    // travels as a number but the supported count as text, so each needs its own host call.
    host.SetText(QStringLiteral("ProtectedExtensions"), QStringLiteral(".doc .xls"));
    host.SetValue(QStringLiteral("ProtectedTypesCount"), 2);
    host.SetText(QStringLiteral("SupportedExtensions"), QStringLiteral(".txt .rtf .htm"));
    host.SetText(QStringLiteral("SupportedTypesCount"), QStringLiteral("3"));
    auto d = open();
    EXPECT_EQ(d->Edit48->Text(), QStringLiteral(".doc .xls"));
    EXPECT_EQ(d->Edit49->Text(), QStringLiteral(".txt .rtf .htm"));
    EXPECT_EQ(d->Label84->Caption(), QStringLiteral("Примерное число: 2 формат(ов)"));
    EXPECT_EQ(d->Label68->Caption(), QStringLiteral("Примерное число: 3 формат(ов)"));
    // The attributes shown are those of the running program file, so the expected value is
    // computed from the same path and not written as a constant.
    EXPECT_EQ(host.Text(QStringLiteral("Edit44")),
              QString::number(documents::FileAttributes(QCoreApplication::applicationFilePath())));
    // The button reads the lists again.
    host.SetValue(QStringLiteral("ProtectedTypesCount"), 5);
    testsupport::UserClick(d->Button17);
    EXPECT_EQ(d->Label84->Caption(), QStringLiteral("Примерное число: 5 формат(ов)"));
}

TEST_F(MainWindowSettings, InformationPageShowsTheMainWindowsLists) {
    main = std::make_unique<TMainForm>();
    // The dialog's controls are reachable only while the script runs, so the texts are copied out
    // and compared after the modal call has returned.
    QString protectedList, count;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& f) {
        auto& d = static_cast<TOptions_editor&>(f);
        protectedList = d.Edit48->Text();
        count = d.Label84->Caption();
        testsupport::UserClick(d.SeSkinButton5);
    });
    testsupport::UserClick(main->CustomItem512);
    EXPECT_EQ(protectedList, ProtectedExtensions);
    EXPECT_TRUE(count.contains(QString::number(ProtectedTypesCount))) << count.toStdString();
}

// ---- program folder

TEST_F(OptionsEditorFixture, ProgramFolderIsReadAndTheProgramFileHandedOver) {
    auto d = open();
    // The edit shows the folder kept in the registry and the button the one the program really
    // runs from; the two come from separate sources and may differ.
    EXPECT_EQ(d->SeSkinEdit15->Text(), ProgramFolder());
    EXPECT_EQ(d->Button14->Caption(), win::ProgramFolder());
    EXPECT_TRUE(host.Text(QStringLiteral("Edit45")).startsWith(win::ProgramFolder()));
    EXPECT_GE(host.Value(QStringLiteral("Clicked.Button97")), 1);
    // The start timer finds the folder and only marks the dialog ready.
    d->Timer6->Fire();
    EXPECT_FALSE(d->Timer6->Enabled());
    EXPECT_TRUE(settingsdlg::UnitState().OptionsDialogReady);
    // A folder that is found raises no question. The message belongs only to the repair path
    // tested below.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OptionsEditorFixture, SaveButtonWritesTheFolder) {
    auto d = open();
    // The folder is stored exactly as typed, including the separator at its end, which other code
    // relies on when it appends file names directly.
    d->SeSkinEdit15->SetText(QStringLiteral("/opt/orvik/"));
    testsupport::UserClick(d->Button7);
    EXPECT_EQ(folderInRegistry(), QStringLiteral("/opt/orvik/"));
    EXPECT_EQ(d->SeSkinEdit15->Text(), QStringLiteral("/opt/orvik/"));
}

TEST_F(OptionsEditorFixture, MissingFolderIsRepairedAndCancelKeepsTheProgramRunning) {
    // Has to happen before the dialog opens, because opening reads the value into the edit.
    deleteFolderValue();
    auto d = open();
    EXPECT_EQ(d->SeSkinEdit15->Text(), QString());
    EXPECT_FALSE(settingsdlg::UnitState().OptionsDialogReady);
    // The answer is set up before the timer fires, since the handler opens the message box itself
    // and waits for the reply.
    boxes.Answer(vcl::IDCANCEL);
    d->Timer6->Fire();
    // The repair does not depend on the answer: the folder is written and shown even after Cancel.
    // The reply decides only whether the program restarts, which is the click on Button52 checked
    // below.
    EXPECT_EQ(folderInRegistry(), win::ProgramFolder());
    EXPECT_EQ(d->SeSkinEdit15->Text(), win::ProgramFolder());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("At reading the information")));
    EXPECT_EQ(boxes.shown[0].flags, vcl::MB_OKCANCEL | vcl::MB_ICONINFORMATION);
    EXPECT_EQ(host.Value(QStringLiteral("Clicked.Button52")), 0);
    // The dialog becomes ready on the Cancel path too; only the restart is declined.
    EXPECT_TRUE(settingsdlg::UnitState().OptionsDialogReady);
}

TEST_F(OptionsEditorFixture, MissingFolderWithOkRestartsTheProgram) {
    deleteFolderValue();
    auto d = open();
    testsupport::ModalScript script;
    // Fired from inside the modal call, because on OK the handler closes the dialog. No button is
    // clicked here, so ShowModal returning and the dialog being hidden both come from that
    // handler.
    script.Then([&](vcl::TForm& f) {
        boxes.Answer(vcl::IDOK);
        static_cast<TOptions_editor&>(f).Timer6->Fire();
    });
    d->ShowModal();
    EXPECT_EQ(host.Value(QStringLiteral("Clicked.Button52")), 1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(folderInRegistry(), win::ProgramFolder());
}

TEST_F(OptionsEditorFixture, FolderBoxUnfoldsAndFoldsAgain) {
    auto d = open();
    const QWidget* panel = d->Panel13->Widget();
    // The folded panel keeps one pixel of height. Unfolding grows the height first, from 1 to 81,
    // and then the width, from 185 to 281; folding runs the same two steps in reverse.
    EXPECT_EQ(panel->size(), QSize(185, 1));
    testsupport::UserClick(d->SeSkinButton8);
    runUntilStopped(d->Timer2);
    EXPECT_EQ(panel->size(), QSize(185, 81));
    // The first timer has to start the second when it finishes. Nothing else in the sequence would
    // widen the panel.
    ASSERT_TRUE(d->Timer3->Enabled());
    runUntilStopped(d->Timer3);
    EXPECT_EQ(panel->size(), QSize(281, 81));
    // The same button folds the box again, choosing the direction from its current state.
    testsupport::UserClick(d->SeSkinButton8);
    runUntilStopped(d->Timer4);
    EXPECT_EQ(panel->size(), QSize(185, 81));
    runUntilStopped(d->Timer5);
    // Timer5 needs no separate check that it was started: if Timer4 had not enabled it, no tick
    // would run and the height would still be 81.
    EXPECT_EQ(panel->size(), QSize(185, 1));
    EXPECT_EQ(d->SeSkinEdit15->Text(), ProgramFolder());
}

// ---- recent files and protection

TEST_F(MainWindowSettings, ClearingTheRecentFilesEmptiesTheMainWindowsMenu) {
    store("Chick", "Recent_files", "0");
    main = std::make_unique<TMainForm>();
    const QString first = ProgramFolder() + QStringLiteral("a.txt"), second = ProgramFolder() + QStringLiteral("b.txt");
    documents::RecentFileList().Add(first);
    // Added last, so it must come first in the dialog's list, as shownBefore confirms.
    documents::RecentFileList().Add(second);
    main->Button83Click(main->Button83);
    QString shownBefore, shownAfter;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& f) {
        auto& d = static_cast<TOptions_editor&>(f);
        // Compares the hint with the whole path. A caption may be shortened for long paths, and
        // the length of the test folder is not fixed.
        shownBefore = d.RecentLabels[0]->Hint();
        // Clearing asks for confirmation, so the reply has to be ready before the click.
        boxes->Answer(vcl::IDYES);
        testsupport::UserClick(d.findChild<vcl::TButton*>(QStringLiteral("SeSkinButton10")));
        // The two captions are joined, so the result is empty only if both labels were emptied.
        shownAfter = d.RecentLabels[0]->Caption() + d.RecentLabels[1]->Caption();
        testsupport::UserClick(d.SeSkinButton5);
    });
    testsupport::UserClick(main->CustomItem512);
    EXPECT_EQ(shownBefore, second);
    EXPECT_EQ(shownAfter, QString());
    // Clearing has to reach three places: the main window's list box, the shared recent file list
    // and the menu items, which fall back to "none". Leaving one out would let removed paths show
    // up again.
    EXPECT_EQ(main->ListBox5->Items().Count(), 0);
    EXPECT_TRUE(documents::RecentFileList().Items().isEmpty());
    for (vcl::TMenuItem* item : main->RecentItems) EXPECT_EQ(item->Caption(), QStringLiteral("none"));
}

TEST_F(OptionsEditorFixture, StoredProtectionSwitchDisablesTheGroupsWhenOpened) {
    // The switch is read from the file, so its effects on the groups and on the host's menu items
    // must be applied during opening, not only when the user clicks the box.
    store("Chick", "Des_SekFile", "1");
    auto d = open();
    for (const char* c : {"CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13"})
        EXPECT_FALSE(d->Control(QString::fromLatin1(c))->Enabled()) << c;
    EXPECT_TRUE(host.Checked(QStringLiteral("N110")));
    EXPECT_EQ(host.Value(QStringLiteral("N19.Enabled")), 0);
}

TEST_F(OptionsEditorFixture, KeepNoListHidesTheListAndTheFolderOption) {
    store("Chick", "Recent_files", "0");
    auto d = open();
    EXPECT_TRUE(d->SeSkinGroupBox1->Visible());
    EXPECT_TRUE(d->Control(QStringLiteral("CheckBox20"))->Enabled());
    // The box is worded negatively: checking it hides the list and disables the folder option, and
    // unchecking it must restore both.
    testsupport::UserCheck(d->Box(QStringLiteral("SeSkinCheckBox12")), true);
    EXPECT_FALSE(d->SeSkinGroupBox1->Visible());
    EXPECT_FALSE(d->Control(QStringLiteral("CheckBox20"))->Enabled());
    testsupport::UserCheck(d->Box(QStringLiteral("SeSkinCheckBox12")), false);
    EXPECT_TRUE(d->SeSkinGroupBox1->Visible());
    EXPECT_TRUE(d->Control(QStringLiteral("CheckBox20"))->Enabled());
}

TEST_F(MainWindowSettings, EditorPageSwitchesActOnTheMainWindow) {
    main = std::make_unique<TMainForm>();
    const bool balloons = main->BalloonHints;
    // Each variable starts with a value that its final check refuses, so the test fails if the
    // script does not run: afterOne begins as the old state, afterTwo as its opposite, and the
    // level as -1.
    bool afterOne = balloons, afterTwo = !balloons, statusHints = false;
    int level = -1;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& f) {
        auto& d = static_cast<TOptions_editor&>(f);
        vcl::TCheckBox* hints = d.Box(QStringLiteral("SeSkinCheckBox8"));
        testsupport::UserCheck(hints, !hints->Checked());
        afterOne = main->BalloonHints;
        testsupport::UserCheck(hints, !hints->Checked());
        afterTwo = main->BalloonHints;
        // Switched off first, so that switching it on is a real change whatever state the box
        // opened in.
        testsupport::UserCheck(d.Box(QStringLiteral("SeSkinCheckBox10")), false);
        testsupport::UserCheck(d.Box(QStringLiteral("SeSkinCheckBox10")), true);
        statusHints = main->SeSkinCheckBox10->Checked();
        auto* levels = static_cast<vcl::TComboBox*>(d.Control(QStringLiteral("SeSkinDBRadioGroup1")));
        levels->SetItemIndex(6);
        // The level was selected from code, so the change handler is called by hand. It passes the
        // index on to the main window's radio group, whose button ids match the list indexes.
        d.SeSkinDBRadioGroup1Change(levels);
        level = main->SeSkinRadioGroup1->checkedId();
        testsupport::UserClick(d.SeSkinButton5);
    });
    testsupport::UserClick(main->CustomItem512);
    EXPECT_EQ(afterOne, !balloons);
    EXPECT_EQ(afterTwo, balloons);
    EXPECT_TRUE(statusHints);
    EXPECT_EQ(level, 6);
}

TEST_F(OptionsEditorFixture, CancelPutsTheStoredShiftsAndBuildingBackOnTheTheme) {
    store("Chick", "Brightness", "30");
    store("Chick", "DeltaHue", "40");
    auto d = open();
    // Tried on the Skins page, not applied.
    host.ThemeLink().SetBrightness(90);
    host.ThemeLink().SetDeltaHue(10);
    host.ThemeLink().SetThemeBuilding(QStringLiteral("Flat"));
    // This handler does the putting back. It reads the shifts from the file again, so 30 and 40
    // replace the tried values 90 and 10.
    d->SeSkinTabContro12222Change(nullptr);
    EXPECT_EQ(host.ThemeLink().Brightness(), 30);
    // The shift is held by both the link and the engine, so restoring only one of them would leave
    // the colours out of step.
    EXPECT_EQ(host.ThemeEngine().Brightness(), 30);
    EXPECT_EQ(host.ThemeLink().DeltaHue(), 40);
    EXPECT_EQ(host.ThemeLink().ThemeBuilding(), QStringLiteral("No theme"));
    // No building was stored beforehand. The fallback "No theme" is set on the theme and also
    // written to the file.
    EXPECT_EQ(stored("Chick", "ThemeBuilding"), QStringLiteral("No theme"));
    EXPECT_EQ(settingsdlg::UnitState().ThemePreviewState, 2);
}

TEST_F(MainWindowSettings, CompressionLevelsAndRecentPageTakeTheLanguagesTexts) {
    store("Chick", "LangAll", "English.lng");
    settingsdlg::UnitState().DlgLanguageFile = QStringLiteral("English.lng");
    store("porametr", "SeSkinDBRadioGroup1.ItemIndex", "8");
    FakeHost host;
    TOptions_editor d(nullptr, host);
    const win::TIniFile lng(ProgramFolder() + QStringLiteral("English.lng"));
    auto* levels = static_cast<vcl::TComboBox*>(d.Control(QStringLiteral("SeSkinDBRadioGroup1")));
    // Stops before the items are indexed. Nine levels give the indexes 0 to 8, so the stored 8 is
    // the last one, where a shorter list would lose the selection.
    ASSERT_EQ(levels->Items().Count(), 9);
    EXPECT_EQ(levels->Items()[0], lng.ReadString(QStringLiteral("spelling"), QStringLiteral("48"), QString()));
    EXPECT_EQ(levels->ItemIndex(), 8);  // the chosen level survives the new texts
    // The level names sit under consecutive keys starting at 48, so index 8 belongs to key 48+8 =
    // 56. The caption must follow the new texts and not keep the earlier name.
    EXPECT_EQ(levels->Caption(), lng.ReadString(QStringLiteral("spelling"), QStringLiteral("56"), QString()));
    EXPECT_EQ(d.findChild<vcl::TButton*>(QStringLiteral("SeSkinButton10"))->Caption(),
              lng.ReadString(QStringLiteral("spelling"), QStringLiteral("74"), QString()));
}
