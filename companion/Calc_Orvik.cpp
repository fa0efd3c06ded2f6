/*
 * Builds the window of an engineering calculator and turns clicks, typed characters and menu
 * commands into changes of calc_, which holds the display text, the number base and the NewNumber
 * flag. Key tables describe the buttons, and BuildWindow creates them and ties them to their
 * handlers. A handler that changes the display does so while a DisplayUpdate guard is alive, and
 * the guard copies the texts to the screen when it goes. Most function keys pass through
 * DecimalFunction, which computes on decimal text whatever the base. BuildWindow must run before
 * FormCreate, which uses the controls.
 */
#include "Calc_Orvik.h"

#include "companion/decimal/CalcCode.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <numbers>

namespace vaskel {

using namespace calc;

namespace {

using Handler = void (TOrvik_Calc_Enginer::*)(QObject*);
using T = TOrvik_Calc_Enginer;

// Chooses the style sheet of a key and, for Clear, a height of 28 pixels instead of 30. It has no
// influence on what the key does, so the comma and the sign key can be listed as digits.
enum class KeyKind { Digit, Operator, Function, Memory, Clear };

// One key of the window. The index becomes part of the button's name and its place in SpeedButton,
// so it must be unique across all three tables.
struct KeyDef {
    int index;
    const char* caption;
    Handler handler; // null: the key is shown but does nothing
    KeyKind kind;
};

// The key grid, row by row from the left.
const KeyDef kGrid[5][10] = {
    {{34, "MC", &T::SpeedButton34Click, KeyKind::Memory},
     {31, "F-E", nullptr, KeyKind::Function},
     {32, "(", &T::SpeedButton32Click, KeyKind::Operator},
     {33, ")", &T::SpeedButton33Click, KeyKind::Operator},
     {1, "7", &T::SpeedButton1Click, KeyKind::Digit},
     {2, "8", &T::SpeedButton2Click, KeyKind::Digit},
     {3, "9", &T::SpeedButton3Click, KeyKind::Digit},
     {4, "/", &T::SpeedButton4Click, KeyKind::Operator},
     {10, "Mod", &T::SpeedButton10Click, KeyKind::Operator},
     {9, "And", &T::SpeedButton9Click, KeyKind::Operator}},
    {{36, "MR", &T::SpeedButton36Click, KeyKind::Memory},
     {37, "dms", nullptr, KeyKind::Function},
     {38, "Exp", nullptr, KeyKind::Function},
     {35, "In", &T::SpeedButton35Click, KeyKind::Function},
     {11, "4", &T::SpeedButton11Click, KeyKind::Digit},
     {12, "5", &T::SpeedButton12Click, KeyKind::Digit},
     {5, "6", &T::SpeedButton5Click, KeyKind::Digit},
     {6, "*", &T::SpeedButton6Click, KeyKind::Operator},
     {7, "Or", &T::SpeedButton7Click, KeyKind::Operator},
     {8, "Xor", &T::SpeedButton8Click, KeyKind::Operator}},
    {{42, "MS", &T::SpeedButton42Click, KeyKind::Memory},
     {39, "sin", &T::SpeedButton39Click, KeyKind::Function},
     {40, "x^y", &T::SpeedButton40Click, KeyKind::Function},
     {41, "log", &T::SpeedButton41Click, KeyKind::Function},
     {13, "1", &T::SpeedButton13Click, KeyKind::Digit},
     {14, "2", &T::SpeedButton14Click, KeyKind::Digit},
     {15, "3", &T::SpeedButton15Click, KeyKind::Digit},
     {16, "-", &T::SpeedButton16Click, KeyKind::Operator},
     {22, "Lsh", &T::SpeedButton22Click, KeyKind::Operator},
     {21, "Not", &T::SpeedButton21Click, KeyKind::Operator}},
    {{44, "M+", &T::SpeedButton44Click, KeyKind::Memory},
     {45, "cos", &T::SpeedButton45Click, KeyKind::Function},
     {46, "x^3", &T::SpeedButton46Click, KeyKind::Function},
     {43, "n!", &T::SpeedButton43Click, KeyKind::Function},
     {23, "0", &T::SpeedButton23Click, KeyKind::Digit},
     {24, "+/-", &T::SpeedButton24Click, KeyKind::Digit},
     {17, ",", &T::SpeedButton17Click, KeyKind::Digit},
     {18, "+", &T::SpeedButton18Click, KeyKind::Operator},
     {19, "=", &T::SpeedButton19Click, KeyKind::Operator},
     {20, "Int", &T::SpeedButton20Click, KeyKind::Operator}},
    {{48, "pi", &T::SpeedButton48Click, KeyKind::Function},
     {49, "tg", &T::SpeedButton49Click, KeyKind::Function},
     {50, "x^2", &T::SpeedButton50Click, KeyKind::Function},
     {47, "1/x", &T::SpeedButton47Click, KeyKind::Function},
     {29, "A", &T::SpeedButton29Click, KeyKind::Digit},
     {30, "B", &T::SpeedButton30Click, KeyKind::Digit},
     {25, "C", &T::SpeedButton25Click, KeyKind::Digit},
     {26, "D", &T::SpeedButton26Click, KeyKind::Digit},
     {27, "E", &T::SpeedButton27Click, KeyKind::Digit},
     {28, "F", &T::SpeedButton28Click, KeyKind::Digit}},
};

// Listed from left to right as they stand in the third row. BuildWindow recognises key 58 by its
// index and makes it wider than the other two.
const KeyDef kEditKeys[] = {
    {58, "Backspase", &T::SpeedButton58Click, KeyKind::Clear},
    {57, "CE", &T::SpeedButton57Click, KeyKind::Clear},
    {56, "C", &T::SpeedButton56Click, KeyKind::Clear},
};

// Keys the form holds without showing them; they do nothing.
const KeyDef kHiddenKeys[] = {
    {51, "Sta", nullptr, KeyKind::Function}, {52, "Ave", nullptr, KeyKind::Function},
    {53, "Sum", nullptr, KeyKind::Function}, {54, "s", nullptr, KeyKind::Function},
    {55, "Dat", nullptr, KeyKind::Function},
};

// Memory and Clear have no colour for the disabled state; EnableKeysForBase switches no key of
// these kinds. The switch names every kind, so the final return serves a value outside the
// enumeration.
const char* KeyStyle(KeyKind kind) {
    switch (kind) {
    case KeyKind::Digit: return "QPushButton { color: #0000b0; } QPushButton:disabled { color: #a0a0a0; }";
    case KeyKind::Operator: return "QPushButton { color: #c00000; } QPushButton:disabled { color: #a0a0a0; }";
    case KeyKind::Memory: return "QPushButton { color: #c00000; }";
    case KeyKind::Clear: return "QPushButton { color: #c00000; font-weight: bold; }";
    case KeyKind::Function: return "QPushButton { color: #6a0080; } QPushButton:disabled { color: #a0a0a0; }";
    }
    return "";
}

// Word sizes of RadioButton8..11, in characters of the display.
constexpr int kWordSizes[] = {64, 32, 16, 8};

// Hands back the pointer it was given, so the call can stand inside a cast or an initializer.
// Ownership does not change.
QFrame* SunkenFrame(QFrame* frame) {
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

// Shows the display and the bracket panel however the key ends, an error included: the
// display keeps the text of the moment the key stopped.
class TOrvik_Calc_Enginer::DisplayUpdate {
public:
    // Meant as the first local of a handler: locals are destroyed in reverse order, so the display
    // is shown after everything else in the handler is done.
    explicit DisplayUpdate(TOrvik_Calc_Enginer& form) : form_(form) {}
    // Runs during stack unwinding too. Destructors are noexcept by default, so an exception that
    // left ShowDisplay here would end the program.
    ~DisplayUpdate() { form_.ShowDisplay(); }
    // A copy would show the display a second time when it is destroyed.
    DisplayUpdate(const DisplayUpdate&) = delete;
    DisplayUpdate& operator=(const DisplayUpdate&) = delete;

private:
    TOrvik_Calc_Enginer& form_;
};

// The text lives in a function-local static, so every calculator window shares one memory and it
// outlasts the window that filled it. It is empty until MC, MS or M+ first writes it.
QString& TOrvik_Calc_Enginer::MemoryText() {
    static QString memory;
    return memory;
}

// The controls are built and OnCreate is attached before Create is called, because FormCreate
// works on Memo1 and the SpeedButton entries.
TOrvik_Calc_Enginer::TOrvik_Calc_Enginer() : TLibraryForm(QStringLiteral("Orvik_Calc_Enginer")) {
    SetCaption(QStringLiteral("Инженерный калькулятор"));
    calc_.beep = [] { QApplication::beep(); };
    BuildWindow();
    OnCreate = [this](QObject* sender) { FormCreate(sender); };
    Create();
}

TOrvik_Calc_Enginer::~TOrvik_Calc_Enginer() { Destroy(); }

// Creates the controls in code, row by row from the top. The end of the method depends on order:
// the default state is set first, then the radio handlers are attached, and the event filter comes
// last, when all children exist.
void TOrvik_Calc_Enginer::BuildWindow() {
    // Fixed border with the system menu and the minimize button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* client = new QWidget;
    client->setFixedSize(469, 261);
    // Pixel sizes: the layout does not follow the system font size.
    QFont font = client->font();
    font.setPixelSize(12);
    client->setFont(font);
    setCentralWidget(client);
    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(6, 5, 6, 6);
    rows->setSpacing(4);

    Memo1 = new vcl::TEdit(this, QStringLiteral("Memo1"), true);
    Memo1->SetReadOnly(true);
    // The cast is not checked at run time; here and in FormCreate it relies on the widget of a
    // TEdit made this way being a QLineEdit.
    auto* display = static_cast<QLineEdit*>(Memo1->Widget());
    QFont displayFont = font;
    displayFont.setPixelSize(17);
    display->setFont(displayFont);
    display->setFixedHeight(28);
    rows->addWidget(display);

    // Second row: the bases left, the angle units (or word sizes) right.
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    Panel1 = new vcl::TPanel(this, QStringLiteral("Panel1"), true);
    Panel2 = new vcl::TPanel(this, QStringLiteral("Panel2"), true);
    // Entry k belongs to RadioButton k, so entry 0 is a placeholder. Numbers 1 to 4 are the bases,
    // 5 to 7 the angle units and 8 to 11 the word sizes.
    const char* radioCaptions[12] = {nullptr,  "Hex",     "Dec",    "Oct",     "Bin",     "Градусы",
                                     "Радианы", "Грады",   "8 байт", "4 байта", "2 байта", "1 байт"};
    QFont radioFont = font;
    radioFont.setPixelSize(11);
    for (vcl::TPanel* panel : {Panel1, Panel2}) {
        auto* frame = SunkenFrame(static_cast<QFrame*>(panel->Widget()));
        frame->setFixedHeight(26);
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(4, 0, 2, 0);
        line->setSpacing(4);
        const int first = panel == Panel1 ? 1 : 5, last = panel == Panel1 ? 4 : 11;
        // One owner per panel: the seven buttons of Panel2 exclude each other, so a word
        // size unchecks the angle unit and back.
        for (int k = first; k <= last; ++k) {
            RadioButton[k] = new vcl::TRadioButton(panel, QStringLiteral("RadioButton%1").arg(k), true);
            RadioButton[k]->SetCaption(QString::fromUtf8(radioCaptions[k]));
            // Without focus the button cannot react to a space or arrow key after it has been
            // clicked. The check boxes and the keys below are set the same way.
            RadioButton[k]->Widget()->setFocusPolicy(Qt::NoFocus);
            RadioButton[k]->Widget()->setFont(radioFont);
            line->addWidget(RadioButton[k]->Widget());
        }
        line->addStretch();
        second->addWidget(frame, panel == Panel1 ? 0 : 1);
    }
    rows->addLayout(second);

    // Third row: Inv and Hyp, the bracket depth, the memory sign and the clear keys.
    auto* third = new QHBoxLayout;
    third->setSpacing(4);
    Panel5 = new vcl::TPanel(this, QStringLiteral("Panel5"), true);
    auto* modifiers = SunkenFrame(static_cast<QFrame*>(Panel5->Widget()));
    modifiers->setFixedSize(110, 28);
    auto* modifierLine = new QHBoxLayout(modifiers);
    modifierLine->setContentsMargins(6, 0, 6, 0);
    Inv = new vcl::TCheckBox(Panel5, QStringLiteral("Inv"), true);
    Hyp = new vcl::TCheckBox(Panel5, QStringLiteral("Hyp"), true);
    for (vcl::TCheckBox* box : {Inv, Hyp}) {
        box->SetCaption(box->Name());
        box->Widget()->setFocusPolicy(Qt::NoFocus);
        modifierLine->addWidget(box->Widget());
    }
    third->addWidget(modifiers);
    Panel3 = new vcl::TLabel(this, QStringLiteral("Panel3"), true);
    Panel4 = new vcl::TLabel(this, QStringLiteral("Panel4"), true);
    // Panel3 gets 56 pixels for the bracket text from calc_, Panel4 32 pixels for the single
    // letter M.
    for (auto [panel, width] : {std::pair{Panel3, 56}, std::pair{Panel4, 32}}) {
        auto* label = static_cast<QLabel*>(SunkenFrame(static_cast<QFrame*>(panel->Widget())));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(width, 28);
        third->addWidget(label);
    }
    third->addStretch();
    // Makes one key from its table row, files it under its index for EnableKeysForBase and returns
    // it for placing. The widget may be null, which is checked here. The loops for the clear keys
    // and the grid use the widget without a check, so they have to ask for a visible key.
    auto makeKey = [this](const KeyDef& def, bool visible) {
        auto* key = new vcl::TButton(this, QStringLiteral("SpeedButton%1").arg(def.index), visible);
        key->SetCaption(QString::fromUtf8(def.caption));
        // A key with a null handler gets no OnClick, so pressing it has no effect.
        if (def.handler) {
            const Handler handler = def.handler;
            key->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
        }
        if (QWidget* widget = key->Widget()) {
            widget->setFocusPolicy(Qt::NoFocus);
            widget->setStyleSheet(QString::fromLatin1(KeyStyle(def.kind)));
            widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            widget->setFixedHeight(def.kind == KeyKind::Clear ? 28 : 30);
        } else {
            key->SetVisible(false);
        }
        SpeedButton[def.index] = key;
        return key;
    };
    for (const KeyDef& def : kEditKeys) {
        QWidget* widget = makeKey(def, true)->Widget();
        widget->setFixedWidth(def.index == 58 ? 84 : 60);
        third->addWidget(widget);
    }
    rows->addLayout(third);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 10; ++column)
            grid->addWidget(makeKey(kGrid[row][column], true)->Widget(), row, column);
    rows->addLayout(grid);
    for (const KeyDef& def : kHiddenKeys)
        makeKey(def, false);

    N1 = new vcl::TMenuItem(this, QStringLiteral("N1"), QStringLiteral("Правка"));
    N2 = new vcl::TMenuItem(N1, QStringLiteral("N2"), QStringLiteral("Копировать  Ctrl+C"));
    N3 = new vcl::TMenuItem(N1, QStringLiteral("N3"), QStringLiteral("Вставить       Ctrl+V"));
    N1->Add(N2);
    N1->Add(N3);
    N2->OnClick = [this](QObject* sender) { N2Click(sender); };
    N3->OnClick = [this](QObject* sender) { N3Click(sender); };
    menuBar()->addMenu(N1->Menu());

    // The designed state: decimal base, degrees, word sizes hidden. Checked before the
    // handlers are wired, so nothing runs.
    RadioButton[2]->SetChecked(true);
    RadioButton[5]->SetChecked(true);
    for (int k = 8; k <= 11; ++k)
        RadioButton[k]->SetVisible(false);
    // Indexed like the captions. The angle units 5 to 7 have no handler: AngleUnit reads them when
    // a trigonometric key is pressed, so choosing one leaves the display as it is.
    const Handler radioHandlers[12] = {nullptr,
                                       &T::RadioButton1Click,
                                       &T::RadioButton2Click,
                                       &T::RadioButton3Click,
                                       &T::RadioButton4Click,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       &T::RadioButton8Click,
                                       &T::RadioButton9Click,
                                       &T::RadioButton10Click,
                                       &T::RadioButton11Click};
    for (int k = 1; k <= 11; ++k)
        if (const Handler handler = radioHandlers[k])
            RadioButton[k]->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };

