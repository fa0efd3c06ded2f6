// The engineering calculator window driven through its keys, its keyboard and its menu.
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"

#include "companion/Calc_Orvik.h"
#include "companion/WindowPair.h"
#include "companion/decimal/CalcCode.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using vaskel::TOrvik_Calc_Enginer;

namespace {

// The display text that the tests expect when an argument lies outside a function's domain, for
// example the root of -4 or the logarithm of 0. It is also what the error tests feed back into a
// key as unreadable input.
const char* const kInvalid = "Недопустимое значение";

class CalcWindow : public ::testing::Test {
protected:
    // The memory register is static and survives the window, so it is emptied before the window is
    // built. Otherwise a value stored by one test would turn up in the next. The beep hook is
    // replaced by a counter, which lets a test see that a key was refused.
    void SetUp() override {
        TOrvik_Calc_Enginer::MemoryText().clear();
        form = std::make_unique<TOrvik_Calc_Enginer>();
        form->Evaluator().beep = [this] { ++beeps; };
    }

    // Keys separated by blanks: a key caption ("C" is the clear key, "hexC" the digit),
    // "Inv"/"Hyp" toggle the boxes, a base, unit or word size ("1байт") checks its switch,
    // anything else
    // is typed key by key ("0,5").
    std::string Keys(const char* sequence) {
        // The order of the tests matters: a whole token is tried as a box, then as a switch, then
        // as a key caption, and only then split into characters. "Mod" is therefore one key, while
        // "0,5" matches no caption and becomes 0, comma, 5. "Inv" and "Hyp" toggle, so a second
        // "Inv" without a reset in between unchecks the box.
        for (const QString& token : QString::fromUtf8(sequence).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QLatin1String("Inv")) testsupport::UserCheck(form->Inv, !form->Inv->Checked());
            else if (token == QLatin1String("Hyp")) testsupport::UserCheck(form->Hyp, !form->Hyp->Checked());
            else if (vcl::TRadioButton* radio = Radio(token)) testsupport::UserCheck(radio, true);
            else if (vcl::TButton* key = Key(token)) testsupport::UserClick(key);
            else
                for (QChar c : token) {
                    // Inside a split token the letter C resolves to the clear key, so a
                    // hexadecimal number containing that digit has to be written with a separate
                    // "hexC" token.
                    vcl::TButton* digit = Key(QString(c));
                    if (!digit) {
                        // The failure is not fatal: the rest of this token is dropped, but the
                        // tokens after it are still pressed.
                        ADD_FAILURE() << "no key " << token.toStdString();
                        break;
                    }
                    testsupport::UserClick(digit);
                }
        }
        return Display();
    }

    // Two keys carry the caption "C", so both are picked by index before the search. A null result
    // is not an error here, because Keys takes it as the sign to type the token character by
    // character. The array can hold null entries, hence the check in the loop.
    vcl::TButton* Key(const QString& caption) const {
        if (caption == QLatin1String("C")) return form->SpeedButton[56];
        if (caption == QLatin1String("hexC")) return form->SpeedButton[25];
        for (vcl::TButton* key : form->SpeedButton)
            if (key && key->Caption() == caption && key->Visible()) return key;
        return nullptr;
    }

    // Blanks are removed from the caption because a blank separates tokens in Keys, so "1 байт"
    // has to be written "1байт". Unlike Key, the search does not ask whether the switch is
    // visible.
    vcl::TRadioButton* Radio(const QString& caption) const {
        for (vcl::TRadioButton* radio : form->RadioButton)
            if (radio && radio->Caption().remove(QLatin1Char(' ')) == caption) return radio;
        return nullptr;
    }

    // Compares the widget with the evaluator's text on each call. Since Keys ends here, each
    // sequence that a test presses also checks that the two agree.
    std::string Display() const {
        const std::string state = form->Display().toStdString();
        EXPECT_EQ(form->Memo1->Caption().toStdString(), state) << "the display widget follows the state";
        return state;
    }

