/*
 * Exercises the calendar window on its own and then as the main window opens it. The fixture
 * prepares what the window reads while it is being created: a language file, the note file named
 * in it, and the date separator in the registry. A click, a clock tick or focus entering the month
 * calendar then refreshes the note box from the notes loaded at creation. The selected date, the
 * separator and the no-day text are globals, so each new window overwrites them. Files and
 * settings must therefore be in place before create() is called.
 */
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "calendar/Kalendar.h"
#include "main/MainForm.h"
#include "theme/ThemeEngine.h"
#include "main/options/OptionsFile.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"
#include "win/Registry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QTableView>
#include <QMainWindow>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

// The date that the window takes as today, a day that has a note of its own in the test file.
const QDateTime kOpened(QDate(2009, 3, 8), QTime(10, 0, 0));

void writeText(const QString& name, const QString& text) { testsupport::WriteProgramFile(name, text::ToCp1251(text)); }

// The kalendarday entry decides which note file the window loads, so without this language file
// there are no notes either.
void writeLanguage(const QString& noteFile) {
    writeText(QStringLiteral("Test.lng"),
              QStringLiteral("[General]\r\nkalendarday=%1\r\n[kalen]\r\nkalen=Calendar\r\nchas=Clock\r\nkalen_zag=Calendar title\r\n"
                             "segodna=Today:\r\nCopyinfday=Copy the note\r\n1=Lift the year limit\r\n").arg(noteFile));
}

// Each March day covers one case of the note box: 08.03. is a plain note, 10.03. only blanks,
// 11.03. the same words as the no-day text, and 12.03. a note too long for the box. Days without a
// line, such as 09.03., have no note.
void writeNotes(const QString& extraMarch = {}) {
    writeText(QStringLiteral("Notes.ini"),
              QStringLiteral("[NoDay]\r\nNoDay=No notes\r\n[February]\r\n29.02.=Leap day\r\n[March]\r\n08.03.=Women's day\r\n"
                             "10.03.=   \r\n11.03.=No notes\r\n12.03.=") + QStringLiteral("long note ").repeated(60) +
                  QStringLiteral("\r\n15.03.=Ides of March\r\n") + extraMarch);
}

// The fatal assertion leaves only this helper, so a calling test would carry on with the old
// separator.
void setSeparator(const QString& separator) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Control Panel\\International"), true));
    reg.WriteString(QStringLiteral("sDate"), separator);
    reg.CloseKey();
}

QString optionValue(const char* section, const char* key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Members are destroyed in reverse order, so the window goes first, while the timers and the check
// box it points to still exist. A new member that the window uses has to be declared above the
// form.
struct KalendarFixture : ::testing::Test {
    vcl::TTimer countdown{nullptr, QStringLiteral("Timer18"), 1, true};
    vcl::TTimer interval{nullptr, QStringLiteral("avto22"), 100000, true};
    vcl::TCheckBox autosave{nullptr, QStringLiteral("avt")};
    QDateTime clock = kOpened;
    std::unique_ptr<TKalendar> form;

    void SetUp() override {
        writeLanguage(QStringLiteral("Notes.ini"));
        writeNotes();
        setSeparator(QStringLiteral("."));
    }
    KalendarHost host() {
        KalendarHost h;
        h.LanguageFile = QStringLiteral("Test.lng");
        h.Countdown = &countdown;
        h.Interval = &interval;
        h.Autosave = &autosave;
        // The window asks for the time through this function and gets the fixture's current value,
        // so a test can move the date while the window is open.
        h.Now = [this] { return clock; };
        return h;
    }
    // The new window is built before the old one is destroyed, so for a moment two exist when a
    // test calls this again.
    void create() { form = std::make_unique<TKalendar>(nullptr, host()); }
    // Selects a date as a click in the month calendar does.
    void click(const QDate& date) {
        // QCalendarWidget does not emit clicked when the date is set from code, so the signal is
        // sent by hand, after the selection that its handler relies on.
        form->JvMonthCalendar1->setSelectedDate(date);
        emit form->JvMonthCalendar1->clicked(date);
    }
    QColor noteColor() const { return form->Label1->palette().color(QPalette::Text); }
};

} // namespace

