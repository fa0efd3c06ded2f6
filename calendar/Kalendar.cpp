/*
 * Shows a month calendar, an analog clock and the note of the selected day. FormCreate reads the
 * options, the date separator, the language file and the day notes, in that order, and then calls
 * showNote, which later clicks, focus changes and clock ticks call again. showNote resets the box,
 * lets Button3Click look the date up and then settles colour, scroll bar and copy button. Button2,
 * Button3 and Inf serve as working parts: Button2's caption remembers the last date the clock tick
 * saw, and Inf carries the text to the clipboard.
 */
#include "Kalendar.h"

#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"
#include "vcl/ShortCuts.h"
#include "win/IniFile.h"
#include "win/Registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>

#include <algorithm>

// These variables belong to the program and not to one window: each FormCreate fills them anew,
// and showNote and Button3Click read them afterwards. DayNotes holds one entry per day of a leap
// year, indexed as MatchDayEntry counts.
calendar::DayNoteArray DayNotes;
QString NoDayText;
QString DateSeparatorText;
QString SelectedDateText;
// The third year stays empty until Button3Click sets the array, which it does before every lookup.
calendar::NoteYearArray NoteYears = {QStringLiteral("2008"), QStringLiteral("2009"), QString()};

namespace {

// Stays empty when the key cannot be opened or has no sDate value. Lookups still work then,
// because the selected date and the texts it is compared with are built with the same separator.
QString readDateSeparator() {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    QString separator;
    if (reg.OpenKeyReadOnly(QStringLiteral("Control Panel\\International")) && reg.ValueExists(QStringLiteral("sDate")))
        separator = reg.ReadString(QStringLiteral("sDate"));
    reg.CloseKey();
    return separator;
}

// Labels draw with WindowText and text boxes with Text, so setting both roles lets one function
// serve either kind of widget.
void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace

// ---- the clock

void TMonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (date.month() == monthShown() && date.year() == yearShown()) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // Days of the neighbouring months in maroon: the standard painting takes a palette
    // colour that a skinned owner window replaces with its own grey.
    const QWidget* view = findChild<QAbstractItemView*>();
    // The inner view's palette is the one the standard cells are drawn with, so the fill matches
    // them; the calendar's own palette stands in if no view is found.
    const QPalette pal = view ? view->palette() : palette();
    const bool selected = date == selectedDate();
    painter->save();
    painter->fillRect(rect, pal.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : QColor(128, 0, 0));
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

// Draws the dial without hands; TAnalogClock paints those over it. The pixmap is stretched to the
// clock's rectangle, which at 160 by 160 is its own size.
QPixmap LoadClockFace() {
    constexpr int size = 160;
    QImage image(size, size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    // Rim: a grey ring with a white band inside it, then the dial.
    p.setPen(QPen(QColor(120, 120, 120), 2));
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(centre, 78, 78);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 72, 72);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 80));
    for (int hour = 1; hour <= 12; ++hour) {
        // Thirty degrees an hour, clockwise from the top: sine goes to x and cosine is subtracted
        // from y because y grows downwards. Hour 3 is 90 degrees and lands at (138, 80), 58 to the
        // right of the centre; the 24 by 20 rectangle centres the number there.
        const double angle = qDegreesToRadians(hour * 30.0);
        const QPointF at(centre.x() + 58 * std::sin(angle), centre.y() - 58 * std::cos(angle));
        p.drawText(QRectF(at.x() - 12, at.y() - 10, 24, 20), Qt::AlignCenter, QString::number(hour));
    }
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 3, 3);
    p.end();
    return QPixmap::fromImage(image);
}

TAnalogClock::TAnalogClock(QWidget* parent, std::function<QDateTime()> now)
    : QWidget(parent), now_(std::move(now)), timer_(new QTimer(this)) {
    // Poll often enough to report each new second close to when it begins.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_->start();
}

void TAnalogClock::SetFace(const QPixmap& face) {
    face_ = face;
    update();
}

// Runs about five times a second but acts only when the second has changed, so a new second is
// reported roughly 0.2 s late at most while the event loop is free. The second is stored before
// the handler runs, so a nested poll does not report it again.
void TAnalogClock::poll() {
    const int second = now_().time().second();
    if (second == lastSecond_) return;
    lastSecond_ = second;
    update();
    if (OnSecondChange) vcl::Dispatch(this, [this] { OnSecondChange(this); });
}

