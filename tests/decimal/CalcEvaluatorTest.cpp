// The calculator's token list driven by key sequences.
#include "DecimalTestSupport.h"

#include "companion/decimal/CalcEvaluator.h"

#include <QHash>
#include <QStringList>

using namespace calc;
using namespace decimaltest;

namespace {

class CalcEvaluatorTest : public DecimalTest {
protected:
    void SetUp() override
    {
        DecimalTest::SetUp();
        // Refused keys are counted through this callback, so a test can tell a key that was
        // rejected from one that merely left the display unchanged.
        calc.beep = [this] { ++beeps; };
    }

    // Keys separated by blanks; a number is typed digit by digit.
    std::string Keys(const char* sequence)
    {
        using Op = CalcEvaluator::Operator;
        const QHash<QString, Op> operators = {{"+", Op::Add}, {"-", Op::Subtract}, {"*", Op::Multiply},
                                              {"/", Op::Divide}, {"Mod", Op::Mod}, {"And", Op::And},
                                              {"Or", Op::Or},   {"Xor", Op::Xor},  {"Lsh", Op::Lsh},
                                              {"^", Op::Power}};
        for (const QString& key : QString::fromUtf8(sequence).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The table is searched for the whole key first, so a lone "-" is the subtract
            // operator, while "-7" is not found there and reaches DigitKey as '-' and then '7'.
            // Fractions are typed with a comma the same way, as in "1,5".
            if (operators.contains(key))
                calc.OperatorKey(operators.value(key));
            else if (key == QLatin1String("InvLsh"))
                calc.OperatorKey(Op::Lsh, true);
            else if (key == QLatin1String("("))
                calc.OpenParenKey();
            else if (key == QLatin1String(")"))
                calc.CloseParenKey();
            else if (key == QLatin1String("="))
                calc.EqualsKey();
            else if (key == QLatin1String("C"))
                calc.ClearKey();
            else
                for (QChar c : key)
                    calc.DigitKey(c);
        }
        // The evaluator is not cleared here, so a later call continues the same calculation. Tests
        // use this to look at the display halfway and must call ClearKey for a fresh start.
        return calc.display.toStdString();
    }

    CalcEvaluator calc;
    int beeps = 0;
};

// Operators of equal rank group from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64. An operator with no new
// number reuses the displayed one, so 5 + * 3 is 5 + 5 * 3 = 20. An opening bracket right after a
// digit does not end that number: in 2 ( 3 + 4 ) the digits join to 23, giving 27. Mod takes the
// sign of the dividend, hence -7 Mod 2 = -1.
TEST_F(CalcEvaluatorTest, KeySequences)
{
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"2 + 3 * 4 =", "14"},
        {"2 * 3 +", "6"},
        {"2 * 3 + 4 =", "10"},
        {"8 / 4 / 2 =", "1"},
        {"2 ^ 3 ^ 2 =", "64"},
        {"5 + * 3 =", "20"},
        {"2 * ( 1 + 3 )", "4"},
        {"2 * ( 1 + 3 ) =", "8"},
        {"7 ( )", "7"},
        {"2 ( 3 + 4 ) =", "27"},
        {"3 Lsh 2 =", "12"},
        {"5 InvLsh 1 =", "25000000000000000000000000000000e-31"}, // quotients keep their zeros
        {"5 Lsh 0 =", "5"},
        {"-7 Mod 2 =", "-1"},
        {"7 Mod 3 =", "1"},
        {"12 And 10 =", "8"},
        {"12 Or 10 =", "14"},
        {"12 Xor 10 =", "6"},
        {"0 And 0 =", "0"},
        {"2 + 3 = * 4 =", "20"},
        {"1 / 3 =", "33333333333333333333333333333333e-32"},
        {"1 / 4 =", "25000000000000000000000000000000e-32"},
        {"10 ^ 40 =", "10000000000000000000000000000000e9"},
        {"1 Lsh 40 =", "1099511627776"},
        {"2 - 5 =", "-3"},
        {"1,5 * 2 =", "3"},
    };
    for (const auto& c : cases) {
        calc.ClearKey();
        EXPECT_EQ(Keys(c.keys), c.display) << c.keys;
    }
}