    // Sends a typed character to a control of the window; true when something took it.
    bool Type(const QString& text, QWidget* target = nullptr) {
        // The key code is 0, so only the text identifies the character. Qt creates key events as
        // accepted. Clearing the flag first means that a true result comes from something that
        // really took the key.
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
        event.setAccepted(false);
        QCoreApplication::sendEvent(target ? target : form->Memo1->Widget(), &event);
        return event.isAccepted();
    }

    // Reads a display text back through the calculator's own number type, so that results with
    // many digits can be compared with a tolerance instead of as text.
    static long double Value(const std::string& text) {
        return calc::ZRToReal(calc::StrToZR(QString::fromStdString(text)));
    }

    std::unique_ptr<TOrvik_Calc_Enginer> form;
    int beeps = 0;
};

TEST_F(CalcWindow, StartsDecimalInDegreesWithTheHexDigitsDisabled) {
    EXPECT_EQ(form->Caption().toStdString(), "Инженерный калькулятор");
    EXPECT_EQ(Display(), "0");
    EXPECT_TRUE(form->RadioButton[2]->Checked());
    EXPECT_TRUE(form->RadioButton[5]->Checked());
    // The digit keys of the hexadecimal system are picked by index, not by caption, because the
    // clear key shares the caption "C" with one of them (index 25).
    for (int k : {29, 30, 25, 26, 27, 28}) EXPECT_FALSE(form->SpeedButton[k]->Enabled()) << k;
    for (int k : {23, 1, 2, 3, 48, 39, 45, 49}) EXPECT_TRUE(form->SpeedButton[k]->Enabled()) << k;
    // Indexes 8 to 11 are the word sizes. They stay hidden in decimal, where the angle units 5 to
    // 7 take their place.
    for (int k = 8; k <= 11; ++k) EXPECT_FALSE(form->RadioButton[k]->Visible()) << k;
    EXPECT_TRUE(form->Panel3->Caption().isEmpty());
    EXPECT_TRUE(form->Panel4->Caption().isEmpty());
    EXPECT_EQ(form->centralWidget()->size(), QSize(469, 261));
    EXPECT_EQ(static_cast<QLineEdit*>(form->Memo1->Widget())->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(static_cast<QLineEdit*>(form->Memo1->Widget())->isReadOnly());
}

TEST_F(CalcWindow, KeySequences) {
    // Most rows pin a rule of the evaluator. "5 + * 3 =" gives 20 because the second operator
    // takes the displayed 5 as its operand: 5 + 5 * 3. "1 2 And 1 0" is 1100 and 1010 in binary,
    // which leaves 1000, or 8. 0,05 * 2 appears as "10e-2", a whole number with a power of ten.
    // Division by zero has one wording when "=" finds it and another when a closing bracket does.
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"7", "7"},
        {"1 2 3", "123"},
        {"2 + 3 * 4 =", "14"},
        {"2 * 3 +", "6"},
        {"2 * ( 1 + 3 )", "4"},
        {"2 * ( 1 + 3 ) =", "8"},
        {"5 / 0 =", "Деление на нуль нельзя"},
        {"( 5 / 0 )", "Делить на нуль нельзя"},
        {"2 x^y 1 0 =", "1024"},
        {"1 2 And 1 0 =", "8"},
        {"1 2 Xor 1 0 =", "6"},
        {"3 Lsh 2 =", "12"},
        {"7 Mod 3 =", "1"},
        {"5 + *", "5"},
        {"5 + * 3 =", "20"},
        // Entry keys.
        {"2 + ,", "0,"},
        {"5 , ,", "5,"},
        {"5 , 2 5", "5,25"},
        {"0 0 0", "0"},
        {"0 0 7", "7"},
        {"0 , 0 5", "0,05"},
        {"0 , 0 5 * 2 =", "10e-2"},
        {"0 , 5 - 0 =", "5e-1"},
        {"0 - 0 , 5 =", "-5e-1"},
        {"1 Backspase", "0"},
        {"1 Backspase 4", "4"},
        {"1 2 Backspase", "1"},
        {"1 2 CE", "0"},
        {"2 + 3 CE 4 =", "6"},
        {"2 + 3 C", "0"},
        {"2 + 3 C 7", "7"},
        {"2 + 3 C 4 =", "4"},
    };
    for (const auto& c : cases) {
        // One window serves all rows, so C has to remove the pending operators and brackets of the
        // row before.
        Keys("C");
        EXPECT_EQ(Keys(c.keys), c.display) << c.keys;
    }
}