    // The form sees the keys before its controls.
    setFocusPolicy(Qt::StrongFocus);
    // The search is recursive and covers the children that exist at this moment. A control created
    // after this loop would receive its key presses without the filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The window is frozen at its size hint, which has to hold the menu bar as well as the client
    // area of 469 x 261.
    adjustSize();
    setFixedSize(sizeHint());
}

// Brings calc_ in line with the state BuildWindow has drawn: base 10 belongs to the checked
// RadioButton2. EnableKeysForBase reads NumberBase, so it comes after the assignment.
void TOrvik_Calc_Enginer::FormCreate(QObject*) {
    const DisplayUpdate update(*this);
    calc_.ClearKey();
    calc_.NumberBase = 10;
    auto* display = static_cast<QLineEdit*>(Memo1->Widget());
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setFocusPolicy(Qt::NoFocus);
    EnableKeysForBase();
}

// Copies the texts of calc_ to the screen; handlers change calc_.display and not Memo1. The memory
// sign in Panel4 is not included, because the memory keys set it themselves.
void TOrvik_Calc_Enginer::ShowDisplay() {
    Memo1->SetCaption(calc_.display);
    Panel3->SetCaption(calc_.panel3);
}

// ---- keyboard

bool TOrvik_Calc_Enginer::FormKeyPress(QChar key) {
    const int base = calc_.NumberBase;
    const char16_t c = key.unicode();
    // Returns true even when the condition fails. The character then belongs to the calculator but
    // does not fit the base, so it is swallowed: an 8 typed in octal runs no handler and goes no
    // further.
    auto run = [&](Handler handler, bool condition) {
        if (condition) (this->*handler)(this);
        return true;
    };
    switch (c) {
    // The codes 8, 13 and 27 are the control characters of Backspace, Enter and Esc.
    case 8: return run(&T::SpeedButton58Click, true);
    case 13: return run(&T::SpeedButton19Click, true);
    case 27: return run(&T::SpeedButton56Click, true);
    case '(': return run(&T::SpeedButton32Click, true);
    case ')': return run(&T::SpeedButton33Click, true);
    case '*': return run(&T::SpeedButton6Click, true);
    case '+': return run(&T::SpeedButton18Click, true);
    case ',': return run(&T::SpeedButton17Click, true);
    case '-': return run(&T::SpeedButton16Click, true);
    case '/': return run(&T::SpeedButton4Click, true);
    case '0': return run(&T::SpeedButton23Click, true);
    case '1': return run(&T::SpeedButton13Click, true);
    // The handlers are called directly, past the disabled state of the buttons, so the conditions
    // for digits must repeat those in EnableKeysForBase. Digits 2 to 7 are refused in binary, 8
    // and 9 in binary and octal.
    case '2': return run(&T::SpeedButton14Click, base != 2);
    case '3': return run(&T::SpeedButton15Click, base != 2);
    case '4': return run(&T::SpeedButton11Click, base != 2);
    case '5': return run(&T::SpeedButton12Click, base != 2);
    case '6': return run(&T::SpeedButton5Click, base != 2);
    case '7': return run(&T::SpeedButton1Click, base != 2);
    case '8': return run(&T::SpeedButton2Click, base == 16 || base == 10);
    case '9': return run(&T::SpeedButton3Click, base == 16 || base == 10);
    // The letter keys of the Russian layout that carry A to F.
    case u'ф': return run(&T::SpeedButton29Click, base == 16);
    case u'и': return run(&T::SpeedButton30Click, base == 16);
    case u'с': return run(&T::SpeedButton25Click, base == 16);
    case u'в': return run(&T::SpeedButton26Click, base == 16);
    case u'у': return run(&T::SpeedButton27Click, base == 16);
    case u'а': return run(&T::SpeedButton28Click, base == 16);
    case u'з': return run(&T::SpeedButton48Click, true);
    // Characters without a case go on to the normal handling of the control or the form.
    default: return false;
    }
}

// Reports whether the calculator took the key. Presses without text, such as the arrows or Shift,
// are refused at once, and of a longer text just the first character counts. The flag is set after
// FormKeyPress returns, so a handler that throws does not count as having consumed the key.
bool TOrvik_Calc_Enginer::HandleKey(QKeyEvent* event) {
    if (event->text().isEmpty()) return false;
    bool consumed = false;
    vcl::Dispatch(this, [&] { consumed = FormKeyPress(event->text().at(0)); });
    if (consumed) event->accept();
    return consumed;
}

// Returning true ends the event here, and the child it was meant for does not see it. Presses the
// calculator does not know take the usual way.
bool TOrvik_Calc_Enginer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return TLibraryForm::eventFilter(watched, event);
}