// A key sequence may be folded early only as far as precedence allows. After 2 * 3 + the list
// holds 6 +, then 4 * 5 must wait for its last factor: 6 + 4 * 5 * 6 = 126. In the last case the
// product is formed before Or, so 1 Or 6 = 7.
TEST_F(CalcEvaluatorTest, PrecedenceSurvivesEarlyEvaluation)
{
    EXPECT_EQ(Keys("2 * 3 +"), "6");
    EXPECT_EQ(Keys("4 * 5 *"), "5"); // the pending "+" keeps the product back
    EXPECT_EQ(Keys("6 ="), "126");
    calc.ClearKey();
    EXPECT_EQ(Keys("2 ^ 3 *"), "8");
    EXPECT_EQ(Keys("5 ="), "40");
    calc.ClearKey();
    EXPECT_EQ(Keys("1 Or 2 * 3 ="), "7");
}

// panel3 shows the number of brackets still open and is empty at zero. Each closing key reduces
// just the innermost group: 2 + 3 = 5, then 1 + 5 = 6, and "=" finally multiplies by the waiting
// 2.
TEST_F(CalcEvaluatorTest, BracketsNest)
{
    EXPECT_EQ(Keys("2 * ( 1 + ( 2 + 3"), "3");
    EXPECT_EQ(calc.panel3.toStdString(), "(=2");
    EXPECT_EQ(Keys(")"), "5");
    EXPECT_EQ(calc.panel3.toStdString(), "(=1");
    EXPECT_EQ(Keys(")"), "6");
    EXPECT_TRUE(calc.panel3.isEmpty());
    EXPECT_EQ(Keys("="), "12");
    calc.ClearKey();
    EXPECT_EQ(Keys("( ( 1 + 2 ) * ( 3 + 4 ) ) * 2 ="), "42");
}

TEST_F(CalcEvaluatorTest, BracketKeysThatAreRefused)
{
    EXPECT_EQ(Keys("5 )"), "5");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(calc.TokenCount, 0);
    // The 5 is still being typed when the bracket opens, so the next digit makes it 52. With the
    // bracket open, "=" is refused and the display stays at 3; closing it gives 52 + 3 = 55.
    EXPECT_EQ(Keys("( 2 + 3 ="), "3");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Keys(") ="), "55"); // the refused ")" left the 5 being typed
}

// The wording depends on the route: a "/" finished by "=" gives one message, while closing a
// bracket or using Mod gives the other. Both texts are compared exactly, so they must not be
// merged.
TEST_F(CalcEvaluatorTest, DivisionByZeroMessages)
{
    EXPECT_EQ(Keys("5 / 0 ="), "Деление на нуль нельзя");
    EXPECT_EQ(Keys("="), "Деление на нуль нельзя"); // the failed division stays in the list
    calc.ClearKey();
    EXPECT_EQ(Keys("( 5 / 0 )"), "Делить на нуль нельзя");
    calc.ClearKey();
    EXPECT_EQ(Keys("5 Mod 0 ="), "Делить на нуль нельзя");
    calc.ClearKey();
    // A zero written otherwise reaches the division and still shows a message.
    EXPECT_EQ(Keys("5 / 0,0 ="), "Деление на нуль нельзя");
}

TEST_F(CalcEvaluatorTest, ErrorValuesShowAMessage)
{
    EXPECT_EQ(Keys("-8 ^ 0,5 ="), "Недопустимое значение");
    calc.ClearKey();
    EXPECT_EQ(Keys("0 ^ -1 ="), "Недопустимое значение");
}

TEST_F(CalcEvaluatorTest, NegativeBitOperandStopsTheKey)
{
    // Typing the operands raises nothing; the negative value is rejected when "=" evaluates the
    // And. The exception leaves EqualsKey, so the caller has to catch it.
    Keys("-5 And 3");
    EXPECT_THROW(calc.EqualsKey(), CalcConvertError);
}

