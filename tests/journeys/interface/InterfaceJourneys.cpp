// The main window's interface as the user meets it: every place a text or key is meant for
// exists, a language change leaves no text of the other language, the font boxes follow the
// caret, and Help opens the page of the language.
#include "Journey.h"

#include "main/interface/InterfaceTexts.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/OptionsEditor.h"
#include "richview/ActionTexts.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"
#include "win/Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using testsupport::Journey;

namespace {

const QString kRussian = QStringLiteral("Russian (default).lng");
const QString kEnglish = QStringLiteral("English.lng");

// The pop-up menus the window opens on its surfaces and buttons.
const char* const kPopups[] = {"SeSkinPopupMenu1", "TePopupMenu3", "TePopupMenu1"};

// Every text the window shows: menus (with their context menus), tool tips and status
// tips, captions of visible controls, tab titles, the status bar.
QStringList shownTexts(TMainForm& w) {
    QStringList out;
    const auto add = [&](const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty()) out << where + QStringLiteral(": ") + text;
    };
    std::function<void(QMenu*, const QString&)> menu = [&](QMenu* m, const QString& path) {
        for (QAction* a : m->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QString here = path + QStringLiteral(" > ") + a->text();
            add(here, a->text());
            add(here + QStringLiteral(" (tip)"), a->toolTip());
            add(here + QStringLiteral(" (status)"), a->statusTip());
            if (a->menu()) menu(a->menu(), here);
        }
    };
    for (QAction* a : w.menuBar()->actions()) {
        if (!a->isVisible()) continue;
        add(QStringLiteral("menu bar"), a->text());
        if (a->menu()) menu(a->menu(), a->text());
    }
    for (const char* name : kPopups)
        if (auto* item = w.findChild<vcl::TMenuItem*>(QString::fromLatin1(name))) menu(item->Menu(), QString::fromLatin1(name));
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w)) continue;
        const QString where = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
        add(where + QStringLiteral(" (tip)"), c->toolTip());
        add(where + QStringLiteral(" (status)"), c->statusTip());
        if (auto* l = qobject_cast<QLabel*>(c)) add(where, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) add(where, b->text());
        if (auto* t = qobject_cast<QTabWidget*>(c))
            for (int i = 0; i < t->count(); ++i) add(where + QStringLiteral(" tab"), t->tabText(i));
    }
    return out;
}

// Texts of the main window's sections of a language file that another language words
// differently: seen in the wrong language, they are left-overs.
QSet<QString> wordsOnlyIn(const QString& file, const QString& other) {
    QSet<QString> words;
    const win::TIniFile a(file), b(other);
    for (const language::TextKey& k : language::MainFormTextKeys()) {
        const QString s = QString::fromLatin1(k.section), key = QString::fromLatin1(k.key);
        const QString mine = a.ReadString(s, key, QString()), theirs = b.ReadString(s, key, QString());
        if (mine.isEmpty() || mine == theirs) continue;
        for (const QString& part : mine.split(QLatin1Char('|'))) words << part.trimmed();
    }
    for (const QString& source : richview::PackSources()) words << richview::PackHint(source);
    return words;
}

QString withoutMarkers(QString text) {
    text = richview::PackHint(text);
    const int tab = text.indexOf(QLatin1Char('\t'));  // the shortcut column of a menu item
    return (tab >= 0 ? text.left(tab) : text).trimmed();
}

// The settings dialog, opened from the Service menu, with another interface language chosen
// on its language page and applied.
void switchLanguage(Journey& j, const QString& file) {
    bool applied = false;
    j.modals.Then([&](vcl::TForm& dialog) {
        // The dialog takes changes once it is ready, 800 ms after it opens: a loaded host
        // may run its timer late.
        ASSERT_TRUE(QTest::qWaitFor([] { return settingsdlg::UnitState().OptionsDialogReady; }, 30000));
        auto* chooser = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        ASSERT_TRUE(chooser);
        const int index = chooser->findText(file);
        ASSERT_GE(index, 0);
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
        j.boxes.Answer(vcl::IDYES);  // the change is confirmed
        auto* apply = dialog.findChild<QAbstractButton*>(QStringLiteral("SeSkinButton6"));
        ASSERT_TRUE(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
        applied = true;
        dialog.SetModalResult(vcl::mrCancel);
    });
    j.Menu(QStringLiteral("CustomItem512"));
    ASSERT_TRUE(applied);
    j.Idle(100);
}

// Leaves without saving the typed text: "No" to the save question.
void exitWithoutSaving(Journey& j) {
    j.modals.Then([](vcl::TForm& question) {
        auto* no = question.findChild<QAbstractButton*>(QStringLiteral("Button2"));
        ASSERT_TRUE(no);
        QTest::mouseClick(no, Qt::LeftButton);
    });
    j.Exit();
}

bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return cyrillic.match(text).hasMatch();
}

} // namespace