void TAnalogClock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!face_.isNull()) p.drawPixmap(rect(), face_);
    const QTime t = now_().time();
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0;
    // Hand lengths are percentages of the dial's radius.
    auto hand = [&](double turns, double lengthPercent, int width, const QColor& color) {
        const double angle = turns * 2 * M_PI;
        const double length = radius * lengthPercent / 100.0;
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, QPointF(centre.x() + length * std::sin(angle), centre.y() - length * std::cos(angle)));
    };
    // Each hand also moves by the share of the next smaller unit: at 3:30 the hour hand stands at
    // 3.5 / 12 of a turn, or 105 degrees, halfway between 3 and 4.
    hand(((t.hour() % 12) + t.minute() / 60.0) / 12.0, 60, 2, Qt::black);
    hand((t.minute() + t.second() / 60.0) / 60.0, 70, 2, Qt::black);
    hand(t.second() / 60.0, 75, 1, Qt::red);
}

// ---- the window

TKalendar::TKalendar(QWidget* owner, KalendarHost host) : vcl::TForm(owner, QStringLiteral("Kalendar")), host_(std::move(host)) {
    // Calling an empty std::function throws, and both FormCreate and the clock ask for the time,
    // so the system clock fills in when the host gives none.
    if (!host_.Now) host_.Now = [] { return QDateTime::currentDateTime(); };
    createControls();
    // The handlers are set before Create() so that it finds them, and the controls are made before
    // that because FormCreate writes to nearly all of them.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    Create();
}

TKalendar::~TKalendar() { Destroy(); }

QDateTime TKalendar::now() const { return host_.Now(); }