TEST_F(KalendarFixture, CreationShowsTextsTodayAndTodaysNote) {
    create();
    EXPECT_EQ(form->Caption(), QStringLiteral("Calendar"));
    EXPECT_EQ(form->SeSkinGroupBox2->title(), QStringLiteral("Calendar"));
    EXPECT_EQ(form->SeSkinGroupBox1->title(), QStringLiteral("Clock"));
    EXPECT_EQ(form->OvcLabel2->text(), QStringLiteral("Calendar title"));
    EXPECT_EQ(form->SeSkinButton1->Caption(), QStringLiteral("Copy the note"));
    EXPECT_EQ(form->CheckBox1->Caption(), QStringLiteral("Lift the year limit"));
    EXPECT_EQ(form->OKButton->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Today: ") + QLocale().toString(QDate(2009, 3, 8), QLocale::ShortFormat));
    // An absent option counts as the limit being lifted. Reading it must not store it, which the
    // next check confirms.
    EXPECT_TRUE(form->CheckBox1->Checked());  // option absent
    EXPECT_EQ(optionValue("Chick", "kalendar_auto"), QStringLiteral("<none>"));
    EXPECT_EQ(SelectedDateText, QStringLiteral("08.03.2009"));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
    EXPECT_EQ(noteColor(), QColor(255, 0, 0));
    EXPECT_TRUE(form->SeSkinButton1->Enabled());
    EXPECT_EQ(form->OrClock6->Face().size(), QSize(160, 160));
    // The caption is still the component's name because it takes the selected date only from the
    // first clock tick.
    EXPECT_EQ(form->Button2->Caption(), QStringLiteral("Button2"));
}

TEST_F(KalendarFixture, MissingLanguageFileGivesBuiltInTextsAndAnEmptyGreyBox) {
    // SetUp has already written the file, so it is removed again before the window reads it. With
    // it goes the name of the note file, which leaves the box empty, grey and without a copy
    // command.
    QFile::remove(ProgramFolder() + QStringLiteral("Test.lng"));
    create();
    EXPECT_EQ(form->Caption(), QStringLiteral("Календарь"));
    EXPECT_EQ(form->SeSkinGroupBox1->title(), QStringLiteral("Часы"));
    EXPECT_EQ(form->SeSkinButton1->Caption(), QStringLiteral("Скопировать инфо. о дне"));
    EXPECT_EQ(form->CheckBox1->Caption(), QStringLiteral("Автоматически отключать ограничение по году с истичением срока"));
    // the profile reader drops the default's trailing blank, as Windows does
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Сегодня: ") + QLocale().toString(QDate(2009, 3, 8), QLocale::ShortFormat));
    EXPECT_EQ(form->Label1->toPlainText(), QString());
    EXPECT_EQ(noteColor(), QColor(166, 166, 166));
    EXPECT_FALSE(form->SeSkinButton1->Enabled());
}

// What the user sees of the month calendar and the check box once the window is up.
TEST_F(KalendarFixture, NeighbouringMonthsInMaroonAndTheWholeCheckBoxCaption) {
    QFile::remove(ProgramFolder() + QStringLiteral("Test.lng"));  // the long built-in caption
    // The main window's skin, as it is given to the whole application.
    QMainWindow owner;
    theme::TThemeEngine skin;
    QDir().mkpath(ProgramFolder() + "Skins");
    QFile::copy(testsupport::BuiltProgramFolder() + "Skins/Star sky.mskn", ProgramFolder() + "Skins/Star sky.mskn");
    skin.SetThemeFile("Skins\\Star sky.mskn");
    // The owner is skinned before the calendar is created, so the colours are checked as they
    // appear under the application's skin.
    skin.AddWindow(&owner);
    form = std::make_unique<TKalendar>(&owner, host());
    // The calendar is a child of the local owner, and Qt deletes children with their parent, after
    // which the fixture would delete it a second time. This guard is declared after the owner, so
    // it runs first, even when a failed assertion leaves the test early.
    struct FreedBeforeItsOwner {
        std::unique_ptr<TKalendar>& form;
        ~FreedBeforeItsOwner() { form.reset(); }
    } freed{form};
    form->show();
    QCoreApplication::processEvents();
    auto* view = form->JvMonthCalendar1->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QImage picture = view->viewport()->grab().toImage();
    const QDate shown = form->JvMonthCalendar1->selectedDate();
    int neighbours = 0, own = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            bool ok = false;
            const int day = index.data(Qt::DisplayRole).toInt(&ok);
            // Day names fail the number conversion, but week numbers do not, so the first column
            // has to be left out by position.
            if (!ok || row == 0 || column == 0) continue;  // day names and week numbers
            // The digits as painted: the darkest pixel of the cell.
            const QRect cell = view->visualRect(index);
            // The search starts from white and keeps the darkest pixel, because the smoothed edges
            // of a digit are lighter than its real colour.
            QColor color = Qt::white;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (c.lightness() < color.lightness()) color = c;
                }
            // The first two weeks of a month reach at most the 14th, so a day above 20 there
            // belongs to the month before. From row 5 on, the month's own days are 22 or later, so
            // a day below 15 belongs to the next month.
            const bool neighbour = (row < 3 && day > 20) || (row > 4 && day < 15);
            // Red has to lead both other channels by more than 60 yet stay below 200, so bright
            // red does not pass as maroon.
            const bool maroon = color.red() > color.green() + 60 && color.red() > color.blue() + 60 && color.red() < 200;
            if (neighbour) {
                ++neighbours;
                EXPECT_TRUE(maroon) << "row " << row << " day " << day << " " << color.name().toStdString();
            } else {
                ++own;
                EXPECT_FALSE(maroon) << "row " << row << " day " << day << " " << color.name().toStdString();
            }
        }
    }
    EXPECT_GT(neighbours, 0);
    // Confirms the sorting above: if a cell were put in the wrong group, the count would not equal
    // the length of the month.
    EXPECT_EQ(own, shown.daysInMonth());

    QWidget* box = form->CheckBox1->Widget();
    // A size hint wider than the widget means that part of the long built-in caption is not
    // visible.
    EXPECT_LE(box->sizeHint().width(), box->width()) << "the caption is cut";
    EXPECT_LE(box->geometry().right(), form->centralWidget()->width());
}

