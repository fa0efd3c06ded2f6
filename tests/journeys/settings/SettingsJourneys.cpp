// The settings dialog as a user meets it: opened from the Service menu, pages chosen in the
// tree, values typed, Apply, OK, Cancel and Esc, and the program started again.
#include "Journey.h"
#include "documents/SaveQuestion.h"
#include "documents/core/DocumentRules.h"
#include "SettingsDialogUser.h"

#include "main/theme/ThemeParts.h"
#include "richview/Rulers.h"
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/core/DialogTexts.h"
#include "win/IniFile.h"
#include "win/RecordingShell.h"
#include "win/Registry.h"

#include <QAbstractButton>
#include <QFile>
#include <QButtonGroup>
#include <QSet>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::Journey;
using testsupport::ReadFile;
using namespace settingsjourney;

namespace {

QString options(const Journey& j) { return j.File(QStringLiteral("Options_Orvik.1.ini")); }

QString stored(const Journey& j, const char* section, const char* key) {
    return win::TIniFile(options(j)).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Opens the dialog from the menu and runs `act` in it while it is shown.
void InDialog(Journey& j, std::function<void(QWidget&)> act) {
    // Queued before the menu command, since that command is what brings the dialog up. The action
    // has to close the dialog itself, and callers read the locals it filled by reference as soon
    // as InDialog returns.
    j.modals.Then([act](vcl::TForm& f) { act(f); });
    j.Menu(QStringLiteral("CustomItem512"));
}

// The lines of `after` that `before` lacks, for a readable failure.
std::string changedLines(const QByteArray& before, const QByteArray& after) {
    // Lines are compared by content, not by position: a line that only moved is not reported.
    // Swapping the arguments gives the lines that disappeared.
    const QList<QByteArray> old = before.split('\n');
    std::string out;
    for (const QByteArray& line : after.split('\n'))
        if (!old.contains(line)) out += line.trimmed().toStdString() + "; ";
    return out;
}

// The page or tab of the field must be showing. A hidden, absent or differently typed control
// gives "<hidden>", so the comparison in the test fails with a readable value instead of a null
// pointer.
QString text(QWidget& dialog, const char* name) {
    if (auto* edit = qobject_cast<QLineEdit*>(Visible(dialog, QString::fromLatin1(name)))) return edit->text();
    return QStringLiteral("<hidden>");
}

// An empty name asks for the default value of the key. No result means that the key or the value
// is missing, which differs from a value that is present but empty.
std::optional<QString> classes(const QString& key, const QString& name = QString()) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::ClassesRoot;
    if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key) || !reg.ValueExists(name)) return std::nullopt;
    return reg.ReadString(name);
}
// The second argument of OpenKey lets the key be created, so a test can lay down values of another
// program on an empty registry.
void setClasses(const QString& key, const QString& name, const QString& value) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::ClassesRoot;
    reg.OpenKey(QLatin1Char('\\') + key, true);
    reg.WriteString(name, value);
}
// Asks for the key alone, whatever values it has; the tests use it for subkeys that must survive
// and for keys that must be gone.
bool classesKey(const QString& key) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::ClassesRoot;
    return reg.KeyExists(QLatin1Char('\\') + key);
}
// User types are stored as numbered values, Type1, Type2 and so on. After one type is added,
// userType(1) holds it and userType(2) has no value.
std::optional<QString> userType(int n) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    if (!reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Orvik.1\\tupefile")) || !reg.ValueExists(QStringLiteral("Type%1").arg(n)))
        return std::nullopt;
    return reg.ReadString(QStringLiteral("Type%1").arg(n));
}

// A hidden list and a list without rows both give an empty result, so an expectation of "empty"
// means something only where the same page has also shown a row.
QStringList listed(QWidget& d) {
    QStringList rows;
    if (auto* list = qobject_cast<QListWidget*>(Visible(d, QStringLiteral("ListBox4"))))
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Rows count from 0. The rectangle of an item is in viewport coordinates, so the click goes to the
// viewport and not to the list widget. A failed ASSERT leaves only this helper; the calling test
// goes on.
void clickRow(QWidget& d, const QString& listName, int row) {
    auto* list = qobject_cast<QListWidget*>(Visible(d, listName));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    Settle();
}

// The text a control shows: a label's, a button's or box's, a group's title.
std::optional<QString> shownText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    // Other kinds of control, such as line edits and combo boxes, have no text of this sort. That
    // is different from a label whose text is empty.
    return std::nullopt;
}