// Serves presses that go to the form itself, which accepts focus but is not among the filtered
// children.
void TOrvik_Calc_Enginer::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) TLibraryForm::keyPressEvent(event);
}

// ---- number entry

void TOrvik_Calc_Enginer::Digit(QChar digit) {
    const DisplayUpdate update(*this);
    calc_.DigitKey(digit);
    // The check below concerns a zero typed in decimal. In the other bases the text stays as
    // DigitKey made it.
    if (digit != QLatin1Char('0') || calc_.NumberBase != 10) return;
    // No leading zeros: a display of zeros only (no comma) stays "0" and waits for a new
    // number; "0,0" is kept, so fractions like 0,05 can be keyed.
    QStringView digits(calc_.display);
    // The sign is skipped for the test, so "-0" is reduced to "0" too.
    if (digits.startsWith(QLatin1Char('-'))) digits = digits.mid(1);
    // The first character that is not a zero ends the method: "100" stops at the 1 and "0,0" at
    // the comma, and both stay as they are. "00" passes the loop and becomes "0".
    for (QChar c : digits)
        if (c != QLatin1Char('0')) return;
    calc_.display = QStringLiteral("0");
    calc_.NewNumber = true;
}

// The button numbers have no relation to the digits. Each pairing must agree with the caption in
// kGrid and with the case in FormKeyPress.
void TOrvik_Calc_Enginer::SpeedButton23Click(QObject*) { Digit(QLatin1Char('0')); }
void TOrvik_Calc_Enginer::SpeedButton13Click(QObject*) { Digit(QLatin1Char('1')); }
void TOrvik_Calc_Enginer::SpeedButton14Click(QObject*) { Digit(QLatin1Char('2')); }
void TOrvik_Calc_Enginer::SpeedButton15Click(QObject*) { Digit(QLatin1Char('3')); }
void TOrvik_Calc_Enginer::SpeedButton11Click(QObject*) { Digit(QLatin1Char('4')); }
void TOrvik_Calc_Enginer::SpeedButton12Click(QObject*) { Digit(QLatin1Char('5')); }
void TOrvik_Calc_Enginer::SpeedButton5Click(QObject*) { Digit(QLatin1Char('6')); }
void TOrvik_Calc_Enginer::SpeedButton1Click(QObject*) { Digit(QLatin1Char('7')); }
void TOrvik_Calc_Enginer::SpeedButton2Click(QObject*) { Digit(QLatin1Char('8')); }
void TOrvik_Calc_Enginer::SpeedButton3Click(QObject*) { Digit(QLatin1Char('9')); }
void TOrvik_Calc_Enginer::SpeedButton29Click(QObject*) { Digit(QLatin1Char('A')); }
void TOrvik_Calc_Enginer::SpeedButton30Click(QObject*) { Digit(QLatin1Char('B')); }
void TOrvik_Calc_Enginer::SpeedButton25Click(QObject*) { Digit(QLatin1Char('C')); }
void TOrvik_Calc_Enginer::SpeedButton26Click(QObject*) { Digit(QLatin1Char('D')); }
void TOrvik_Calc_Enginer::SpeedButton27Click(QObject*) { Digit(QLatin1Char('E')); }
void TOrvik_Calc_Enginer::SpeedButton28Click(QObject*) { Digit(QLatin1Char('F')); }