// The panel shows the number of open brackets as "(=n" and is empty at zero. The refused "=" must
// leave the expression intact, so that closing the last bracket still yields 2 * ((1 + 1)) = 4. A
// closing bracket with nothing open is the second refusal, and C drops open brackets without a
// beep check.
TEST_F(CalcWindow, BracketPanelAndTheBeep) {
    Keys("2 * ( ( 1");
    EXPECT_EQ(form->Panel3->Caption().toStdString(), "(=2");
    Keys("+ 1 )");
    EXPECT_EQ(form->Panel3->Caption().toStdString(), "(=1");
    Keys("=");
    EXPECT_EQ(beeps, 1) << "= is refused while a bracket is open";
    EXPECT_EQ(Keys(") ="), "4");
    EXPECT_TRUE(form->Panel3->Caption().isEmpty());
    Keys(")");
    EXPECT_EQ(beeps, 2);
    Keys("( C");
    EXPECT_TRUE(form->Panel3->Caption().isEmpty());
}

// Int cuts towards zero, so -2,7 gives -2, and with Inv it keeps the fraction, so 2,5 gives 0,5.
// Not is the bitwise complement, which turns 5 into -6. 1/x of 4 is shown as 25 followed by zeros
// and e-32, which is 0,25 with its trailing zeros kept.
TEST_F(CalcWindow, FunctionKeys) {
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"5 +/-", "-5"},
        {"5 +/- +/-", "5"},
        {"2 , 5 +/-", "-2,5"},
        {"5 Not", "-6"},
        {"2 , 7 Int", "2"},
        {"2 , 7 +/- Int", "-2"},
        {"2 , 5 Inv Int", "0,5"},
        {"4 x^2", "16"},
        {"1 6 Inv x^2", "4"},
        {"4 +/- Inv x^2", kInvalid},
        {"2 x^3", "8"},
        {"3 +/- x^3", "-27"},
        {"4 1/x", "25000000000000000000000000000000e-32"},
        {"0 , 5 Inv Int", "0,5"},
        {"0 1/x", "Деление на нуль запрешено"},
        {"1 In", "0"},
        {"0 In", kInvalid},
        {"5 +/- In", kInvalid},
        {"1 0 0 log", "2"},
        {"0 log", kInvalid},
        {"pi", "3,14159265358979"},
        {"5 n!", "120"},
        {"0 n!", "1"},
        {"1 +/- n!", kInvalid},
        {"9 1 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 n!", "Что звезды собрался считать"},
    };
    for (const auto& c : cases) {
        Keys("C");
        // These keys leave Inv checked and C does not reset it here, so it is cleared by hand. If
        // it stayed on, the next row's "Inv" token would switch it off and the row would test the
        // plain function.
        form->Inv->SetChecked(false);
        EXPECT_EQ(Keys(c.keys), c.display) << c.keys;
        EXPECT_TRUE(form->Evaluator().NewNumber) << c.keys;
    }
    // The fractional factorial is Ramanujan's gamma approximation: 0,5! = gamma(1,5).
    Keys("C 0 , 5 n!");
    // The tolerance is wide because the approximation itself is inexact. The logarithm further
    // down is held to 1e-14, close to the 15 digits that the display offers.
    EXPECT_NEAR(double(Value(Display())), 0.886226925, 1e-3);
    Keys("C 4 , 5 n!");
    EXPECT_NEAR(double(Value(Display())), 52.3427778, 1e-3);
    Keys("C 2 In");
    EXPECT_NEAR(double(Value(Display())), std::log(2.0), 1e-14);
    // Inv stays checked after the non-trigonometric keys; the next digit starts anew.
    Keys("C 1 6 Inv x^2");
    EXPECT_TRUE(form->Inv->Checked());
    EXPECT_EQ(Keys("7"), "7");
}