TEST_F(KalendarFixture, RefreshShowsTheNoteOfTheClickedDay) {
    create();
    // The option is absent, so the year limit is lifted and even 2031 finds its note. The no-day
    // text appears in both colours: grey when the day has no note, red when the stored note
    // happens to use the same words.
    struct Case { QDate date; QString text; QColor color; bool copy; } cases[] = {
        {QDate(2008, 2, 29), QStringLiteral("Leap day"), QColor(255, 0, 0), true},
        {QDate(2012, 2, 29), QStringLiteral("Leap day"), QColor(255, 0, 0), true},  // every year while the limit is lifted
        {QDate(2009, 3, 9), QStringLiteral("No notes"), QColor(166, 166, 166), false},
        {QDate(2009, 3, 10), QStringLiteral("No notes"), QColor(166, 166, 166), false},  // spaces only
        {QDate(2009, 3, 11), QStringLiteral("No notes"), QColor(255, 0, 0), false},      // equals the no-day text
        {QDate(2031, 3, 15), QStringLiteral("Ides of March"), QColor(255, 0, 0), true},
    };
    for (const auto& c : cases) {
        click(c.date);
        EXPECT_EQ(form->Label1->toPlainText(), c.text) << c.date.toString().toStdString();
        EXPECT_EQ(noteColor(), c.color) << c.date.toString().toStdString();
        EXPECT_EQ(form->SeSkinButton1->Enabled(), c.copy) << c.date.toString().toStdString();
    }
}