// Commas exist in decimal alone. When a new number is due, or the display is "0" or empty, the
// entry starts as "0,"; otherwise the comma is appended, unless there is one already, so "3,1"
// stays unchanged.
void TOrvik_Calc_Enginer::SpeedButton17Click(QObject*) {
    if (calc_.NumberBase != 10) return;
    const DisplayUpdate update(*this);
    QString& display = calc_.display;
    if (calc_.NewNumber || display == QLatin1String("0") || display.isEmpty())
        display = QStringLiteral("0,");
    else if (!display.contains(QLatin1Char(',')))
        display.append(QLatin1Char(','));
    // Needed after "0,": with the flag still set, the next digit would start another number
    // instead of becoming the first decimal place.
    calc_.NewNumber = false;
}

// Removes the last character, be it a digit or the comma, and works on results as well as on typed
// numbers. When nothing is left, as after "7", the display returns to "0" and waits for a new
// number.
void TOrvik_Calc_Enginer::SpeedButton58Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.display.chop(1);
    if (calc_.display.isEmpty()) {
        calc_.display = QStringLiteral("0");
        calc_.NewNumber = true;
    }
}

// Resets the entry alone. Whatever else calc_ holds stays, unlike with key 56, which calls
// ClearKey.
void TOrvik_Calc_Enginer::SpeedButton57Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.display = QStringLiteral("0");
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton56Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.ClearKey();
}