void TKalendar::createControls() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poDesktopCenter);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("KalendarClient"));
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    // A white page keeps dark ink whatever the skin's text colour.
    for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        white.setColor(ink, Qt::black);
    client->setPalette(white);
    QFont font = client->font();
    font.setPointSize(8);
    client->setFont(font);
    client->setFixedSize(445, 321);
    setCentralWidget(client);
    setFixedSize(445, 321);

    OvcLabel2 = new QLabel(client);
    OvcLabel2->setObjectName(QStringLiteral("OvcLabel2"));
    OvcLabel2->setGeometry(0, 0, 445, 41);
    OvcLabel2->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSize(20);
    OvcLabel2->setFont(title);
    setTextColor(OvcLabel2, QColor(0, 0, 128));

    Panel1 = new vcl::TPanel(this, QStringLiteral("Panel1"), true);
    Panel1->Widget()->setParent(client);
    Panel1->Widget()->setGeometry(16, 35, 417, 54);
    Panel1->Widget()->setAutoFillBackground(true);
    Panel1->Widget()->setPalette(white);
    // The skin's style sheet would give its light ink to the labels of this white panel.
    Panel1->Widget()->setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: black; }"));
    Label2 = new QLabel(Panel1->Widget());
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(0, 0, 417, 15);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    Label2->setFont(arial);

    // Covers the panel's lower part, from 48 to 89 in the client area. It is made after the panel,
    // a sibling, and so lies on top of it; Label2 stays visible in the strip above.
    Label1 = new QTextEdit(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 48, 417, 41);
    Label1->setReadOnly(true);
    Label1->setFrameShape(QFrame::NoFrame);
    Label1->setLineWrapMode(QTextEdit::WidgetWidth);
    Label1->setAcceptRichText(false);
    Label1->document()->setDocumentMargin(2);
    Label1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette box = Label1->palette();
    box.setColor(QPalette::Base, Qt::white);
    Label1->setPalette(box);

    SeSkinGroupBox2 = new QGroupBox(client);
    SeSkinGroupBox2->setObjectName(QStringLiteral("SeSkinGroupBox2"));
    SeSkinGroupBox2->setGeometry(8, 88, 217, 185);
    JvMonthCalendar1 = new TMonthCalendar(SeSkinGroupBox2);
    JvMonthCalendar1->setObjectName(QStringLiteral("JvMonthCalendar1"));
    JvMonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    QFont small = JvMonthCalendar1->font();
    small.setPointSize(7);  // compact enough to fit its frame with the week numbers
    JvMonthCalendar1->setFont(small);
    JvMonthCalendar1->setStyleSheet(QStringLiteral(
        "#qt_calendar_navigationbar { background-color: green; }"
        "#qt_calendar_navigationbar QToolButton { color: white; background-color: green; }"));
    // The size hint depends on the font and style set above, so it is taken after them. No layout
    // manages the group box; Button2Click later centres the calendar and keeps the 18 set here.
    JvMonthCalendar1->resize(JvMonthCalendar1->sizeHint());
    JvMonthCalendar1->move(0, 18);
    // Hidden, but wired to the same handlers as the visible calendar. showNote reads the date from
    // JvMonthCalendar1 whichever of the two called it.
    OvcCalendar1 = new QCalendarWidget(SeSkinGroupBox2);
    OvcCalendar1->setObjectName(QStringLiteral("OvcCalendar1"));
    OvcCalendar1->setGeometry(24, 18, 169, 151);
    OvcCalendar1->hide();

    SeSkinGroupBox1 = new QGroupBox(client);
    SeSkinGroupBox1->setObjectName(QStringLiteral("SeSkinGroupBox1"));
    SeSkinGroupBox1->setGeometry(232, 88, 201, 185);
    OrClock6 = new TAnalogClock(client, [this] { return now(); });
    OrClock6->setObjectName(QStringLiteral("OrClock6"));
    OrClock6->setGeometry(253, 101, 160, 160);

    CheckBox1 = new vcl::TCheckBox(this, QStringLiteral("CheckBox1"), true);
    CheckBox1->Widget()->setParent(client);
    CheckBox1->Widget()->setGeometry(11, 272, 422, 17);
    CheckBox1->SetChecked(true);  // as designed; no handler yet
    SeSkinButton1 = new vcl::TButton(this, QStringLiteral("SeSkinButton1"), true);
    SeSkinButton1->Widget()->setParent(client);
    SeSkinButton1->Widget()->setGeometry(144, 293, 201, 25);
    OKButton = new vcl::TButton(this, QStringLiteral("OKButton"), true);
    OKButton->Widget()->setParent(client);
    OKButton->Widget()->setGeometry(352, 293, 81, 25);
    OKButton->SetCaption(QStringLiteral("OK"));
    OKButton->ModalResult = vcl::mrOk;

    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button2 = new vcl::TButton(this, QStringLiteral("Button2"));
    Button2->SetCaption(QStringLiteral("Button2"));
    Inf = new vcl::TEdit(this, QStringLiteral("Inf"));
    // Timer1Timer switches the timer off on its first run, so the calendar is centred once more
    // after creation and not again.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 10, true);

    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
    CheckBox1->OnClick = [this](QObject* s) { CheckBox1Click(s); };
    SeSkinButton1->OnClick = [this](QObject* s) { SeSkinButton1Click(s); };
    OrClock6->OnSecondChange = [this](QObject* s) { OrClock6SecondChange(s); };
    // Only clicked is connected here. A date chosen with the keys in this calendar is noticed by
    // OrClock6SecondChange at the next second.
    connect(JvMonthCalendar1, &QCalendarWidget::clicked, this, [this] { vcl::Dispatch(JvMonthCalendar1, [this] { OvcCalendar1Click(JvMonthCalendar1); }); });
    connect(OvcCalendar1, &QCalendarWidget::clicked, this, [this] { vcl::Dispatch(OvcCalendar1, [this] { OvcCalendar1Click(OvcCalendar1); }); });
    connect(OvcCalendar1, &QCalendarWidget::selectionChanged, this, [this] { vcl::Dispatch(OvcCalendar1, [this] { OvcCalendar1Change(OvcCalendar1); }); });

    // Keys reach the window's handler from these controls (the check box is not one).
    installEventFilter(this);
    for (QWidget* w : {SeSkinButton1->Widget(), OKButton->Widget(), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(JvMonthCalendar1), static_cast<QWidget*>(OvcCalendar1)}) {
        w->installEventFilter(this);
        if (QWidget* proxy = w->focusProxy()) proxy->installEventFilter(this);
    }
}