TEST(InterfaceTables, EveryDestinationExistsAndCanBeReached) {
    Journey j;
    j.Start();
    TMainForm& w = j.Window();
    QStringList missing, unreachable;
    for (const QString& name : uitexts::TextDestinationNames() + uitexts::ShortCutDestinationNames()) {
        const QList<QObject*> found = w.findChildren<QObject*>(name);
        if (found.isEmpty()) {
            missing << name;
            continue;
        }
        // A menu item must sit in a menu, an action in the window or behind a menu item.
        for (QObject* o : found) {
            if (auto* item = qobject_cast<vcl::TMenuItem*>(o); item && item->Action()->associatedObjects().isEmpty())
                unreachable << name;
            if (auto* action = qobject_cast<vcl::TAction*>(o)) {
                bool reached = w.actions().contains(action->Qt());
                for (vcl::TMenuItem* i : w.findChildren<vcl::TMenuItem*>())
                    reached = reached || (i->LinkedAction() == action && !i->Action()->associatedObjects().isEmpty());
                if (!reached) unreachable << name;
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // Exit closes the File menu, the print commands above it.
    const QList<QAction*> file = w.FileMenu->Menu()->actions();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(file.back(), w.findChild<vcl::TMenuItem*>(QStringLiteral("FileExitItem"))->Action());
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(QLatin1Char(' ')).toStdString();
    j.Exit();
}

TEST(InterfaceTables, OnlyReadingIsInTheFormatMenuAndItsKeyLocksTheDocument) {
    Journey j;
    j.Start();
    j.Type(QStringLiteral("abc"));
    const bool before = j.Window().CustomItem4->Checked();
    j.Key(QKeySequence(QStringLiteral("Alt+R")));
    EXPECT_NE(j.Window().CustomItem4->Checked(), before);
    EXPECT_FALSE(j.Text().contains(QLatin1Char('r')));  // the key is no typing
    j.Menu(QStringLiteral("CustomItem4"));
    EXPECT_EQ(j.Window().CustomItem4->Checked(), before);
    exitWithoutSaving(j);
}

TEST(Language, SwitchingToEnglishAndBackLeavesNoTextOfTheOtherLanguage) {
    Journey j;
    j.Start();
    j.Type(QStringLiteral("Some words here"));  // undo captions and panes carry texts too

    switchLanguage(j, kEnglish);
    QStringList russianLeft;
    for (const QString& t : shownTexts(j.Window()))
        if (hasCyrillic(t)) russianLeft << t;
    EXPECT_TRUE(russianLeft.isEmpty()) << russianLeft.join(QLatin1Char('\n')).toStdString();
    // Qt's own texts (the buttons of message boxes, the file choosers) speak English too.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));

    switchLanguage(j, kRussian);
    const QSet<QString> english = wordsOnlyIn(j.File(kEnglish), j.File(kRussian));
    QStringList englishLeft;
    for (const QString& t : shownTexts(j.Window())) {
        const QString text = withoutMarkers(t.mid(t.indexOf(QStringLiteral(": ")) + 2));
        if (english.contains(text)) englishLeft << t;
    }
    EXPECT_TRUE(englishLeft.isEmpty()) << englishLeft.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    exitWithoutSaving(j);
}

TEST(Help, F1AndTheHelpMenuOpenThePageOfTheLanguageFromTheProgramFolder) {
    struct Recorder : win::IShell {
        QStringList opened;
        bool OpenDocument(const QString& p) override {
            opened << p;
            return true;
        }
        bool StartProgram(const QString&, const QStringList&, const QString&) override { return true; }
        bool RestartSelf(const QStringList&) override { return true; }
        void TrimWorkingSet() override {}
    } shell;
    win::SetShellForTesting(&shell);
    Journey j;
    j.Start();
    j.Key(QKeySequence(Qt::Key_F1));
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].startsWith(j.folder));
    EXPECT_TRUE(QFile::exists(shell.opened[0])) << shell.opened[0].toStdString();
    EXPECT_TRUE(QFile(shell.opened[0]).open(QIODevice::ReadOnly));
    EXPECT_TRUE(shell.opened[0].contains(QStringLiteral("Russian")));

    switchLanguage(j, kEnglish);
    j.Menu(QStringLiteral("N20"));
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_TRUE(shell.opened[1].contains(QStringLiteral("English")));
    EXPECT_TRUE(QFile::exists(shell.opened[1]));
    EXPECT_TRUE(j.boxes.shown.size() <= 1);  // only the language question
    j.Exit();
    win::SetShellForTesting(nullptr);
}

TEST(FontBoxes, ShowTheFaceAndSizeAtTheCaretFromTheStartOn) {
    Journey j;
    j.Start();
    auto* name = qobject_cast<QComboBox*>(j.Widget(QStringLiteral("FontName_ch")));
    auto* size = qobject_cast<QComboBox*>(j.Widget(QStringLiteral("FontSize")));
    ASSERT_TRUE(name && size);
    EXPECT_FALSE(name->currentText().isEmpty());  // filled at start
    EXPECT_FALSE(size->currentText().isEmpty());

    const QString path = j.Documents() + QStringLiteral("fonts.rtf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
            "\\f0\\fs32 Heading line\\par\\f1\\fs24 Body paragraph text\\par}");
    f.close();
    j.Open(path);
    struct Case {
        QKeySequence keys;
        const char* face;
        const char* points;
    } cases[] = {
        {QKeySequence(QStringLiteral("Ctrl+Home")), "Arial", "16"},
        {QKeySequence(Qt::Key_Down), "Times New Roman", "12"},
        {QKeySequence(Qt::Key_Up), "Arial", "16"},
    };
    for (const Case& c : cases) {
        j.Key(c.keys);
        j.Key(QKeySequence(Qt::Key_Right));  // inside the line, after its first letter
        j.Idle();
        EXPECT_EQ(name->currentText(), QString::fromLatin1(c.face)) << c.keys.toString().toStdString();
        EXPECT_EQ(size->currentText(), QString::fromLatin1(c.points)) << c.keys.toString().toStdString();
    }
    j.Exit();
}

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of a control as drawn: its most frequent colour is the background, the colour
// that stands out most from it is the ink.
double drawnContrast(QWidget* window, QWidget* w) {
    // Taken from the window, so what lies behind the control is drawn too.
    const QImage image = window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    if (counts.isEmpty()) return 21;
    QRgb background = counts.begin().key();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts[background]) background = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

// Every visible label, button and check box of a window whose text reads below 4.5:1.
QStringList hardToRead(QWidget* window, const QString& where) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Inactive controls may recede.
        if (!w->isVisible() || !w->isEnabled() || w->width() < 4 || w->height() < 4) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->icon().isNull()) text = b->text();
        if (text.trimmed().isEmpty()) continue;
        const double ratio = drawnContrast(window, w);
        if (ratio < 4.5)
            out << QStringLiteral("%1 %2 \"%3\": %4").arg(where, w->objectName(), text.left(30)).arg(ratio, 0, 'f', 2);
    }
    return out;
}