// ---- operators, brackets, "="

void TOrvik_Calc_Enginer::Operator(CalcEvaluator::Operator op) {
    const DisplayUpdate update(*this);
    // The second argument is true just for Lsh with Inv checked; for the other operators Inv is
    // ignored. The box stays checked afterwards.
    calc_.OperatorKey(op, op == CalcEvaluator::Operator::Lsh && Inv->Checked());
}

void TOrvik_Calc_Enginer::SpeedButton18Click(QObject*) { Operator(CalcEvaluator::Operator::Add); }
void TOrvik_Calc_Enginer::SpeedButton16Click(QObject*) { Operator(CalcEvaluator::Operator::Subtract); }
void TOrvik_Calc_Enginer::SpeedButton6Click(QObject*) { Operator(CalcEvaluator::Operator::Multiply); }
void TOrvik_Calc_Enginer::SpeedButton4Click(QObject*) { Operator(CalcEvaluator::Operator::Divide); }
void TOrvik_Calc_Enginer::SpeedButton10Click(QObject*) { Operator(CalcEvaluator::Operator::Mod); }
void TOrvik_Calc_Enginer::SpeedButton9Click(QObject*) { Operator(CalcEvaluator::Operator::And); }
void TOrvik_Calc_Enginer::SpeedButton7Click(QObject*) { Operator(CalcEvaluator::Operator::Or); }
void TOrvik_Calc_Enginer::SpeedButton8Click(QObject*) { Operator(CalcEvaluator::Operator::Xor); }
void TOrvik_Calc_Enginer::SpeedButton22Click(QObject*) { Operator(CalcEvaluator::Operator::Lsh); }
// This power needs a second operand, so it is entered as an operator, while the square and the
// cube are computed at once by DecimalFunction.
void TOrvik_Calc_Enginer::SpeedButton40Click(QObject*) { Operator(CalcEvaluator::Operator::Power); }

void TOrvik_Calc_Enginer::SpeedButton32Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.OpenParenKey();
}

void TOrvik_Calc_Enginer::SpeedButton33Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.CloseParenKey();
}

void TOrvik_Calc_Enginer::SpeedButton19Click(QObject*) {
    const DisplayUpdate update(*this);
    // The word size is read anew at every "=". In decimal none of the four sizes is checked, the
    // answer is 0, and INT_MAX then stands for no limit.
    const int size = CheckedWordSize();
    calc_.WordSizeChars = size > 0 ? size : INT_MAX;
    calc_.EqualsKey();
}

// ---- memory and clipboard