// Every control of the text table against the language file: the key must be there and
// the control must show its text. Returns what differs.
std::vector<std::string> textsAgainst(QWidget& d, const QString& languageFile) {
    const win::TIniFile lng(languageFile);
    std::vector<std::string> wrong;
    auto* tree = d.findChild<QTreeWidget*>();
    QTabWidget* tabs = nullptr;
    // The loop keeps the last tab widget found; its first tab is what the "TKsCustomTabSheet1" row
    // is checked against.
    for (QTabWidget* t : d.findChildren<QTabWidget*>()) tabs = t;
    for (const settingsdlg::TextField& f : settingsdlg::TextFields()) {
        const QString control = QString::fromLatin1(f.control);
        // A row of the table without a control name has nothing in the dialog to be compared with.
        if (control.isEmpty()) continue;
        const QString where = control + QStringLiteral(" [") + QString::fromLatin1(f.section) + QStringLiteral("] ") +
                              QString::fromLatin1(f.key);
        // The marker stands in for a missing key, so a key present with an empty text is still
        // compared with its control.
        const QString key = lng.ReadString(QString::fromLatin1(f.section), QString::fromLatin1(f.key), QStringLiteral("<missing>"));
        if (key == QLatin1String("<missing>")) {
            wrong.push_back((where + QStringLiteral(": not in the file")).toStdString());
            continue;
        }
        QString expected = key + QString::fromUtf8(f.suffix);
        // These two labels show a dash before the text and take no suffix: for a key holding "abc"
        // the expected text is " - abc".
        if (control == QLatin1String("SeSkinLabel12") || control == QLatin1String("SeSkinLabel20")) expected = QStringLiteral(" - ") + key;
        std::optional<QString> shown;
        // The digits after "Tree" are a page number: "Tree7" asks for the node of page 7, and the
        // tree item is recognised by that node's stateIndex in its user data, not by its text,
        // which is the thing under test.
        if (control.startsWith(QLatin1String("Tree"))) {
            const settingsdlg::PageNode* node = settingsdlg::NodeForPage(control.mid(4).toInt());
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == node->stateIndex) shown = (*it)->text(0);
        } else if (control == QLatin1String("Caption")) {
            shown = d.windowTitle();
        } else if (control == QLatin1String("TKsCustomTabSheet1")) {
            shown = tabs ? tabs->tabText(0) : QString();
        } else {
            // Hidden controls count too, because only one page shows at a time and the whole table
            // is checked without turning pages. Where several controls share a name, the first
            // that has a text decides.
            for (QWidget* w : d.findChildren<QWidget*>(control))
                if (!shown) shown = shownText(w);
        }
        // The language line and the translation lines go on with the file's own values.
        const bool goesOn = control == QLatin1String("Lang") || control.startsWith(QLatin1String("TeLabel"));
        // This test comes first because the next one reads the text found. For the lines that go
        // on, the file's text and a space must start the shown text; elsewhere the two must be
        // equal.
        if (!shown) wrong.push_back((where + QStringLiteral(": no such control")).toStdString());
        else if (goesOn ? !shown->startsWith(expected + QLatin1Char(' ')) : *shown != expected)
            wrong.push_back((where + QStringLiteral(": shows \"") + *shown + QStringLiteral("\", the file has \"") + expected +
                             QLatin1Char('"')).toStdString());
    }
    return wrong;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

} // namespace