struct Look {
    const char* skin;      // skin file, empty for none
    const char* building;  // built-in theme
};

} // namespace

TEST(Contrast, EveryWindowReadsUnderEveryShippedSkinAndBuiltInTheme) {
    const Look looks[] = {
        {"Skins\\Star sky.mskn", "No theme"}, {"Skins\\cool 21.xskn", "No theme"}, {"", "No theme"},
        {"", "Flat"},                         {"", "OfficeXP"},
    };
    for (const Look& look : looks) {
        Journey j;
        j.Start();
        j.Exit();
        {
            win::TIniFile options(j.File(QString::fromLatin1(options::kOptionsFileName)));
            options.WriteString(QStringLiteral("Chick"), QStringLiteral("Certificate"), QString::fromLatin1(look.skin));
            options.WriteString(QStringLiteral("Chick"), QStringLiteral("ThemeBuilding"), QString::fromLatin1(look.building));
        }
        j.Start();
        const QString name = QString::fromLatin1(*look.skin ? look.skin : look.building);
        QStringList bad = hardToRead(&j.Window(), name + QStringLiteral(" main window"));
        const auto check = [&](const char* command) {
            j.modals.Then([&](vcl::TForm& f) {
                QTest::qWait(50);
                bad << hardToRead(&f, name + QLatin1Char(' ') + f.objectName());
                f.SetModalResult(vcl::mrCancel);
            });
            j.Menu(QString::fromLatin1(command));
        };
        check("N22");            // about box
        check("gcg1");           // about dictionaries
        check("CustomItem124");  // calendar
        // The error report of the companion library gathers its report by itself and then
        // brings up the mail editor: both are read.
        j.modals.Then([&](vcl::TForm& report) {
            QTest::qWait(50);
            bad << hardToRead(&report, name + QLatin1Char(' ') + report.objectName());
            QTest::qWaitFor([&] { return !report.isVisible(); }, 30000);
        });
        j.modals.Then([&](vcl::TForm& mail) {
            QTest::qWait(50);
            bad << hardToRead(&mail, name + QLatin1Char(' ') + mail.objectName());
            mail.SetModalResult(vcl::mrCancel);
        });
        j.Menu(QStringLiteral("Otchet"));
        EXPECT_EQ(vcl::ModalDriver::Pending(), 0);
        EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
        j.Exit();
    }
}