bool TKalendar::eventFilter(QObject* watched, QEvent* event) {
    // The calendar hands its keyboard focus to an inner view, so focus and key events arrive
    // there. A press the view ignores climbs to the calendar, and the tests below skip that second
    // sight, or one press would reach FormKeyDown twice.
    QWidget* calendarView = JvMonthCalendar1->focusProxy();
    if (event->type() == QEvent::FocusIn && (watched == JvMonthCalendar1 || (calendarView && watched == calendarView))) {
        vcl::Dispatch(JvMonthCalendar1, [this] { OvcCalendar1Click(JvMonthCalendar1); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return vcl::TForm::eventFilter(watched, event);
    if (watched == this) {
        // The window's own keys only: not those passed up from a control that ignored them.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != this && focus != centralWidget()) return false;
    } else if (calendarView && watched == JvMonthCalendar1) {
        return false;  // already seen on the calendar's view
    } else if (QWidget* proxy = OvcCalendar1->focusProxy(); proxy && watched == OvcCalendar1) {
        return false;
    }
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = vcl::QtKeyToVirtualKey(Qt::Key(ke->key()), ke->modifiers().testFlag(Qt::KeypadModifier));
    vcl::TShiftState shift = 0;
    if (ke->modifiers() & Qt::ShiftModifier) shift |= vcl::ssShift;
    if (ke->modifiers() & Qt::AltModifier) shift |= vcl::ssAlt;
    if (ke->modifiers() & Qt::ControlModifier) shift |= vcl::ssCtrl;
    // FormKeyDown gets the key by reference. A handler that sets it to 0 swallows the press; any
    // other value lets the control handle it as usual.
    vcl::Dispatch(this, [&] { FormKeyDown(watched, key, shift); });
    return key == 0;
}

// The order matters. The check box and the separator are read before the lookup that uses them,
// the language file comes before the notes because it names their file, and showNote runs last,
// when the table, the selected date and the year limit are all in place.
void TKalendar::FormCreate(QObject*) {
    {
        const win::TIniFile ini = options::OpenOptions();
        CheckBox1->SetChecked(options::ReadBool(ini, options::OptionId::ChickKalendarAuto));
    }
    Button2Click(this);
    DateSeparatorText = readDateSeparator();
    const QDate today = now().date();
    JvMonthCalendar1->setSelectedDate(today);
    SelectedDateText = calendar::DateText(today, DateSeparatorText);
    OrClock6->SetFace(LoadClockFace());
    ReadConfigurationla();
    Readkalendarday();
    SetCaption(texts_.Kalen);
    SeSkinGroupBox2->setTitle(texts_.Kalen);
    SeSkinGroupBox1->setTitle(texts_.Chas);
    OvcLabel2->setText(texts_.KalenZag);
    SeSkinButton1->SetCaption(texts_.Copyinfday);
    CheckBox1->SetCaption(texts_.YearLimit);
    fitCheckBoxCaption();
    Label2->setText(texts_.Segodna + ' ' + QLocale().toString(today, QLocale::ShortFormat));
    showNote();
}

void TKalendar::fitCheckBoxCaption() {
    // The caption is laid out for a small dialog font: with a larger one the box takes the
    // room to the window's edge, then a smaller font, so no word is cut off.
    QWidget* box = CheckBox1->Widget();
    const QRect place = box->geometry();
    // The box starts at 11 in a client 445 wide, which leaves 445 - 11 - 2 = 432.
    const int room = box->parentWidget()->width() - place.left() - 2;
    QFont font = box->parentWidget()->font();
    box->setFont(font);
    // Half a point at a time, down to 6 at the lowest: from 8 points that is four steps at most.
    // The caption must already be set, because the size hint measures it.
    while (box->sizeHint().width() > room && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        box->setFont(font);
    }
    // The width ends up between the designed 422 and the room of 432.
    box->setGeometry(place.left(), place.top(), std::max(422, std::min(box->sizeHint().width(), room)), place.height());
}

void TKalendar::ReadConfigurationla() {
    const win::TIniFile ini(language::LanguageFilePath(host_.LanguageFile));
    auto text = [&](const char* key, const char* defaultText) {
        return ini.ReadString(QStringLiteral("kalen"), QString::fromLatin1(key), QString::fromUtf8(defaultText));
    };
    texts_.Kalen = text("kalen", "Календарь");
    texts_.Chas = text("chas", "Часы");
    texts_.KalenZag = text("kalen_zag", "Календарь");
    texts_.Segodna = text("segodna", "Сегодня: ");
    texts_.Copyinfday = text("Copyinfday", "Скопировать инфо. о дне");
    texts_.YearLimit = text("1", "Автоматически отключать ограничение по году с истичением срока");
    // The only text without a built-in default. If it is missing, DayNoteFilePath returns an empty
    // path and ReadDayNotes an empty table, so the window opens without notes.
    texts_.Kalendarday = ini.ReadString(QStringLiteral("General"), QStringLiteral("kalendarday"), QString());
}

void TKalendar::Readkalendarday() {
    calendar::DayNoteTable table = calendar::ReadDayNotes(calendar::DayNoteFilePath(texts_.Kalendarday));
    NoDayText = table.NoDayText;
    DayNotes = std::move(table.DayNotes);
}

// The no-day text goes in first and Button3Click replaces it only when the date matches an entry.
// An entry without a note empties the box, and ResolveDisplay then puts the no-day text back in
// grey.
void TKalendar::showNote() {
    Label1->setPlainText(NoDayText);
    setTextColor(Label1, calendar::kNoNoteColor);
    SelectedDateText = calendar::DateText(JvMonthCalendar1->selectedDate(), DateSeparatorText);
    // Runs Button3Click, which reads SelectedDateText; that is why the date is stored on the line
    // before.
    Button3->Click();
    const calendar::NoteDisplay shown = calendar::ResolveDisplay(Label1->toPlainText(), NoDayText);
    setTextColor(Label1, shown.Color);
    if (Label1->toPlainText() != shown.Text) Label1->setPlainText(shown.Text);
    // The box has no frame and a margin of 2, so 417 gives 413. Starting from the full widget
    // width keeps the result the same whether or not the scroll bar is showing, so the bar cannot
    // switch itself on and off.
    const int textWidth = Label1->width() - 2 * Label1->frameWidth() - 2 * int(Label1->document()->documentMargin());
    const int lines = calendar::WrappedLineCount(shown.Text, Label1->font(), textWidth);
    Label1->setVerticalScrollBarPolicy(lines >= calendar::kScrollBarLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SeSkinButton1->SetEnabled(shown.CopyEnabled);
}

void TKalendar::Button3Click(QObject*) {
    // Worked out on each lookup, since the third year follows both the selected date and the check
    // box.
    NoteYears = calendar::NoteYearsFor(JvMonthCalendar1->selectedDate(), CheckBox1->Checked());
    if (const auto entry = calendar::MatchDayEntry(SelectedDateText, DateSeparatorText, NoteYears))
        Label1->setPlainText(DayNotes[*entry]);
}

void TKalendar::OvcCalendar1Click(QObject*) {
    try {
        showNote();
    } catch (...) {
        // The box keeps what it shows; the window goes on.
    }
}

void TKalendar::OvcCalendar1Change(QObject* sender) { OvcCalendar1Click(sender); }

// Compares the selected date with the one left in Button2's caption and refreshes the note when
// they differ. The caption starts as "Button2", so the first tick always refreshes; after that an
// unchanged date costs one comparison a second.
void TKalendar::OrClock6SecondChange(QObject* sender) {
    const QString shown = calendar::DateText(JvMonthCalendar1->selectedDate(), DateSeparatorText);
    if (shown != Button2->Caption()) OvcCalendar1Click(sender);
    Button2->SetCaption(shown);
}

void TKalendar::Button2Click(QObject*) {
    JvMonthCalendar1->move(calendar::CentredLeft(SeSkinGroupBox2->width(), JvMonthCalendar1->width()), JvMonthCalendar1->y());
}

void TKalendar::Timer1Timer(QObject*) {
    Timer1->SetEnabled(false);
    Button2->Click();
}

// Saves the state on each click. Button3Click asks the box itself, so the lookup needs nothing
// from here.
void TKalendar::CheckBox1Click(QObject*) {
    win::TIniFile ini = options::OpenOptions();
    options::WriteBool(ini, options::OptionId::ChickKalendarAuto, CheckBox1->Checked());
}

void TKalendar::SeSkinButton1Click(QObject*) {
    Inf->SetText(Label1->toPlainText());
    QApplication::clipboard()->setText(Inf->Text(), QClipboard::Clipboard);
}

// Stops the host's Countdown and Interval while the calendar is open; the host may leave out
// either one.
void TKalendar::FormShow(QObject*) {
    if (host_.Countdown) host_.Countdown->SetEnabled(false);
    if (host_.Interval) host_.Interval->SetEnabled(false);
}

void TKalendar::FormClose(QObject*, vcl::TCloseAction&) {
    // Without a checked Autosave both stay off after closing. With it both are switched on,
    // whatever their state was before the window opened.
    if (!host_.Autosave || !host_.Autosave->Checked()) return;
    if (host_.Countdown) host_.Countdown->SetEnabled(true);
    if (host_.Interval) host_.Interval->SetEnabled(true);
}

void TKalendar::FormKeyDown(QObject*, int& key, vcl::TShiftState) {
    // 27 is the virtual key code of Escape. The key is not set to 0, so eventFilter still passes
    // the press on.
    if (key == 27) Close();
}