// Angles are reduced by whole turns, so 450 degrees has the sine of 90 and 540 degrees has the
// tangent of 180. The tangent is refused at 90 and -90 degrees, the inverse sine of 2 lies outside
// -1 to 1, and the inverse hyperbolic cosine needs at least 1, so 0,5 is refused.
TEST_F(CalcWindow, TrigonometricKeys) {
    const struct {
        const char* unit;
        const char* keys;
        const char* display;
    } cases[] = {
        {"Градусы", "9 0 sin", "1"},
        {"Градусы", "3 0 sin", "0,5"},
        {"Градусы", "9 0 +/- sin", "-1"},
        {"Градусы", "2 7 0 sin", "-1"},
        {"Градусы", "4 5 0 sin", "1"},
        {"Градусы", "3 6 0 +/- sin", "0"},
        {"Градусы", "0 cos", "1"},
        {"Градусы", "1 8 0 cos", "-1"},
        {"Градусы", "6 0 cos", "0,5"},
        {"Градусы", "9 0 tg", kInvalid},
        {"Градусы", "9 0 +/- tg", kInvalid},
        {"Градусы", "4 5 tg", "1"},
        {"Градусы", "5 4 0 tg", "0"},
        {"Градусы", "2 Inv sin", kInvalid},
        {"Градусы", "1 Inv sin", "90"},
        {"Градусы", "0 , 5 Inv cos", "60"},
        {"Градусы", "1 Inv tg", "45"},
        {"Градусы", "0 , 5 Inv Hyp cos", kInvalid},
        {"Градусы", "1 Inv Hyp cos", "0"},
        {"Градусы", "0 Hyp sin", "0"},
        {"Радианы", "0 Hyp cos", "1"},
        {"Радианы", "0 sin", "0"},
        {"Радианы", "0 cos", "1"},
        {"Радианы", "1 Inv sin", "1,5707963267949"},
        {"Радианы", "9 0 Inv tg", kInvalid},
        {"Радианы", "1 Inv tg", "0,785398163397448"},
        {"Радианы", "0 Inv Hyp tg", "0"},
        {"Грады", "1 0 0 sin", "1"},
        {"Грады", "2 0 0 cos", "-1"},
        {"Грады", "1 Inv sin", "100"},
        {"Грады", "0 Hyp cos", "1"},
        {"Грады", "1 Inv Hyp cos", "0"},
    };
    for (const auto& c : cases) {
        Keys("C");
        Keys(c.unit);
        EXPECT_EQ(Keys(c.keys), c.display) << c.unit << ": " << c.keys;
        // Trigonometric keys clear both boxes even when the result is the error text. That is why
        // this loop needs no reset of Inv, unlike the one for the other function keys.
        EXPECT_FALSE(form->Inv->Checked()) << c.keys;
        EXPECT_FALSE(form->Hyp->Checked()) << c.keys;
        EXPECT_TRUE(form->Evaluator().NewNumber) << c.keys;
    }
    Keys("Радианы C 1 sin");
    EXPECT_NEAR(double(Value(Display())), std::sin(1.0), 1e-14);
    Keys("C 1 Hyp sin");
    EXPECT_NEAR(double(Value(Display())), std::sinh(1.0), 1e-13);
}