TEST(ContextMenu, ThePageMenuShowsTheTextToolsOnlyWithTheExtendedMenuOption) {
    Journey j;
    j.Start();
    j.Exit();
    for (const bool extended : {false, true}) {
        win::TIniFile(j.File(QString::fromLatin1(options::kOptionsFileName)))
            .WriteString(QStringLiteral("Chick"), QStringLiteral("ExtendedConMeny"), extended ? QStringLiteral("1") : QStringLiteral("0"));
        j.Start();
        QWidget* page = j.VisibleEditor();
        ASSERT_TRUE(page);
        QWidget* target = qobject_cast<QAbstractScrollArea*>(page) ? qobject_cast<QAbstractScrollArea*>(page)->viewport() : page;
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(), target->mapToGlobal(target->rect().center()));
        QApplication::sendEvent(target, &event);
        j.Idle();
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(shown);
        QStringList entries;
        for (QAction* a : shown->actions())
            if (a->isVisible() && !a->isSeparator()) entries << a->text();
        const QString convert = j.Window().findChild<vcl::TMenuItem*>(QStringLiteral("CustomItem35"))->Caption();
        EXPECT_EQ(entries.contains(convert), extended) << entries.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(entries.contains(j.Window().LngMenu46)) << entries.join(QLatin1Char('|')).toStdString();  // Cut
        shown->close();
        j.Exit();
    }
}

TEST(Clock, ShowsTheTimeGoingOnAndAClickSwitchesToTheDateAndBack) {
    Journey j;
    j.Start();
    auto* clock = qobject_cast<QLabel*>(j.Widget(QStringLiteral("AHMClock3")));
    ASSERT_TRUE(clock);
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    const QString first = clock->text();
    EXPECT_TRUE(time.match(first).hasMatch()) << first.toStdString();
    // the seconds go on by themselves
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->text() != first; }, 2500)) << first.toStdString();
    EXPECT_TRUE(time.match(clock->text()).hasMatch());

    // a click shows the date at once, the next one the time again
    j.Click(QStringLiteral("AHMClock3"));
    EXPECT_EQ(clock->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    j.Idle();
    j.Click(QStringLiteral("AHMClock3"));
    EXPECT_TRUE(time.match(clock->text()).hasMatch()) << clock->text().toStdString();
    j.Exit();
}