// The check box stores its state straight away but does not touch the note on screen. With the
// limit on, 2011 is not among the accepted years 2008 to 2010, so the same click now finds
// nothing, while 15.03.2010 still does.
TEST_F(KalendarFixture, YearLimitIsWrittenAtOnceAndAppliesFromTheNextRefresh) {
    create();
    click(QDate(2011, 3, 15));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Ides of March"));
    form->CheckBox1->SetChecked(false);
    EXPECT_EQ(optionValue("Chick", "kalendar_auto"), QStringLiteral("0"));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Ides of March"));  // unchanged until a refresh
    click(QDate(2011, 3, 15));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("No notes"));
    EXPECT_EQ(noteColor(), QColor(255, 0, 0));  // nothing matched: the no-day text stays, in red
    EXPECT_FALSE(form->SeSkinButton1->Enabled());
    click(QDate(2010, 3, 15));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Ides of March"));
    form->CheckBox1->SetChecked(true);
    EXPECT_EQ(optionValue("Chick", "kalendar_auto"), QStringLiteral("1"));
}

TEST_F(KalendarFixture, StoredYearLimitIsReadAtCreation) {
    win::TIniFile ini(options::OptionsFilePath());
    // Stored before the window exists, because the option is read during creation. The last check
    // shows that setting the box from it does not alter the stored value.
    ini.WriteString(QStringLiteral("Chick"), QStringLiteral("kalendar_auto"), QStringLiteral("0"));
    clock = QDateTime(QDate(2011, 3, 15), QTime(9, 0));
    create();
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("No notes"));
    EXPECT_EQ(optionValue("Chick", "kalendar_auto"), QStringLiteral("0"));
}

TEST_F(KalendarFixture, DateSeparatorComesFromTheRegistry) {
    // The separator goes into the date text and is also needed to match it, so the note of the day
    // must be found with either value, including the empty one.
    for (const QString& separator : {QStringLiteral("/"), QString()}) {
        setSeparator(separator);
        create();
        EXPECT_EQ(DateSeparatorText, separator);
        EXPECT_EQ(SelectedDateText, separator.isEmpty() ? QStringLiteral("08032009") : QStringLiteral("08/03/2009"));
        EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
    }
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    // With the key gone the separator reads as empty, and the lookup works as it does for an empty
    // value. SetUp writes the key again for the next test.
    reg.DeleteKey(QStringLiteral("Control Panel\\International"));
    create();
    EXPECT_EQ(DateSeparatorText, QString());
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
}

// The bar is decided anew at each refresh, so it must also disappear when a short note follows a
// long one.
TEST_F(KalendarFixture, LongNoteGetsAScrollBar) {
    create();
    EXPECT_EQ(form->Label1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    click(QDate(2009, 3, 12));
    EXPECT_EQ(form->Label1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    click(QDate(2009, 3, 8));
    EXPECT_EQ(form->Label1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(KalendarFixture, CopyPutsTheWholeNoteOnTheClipboard) {
    create();
    click(QDate(2009, 3, 12));
    // Clearing first keeps an older clipboard text from passing the check. The later test of the
    // beginning rules out that both texts are merely empty.
    QApplication::clipboard()->clear();
    testsupport::UserClick(form->SeSkinButton1);
    EXPECT_EQ(QApplication::clipboard()->text(), form->Label1->toPlainText());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("long note long note")));
}

// A tick compares the selected date with the one the last tick saw and refreshes only if they
// differ. Marker texts make this visible: "stale" must be replaced, and "kept" must survive.
TEST_F(KalendarFixture, ClockTickRefreshesWhenTheDateMovedWithoutAClick) {
    create();
    form->Label1->setPlainText(QStringLiteral("stale"));
    form->OrClock6SecondChange(form->OrClock6);  // the first tick always refreshes
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
    EXPECT_EQ(form->Button2->Caption(), QStringLiteral("08.03.2009"));
    form->Label1->setPlainText(QStringLiteral("kept"));
    form->OrClock6SecondChange(form->OrClock6);  // same date: no refresh
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("kept"));
    // Setting the date without the clicked signal stands for a keyboard move, so the note stays
    // behind until the next tick.
    form->JvMonthCalendar1->setSelectedDate(QDate(2009, 3, 15));  // moved with the keyboard
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("kept"));
    // Moving the clock shows that the tick follows the selected date and not the current day. The
    // today text is set once, at creation.
    clock = clock.addDays(1);  // past midnight: the today line stays
    form->OrClock6SecondChange(form->OrClock6);
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Ides of March"));
    EXPECT_EQ(form->Button2->Caption(), QStringLiteral("15.03.2009"));
    EXPECT_TRUE(form->Label2->text().endsWith(QLocale().toString(QDate(2009, 3, 8), QLocale::ShortFormat)));
}