void TOrvik_Calc_Enginer::SpeedButton34Click(QObject*) {
    // Cleared memory is the text "0" and not an empty one, so MR afterwards shows a number. The
    // display itself does not change, so no guard is needed.
    MemoryText() = QStringLiteral("0");
    Panel4->SetCaption(QString());
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton36Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.display = MemoryText();
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton42Click(QObject*) {
    // The text is stored as displayed, without conversion, so MR brings back exactly the same
    // characters.
    MemoryText() = calc_.display;
    Panel4->SetCaption(QStringLiteral("M"));
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::N2Click(QObject*) { QApplication::clipboard()->setText(calc_.display); }

void TOrvik_Calc_Enginer::N3Click(QObject*) {
    const DisplayUpdate update(*this);
    calc_.display = QApplication::clipboard()->text();
    // The pasted text counts as a finished number, so the next digit replaces it instead of being
    // appended.
    calc_.NewNumber = true;
}

// ---- bases and word sizes

void TOrvik_Calc_Enginer::RadioButton1Click(QObject*) { ChooseBase(16); }
void TOrvik_Calc_Enginer::RadioButton2Click(QObject*) { ChooseBase(10); }
void TOrvik_Calc_Enginer::RadioButton3Click(QObject*) { ChooseBase(8); }
void TOrvik_Calc_Enginer::RadioButton4Click(QObject*) { ChooseBase(2); }
// The sizes are taken by position: entry k of kWordSizes belongs to RadioButton 8 + k, the same
// rule CheckedWordSize uses.
void TOrvik_Calc_Enginer::RadioButton8Click(QObject*) { CutToWordSize(kWordSizes[0]); }
void TOrvik_Calc_Enginer::RadioButton9Click(QObject*) { CutToWordSize(kWordSizes[1]); }
void TOrvik_Calc_Enginer::RadioButton10Click(QObject*) { CutToWordSize(kWordSizes[2]); }
void TOrvik_Calc_Enginer::RadioButton11Click(QObject*) { CutToWordSize(kWordSizes[3]); }

// Gives 0 when no size is checked. That is the normal case in decimal, because the angle units
// share the panel and checking one of them unchecks the size.
int TOrvik_Calc_Enginer::CheckedWordSize() const {
    for (int k = 0; k < 4; ++k)
        if (RadioButton[8 + k]->Checked()) return kWordSizes[k];
    return 0;
}

// A size of 0 means no limit, so the answer of CheckedWordSize can be passed in directly.
void TOrvik_Calc_Enginer::CutToWordSize(int chars) {
    const DisplayUpdate update(*this);
    if (chars > 0 && calc_.display.size() > chars) calc_.display.truncate(chars);
}

// Converts the display by way of decimal: FF in hexadecimal becomes 255 and then 377 in octal. The
// work is done on a local text, and calc_ is changed after both conversions have succeeded, so an
// error leaves the display and NumberBase as they were.
void TOrvik_Calc_Enginer::ChooseBase(int base) {
    // Putting the switch back after a failed conversion can raise its click handler, which leads
    // here again. The flag stops that second run.
    if (restoringBase_) return;
    const DisplayUpdate update(*this);
    const int from = calc_.NumberBase;
    QString text = calc_.display;
    try {
        if (from != 10) text = CalcEvaluator::BaseTextToDec(text, from);
        if (base != 10) text = CalcEvaluator::DecToBaseText(text, base);
    } catch (const calc::CalcConvertError&) {
        // The display stays in its base, and so does the switch that names it.
        const int radio = from == 16 ? 1 : from == 8 ? 3 : from == 2 ? 4 : 2;
        restoringBase_ = true;
        RadioButton[radio]->SetChecked(true);
        restoringBase_ = false;
        // Passed on once the switch is right again, so the caller still learns of the failed
        // conversion.
        throw;
    }
    calc_.display = text.isEmpty() ? QStringLiteral("0") : text;
    calc_.NewNumber = true;
    // Set before the calls below, since EnableKeysForBase reads it.
    calc_.NumberBase = base;
    const bool decimal = base == 10;
    if (!decimal) {
        // The size chosen so far is applied first, and then the switch returns to the largest one.
        // Coming from decimal, no size is checked yet and nothing is cut.
        CutToWordSize(CheckedWordSize());
        RadioButton[8]->SetChecked(true);
    } else {
        // Checking the degrees also unchecks the word size on the shared panel, which brings
        // CheckedWordSize back to 0 for decimal.
        RadioButton[5]->SetChecked(true);
    }
    for (int k = 5; k <= 7; ++k)
        RadioButton[k]->SetVisible(decimal);
    for (int k = 8; k <= 11; ++k)
        RadioButton[k]->SetVisible(!decimal);
    EnableKeysForBase();
}

// Sets each listed key both ways, so the result does not depend on the previous base. Digits 0 and
// 1 work everywhere, 2 to 7 outside binary, 8 and 9 from base 10 up, A to F in hexadecimal; pi,
// the trigonometric keys, F-E, dms and Exp need decimal. Keys not listed, such as the operators
// and the memory keys, keep their state.
void TOrvik_Calc_Enginer::EnableKeysForBase() {
    const int base = calc_.NumberBase;
    const struct {
        int key;
        bool enabled;
    } keys[] = {
        {23, true},       {13, true},       {14, base != 2},  {15, base != 2},  {11, base != 2},  {12, base != 2},
        {5, base != 2},   {1, base != 2},   {2, base >= 10},  {3, base >= 10},  {29, base == 16}, {30, base == 16},
        {25, base == 16}, {26, base == 16}, {27, base == 16}, {28, base == 16}, {48, base == 10}, {39, base == 10},
        {45, base == 10}, {49, base == 10}, {31, base == 10}, {37, base == 10}, {38, base == 10},
    };
    for (const auto& k : keys)
        SpeedButton[k.key]->SetEnabled(k.enabled);
}

// Degrees is also the answer when no unit is checked, which happens while a word size holds the
// selection of the panel.
TOrvik_Calc_Enginer::Angle TOrvik_Calc_Enginer::AngleUnit() const {
    if (RadioButton[6]->Checked()) return Angle::Radians;
    if (RadioButton[7]->Checked()) return Angle::Grads;
    return Angle::Degrees;
}

// ---- function keys: powers, roots, logarithms, factorial, memory sum and the
// trigonometric and hyperbolic functions in the three angle units
namespace {

// The messages are returned in place of a result and land in the display as text. NewNumber is set
// along with them, so the next digit replaces the message.
const QString kInvalid = QStringLiteral("Недопустимое значение");
const QString kReciprocalOfZero = QStringLiteral("Деление на нуль запрешено");
const QString kTooLargeFactorial = QStringLiteral("Что звезды собрался считать");

constexpr long double kPi = std::numbers::pi_v<long double>;
// Half a turn is pi radians, 180 degrees or 200 grads; the three factors follow from that. 100
// grads times kGradToRad is pi / 2.
constexpr long double kRadToDeg = 180.0L / kPi;
constexpr long double kRadToGrad = 200.0L / kPi;
constexpr long double kGradToRad = kPi / 200.0L;

// Factorial and the Int key both take the fraction of a number as the number minus this value.
ZReal Trunc(const ZReal& x) { return RoundZR(x, -1); }
// Decimal writes the number straight from the decimal type, while Machine first converts it to the
// native floating type and so rounds to that precision. The choice between them decides how many
// digits a key can show.
QString Decimal(const ZReal& x) { return CalcEvaluator::NormalizeResult(ZRToStr(x)); }
QString Machine(const ZReal& x) { return FloatToStr(ZRToReal(x)); }

QString Factorial(const QString& text) {
    const ZReal x = StrToZR(text);
    if (LessZR(x, ZeroZR())) return kInvalid;
    // The limit itself is already refused. The test stands before both ways of computing, so
    // neither is started with such a number.
    if (!LessZR(x, StrToZR(QStringLiteral("91999999999999999")))) return kTooLargeFactorial;
    if (GreaterZR(SubZR(x, Trunc(x)), ZeroZR())) {
        // Ramanujan's approximation of ln(x!) taken as a power of e.
        const ZReal one = OneZR(), two = TwoZR();
        // For x = 0,5 this is 0,5 * (1 + 2 * 2) = 2,5. The finished exponent is then about -0,1215
        // and the result 0,8856, against a true value of 0,8862.
        const ZReal inner = MultZR(x, AddZR(one, MultZR(MultZR(IntToZR(4), x), AddZR(one, MultZR(two, x)))));
        // The logarithm needs x above zero. That holds here: negative numbers were refused, and
        // zero has no fraction and takes the last return.
        ZReal exponent = SubZR(MultZR(x, LnZR(x)), x);
        exponent = AddZR(exponent, DivZR(LnZR(inner), IntToZR(6)));
        exponent = AddZR(exponent, DivZR(LnZR(PiZR()), two));
        return Decimal(PowerZR(EZR(), exponent));
    }
    return Decimal(FactorZR(ZRToInt(RoundZR(x, 0))));
}

// Exact answers for whole degrees; empty when the value has to be computed.
QString ExactDegrees(bool sine, bool cosine, long double value) {
    // An angle with a fraction goes straight to the computed path.
    if (value != std::trunc(value)) return {};
    const long double n = value, r = std::fmod(n, 360.0L); // r keeps the sign of n
    // Chooses the answer for the function in question; when neither flag is set, it is the tangent
    // and gets the third argument.
    auto pick = [&](const char* s, const char* c, const QString& t) {
        return sine ? QString::fromLatin1(s) : cosine ? QString::fromLatin1(c) : t;
    };
    if (n == 0) return pick("0", "1", QStringLiteral("0"));
    if (n == 90) return pick("1", "0", kInvalid);
    if (n == 270 && !cosine) return pick("-1", "", kInvalid);
    if (n == 180) return pick("0", "-1", QStringLiteral("0"));
    if (r == 0) return pick("0", "1", QStringLiteral("0"));
    // Serves angles beyond the first turn: 450 leaves 90, so the sine is 1, the cosine 0 and the
    // tangent the message. A negative angle such as -90 leaves a negative remainder and does not
    // match.
    if (r == 90) return pick("1", "0", kInvalid);
    if (r == 180) return pick("0", "-1", QStringLiteral("0"));
    return {};
}

} // namespace

// The common path of the function keys. The operand is turned into decimal text, compute works on
// that, and the result goes back into the display's base: A in hexadecimal is squared as 10 * 10 =
// 100 and shown as 64. The display is assigned at the end, so an exception from the first
// conversion or from compute leaves it unchanged.
void TOrvik_Calc_Enginer::DecimalFunction(const std::function<QString(const QString&)>& compute) {
    const DisplayUpdate update(*this);
    const int base = calc_.NumberBase;
    const QString operand = base == 10 ? calc_.display : CalcEvaluator::BaseTextToDec(calc_.display, base);
    QString result = compute(operand);
    if (base != 10) {
        // A message stays as it is; a number goes back into the display's base.
        try {
            // When the conversion throws, the assignment has not taken place, and result still
            // holds the message from compute.
            result = CalcEvaluator::DecToBaseText(result, base);
            if (result.isEmpty()) result = QStringLiteral("0");
            const int size = CheckedWordSize();
            // The same limit that CutToWordSize sets, applied here before the text reaches the
            // display.
            if (size > 0 && result.size() > size) result.truncate(size);
        } catch (const CalcConvertError&) {
        }
    }
    calc_.display = result;
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton24Click(QObject*) {
    // The sign is changed by arithmetic and not by editing the text, so the other bases are
    // converted like any result.
    DecimalFunction([](const QString& x) { return Machine(MultZR(StrToZR(x), MinusOneZR())); });
}

void TOrvik_Calc_Enginer::SpeedButton21Click(QObject*) {
    // Uses the two's complement rule that inverting all bits of x gives -(x + 1): 5 becomes -6.
    DecimalFunction([](const QString& x) { return Decimal(MultZR(AddZR(StrToZR(x), OneZR()), MinusOneZR())); });
}

void TOrvik_Calc_Enginer::SpeedButton20Click(QObject*) {
    // Open brackets stay open: the key works on the display alone.
    const bool fraction = Inv->Checked();
    // Inv swaps the whole part for the fraction: 3,75 gives 3, or 0,75 with Inv checked.
    DecimalFunction([fraction](const QString& text) {
        const ZReal x = StrToZR(text);
        return Machine(fraction ? SubZR(x, Trunc(x)) : Trunc(x));
    });
}

void TOrvik_Calc_Enginer::SpeedButton50Click(QObject*) {
    const bool root = Inv->Checked();
    DecimalFunction([root](const QString& text) {
        const ZReal x = StrToZR(text);
        // The square accepts negative numbers; the root has no real value for them and gives the
        // message.
        if (root && LessZR(x, ZeroZR())) return kInvalid;
        // The root is taken as x to the power 0,5.
        ZReal r = root ? PowerZR(x, RealToZR(0.5L)) : SqrZR(x);
        TrimZR(r);
        return Decimal(r);
    });
}

void TOrvik_Calc_Enginer::SpeedButton46Click(QObject*) {
    DecimalFunction([](const QString& x) { return Decimal(PowerZR(StrToZR(x), IntToZR(3))); });
}

void TOrvik_Calc_Enginer::SpeedButton47Click(QObject*) {
    DecimalFunction([](const QString& x) {
        if (x == QLatin1String("0")) return kReciprocalOfZero;
        return Decimal(DivZR(OneZR(), StrToZR(x)));
    });
}

void TOrvik_Calc_Enginer::SpeedButton35Click(QObject*) {
    DecimalFunction([](const QString& x) {
        // Computed in native arithmetic throughout. Zero and negative numbers have no logarithm
        // and give the message.
        const long double v = StrToFloat(x);
        return v > 0 ? FloatToStr(std::log(v)) : kInvalid;
    });
}

void TOrvik_Calc_Enginer::SpeedButton41Click(QObject*) {
    // The range is tested on the native value, but the logarithm is taken in the decimal type and
    // rounded by Machine afterwards.
    DecimalFunction([](const QString& x) { return StrToFloat(x) > 0 ? Machine(Log10ZR(StrToZR(x))) : kInvalid; });
}

void TOrvik_Calc_Enginer::SpeedButton48Click(QObject*) {
    const DisplayUpdate update(*this);
    // The constant needs no operand, so it is written to the display without DecimalFunction.
    calc_.display = FloatToStr(kPi);
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton43Click(QObject*) { DecimalFunction(Factorial); }

void TOrvik_Calc_Enginer::SpeedButton44Click(QObject*) {
    // The memory holds display texts, so it is read in the display's base as well.
    const int base = calc_.NumberBase;
    const QString memory = base == 10 ? MemoryText() : CalcEvaluator::BaseTextToDec(MemoryText(), base);
    // DecimalFunction leaves its result in the display, so the display is borrowed for the sum:
    // its text is kept here, the sum moves to the memory, and the old text is put back.
    const QString display = calc_.display;
    DecimalFunction([&memory](const QString& x) { return Decimal(AddZR(StrToZR(memory), StrToZR(x))); });
    // An exception in the conversion or the addition leaves before this line, and the memory keeps
    // its old text.
    MemoryText() = calc_.display;
    calc_.display = display;
    // The guard inside DecimalFunction has already shown the sum, so the restored text has to be
    // shown once more.
    ShowDisplay();
    Panel4->SetCaption(QStringLiteral("M"));
}

// ---- trigonometric keys

QString TOrvik_Calc_Enginer::Trigonometric(Trig function) const {
    // A reference is enough, because this method changes nothing and its caller assigns the
    // display after it has returned. Inv and Hyp select one of four blocks below: plain, inverse,
    // hyperbolic and inverse hyperbolic. Within a block the unit decides between the decimal type
    // and native arithmetic.
    const QString& text = calc_.display;
    const bool inv = Inv->Checked(), hyp = Hyp->Checked();
    const Angle unit = AngleUnit();
    // Tangent is the case in which both flags are false.
    const bool sine = function == Trig::Sin, cosine = function == Trig::Cos;
    // Applies the chosen one of three functions in the decimal type, turning degrees into radians
    // first when asked.
    auto decimal = [&](ZReal (*sin)(const ZReal&), ZReal (*cos)(const ZReal&), ZReal (*tan)(const ZReal&),
                       bool degrees = false) {
        ZReal x = StrToZR(text);
        if (degrees) x = DegToRadZR(x);
        return Machine((sine ? sin : cosine ? cos : tan)(x));
    };
    // The native counterpart. The factor before scales the operand and serves angles going in; the
    // factor after scales the result and serves angles coming out.
    auto machine = [&](long double (*sin)(long double), long double (*cos)(long double),
                       long double (*tan)(long double), long double before = 1, long double after = 1) {
        return FloatToStr((sine ? sin : cosine ? cos : tan)(StrToFloat(text) * before) * after);
    };
    if (!inv && !hyp) {
        if (unit == Angle::Radians) return decimal(SinZR, CosZR, TanZR);
        if (unit == Angle::Grads) return machine(::sinl, ::cosl, ::tanl, kGradToRad);
        const long double v = StrToFloat(text);
        // Asked first, because pi is rounded in the conversion to radians and a computed sine of
        // 180 degrees need not come out as exactly 0.
        const QString exact = ExactDegrees(sine, cosine, v);
        if (!exact.isEmpty()) return exact;
        // The tangent of 90 was answered above. At -90 the remainder keeps its sign and matches no
        // exact case, so that pole is caught here.
        if (!sine && !cosine && (v == 90 || v == -90)) return kInvalid;
        return decimal(SinZR, CosZR, TanZR, true);
    }
    if (inv && !hyp) {
        const long double v = StrToFloat(text);
        if (sine || cosine) {
            // Arcsine and arccosine exist from -1 to 1, both ends included.
            if (v < -1 || v > 1) return kInvalid;
        } else if (unit == Angle::Radians && (v >= 90 || v <= -90)) {
            return kInvalid;
        }
        if (unit == Angle::Radians) return decimal(ArcsinZR, ArccosZR, ArctanZR);
        // The native inverse functions answer in radians, so the factor is applied to the result:
        // the arcsine of 1 is pi / 2, shown as 90 degrees or 100 grads.
        return machine(::asinl, ::acosl, ::atanl, 1, unit == Angle::Degrees ? kRadToDeg : kRadToGrad);
    }
    if (!inv && hyp) {
        // The operand of a hyperbolic function is not an angle and is not scaled. The unit just
        // selects the arithmetic: native for degrees, decimal for radians and grads.
        if (unit == Angle::Degrees) return machine(::sinhl, ::coshl, ::tanhl);
        return decimal(SinhZR, CoshZR, TanhZR);
    }
    // The inverse hyperbolic cosine starts at 1, where its value is 0.
    if (cosine && StrToFloat(text) < 1) return kInvalid;
    // Area tangent is decimal in every unit; the other two are machine ones in grads.
    if (unit == Angle::Grads && (sine || cosine)) return machine(::asinhl, ::acoshl, ::atanhl);
    return decimal(AsinhZR, AcoshZR, AtanhZR);
}

// Works on the display text directly, without the base conversion of DecimalFunction; the three
// keys are enabled in decimal alone.
void TOrvik_Calc_Enginer::TrigonometricKey(Trig function) {
    const DisplayUpdate update(*this);
    calc_.display = Trigonometric(function);
    // Inv and Hyp hold for a single trigonometric key. If the computation throws, these lines are
    // skipped, and the boxes and the display stay as they were.
    Inv->SetChecked(false);
    Hyp->SetChecked(false);
    calc_.NewNumber = true;
}

void TOrvik_Calc_Enginer::SpeedButton39Click(QObject*) { TrigonometricKey(Trig::Sin); }
void TOrvik_Calc_Enginer::SpeedButton45Click(QObject*) { TrigonometricKey(Trig::Cos); }
void TOrvik_Calc_Enginer::SpeedButton49Click(QObject*) { TrigonometricKey(Trig::Tan); }

} // namespace vaskel