// Separates two kinds of failure. An argument outside the domain puts the message on the display
// without a box and still clears Inv. A display that cannot be read as a number raises one message
// box and stops the key before it changes anything.
TEST_F(CalcWindow, ConversionErrorStopsTheKeyAndKeepsTheDisplay) {
    testsupport::ScriptedMessageBoxes boxes;
    Keys("0 In");
    ASSERT_EQ(Display(), kInvalid);
    Keys("9 0");
    ASSERT_EQ(Display(), "90");
    // The 2 extends the 90 already on the display to 902, which the inverse sine refuses as well,
    // so the error text is back on the display for the next key to read.
    Keys("2 Inv sin"); // "Недопустимое значение"
    form->Inv->SetChecked(true);
    Keys("sin");
    // The count covers the whole test, so it also shows that the two earlier domain errors opened
    // no box.
    ASSERT_EQ(boxes.shown.size(), 1u) << "the message is no number for the argument test";
    EXPECT_EQ(Display(), kInvalid);
    EXPECT_TRUE(form->Inv->Checked()) << "a stopped key leaves the boxes alone";
}

// An untouched register recalls an empty text, whereas one emptied with MC recalls "0". M+ adds to
// the register and ends the entry, so the 3 after "7 M+" is a new number and the sum is 10. MC
// leaves the display alone, and C leaves the register alone.
TEST_F(CalcWindow, Memory) {
    EXPECT_EQ(Keys("5 MR"), "") << "nothing stored yet";
    EXPECT_EQ(Keys("C 7 M+"), "7");
    EXPECT_EQ(form->Panel4->Caption().toStdString(), "M");
    EXPECT_EQ(TOrvik_Calc_Enginer::MemoryText().toStdString(), "7");
    EXPECT_EQ(Keys("3 M+ C MR"), "10");
    EXPECT_EQ(Keys("2 , 5 MS 1 MR"), "2,5");
    EXPECT_EQ(Keys("MC"), "2,5");
    EXPECT_TRUE(form->Panel4->Caption().isEmpty());
    EXPECT_EQ(Keys("MR"), "0");
    EXPECT_EQ(Keys("4 MS C"), "0");
    // The register outlives the window.
    form = std::make_unique<TOrvik_Calc_Enginer>();
    EXPECT_EQ(Keys("MR"), "4");
}

// Follows one value through the bases, since a switch rewrites the display. 300 is 454 in octal (4
// * 64 + 5 * 8 + 4) and 12C in hexadecimal. Each base also enables just its own digits and swaps
// the angle units for the word sizes.
TEST_F(CalcWindow, NumberBasesAndWordSizes) {
    EXPECT_EQ(Keys("2 5 5 Hex"), "FF");
    EXPECT_EQ(form->Evaluator().NumberBase, 16);
    EXPECT_TRUE(form->RadioButton[8]->Checked());
    EXPECT_FALSE(form->RadioButton[5]->Checked()) << "word sizes and angle units share their panel";
    for (int k = 8; k <= 11; ++k) EXPECT_TRUE(form->RadioButton[k]->Visible());
    for (int k = 5; k <= 7; ++k) EXPECT_FALSE(form->RadioButton[k]->Visible());
    for (int k : {29, 30, 25, 26, 27, 28, 2, 3}) EXPECT_TRUE(form->SpeedButton[k]->Enabled()) << k;
    for (int k : {48, 39, 45, 49, 31, 37, 38}) EXPECT_FALSE(form->SpeedButton[k]->Enabled()) << k;
    EXPECT_EQ(Keys("A"), "A") << "a base change starts a new number";
    EXPECT_EQ(Keys("+ 5 ="), "F");
    EXPECT_EQ(Keys("x^2"), "E1") << "function keys read and write the selected base";
    EXPECT_EQ(Keys("Dec"), "225");
    EXPECT_TRUE(form->RadioButton[5]->Checked());

    EXPECT_EQ(Keys("C 3 0 0 Oct"), "454");
    for (int k : {2, 3}) EXPECT_FALSE(form->SpeedButton[k]->Enabled()) << k;
    EXPECT_EQ(Keys("Hex"), "12C");
    Keys("1байт");
    // 300 is 100101100 in binary. Cutting to one byte keeps the leading eight digits, giving
    // 10010110, and not the low eight bits 00101100.
    EXPECT_EQ(Keys("Bin"), "10010110") << "the first eight of nine digits";
    EXPECT_TRUE(form->RadioButton[8]->Checked());
    for (int k : {14, 15, 11, 12, 5, 1}) EXPECT_FALSE(form->SpeedButton[k]->Enabled()) << k;
    EXPECT_EQ(Keys("11111111111111111111 2байта"), "1111111111111111");
    Keys("1байт");
    EXPECT_EQ(Display(), "11111111");
    // 11111111 + 1 is 100000000, nine digits. The same cut keeps the first eight, so the result is
    // 10000000, which the switch to decimal then reads as 128.
    EXPECT_EQ(Keys("+ 1 ="), "10000000") << "= cuts its result to the word size";
    EXPECT_EQ(Keys("Dec"), "128");

    // Choosing Dec checks degrees whatever unit was checked.
    Keys("Радианы Hex Dec");
    EXPECT_TRUE(form->RadioButton[5]->Checked());
    // The fraction is dropped and not rounded: 2,7 becomes 2, binary 10, where rounding would have
    // given 11.
    EXPECT_EQ(Keys("C 2 , 7 Bin"), "10");
}

