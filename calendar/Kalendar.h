#pragma once
// The calendar window: a month calendar, a running clock, today's date and the note of the
// selected day, with a year limit switch and a copy command.
#include "calendar/DayNotes.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QTextEdit;
class QTimer;

// What the window reads from and does to the window that opens it.
struct KalendarHost {
    QString LanguageFile;                 // bare name of the current language file
    vcl::TTimer* Countdown = nullptr;     // autosave countdown
    vcl::TTimer* Interval = nullptr;      // autosave interval
    vcl::TCheckBox* Autosave = nullptr;   // autosave on
    std::function<QDateTime()> Now;       // the clock; the system's when empty
};

// The notes and texts shared by the window's routines; filled anew at every creation.
extern calendar::DayNoteArray DayNotes;
extern QString NoDayText;
extern QString DateSeparatorText;
extern QString SelectedDateText;
extern calendar::NoteYearArray NoteYears;

// A dial picture with hands drawn over it; reports each change of the second.
class TAnalogClock : public QWidget {
    Q_OBJECT
public:
    TAnalogClock(QWidget* parent, std::function<QDateTime()> now);
    void SetFace(const QPixmap& face);
    QPixmap Face() const { return face_; }
    vcl::TNotifyEvent OnSecondChange;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void poll();
    std::function<QDateTime()> now_;
    QPixmap face_;
    QTimer* timer_;
    int lastSecond_ = -1;
};

// The month calendar: days of the neighbouring months are painted in maroon.
class TMonthCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

// The dial "CLOCKAL1": 160 x 160, 24 bits, white rim and the twelve hour numerals.
QPixmap LoadClockFace();

class TKalendar : public vcl::TForm {
    Q_OBJECT
public:
    TKalendar(QWidget* owner, KalendarHost host);
    ~TKalendar() override;

    void FormCreate(QObject* sender);
    void FormShow(QObject* sender);
    void FormClose(QObject* sender, vcl::TCloseAction& action);
    void FormKeyDown(QObject* sender, int& key, vcl::TShiftState shift);
    void OvcCalendar1Click(QObject* sender);
    void OvcCalendar1Change(QObject* sender);
    void OrClock6SecondChange(QObject* sender);
    void Button2Click(QObject* sender);
    void Button3Click(QObject* sender);
    void Timer1Timer(QObject* sender);
    void CheckBox1Click(QObject* sender);
    void SeSkinButton1Click(QObject* sender);
    void ReadConfigurationla();
    void Readkalendarday();
    void fitCheckBoxCaption();

    QLabel* OvcLabel2;
    vcl::TPanel* Panel1;
    QLabel* Label2;
    QTextEdit* Label1;
    QGroupBox* SeSkinGroupBox2;
    QCalendarWidget* JvMonthCalendar1;
    QCalendarWidget* OvcCalendar1;
    QGroupBox* SeSkinGroupBox1;
    TAnalogClock* OrClock6;
    vcl::TCheckBox* CheckBox1;
    vcl::TButton* SeSkinButton1;
    vcl::TButton* OKButton;
    vcl::TButton* Button3;
    vcl::TButton* Button2;
    vcl::TEdit* Inf;
    vcl::TTimer* Timer1;

    // Interface texts read from the language file, and the day-note file's name.
    struct Texts {
        QString Kalen, Chas, KalenZag, Segodna, Copyinfday, YearLimit, Kalendarday;
    };
    const Texts& InterfaceTexts() const { return texts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void showNote();  // the display steps for the month calendar's date
    QDateTime now() const;
    KalendarHost host_;
    Texts texts_;
};