TEST_F(KalendarFixture, MonthCalendarIsCentredInItsFrame) {
    create();
    struct Case { int frame, calendar, left; } cases[] = {{217, 191, 13}, {217, 217, 0}, {217, 250, -17}};
    for (const auto& c : cases) {
        form->SeSkinGroupBox2->resize(c.frame, 185);
        form->JvMonthCalendar1->resize(c.calendar, form->JvMonthCalendar1->height());
        // Clicking the button centres the calendar in its frame. 217 - 191 leaves 26, so the left
        // edge goes to 13, while a calendar wider than its frame gets a negative position. The
        // height at 18 does not change.
        testsupport::UserClick(form->Button2);
        EXPECT_EQ(form->JvMonthCalendar1->x(), c.left);
        EXPECT_EQ(form->JvMonthCalendar1->y(), 18);
    }
    form->JvMonthCalendar1->move(0, 18);
    ASSERT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 10);
    // The timer centres the calendar once after opening and then switches itself off. The sizes of
    // the last row, 217 and 250, still apply, so the result is -17 again.
    form->Timer1->Fire();
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->JvMonthCalendar1->x(), -17);
}

TEST_F(KalendarFixture, NotesAreReadAgainAtEveryOpening) {
    create();
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
    writeText(QStringLiteral("Notes.ini"), QStringLiteral("[NoDay]\r\nNoDay=Nothing\r\n[March]\r\n08.03.=Spring holiday\r\n"));
    // The click refreshes from the notes already in memory, so a change to the file appears only
    // in a window created afterwards.
    click(QDate(2009, 3, 8));
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Women's day"));
    create();
    EXPECT_EQ(form->Label1->toPlainText(), QStringLiteral("Spring holiday"));
    EXPECT_EQ(NoDayText, QStringLiteral("Nothing"));
}

namespace {

// The key goes to the widget that really holds the focus, as with a real keyboard, and to the
// target itself only when nothing has the focus.
void pressEscape(QWidget* target) {
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &press);
}

} // namespace

TEST_F(KalendarFixture, EscapeClosesFromTheListedControlsOnly) {
    struct Case { const char* name; std::function<QWidget*(TKalendar&)> target; bool closes; } cases[] = {
        {"calendar", [](TKalendar& f) { return static_cast<QWidget*>(f.JvMonthCalendar1); }, true},
        {"note box", [](TKalendar& f) { return static_cast<QWidget*>(f.Label1); }, true},
        {"copy button", [](TKalendar& f) { return f.SeSkinButton1->Widget(); }, true},
        {"OK button", [](TKalendar& f) { return f.OKButton->Widget(); }, true},
        {"window", [](TKalendar& f) { return static_cast<QWidget*>(&f); }, true},
        {"check box", [](TKalendar& f) { return f.CheckBox1->Widget(); }, false},
    };
    for (const auto& c : cases) {
        create();
        // ShowModal blocks, so the step is queued first and runs inside its loop. The window has
        // to be active for focus to work, and the copy button is enabled because a disabled widget
        // cannot take the focus.
        testsupport::ModalScript script;
        bool stillOpen = false;
        script.Then([&](vcl::TForm&) {
            QApplication::setActiveWindow(form.get());
            form->SeSkinButton1->SetEnabled(true);
            // Removes the focus from the child control, so that Escape reaches the window itself
            // and not one of its listed controls.
            if (std::string(c.name) == "window") QApplication::focusWidget() ? QApplication::focusWidget()->clearFocus() : void();
            pressEscape(c.target(*form));
            stillOpen = form->Modal() && form->ModalResult() == vcl::mrNone;
            // If Escape did not close the window, it is ended with mrOk so that ShowModal returns.
            // The result then tells both cases apart: mrCancel came from Escape, mrOk from here.
            if (stillOpen) form->SetModalResult(vcl::mrOk);
        });
        const int result = form->ShowModal();
        EXPECT_EQ(!stillOpen, c.closes) << c.name;
        EXPECT_EQ(result, c.closes ? vcl::mrCancel : vcl::mrOk) << c.name;
    }
}