// The switch is already checked when the conversion fails, so the window has to put the check back
// on the old base as well as keep its number base. C then clears the message and the next change
// works.
TEST_F(CalcWindow, ABaseChangeThatCannotReadTheDisplayKeepsTheBase) {
    testsupport::ScriptedMessageBoxes boxes;
    Keys("0 In Hex");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Display(), kInvalid);
    EXPECT_EQ(form->Evaluator().NumberBase, 10);
    EXPECT_TRUE(form->RadioButton[2]->Checked());
    EXPECT_FALSE(form->RadioButton[1]->Checked());
    EXPECT_EQ(Keys("C 1 5 Hex"), "F");
}

// Cyrillic letters stand for the keys they share on a Russian keyboard: "фисвуа" lies on A to F
// and "з" on P, which gives pi. A digit that the base lacks is still taken by the window but has
// no effect, so "189" in octal leaves "1" and "1012" in binary leaves "101".
TEST_F(CalcWindow, Keyboard) {
    const struct {
        const char* typed; // characters typed one by one
        const char* base;
        const char* display;
    } cases[] = {
        {"12+3\r", "Dec", "15"},
        {"2*(1+3)\r", "Dec", "8"},
        {"8/4-1\r", "Dec", "1"},
        {"5,5", "Dec", "5,5"},
        {"12\b", "Dec", "1"},
        {"12\x1b", "Dec", "0"},
        {"ф", "Dec", "0"},
        {"з", "Dec", "3,14159265358979"},
        {"1фисвуа", "Hex", "1ABCDEF"},
        {"19", "Hex", "19"},
        {"189", "Oct", "1"},
        {"1012", "Bin", "101"},
        {"з", "Hex", "3,14159265358979"},
    };
    for (const auto& c : cases) {
        // The base is chosen before C, because a switch converts whatever the previous row left on
        // the display.
        Keys(c.base);
        Keys("C");
        for (QChar ch : QString::fromUtf8(c.typed)) EXPECT_TRUE(Type(QString(ch))) << c.typed;
        EXPECT_EQ(Display(), c.display) << c.typed;
    }
    Keys("Dec C");
    // Other characters pass on; Latin letters are not mapped.
    for (const char* passes : {"a", "A", "=", "x", " "}) EXPECT_FALSE(Type(QString::fromLatin1(passes))) << passes;
    EXPECT_EQ(Display(), "0");
    // Every control of the window: the form sees the keys first.
    EXPECT_TRUE(Type(QStringLiteral("7"), form->SpeedButton[19]->Widget()));
    // The same entry grows to 7891 although each character goes to a different control, so focus
    // does not decide where typing ends up.
    EXPECT_TRUE(Type(QStringLiteral("8"), form->RadioButton[1]->Widget()));
    EXPECT_TRUE(Type(QStringLiteral("9"), form->Inv->Widget()));
    EXPECT_TRUE(Type(QStringLiteral("1"), form.get()));
    EXPECT_EQ(Display(), "7891");
}

