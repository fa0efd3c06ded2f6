/*
 * Drives the controls, string lists, menu items and actions from code and through their Qt
 * widgets, and checks that state and handlers agree. Handlers that count their runs tell a real
 * change from a repeated value. Some controls can be built with or without a Qt widget behind
 * them, and the loops over withWidget run the same steps on both kinds, so the two must not drift
 * apart.
 */
#include "vcl/Controls.h"
#include "vcl/Menus.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vcl;

TEST(Controls, CheckBoxFromCodeRunsClickOnlyOnChange) {
    for (bool withWidget : {false, true}) {
        QObject owner;
        TCheckBox box(&owner, QStringLiteral("CheckBox6"), withWidget);
        int clicks = 0;
        box.OnClick = [&](QObject*) { ++clicks; };
        // The box starts unchecked, so this sets the value it already has and OnClick must stay
        // silent.
        box.SetChecked(false);
        EXPECT_EQ(clicks, 0);
        box.SetChecked(true);
        box.SetChecked(true);
        EXPECT_EQ(clicks, 1);
        box.SetChecked(false);
        EXPECT_EQ(clicks, 2);
        if (withWidget) {
            auto* w = qobject_cast<QCheckBox*>(box.Widget());
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->isChecked());
            // The click toggles the Qt widget first; the control must take over the new state and
            // run OnClick once, which brings the count from 2 to 3.
            w->click();  // a user's click
            EXPECT_TRUE(box.Checked());
            EXPECT_EQ(clicks, 3);
        }
    }
}