TEST_F(KalendarFixture, FocusEnteringTheMonthCalendarRefreshes) {
    create();
    testsupport::ModalScript script;
    QString shown;
    script.Then([&](vcl::TForm&) {
        QApplication::setActiveWindow(form.get());
        // Focus is first placed elsewhere, because setting it on a control that already has it
        // sends no focus event and there would be no refresh to observe.
        form->OKButton->Widget()->setFocus();
        form->Label1->setPlainText(QStringLiteral("stale"));
        form->JvMonthCalendar1->setFocus();
        shown = form->Label1->toPlainText();
        form->Close();
    });
    form->ShowModal();
    EXPECT_EQ(shown, QStringLiteral("Women's day"));
}

TEST_F(KalendarFixture, OkButtonClosesWithOk) {
    create();
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm&) { static_cast<QPushButton*>(form->OKButton->Widget())->click(); });
    EXPECT_EQ(form->ShowModal(), vcl::mrOk);
}

TEST_F(KalendarFixture, AutosaveIsPausedWhileOpenAndResumedOnlyWhenOn) {
    for (bool autosaveOn : {true, false}) {
        // Both timers are switched on at the start of each round, since the window stops them and
        // restarts them only when the autosave box is checked.
        countdown.SetEnabled(true);
        interval.SetEnabled(true);
        autosave.SetChecked(autosaveOn);
        create();
        testsupport::ModalScript script;
        bool pausedWhileOpen = false;
        script.Then([&](vcl::TForm&) {
            pausedWhileOpen = !countdown.Enabled() && !interval.Enabled();
            form->Close();
        });
        form->ShowModal();
        EXPECT_TRUE(pausedWhileOpen);
        EXPECT_EQ(countdown.Enabled(), autosaveOn);
        EXPECT_EQ(interval.Enabled(), autosaveOn);
    }
}

// Runs on the note files delivered with the program and not on test data. The number of keys in a
// section and the check of each day together catch surplus keys as well as missing ones.
TEST(ShippedDayNotes, BothLanguagesNameAFileWithEveryDay) {
    struct Case { const char* language; const char* newYear; } cases[] = {
        {"English.lng", "New Year's Day"}, {"Russian (default).lng", "Новый год"}};
    for (const auto& c : cases) {
        const QString built = testsupport::BuiltProgramFolder();
        const QString name = win::TIniFile(built + QString::fromUtf8(c.language))
                                 .ReadString(QStringLiteral("General"), QStringLiteral("kalendarday"), QString());
        ASSERT_FALSE(name.isEmpty()) << c.language;
        const win::TIniFile notes(built + name);
        EXPECT_FALSE(notes.ReadString(QStringLiteral("NoDay"), QStringLiteral("NoDay"), QString()).isEmpty());
        for (int month = 1; month <= 12; ++month) {
            const QString section = QString::fromLatin1(calendar::kMonthSections[month - 1]);
            EXPECT_EQ(notes.ReadSection(section).size(), calendar::DaysInLeapMonth(month)) << c.language << " " << month;
            for (int day = 1; day <= calendar::DaysInLeapMonth(month); ++day)
                EXPECT_TRUE(notes.ValueExists(section, calendar::DayKey(day, month)));
        }
        EXPECT_EQ(notes.ReadString(QStringLiteral("January"), QStringLiteral("01.01."), QString()), QString::fromUtf8(c.newYear));
        EXPECT_FALSE(notes.ReadString(QStringLiteral("February"), QStringLiteral("29.02."), QString()).isEmpty());
    }
}