// Writing uses 15 significant digits and a comma, and turns to an exponent from 1E15 upwards and
// below 0,0001. Negative zero loses its sign. Reading takes either decimal mark and outer blanks,
// but refuses hexadecimal digits, an unfinished exponent and a value beyond the range.
TEST(CalcMachineNumbers, ReadingAndWritingDisplayTexts) {
    const struct {
        long double value;
        const char* text;
    } written[] = {
        {0.5L, "0,5"},           {-2.0L, "-2"},          {1.0L / 3, "0,333333333333333"},
        {1e14L, "100000000000000"}, {1e15L, "1E15"},     {0.0001L, "0,0001"},
        {0.00001L, "1E-5"},      {-1.5e-7L, "-1,5E-7"},  {0.0L, "0"},
        {-0.0L, "0"},            {2.0L / 3 * 1e20L, "6,66666666666667E19"},
    };
    for (const auto& c : written) EXPECT_EQ(calc::FloatToStr(c.value).toStdString(), c.text) << c.text;
    EXPECT_EQ(calc::FloatToStr(HUGE_VALL).toStdString(), "INF");

    const struct {
        const char* text;
        long double value;
    } read[] = {{"1,5", 1.5L}, {"1.5", 1.5L}, {" -2 ", -2.0L}, {"+3", 3.0L}, {"25e-1", 2.5L}, {",5", 0.5L}, {"7,", 7.0L}};
    // Exact comparison is fine because these values, such as 1.5 and 2.5, have exact binary forms.
    for (const auto& c : read) EXPECT_EQ(calc::StrToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char* bad : {"", "abc", "1,2,3", "FF", "1e", "--1", "1e99999"})
        EXPECT_THROW(calc::StrToFloat(QString::fromLatin1(bad)), calc::CalcConvertError) << bad;
    // The conversion error is the general exception, so the application shows its text.
    try {
        calc::StrToFloat(QStringLiteral("word"));
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message().toStdString(), "'word' is not a valid floating point value");
    }
}

TEST_F(CalcWindow, CopyAndPaste) {
    Keys("1 2 , 5");
    testsupport::UserClick(form->N2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "12,5");
    QApplication::clipboard()->setText(QStringLiteral("word"));
    testsupport::UserClick(form->N3);
    EXPECT_EQ(Display(), "word") << "pasted unchanged";
    // A paste counts as a finished number, so the digit replaces the pasted text and does not
    // extend it.
    EXPECT_EQ(Keys("4"), "4");
    EXPECT_EQ(form->N2->Caption().toStdString(), "Копировать  Ctrl+C");
    // "Ctrl+C" is only part of the caption. The menu items hold no shortcut of their own.
    EXPECT_EQ(form->N2->ShortCut(), 0);
    EXPECT_EQ(form->N3->ShortCut(), 0);
}