TEST(Controls, RadioButtonClickRunsOnlyWhenTurningOn) {
    QObject group;
    TRadioButton a(&group, QStringLiteral("a")), b(&group, QStringLiteral("b"));
    QStringList clicks;
    a.OnClick = [&](QObject*) { clicks << QStringLiteral("a"); };
    b.OnClick = [&](QObject*) { clicks << QStringLiteral("b"); };
    a.SetChecked(true);
    b.SetChecked(true);  // turns a off without a's handler
    EXPECT_FALSE(a.Checked());
    // Turning b off adds no entry either, so the list ends as a, b although four state changes
    // took place.
    b.SetChecked(false);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(Controls, HiddenControlsKeepState) {
    QObject owner;
    TEdit edit(&owner, QStringLiteral("Edit45"));
    int changes = 0;
    edit.OnChange = [&](QObject*) { ++changes; };
    edit.SetText(QStringLiteral("/tmp/a.txt"));
    // The same text again is no change, so OnChange has run once after two calls.
    edit.SetText(QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(edit.Text(), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(changes, 1);
    edit.Tag = 7;
    EXPECT_EQ(edit.Tag, 7);

    TButton button(&owner, QStringLiteral("Button97"));
    int runs = 0;
    button.OnClick = [&](QObject* sender) { EXPECT_EQ(sender, &button); ++runs; };
    button.Click();
    EXPECT_EQ(runs, 1);
    button.SetCaption(QStringLiteral("1"));
    EXPECT_EQ(button.Caption(), QStringLiteral("1"));
}

TEST(Controls, HintParts) {
    EXPECT_EQ(GetShortHint(QStringLiteral("Open|Opens a file")), QStringLiteral("Open"));
    EXPECT_EQ(GetLongHint(QStringLiteral("Open|Opens a file")), QStringLiteral("Opens a file"));
    // Without a bar the whole hint serves as both the short and the long part.
    EXPECT_EQ(GetLongHint(QStringLiteral("Open")), QStringLiteral("Open"));
    QObject owner;
    TButton b(&owner, QStringLiteral("B"), true);
    b.SetHint(QStringLiteral("Save|Saves the document"));
    EXPECT_EQ(b.Widget()->toolTip(), QStringLiteral("Save"));
    EXPECT_EQ(b.Widget()->statusTip(), QStringLiteral("Saves the document"));
}

TEST(Controls, ListsWithAndWithoutWidget) {
    for (bool withWidget : {false, true}) {
        QObject owner;
        TListBox list(&owner, QStringLiteral("ListBox2"), withWidget);
        // The three lines end in CRLF, LF and CRLF; each ending splits, and the last one does not
        // add an empty fourth item.
        list.Items().SetText(QStringLiteral(".txt\r\n.ini\n.log\r\n"));
        EXPECT_EQ(list.Items().Count(), 3);
        // IndexOf ignores case: ".INI" finds ".ini" at index 1.
        EXPECT_EQ(list.Items().IndexOf(QStringLiteral(".INI")), 1);
        list.SetItemIndex(2);
        EXPECT_EQ(list.ItemIndex(), 2);
        // Only indexes 0 to 2 exist, so 5 clears the selection instead of keeping 2.
        list.SetItemIndex(5);
        EXPECT_EQ(list.ItemIndex(), -1);
        list.Items().Delete(0);
        // Text joins with CRLF and ends the last line too, whatever line endings came in.
        EXPECT_EQ(list.Items().Text(), QStringLiteral(".ini\r\n.log\r\n"));
        list.Items().Clear();
        EXPECT_EQ(list.Items().Count(), 0);

        TMemo memo(&owner, QStringLiteral("Memo1"), withWidget);
        memo.Lines().Add(QStringLiteral("one"));
        memo.Lines().Add(QStringLiteral("two"));
        EXPECT_EQ(memo.Lines().Count(), 2);
        EXPECT_EQ(memo.Lines()[1], QStringLiteral("two"));

        TComboBox combo(&owner, QStringLiteral("FontName_ch"), withWidget);
        combo.Items().Assign({QStringLiteral("Arial"), QStringLiteral("Courier")});
        combo.SetItemIndex(1);
        EXPECT_EQ(combo.Text(), QStringLiteral("Courier"));
        // Setting a text that equals an item also selects that item, so the index moves from 1 to
        // 0.
        combo.SetText(QStringLiteral("Arial"));
        EXPECT_EQ(combo.ItemIndex(), 0);
    }
}

TEST(Controls, LoadFromFileMissingLeavesEmpty) {
    QObject owner;
    TListBox list(&owner, QStringLiteral("ListBox3"));
    list.Items().Add(QStringLiteral("old"));
    // A failed load still drops the old content: "old" is gone and the count is 0.
    EXPECT_FALSE(list.Items().LoadFromFile(QStringLiteral("/nonexistent/File_rich.dat")));
    EXPECT_EQ(list.Items().Count(), 0);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("l.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xCF\xF0\xE8\r\n.rtf\r\n");  // Windows-1251 on disk
    f.close();
    EXPECT_TRUE(list.Items().LoadFromFile(f.fileName()));
    // The three bytes before the first line end must be decoded to Cyrillic letters, not taken as
    // UTF-8.
    EXPECT_EQ(list.Items().ToStringList(), (QStringList{QStringLiteral("При"), QStringLiteral(".rtf")}));
}

TEST(Menus, ItemsActionsAndShortcuts) {
    QObject owner;
    TMenuItem root(&owner, QStringLiteral("BackgroundMenu"));
    int clicked = 0;
    for (int i = 0; i < 3; ++i) {
        auto* item = new TMenuItem(&root, QString(), QStringLiteral("c%1").arg(i));
        item->SetRadioItem(true);
        item->Tag = i;
        item->OnClick = [&](QObject*) { ++clicked; };
        root.Add(item);
    }
    // The three radio items under one parent exclude each other, so checking item 2 below unchecks
    // item 0.
    root.Items(0)->SetChecked(true);
    root.Items(2)->SetChecked(true);
    EXPECT_FALSE(root.Items(0)->Checked());
    EXPECT_EQ(clicked, 0);  // setting Checked on a menu item runs nothing
    root.Items(1)->Click();
    EXPECT_EQ(clicked, 1);
    root.Clear();
    EXPECT_EQ(root.Count(), 0);

    TAction open(&owner, QStringLiteral("FileOpenCmd"), QStringLiteral("Open"));
    int executed = 0;
    open.OnExecute = [&](QObject*) { ++executed; };
    // 16463 is 0x404F: 0x4000 for Ctrl plus 0x4F, the code of the letter O.
    open.SetShortCut(16463);
    EXPECT_EQ(open.Qt()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    TMenuItem item(&owner, QStringLiteral("CustomItem1"));
    item.SetLinkedAction(&open);
    EXPECT_EQ(item.Caption(), QStringLiteral("Open"));
    // The linked item runs the action's OnExecute. Once the action is disabled, Execute returns
    // false without running it, so the count stays at 1 and the item reads as disabled too.
    item.Click();
    open.SetEnabled(false);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(executed, 1);
    EXPECT_FALSE(item.Enabled());
}