// ---- the main window's side

namespace {

// Uses the delivered language and note files, copied into the test's program folder before the
// main window is created. The message boxes are scripted first, because creating that window
// already shows one.
struct MainWindowCalendar : ::testing::Test {
    std::unique_ptr<testsupport::ScriptedMessageBoxes> boxes;  // the missing companion library is told
    std::unique_ptr<TMainForm> main;
    void SetUp() override {
        for (const char* name : {"Russian (default).lng", "English.lng", "KalendarDay_English.ini", "KalendarDay_Russian.ini"}) {
            const QString file = QString::fromUtf8(name);
            QFile::copy(testsupport::BuiltProgramFolder() + file, ProgramFolder() + file);
        }
        boxes = std::make_unique<testsupport::ScriptedMessageBoxes>();
    }
    // The main window is destroyed while the boxes are still scripted, so a message shown as it
    // closes cannot block the test run.
    void TearDown() override {
        main.reset();
        boxes.reset();
    }
};

} // namespace

TEST_F(MainWindowCalendar, CommandOpensTheCalendarModallyAndFreesIt) {
    win::TIniFile ini(options::OptionsFilePath());
    // The shortcut is stored before the main window is built, since its value is expected on the
    // action directly after construction.
    ini.WriteString(QStringLiteral("hot_key_2"), QStringLiteral("cut3"), QStringLiteral("16459"));
    main = std::make_unique<TMainForm>();
    ASSERT_NE(main->Action1, nullptr);
    EXPECT_EQ(main->Action1->ShortCut(), 16459);
    // This field names the language file passed on to the calendar, which is why the caption and
    // the note are expected in English.
    main->Edit9->SetText(QStringLiteral("English.lng"));
    main->avt->SetChecked(true);
    main->Timer18->SetEnabled(true);
    main->avto22->SetEnabled(true);

    testsupport::ModalScript script;
    QString caption, note;
    bool paused = false;
    QObject* owner = nullptr;
    script.Then([&](vcl::TForm& f) {
        // Casting to a reference throws if the command opened some other window, so the test
        // cannot go on with the wrong one.
        auto& k = dynamic_cast<TKalendar&>(f);
        owner = k.parent();
        caption = k.Caption();
        paused = !main->Timer18->Enabled() && !main->avto22->Enabled();
        // The comma expression selects the date first and then passes the same date to the signal,
        // so the handler finds the selection already moved.
        emit k.JvMonthCalendar1->clicked((k.JvMonthCalendar1->setSelectedDate(QDate(2009, 12, 25)), QDate(2009, 12, 25)));
        note = k.Label1->toPlainText();
        k.Close();
    });
    testsupport::UserClick(main->Action1);
    EXPECT_EQ(owner, main.get());
    EXPECT_EQ(caption, QStringLiteral("Calendar"));
    EXPECT_EQ(note, QStringLiteral("Christmas Day"));
    EXPECT_TRUE(paused);
    EXPECT_TRUE(main->Timer18->Enabled());
    EXPECT_TRUE(main->avto22->Enabled());
    // No calendar is left among the main window's children, so it was freed after closing and did
    // not merely hide.
    EXPECT_TRUE(main->findChildren<TKalendar*>().isEmpty());

    // Autosave off: the timers stay stopped after closing.
    main->avt->SetChecked(false);
    // Only this timer is started by hand, as the other is still running after the first opening.
    // The second opening calls the menu handler directly and must stop both for good.
    main->Timer18->SetEnabled(true);
    script.Then([&](vcl::TForm& f) { f.Close(); });
    main->N15Click(main.get());
    EXPECT_FALSE(main->Timer18->Enabled());
    EXPECT_FALSE(main->avto22->Enabled());
    EXPECT_TRUE(main->findChildren<TKalendar*>().isEmpty());
}