// With nothing typed, each operator press still takes up one token, which fills the list exactly
// to kCapacity without a beep. From then on an operator, a bracket and "=" must each beep once and
// leave the count alone.
TEST_F(CalcEvaluatorTest, CapacityIsGuarded)
{
    for (int k = 0; k < CalcEvaluator::kCapacity; ++k)
        calc.OperatorKey(CalcEvaluator::Operator::Add);
    EXPECT_EQ(calc.TokenCount, CalcEvaluator::kCapacity);
    EXPECT_EQ(beeps, 0);
    calc.OperatorKey(CalcEvaluator::Operator::Add);
    calc.OpenParenKey();
    calc.EqualsKey();
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(calc.TokenCount, CalcEvaluator::kCapacity);
}

// Long runs of nines or zeros are taken as rounding noise. 299999Z-5 is 2.99999 and becomes 3, but
// 29999Z-4 has one nine fewer and is kept. Otherwise Z is rewritten as e, and a plus sign in the
// exponent is dropped.
TEST_F(CalcEvaluatorTest, NormalizeResult)
{
    const struct {
        const char *in, *out;
    } cases[] = {{"500000001Z-8", "5"}, {"299999Z-5", "3"},   {"29999Z-4", "29999e-4"}, {"-299999Z-5", "-3"},
                 {"-25Z-1", "-25e-1"},  {"1Z+3", "1e3"},      {"0", "0"},               {"123", "123"},
                 {"Inf", "Inf"},        {"15Z-1", "15e-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(CalcEvaluator::NormalizeResult(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
}

// Going to another base drops the sign and the fraction: "-5" gives 5 and "2,7" gives binary 10.
// Zero becomes empty text, which converts back to 0. In hexadecimal "1E" must be read as the
// digits 1 and E, that is 30, not as the start of an exponent.
TEST_F(CalcEvaluatorTest, BaseConversions)
{
    EXPECT_EQ(CalcEvaluator::DecToBaseText("-5", 16).toStdString(), "5");
    EXPECT_EQ(CalcEvaluator::DecToBaseText("2,7", 2).toStdString(), "10");
    EXPECT_EQ(CalcEvaluator::DecToBaseText("0", 8).toStdString(), "");
    EXPECT_EQ(CalcEvaluator::DecToBaseText("255", 16).toStdString(), "FF");
    EXPECT_EQ(CalcEvaluator::DecToBaseText("511", 8).toStdString(), "777");
    EXPECT_THROW(CalcEvaluator::DecToBaseText(QStringLiteral("Деление на нуль нельзя"), 16), CalcConvertError);
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("FF", 16).toStdString(), "255");
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("1D", 16).toStdString(), "29");
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("1E", 16).toStdString(), "30");
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("777", 8).toStdString(), "511");
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("1011", 2).toStdString(), "11");
    EXPECT_EQ(CalcEvaluator::BaseTextToDec("", 2).toStdString(), "0");
}

TEST_F(CalcEvaluatorTest, OperatorsWorkInTheSelectedBase)
{
    calc.NumberBase = 16;
    EXPECT_EQ(Keys("F +"), "F");
    EXPECT_EQ(Keys("1 ="), "10");
    calc.ClearKey();
    calc.NumberBase = 2;
    calc.WordSizeChars = 8;
    // 255 * 3 = 765 is 1011111101 in binary. The cut keeps the leading digits, so the result is
    // 10111111 and not the low byte 11111101.
    EXPECT_EQ(Keys("11111111 * 11 ="), "10111111"); // 765 cut to the first eight binary digits
}

// After "=" the list holds a "|" in slot 1 and the result in slot 2 with mark '0'; slots count
// from 1. The result can still serve as the left operand of a following operator, as in 2 + 3 = *
// 4.
TEST_F(CalcEvaluatorTest, EqualsLeavesAnInertResult)
{
    Keys("2 + 3 =");
    EXPECT_EQ(calc.TokenCount, 2);
    EXPECT_EQ(calc.TokenItems[2].toStdString(), "5");
    EXPECT_EQ(calc.TokenMarks[2], QLatin1Char('0'));
    EXPECT_EQ(calc.TokenItems[1].toStdString(), "|");
    calc.ClearKey();
    EXPECT_EQ(calc.TokenCount, 0);
    EXPECT_EQ(calc.display.toStdString(), "0");
}

} // namespace