TEST_F(CalcWindow, KeyGridLayout) {
    const char* const rows[5][10] = {
        {"MC", "F-E", "(", ")", "7", "8", "9", "/", "Mod", "And"},
        {"MR", "dms", "Exp", "In", "4", "5", "6", "*", "Or", "Xor"},
        {"MS", "sin", "x^y", "log", "1", "2", "3", "-", "Lsh", "Not"},
        {"M+", "cos", "x^3", "n!", "0", "+/-", ",", "+", "=", "Int"},
        {"pi", "tg", "x^2", "1/x", "A", "B", "C", "D", "E", "F"},
    };
    // The window must be shown and its events processed first, because the visibility and
    // positions read below are settled only then.
    form->Show();
    QApplication::processEvents();
    for (int row = 0; row < 5; ++row) {
        int lastX = -1;
        for (int column = 0; column < 10; ++column) {
            // The search goes by caption, so "C" needs the object name as well, or the clear key
            // could be taken for the hexadecimal digit. Each key must then lie to the right of the
            // one before it in its row.
            vcl::TButton* key = nullptr;
            for (vcl::TButton* k : form->SpeedButton)
                if (k && k->Widget() && k->Caption() == QString::fromUtf8(rows[row][column]) &&
                    (rows[row][column] != std::string("C") || k->Name() == QLatin1String("SpeedButton25")))
                    key = k;
            ASSERT_NE(key, nullptr) << rows[row][column];
            QWidget* w = key->Widget();
            EXPECT_TRUE(w->isVisible()) << rows[row][column];
            EXPECT_GT(w->x(), lastX) << rows[row][column];
            EXPECT_GE(w->width(), 30) << rows[row][column];
            lastX = w->x();
        }
    }
    // These entries exist as objects but have no widget, which is why the search above tests
    // Widget() before using a key.
    for (int k = 51; k <= 55; ++k) EXPECT_EQ(form->SpeedButton[k]->Widget(), nullptr) << k;
    // Clicking a real button runs its key.
    static_cast<QPushButton*>(form->SpeedButton[1]->Widget())->click();
    EXPECT_EQ(Display(), "7");
    form->Close();
}

TEST_F(CalcWindow, ShownModallyThroughItsPairAndNotifiesTheHost) {
    // Stands in for the host window and counts the messages sent to its handle. Other events go on
    // to QWidget.
    struct Host : QWidget {
        int messages = 0;
        bool event(QEvent* e) override {
            if (e->type() == vcl::WindowMessageEvent::EventType) {
                ++messages;
                return true;
            }
            return QWidget::event(e);
        }
    } host;
    vaskel::TWindowPair pair([] { return new TOrvik_Calc_Enginer; });
    TOrvik_Calc_Enginer::MemoryText() = QStringLiteral("9");
    std::string seen;
    {
        // Show blocks until the window closes, so the steps are queued beforehand and run inside
        // the modal loop. With 9 in memory the keys compute 9 + 1. The result is copied before C
        // clears the display and is checked after the window has closed.
        testsupport::ModalScript script;
        script.Then([&](vcl::TForm& shown) {
            auto& calc = static_cast<TOrvik_Calc_Enginer&>(shown);
            EXPECT_EQ(calc.Display().toStdString(), "0");
            EXPECT_EQ(calc.Evaluator().TokenCount, 0) << "each window starts with an empty list";
            calc.SpeedButton36Click(nullptr); // MR
            calc.SpeedButton18Click(nullptr); // +
            calc.SpeedButton13Click(nullptr); // 1
            calc.SpeedButton19Click(nullptr); // =
            seen = calc.Display().toStdString();
            calc.SpeedButton56Click(nullptr); // Esc is C: it never closes the window
            EXPECT_TRUE(calc.Modal());
            shown.Close();
        });
        EXPECT_EQ(pair.Show(0, vcl::Handle(&host)), vcl::mrCancel);
    }
    EXPECT_EQ(seen, "10");
    EXPECT_EQ(host.messages, 1);
    // Closing ends the modal loop with mrCancel but keeps the object, and only Free destroys it
    // and resets the pointer.
    ASSERT_NE(pair.Window(), nullptr) << "closing does not free the window";
    pair.Free();
    EXPECT_EQ(pair.Window(), nullptr);
}

} // namespace