TEST(SettingsDialog, EveryControlShowsTheTextOfItsKey) {
    Journey j;
    j.Start();
    std::vector<std::string> wrong;
    QString language;
    InDialog(j, [&](QWidget& d) {
        // The name of the language file comes from the options file, so the test checks whichever
        // language the installation starts with.
        language = win::TIniFile(options(j)).ReadString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QString());
        wrong = textsAgainst(d, j.File(language));
        // Among the buttons of the dialog, SeSkinButton4 is OK, SeSkinButton5 is Cancel and
        // SeSkinButton6 is Apply.
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // An empty name would send the comparison to a wrong path; this line tells that failure apart
    // from a wrong text.
    EXPECT_FALSE(language.isEmpty());
    EXPECT_TRUE(wrong.empty()) << language.toStdString() << ":\n" << joined(wrong);
    j.Exit();
}

// Every text the user sees on any page comes from the text table, except the values the
// controls show (files, counts, colours, sample code) and signs ("OK", "...", "X").
TEST(SettingsDialog, NoPageShowsATextOfItsOwn) {
    Journey j;
    j.Start();
    // Holds control names, not texts: a control listed here is left to the test above, which
    // compares what it shows.
    QSet<QString> fromTable;
    for (const settingsdlg::TextField& f : settingsdlg::TextFields()) fromTable.insert(QString::fromLatin1(f.control));
    // Controls whose text is data and not a caption. A new control that shows a value has to be
    // named here, and one that shows a caption belongs in the text table; otherwise this test
    // reports it.
    const QStringList values = {
        "Lang", "TeLabel1", "TeLabel2", "TeLabel3", "Label67", "Label77", "Label84", "Label68", "SeSkinLabel19",
        "SeSkinLabel23", "SeSkinLabel24", "SeSkinLabel25", "SeSkinLabel26", "Label70", "Label72", "Label74", "Label76",
        "Label80", "Label50", "Label51", "Label52", "Label54", "Label55", "Label56", "Label57", "Label58",
        "TeEffectSpeedButton1", "TeEffectSpeedButton2", "SeSkinButton4", "SpeedButton2", "SpeedButton3",
        "AHMColorCombo1", "AHMColorCombo2", "OvcColorComboBox1", "OvcColorComboBox2", "OvcColorComboBox3",
        // [Parameters] "12" and "13" with the type's name
        "Button33", "Button37", "Button40", "Button43", "Button46", "Button49", "Button24"};
    QStringList own;
    const auto collect = [&](QWidget& d, const QString& where) {
        // Only visible controls are looked at, so the page must be turned before each call.
        // Controls without a name, and Qt's own inner children, whose names start with "qt_", are
        // passed over.
        for (QWidget* w : d.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (!w->isVisible() || name.isEmpty() || name.startsWith(QLatin1String("qt_")) || fromTable.contains(name) ||
                values.contains(name) || name.startsWith(QLatin1String("TypeDefault")))
                continue;
            const std::optional<QString> t = shownText(w);
            if (t && !t->trimmed().isEmpty()) own << where + QStringLiteral(": ") + name + QStringLiteral(" \"") + *t + QLatin1Char('"');
        }
    };
    InDialog(j, [&](QWidget& d) {
        // Pages run from 0 to 12. Page 0 has four tabs that hide one another, so it is collected
        // four times, which makes 16 views with the other twelve pages.
        for (int page = 0; page < 13; ++page) {
            Page(d, page);
            if (page == 0)
                for (int tab = 0; tab < 4; ++tab) {
                    Tab(d, tab);
                    collect(d, QStringLiteral("page 0 tab %1").arg(tab));
                }
            else
                collect(d, QStringLiteral("page %1").arg(page));
        }
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // The page is part of each entry, so this merges equal names and texts within one view only.
    // An offending control that shows in all views would be listed 16 times.
    own.removeDuplicates();
    EXPECT_TRUE(own.isEmpty()) << own.join(QLatin1Char('\n')).toStdString();
    j.Exit();
}

TEST(SettingsDialog, OpeningAndClosingChangesNothing) {
    Journey j;
    j.Start();
    // The font is noted before the first OK, because that OK is the one that writes the window's
    // controls to the file and could replace the font with another.
    const QString fontBox = j.Window().FontName_ch->Caption();
    const QString font = stored(j, "porametr", "fontind.Text");
    const QString fontIndex = stored(j, "porametr", "fontind.ItemIndex");
    // The first OK adds the keys the fresh options file lacks and stores what the window
    // keeps in its controls; it changes no setting and asks for no restart.
    InDialog(j, [](QWidget& d) { Click(d, QStringLiteral("SeSkinButton4")); });
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(j.boxes.shown.empty()) << j.boxes.shown.front().text.toStdString();
    EXPECT_EQ(stored(j, "porametr", "fontind.Text"), font);
    EXPECT_EQ(stored(j, "porametr", "fontind.ItemIndex"), fontIndex);
    EXPECT_EQ(j.Window().FontName_ch->Caption(), fontBox);
    // The baseline is taken after the first OK; taken earlier, the keys which that OK adds would
    // count as changes in the cases below.
    const QByteArray before = ReadFile(options(j));
    struct Way {
        const char* name;
        std::function<void(QWidget&)> close;
    };
    const Way ways[] = {
        {"Cancel", [](QWidget& d) { Click(d, QStringLiteral("SeSkinButton5")); }},
        {"OK", [](QWidget& d) { Click(d, QStringLiteral("SeSkinButton4")); }},
        {"Apply, then Esc",
         [](QWidget& d) {
             // Apply leaves the dialog open, so this way covers both a write of unchanged values
             // and a close by key after it.
             Click(d, QStringLiteral("SeSkinButton6"));
             QTest::keyClick(&d, Qt::Key_Escape);
             Settle();
         }},
        {"Alt+F4",
         [](QWidget& d) {
             d.activateWindow();  // the dialog the user looks at
             Settle();
             QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
             Settle();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Starts as false, so the expectation also fails when the dialog never opened and the
        // action did not run.
        bool closed = false;
        InDialog(j, [&](QWidget& d) {
            way.close(d);
            closed = !d.isVisible();
        });
        EXPECT_TRUE(closed);
        // The comparison is byte for byte, so a changed order of lines fails too, though both
        // lists in the message are then empty. The first list has the lines that are new, the
        // second those that are gone.
        EXPECT_EQ(ReadFile(options(j)), before) << changedLines(before, ReadFile(options(j))) << " was "
                                              << changedLines(ReadFile(options(j)), before);
        EXPECT_TRUE(j.boxes.shown.empty()) << j.boxes.shown.front().text.toStdString();
        EXPECT_EQ(j.Window().FontName_ch->Caption(), fontBox);
        EXPECT_EQ(stored(j, "porametr", "fontind.Text"), font);
    }
    j.Exit();
}

TEST(SettingsDialog, BadNumberIsNamedFocusedAndNothingIsWritten) {
    Journey j;
    j.Start();
    // This OK lets the fresh options file gain the keys it lacks, so the cases start from a
    // settled file.
    InDialog(j, [](QWidget& d) { Click(d, QStringLiteral("SeSkinButton4")); });
    struct Case {
        int page;
        int tab;  // of the Interface page, -1 for none
        const char* field;
        const char* typed;
        const char* named;  // in the message
    };
    // Each row fails in its own way: no number at all, a number above the 32-bit limit of
    // 2147483647, numbers below the lower bound, and an empty field. The last column is the range
    // the message must name.
    const Case cases[] = {
        {8, -1, "Edit70", "abc", "10000..150000"},
        {8, -1, "Edit70", "99999999999", "10000..150000"},
        {8, -1, "Edit70", "-5", "10000..150000"},
        {0, 1, "SeSkinEdit11", "-100", "0..20"},
        {2, -1, "Edit40", "", "0..20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const QByteArray before = ReadFile(options(j));
        const QString recentBefore = stored(j, "Chick", "Recent_files");
        // Emptied for each case, so that front() below is the message of this case and not of an
        // earlier one.
        j.boxes.shown.clear();
        bool open = false, focused = false;
        InDialog(j, [&](QWidget& d) {
            Page(d, 8);
            // The toggle is a valid change made ahead of the bad number. If OK wrote settings as
            // it went and stopped at the bad one, this change would show in the file comparison
            // below.
            Click(d, QStringLiteral("SeSkinCheckBox12"));  // a toggle before the bad field
            Page(d, c.page);
            if (c.tab >= 0) Tab(d, c.tab);
            TypeInto(d, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
            // With another page showing when OK is pressed, the dialog has to turn back to the
            // page, and for SeSkinEdit11 to the tab, before the field can take the focus.
            Page(d, 11);  // away from the field
            Click(d, QStringLiteral("SeSkinButton4"));
            open = d.isVisible();
            // Visible gives null while the field's page is hidden; the check before hasFocus turns
            // that into a plain false.
            QWidget* field = Visible(d, QString::fromLatin1(c.field));
            focused = field && field->hasFocus();
            // The refused OK has left the dialog open, so Cancel ends it, and it must not write
            // the toggle either.
            Click(d, QStringLiteral("SeSkinButton5"));
        });
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_EQ(ReadFile(options(j)), before) << changedLines(before, ReadFile(options(j)));
        EXPECT_EQ(stored(j, "Chick", "Recent_files"), recentBefore);
        // An ASSERT, because the next line reads the first message and must not run on an empty
        // list.
        ASSERT_FALSE(j.boxes.shown.empty());
        EXPECT_TRUE(j.boxes.shown.front().text.contains(QString::fromLatin1(c.named))) << j.boxes.shown.front().text.toStdString();
    }
    j.Exit();
}

TEST(SettingsDialog, AppliedValuesAreStoredOnceAndComeBackAfterARestart) {
    Journey j;
    j.Start();
    InDialog(j, [](QWidget& d) {
        Page(d, 8);
        // Both numbers lie inside the ranges the messages name, 45000 in 10000..150000 and 7 in
        // 0..20, so OK accepts them.
        TypeInto(d, QStringLiteral("Edit70"), QStringLiteral("45000"));
        Page(d, 0);
        Tab(d, 1);
        TypeInto(d, QStringLiteral("SeSkinEdit11"), QStringLiteral("7"));
        Click(d, QStringLiteral("SeSkinButton4"));
    });
    EXPECT_EQ(stored(j, "porametr", "Time_Auto_Read_Ned_File"), QStringLiteral("45000"));
    // The running timer takes the new interval with OK, before the restart.
    EXPECT_EQ(j.Window().Timer20->Interval(), 45000);
    j.Restart();
    QString interval, distance;
    InDialog(j, [&](QWidget& d) {
        Page(d, 8);
        // Read from the controls while their page and tab show, since text() gives "<hidden>"
        // otherwise. This proves the way back from the file to the dialog, not only the way into
        // the file.
        interval = text(d, "Edit70");
        Page(d, 0);
        Tab(d, 1);
        distance = text(d, "SeSkinEdit11");
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    EXPECT_EQ(interval, QStringLiteral("45000"));
    EXPECT_EQ(distance, QStringLiteral("7"));
    j.Exit();
}

TEST(SettingsDialog, FileTypesPageRegistersAndRemovesTypesKeepingForeignValues) {
    Journey j;
    // The values of another program are laid down before the start, so that they are already there
    // when the page takes over .log and gives it back. Each of the three kinds, default value,
    // named value and subkey, is checked at the end.
    setClasses(QStringLiteral(".log"), QString(), QStringLiteral("logfile"));
    setClasses(QStringLiteral(".log"), QStringLiteral("PerceivedType"), QStringLiteral("text"));
    setClasses(QStringLiteral(".log\\ShellNew"), QStringLiteral("NullFile"), QString());
    setClasses(QStringLiteral(".txt"), QString(), QStringLiteral("txtfile"));
    j.Start();
    QString before, after;
    QStringList afterAdd, afterRemove;
    InDialog(j, [&](QWidget& d) {
        Page(d, 10);
        // A built-in type: associated, then given back.
        before = Visible(d, QStringLiteral("Button33"))->property("text").toString();
        // The button works as a switch. The first click moves .txt from "txtfile" to "Orvik.1_txt"
        // and keeps the old owner under "oldopen"; the second puts "txtfile" back and removes the
        // program's own key. Both are checked with the dialog still open, as the page writes to
        // the registry at once.
        Click(d, QStringLiteral("Button33"));
        after = Visible(d, QStringLiteral("Button33"))->property("text").toString();
        EXPECT_EQ(classes(QStringLiteral(".txt")), QStringLiteral("Orvik.1_txt"));
        EXPECT_EQ(classes(QStringLiteral(".txt"), QStringLiteral("oldopen")), QStringLiteral("txtfile"));
        Click(d, QStringLiteral("Button33"));
        EXPECT_EQ(classes(QStringLiteral(".txt")), QStringLiteral("txtfile"));
        EXPECT_FALSE(classesKey(QStringLiteral("Orvik.1_txt")));
        // A user type typed with its dot; Enter adds it.
        TypeInto(d, QStringLiteral("Edit60"), QStringLiteral(".log"));
        // Enter must add the type without closing the dialog, for the steps that follow still work
        // on this page.
        QTest::keyClick(Visible(d, QStringLiteral("Edit60")), Qt::Key_Return);
        Settle(100);
        afterAdd = listed(d);
        // The user removes it again.
        clickRow(d, QStringLiteral("ListBox4"), 0);
        Click(d, QStringLiteral("Button27"));
        Settle(200);
        afterRemove = listed(d);
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    EXPECT_NE(before, after);
    EXPECT_TRUE(after.contains(QStringLiteral("TXT"))) << after.toStdString();
    // The dot typed by the user is dropped: ".log" is listed as "log".
    EXPECT_EQ(afterAdd, QStringList{QStringLiteral("log")});
    EXPECT_TRUE(afterRemove.isEmpty());
    EXPECT_FALSE(userType(1).has_value());
    EXPECT_EQ(classes(QStringLiteral(".log")), QStringLiteral("logfile"));
    EXPECT_EQ(classes(QStringLiteral(".log"), QStringLiteral("PerceivedType")), QStringLiteral("text"));
    EXPECT_TRUE(classesKey(QStringLiteral(".log\\ShellNew")));
    // Giving the extension back also leaves no "old_v2" value behind on it.
    EXPECT_FALSE(classes(QStringLiteral(".log"), QStringLiteral("old_v2")).has_value());
    EXPECT_TRUE(j.boxes.shown.empty());
    j.Exit();
}

TEST(SettingsDialog, FileTypesPageRefusesWithItsMessages) {
    Journey j;
    j.Start();
    struct Case {
        const char* typed;  // nullptr: remove with no row chosen
        const char* message;  // the start of the Russian text
    };
    // The order matters, for all rows run in one dialog. The first "abc" is accepted and makes the
    // second a duplicate, and the last row needs a list in which no row has been chosen.
    const Case cases[] = {
        {"", "Вам необходимо ввести формат"},
        {"txt", "Этот формат нельзя"},
        {"ECL", "Такой тип файла редактор уже поддерживает"},
        {"abc", nullptr},  // added
        {"abc", "Такой тип файла уже существует"},
        {nullptr, "Вам необходимо выбрать тип файла"},
    };
    InDialog(j, [&](QWidget& d) {
        Page(d, 10);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed ? c.typed : "remove");
            // Without this the messages would add up, and the expected count of one would fail
            // from the second refusal on.
            j.boxes.shown.clear();
            if (c.typed) {
                TypeInto(d, QStringLiteral("Edit60"), QString::fromLatin1(c.typed));
                Click(d, QStringLiteral("Button26"));
            } else {
                Click(d, QStringLiteral("Button27"));
            }
            // A null message marks the accepted type: the page must add it silently.
            if (!c.message) {
                EXPECT_TRUE(j.boxes.shown.empty());
                continue;
            }
            ASSERT_EQ(j.boxes.shown.size(), 1u);
            EXPECT_TRUE(j.boxes.shown[0].text.startsWith(QString::fromUtf8(c.message))) << j.boxes.shown[0].text.toStdString();
        }
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("abc")});
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // The type stays registered although the dialog was left with Cancel, and the missing Type2
    // shows that the refused entries took no number.
    EXPECT_EQ(userType(1), QStringLiteral("abc"));
    EXPECT_FALSE(userType(2).has_value());
    j.Exit();
}

TEST(SettingsDialog, EffectsReachTheWindowAtOnceAndAfterARestart) {
    Journey j;
    j.Start();
    const QColor background(200, 10, 10), ruler(10, 160, 20);
    // Answers are given out in the order they are queued, so this order must match the clicks
    // below: the first combo gets the background, the second the ruler.
    j.files.AnswerColor(background);
    j.files.AnswerColor(ruler);
    // Starts as true, the value that fails the test, so a dialog that never opened cannot pass for
    // a clock switched off.
    bool clockAtOnce = true;
    QColor backgroundAtOnce;
    InDialog(j, [&](QWidget& d) {
        Page(d, 2);
        Click(d, QStringLiteral("AHMColorCombo1"));
        Click(d, QStringLiteral("AHMColorCombo2"));
        // Read before Apply or OK is pressed: the colour must reach the editor with the choice
        // itself, while the clock below goes with Apply.
        backgroundAtOnce = j.Window().Editor->palette().color(QPalette::Base);
        Page(d, 0);
        Tab(d, 2);
        Click(d, QStringLiteral("CheckBox29"));  // the clock off
        Click(d, QStringLiteral("SeSkinButton6"));
        clockAtOnce = j.Window().AHMClock3->Visible();
        Click(d, QStringLiteral("SeSkinButton4"));
    });
    EXPECT_EQ(backgroundAtOnce, background);
    EXPECT_FALSE(clockAtOnce);
    EXPECT_EQ(stored(j, "Chick", "Vis_Clock"), QStringLiteral("0"));
    // Asks for the main window at each call, because the same lambda is used again after the
    // restart, when an earlier pointer would be out of date.
    const auto rulerColour = [&] {
        return static_cast<QWidget*>(j.Window().RVRuler1_s)->palette().color(QPalette::Window);
    };
    EXPECT_EQ(rulerColour(), ruler);
    j.Restart();
    EXPECT_EQ(j.Window().Editor->palette().color(QPalette::Base), background);
    EXPECT_EQ(rulerColour(), ruler);
    EXPECT_FALSE(j.Window().AHMClock3->Visible());
    j.Exit();
}

TEST(SettingsDialog, SkinIsChosenWithTheMouseOnTheList) {
    Journey j;
    j.Start();
    QString building;
    InDialog(j, [&](QWidget& d) {
        Page(d, 1);
        auto* list = qobject_cast<QListWidget*>(Visible(d, QStringLiteral("FileListBox1")));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> flat = list->findItems(QStringLiteral("*Default (Flat)"), Qt::MatchExactly);
        // Exactly one match is required, since flat[0] is read next. The row is then looked up
        // from the item, so the order of the skins in the list does not matter.
        ASSERT_EQ(flat.size(), 1);
        clickRow(d, QStringLiteral("FileListBox1"), list->row(flat[0]));
        // Taken before OK, which shows that the click on the row alone puts the skin on the
        // window; OK is what the stored value is checked after.
        building = j.Window().Theme->TeThemeLink1.ThemeBuilding();
        Click(d, QStringLiteral("SeSkinButton4"));
    });
    EXPECT_EQ(building, QStringLiteral("Flat"));
    EXPECT_EQ(stored(j, "Chick", "ThemeBuilding"), QStringLiteral("Flat"));
    j.Exit();
}

TEST(SettingsDialog, LanguageChangedInTheDialogKeepsTheDialogsOwnTexts) {
    Journey j;
    j.Start();
    const QString from = stored(j, "Chick", "LangAll");
    // Takes the language that is not in use, so the change is a real one whichever of the two the
    // installation starts with.
    const QString to = from == QLatin1String("English.lng") ? QStringLiteral("Russian (default).lng") : QStringLiteral("English.lng");
    j.boxes.Answer(vcl::IDYES);  // apply the language
    std::vector<std::string> wrong;
    QString ok;
    InDialog(j, [&](QWidget& d) {
        Settle(900);  // the dialog is ready for a language change
        Page(d, 0);
        Tab(d, 0);
        auto* combo = qobject_cast<QComboBox*>(Visible(d, QStringLiteral("ComboBox1")));
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        // One key moves the choice by one row towards the target: from row 0 to row 3 takes three
        // Downs. The count limits the loop, so a language missing from the list ends in the failed
        // ASSERT below and not in an endless loop.
        for (int i = 0; i < combo->count() && combo->currentText() != to; ++i)
            QTest::keyClick(combo, combo->findText(to) > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        Settle();
        ASSERT_EQ(combo->currentText(), to);
        Click(d, QStringLiteral("Image2"));
        Settle(100);
        // Compared while the same dialog is still open, so its controls must have been given the
        // new texts without being opened again.
        wrong = textsAgainst(d, j.File(to));
        ok = Visible(d, QStringLiteral("SeSkinButton4"))->property("text").toString();
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // The new language is stored even though the dialog was closed with Cancel: it was applied by
    // the click on Image2 and the answer Yes.
    EXPECT_EQ(stored(j, "Chick", "LangAll"), to);
    EXPECT_TRUE(wrong.empty()) << to.toStdString() << ":\n" << joined(wrong);
    EXPECT_EQ(ok, QStringLiteral("OK"));
    j.Exit();
}

TEST(SettingsDialog, ClosingKeepsTheCompressionLevelTheWindowShows) {
    Journey j;
    j.Start();
    // Kept as text and turned into a number below. The two Down keys raise it by two, so a stored
    // 1 must become 3; the stored level has to lie at least two rows before the end of the list.
    const QString before = stored(j, "porametr", "SeSkinDBRadioGroup1.ItemIndex");
    InDialog(j, [&](QWidget& d) {
        Page(d, 5);
        auto* combo = qobject_cast<QComboBox*>(Visible(d, QStringLiteral("SeSkinDBRadioGroup1")));
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        Settle();
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // The level picked is kept, the window's groups show the stored one again.
    EXPECT_EQ(stored(j, "porametr", "SeSkinDBRadioGroup1.ItemIndex"), QString::number(before.toInt() + 2));
    // Here the level from before the dialog is expected, without the two steps: the stored value
    // and the window's group differ on purpose after this close.
    EXPECT_EQ(j.Window().SeSkinRadioGroup1->checkedId(), before.toInt());
    j.Exit();
}

TEST(SettingsDialog, ANewShortcutShowsInTheMenuAtOnce) {
    Journey j;
    j.Start();
    InDialog(j, [&](QWidget& d) {
        Page(d, 9);
        // The row is a fixed position counted from 0, so a command inserted above it in the list
        // moves the test to another command.
        clickRow(d, QStringLiteral("ListBox1"), 43);  // Calendar
        auto* edit = qobject_cast<QKeySequenceEdit*>(Visible(d, QStringLiteral("HotKey37")));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        Settle(1100);  // the edit ends its recording
        Click(d, QStringLiteral("SeSkinButton4"));
    });
    QAction* calendar = nullptr;
    // The object name is on the parent of the action and not on the action itself, so the search
    // goes through the parents.
    for (QAction* a : j.Window().findChildren<QAction*>())
        if (a->parent() && a->parent()->objectName() == QLatin1String("CustomItem124")) calendar = a;
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    j.Exit();
}

TEST(SettingsDialog, SkinFileButtonAppliesTheChosenFile) {
    Journey j;
    j.Start();
    // Queued before the dialog opens, so that the file question raised by SpeedButton1 finds its
    // answer waiting.
    j.files.Answer(j.File(QStringLiteral("Skins/cool 21.xskn")));
    QString shown;
    InDialog(j, [&](QWidget& d) {
        Page(d, 1);
        Click(d, QStringLiteral("SpeedButton1"));
        shown = j.Window().Theme->TeThemeLink1.ThemeFile();
        Click(d, QStringLiteral("SeSkinButton4"));
    });
    // One request shows that the button asked for a file once, and that the skin did not come from
    // elsewhere.
    ASSERT_EQ(j.files.requests.size(), 1u);
    // The chosen path is turned into one relative to the program's folder, with a backslash, and
    // that form is also what the options file keeps.
    EXPECT_EQ(shown, QStringLiteral("Skins\\cool 21.xskn"));
    EXPECT_EQ(stored(j, "Chick", "Certificate"), QStringLiteral("Skins\\cool 21.xskn"));
    j.Exit();
}

TEST(SettingsDialog, EachTopNodeKeepsItsOwnOpenState) {
    Journey j;
    j.Start();
    // Double-clicks the node and returns the state it has afterwards, not the one before. The
    // result is false as well when no item carries the stateIndex of the page.
    const auto toggle = [](QWidget& d, int page) {
        auto* tree = d.findChild<QTreeWidget*>();
        const settingsdlg::PageNode* node = settingsdlg::NodeForPage(page);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == node->stateIndex) {
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(*it).center());
                Settle();
                return (*it)->isExpanded();
            }
        return false;
    };
    // The state of the other top node, which must stay the same through both rounds while the
    // Editor node changes.
    const QString interfaceBefore = stored(j, "Chick", "showexp1");
    // Twice, so that the node ends up open once and closed once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool editorOpen = false;
        InDialog(j, [&](QWidget& d) {
            editorOpen = toggle(d, 3);  // "Editor"
            Click(d, QStringLiteral("SeSkinButton4"));
        });
        // From a closed node, round 0 stores "1" and round 1 stores "0"; from an open one it is
        // the other way round. The restart between them makes the second round begin with the
        // state read from the file.
        EXPECT_EQ(stored(j, "Chick", "showexp2"), editorOpen ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(stored(j, "Chick", "showexp1"), interfaceBefore);
        j.Restart();
        // Starts as the opposite of the expected state, so the test fails if the node is not found
        // after the restart.
        bool editorAfter = !editorOpen;
        InDialog(j, [&](QWidget& d) {
            auto* tree = d.findChild<QTreeWidget*>();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == settingsdlg::NodeForPage(3)->stateIndex) editorAfter = (*it)->isExpanded();
            Click(d, QStringLiteral("SeSkinButton5"));
        });
        EXPECT_EQ(editorAfter, editorOpen);
    }
    j.Exit();
}

TEST(SettingsDialog, RemovalToolStartsFromTheFileTypesPage) {
    Journey j;
    j.Start();
    win::TRecordingShell shell;  // records the start instead of running the tool
    QString caption;
    InDialog(j, [&](QWidget& d) {
        Page(d, 10);
        Click(d, QStringLiteral("Button19"));
        caption = Visible(d, QStringLiteral("Button33"))->property("text").toString();
        Click(d, QStringLiteral("SeSkinButton5"));
    });
    // The recorder may hold calls of other kinds, so the starts are picked out before they are
    // counted.
    QList<win::TRecordingShell::Call> starts;
    for (const auto& call : shell.calls)
        if (call.what == QLatin1String("start")) starts << call;
    // An ASSERT, because the element is read on the next lines; more than one start would be wrong
    // too.
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].target, QStringLiteral("Pirrune.exe"));
    EXPECT_TRUE(starts[0].arguments.isEmpty());
    EXPECT_FALSE(caption.isEmpty());  // the built-in types read again
    j.Exit();
}

// Automatic replacement by the spelling checker: switched in the settings dialog, read again
// at the next start; only a word just typed and ended by a key is replaced, as one undo step.
TEST(SettingsDialog, AutomaticReplacementReplacesTypedWordsWhileOn) {
    Journey j;
    j.Start();
    // Opens the dialog, brings the box to the wanted state and confirms with OK. A click toggles
    // the box, so it is clicked only when its state differs; otherwise asking for "on" twice would
    // switch it off.
    const auto setReplacement = [&j](bool on) {
        InDialog(j, [on](QWidget& d) {
            Page(d, 4);
            auto* box = qobject_cast<QAbstractButton*>(Visible(d, QStringLiteral("SeSkinCheckBox9")));
            ASSERT_NE(box, nullptr);
            if (box->isChecked() != on) ClickWidget(box);
            Click(d, QStringLiteral("SeSkinButton4"));
        });
    };
    // The typed text is not kept: No to the save question before the document goes.
    const auto discard = [&j] {
        const TMainForm& w = j.Window();
        // The answer is queued only when the program's own rule says the question will come. It
        // has to be called right before the step that drops the document, such as Restart, Open,
        // New or Exit, as it looks at the state of that moment.
        if (documents::SaveQuestionNeeded(w.DocumentModified(), w.MarkupEditorVisible(), w.MarkupEditorModified()))
            j.modals.Then([](vcl::TForm& f) { static_cast<TConf_info&>(f).Button2->Click(); });
    };
    // Empties the editor so that the next comparison sees just the newly typed text. It does not
    // replace discard, which asks the window itself whether there are changes.
    const auto clear = [&j] {
        j.Key(QKeySequence(QStringLiteral("Ctrl+A")));
        j.Key(QKeySequence(QStringLiteral("Delete")));
        j.Idle();
    };

    // Off as shipped: the word stays.
    j.Type(QStringLiteral("recieve "));
    j.Idle();
    EXPECT_EQ(j.Text(), QStringLiteral("recieve "));
    clear();

    setReplacement(true);
    EXPECT_EQ(stored(j, "Chick", "autorep"), QStringLiteral("1"));
    // The space is part of the test: it is the key that ends the word and sets off the
    // replacement.
    j.Type(QStringLiteral("recieve "));
    j.Idle();
    EXPECT_EQ(j.Text(), QStringLiteral("receive "));
    j.Key(QKeySequence(QStringLiteral("Ctrl+Z")));
    j.Idle();
    // One undo takes back the replacement alone; the typed word and the space after it stay.
    EXPECT_EQ(j.Text(), QStringLiteral("recieve "));
    clear();

    // Punctuation and Enter end a word too; a word still being typed, a known word and a
    // word ended by an apostrophe stay.
    j.Type(QStringLiteral("recieve, house recieve"));
    j.Idle();
    // The comma has ended the first word, while the second has nothing after it yet and so keeps
    // its spelling until Return is pressed below.
    EXPECT_EQ(j.Text(), QStringLiteral("receive, house recieve"));
    j.Key(QKeySequence(QStringLiteral("Return")));
    j.Idle();
    EXPECT_EQ(j.Text(), QStringLiteral("receive, house receive\n"));
    clear();

    // Read again at start-up.
    discard();
    // The setting was switched on before the restart and the dialog is not opened again, so the
    // replacement that follows depends on the stored value.
    j.Restart();
    j.Type(QStringLiteral("recieve "));
    j.Idle();
    EXPECT_EQ(j.Text(), QStringLiteral("receive "));
    clear();

    // A loaded word is left alone even when a key follows it.
    const QString file = j.Documents() + QStringLiteral("/loaded.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written without a space or line end, so that the key typed later directly follows the
        // word.
        f.write("recieve");
    }
    discard();
    j.Open(file);
    j.Idle();
    // Puts the caret behind the loaded word; the space typed there would end the word and replace
    // it if it had been typed by hand.
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));
    j.Type(QStringLiteral(" "));
    j.Idle();
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("recieve"))) << j.Text().toStdString();

    // Off again: nothing is replaced.
    discard();
    // A new document takes the place of the loaded one, so the last comparison sees only what is
    // typed after it.
    j.Menu(QStringLiteral("FileNewCmd"));
    j.Idle();
    setReplacement(false);
    // The stored value must go back to "0", and the typing that follows shows that the running
    // program obeys it without a restart.
    EXPECT_EQ(stored(j, "Chick", "autorep"), QStringLiteral("0"));
    j.Type(QStringLiteral("recieve "));
    j.Idle();
    EXPECT_EQ(j.Text(), QStringLiteral("recieve "));
    discard();
    j.Exit();
}
