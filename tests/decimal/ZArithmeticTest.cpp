// Comparison, the four operations, integer power and rounding.
#include "DecimalTestSupport.h"

using namespace calc;
using namespace decimaltest;

namespace {

class ZArithmeticTest : public DecimalTest {};

// The order depends on value, not on stored form, so 1 equals 1.000 and 0 equals -0. An error
// value compares as zero, which means callers cannot detect errors by comparing.
TEST_F(ZArithmeticTest, Comparison)
{
    const struct {
        const char *x, *y;
        int order;
    } cases[] = {{"1", "1.000", 0},  {"inf", "inf", 0},   {"-inf", "-inf", 0}, {"-inf", "5", -1}, {"-inf", "-1E900", -1},
                 {"inf", "-inf", 1}, {"5", "inf", -1},   {"-2", "-3", 1},     {"0", "-0", 0},   {"-7", "0", -1},
                 {"0.001", "0", 1},  {"1E-30", "1E-31", 1}, {"123", "124", -1}, {"-1.5", "-1.49", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CompareZR(Z(c.x), Z(c.y)), c.order) << c.x << " vs " << c.y;
    EXPECT_EQ(CompareZR(Z("5"), MakeErrorZR(5)), 1);
    EXPECT_EQ(CompareZR(MakeErrorZR(2), ZeroZR()), 0);
    // The orders of these two numbers lie near opposite ends of the 64-bit range, so their
    // difference would overflow; a comparison by subtracting orders would give the wrong sign
    // here.
    ZReal tiny = EpsZR(), huge = Z("1E9223372036854775807");
    EXPECT_EQ(CompareZR(tiny, huge), -1);
    EXPECT_EQ(CompareZR(NegZR(tiny), NegZR(huge)), 1);
}

// Two operands as text and the expected printed result. In printed values Z separates the digits
// from a power of ten: 3Z-1 is 0.3 and -375Z-2 is -3.75.
struct BinaryCase {
    const char *x, *y, *result;
};

// The rows cover sign combinations, carries (999 + 1), borrows (1000 - 1), operands of very
// different size, and a zero on either side, where subtraction must still negate the right
// operand: 0 - 0.5 is -5Z-1.
TEST_F(ZArithmeticTest, AdditionAndSubtraction)
{
    const BinaryCase sums[] = {{"0.1", "0.2", "3Z-1"},   {"-5", "5", "0"},      {"5", "-5", "0"},
                               {"1", "1E-40", "1"},      {"1", "1E-2000", "1"}, {"999", "1", "1000"},
                               {"-1.5", "-2.25", "-375Z-2"}, {"1E1000", "1", "1Z+1000"}, {"2", "-3", "-1"}};
    for (const auto& c : sums)
        EXPECT_EQ(S(AddZR(Z(c.x), Z(c.y))), c.result) << c.x << " + " << c.y;
    const BinaryCase differences[] = {{"1", "1", "0"},     {"1", "0.001", "999Z-3"}, {"-1", "-3", "2"},
                                      {"3", "5", "-2"},    {"1000", "1", "999"},     {"-2", "3", "-5"},
                                      {"1E-2000", "1", "-1"}, {"0.5", "0", "5Z-1"},
                                      {"0", "0.5", "-5Z-1"},  {"-0.25", "0", "-25Z-2"},  {"0", "-0.05", "5Z-2"}};
    for (const auto& c : differences)
        EXPECT_EQ(S(SubZR(Z(c.x), Z(c.y))), c.result) << c.x << " - " << c.y;

    // Full cancellation has to leave one canonical zero with a plus sign and exponent 0. Record is
    // used because the printed text would not show a stray exponent or sign as directly.
    const ZReal zero = SubZR(Z("1"), Z("1"));
    EXPECT_EQ(Record(zero), "+0e0");
    // The small addend goes through the negligible test, not through thousands of zeros.
    EXPECT_EQ(AddZR(Z("1"), Z("1E-2000")).digits.size(), 1u);
    // Error values act as zero in sums and differences, so the other operand passes through and
    // the error is not carried on in the result.
    EXPECT_EQ(S(AddZR(Z("5"), MakeErrorZR(2))), "5");
    EXPECT_EQ(S(SubZR(Z("0.5"), MakeErrorZR(2))), "5Z-1");
}

TEST_F(ZArithmeticTest, AdditionTruncatesWhatLiesBelowTheRoundingPosition)
{
    // The addend lies wholly below the kept digits and is dropped, not rounded in.
    EXPECT_EQ(S(AddZR(Z("1"), Z("5E-32"))), "1");
    // Operand order matters at the last digit. With the small number first, 5E-32 is half a unit
    // of the 32nd digit and counts as 1E-31, so swapping the operands of an addition can change
    // results.
    EXPECT_EQ(S(AddZR(Z("5E-32"), Z("1"))), "10000000000000000000000000000001Z-31");
}

// Opposite infinities added, or equal ones subtracted, give plain 0 rather than an error. In the
// other rows the infinite operand decides the result, with its sign turned when it is subtracted.
TEST_F(ZArithmeticTest, InfinityTablesOfAdditionAndSubtraction)
{
    const BinaryCase sums[] = {{"-5", "-inf", "-Inf"}, {"-inf", "-5", "-Inf"}, {"inf", "-inf", "0"},
                               {"-inf", "inf", "0"},   {"-inf", "-inf", "-Inf"}, {"inf", "inf", "Inf"},
                               {"inf", "5", "Inf"},    {"5", "inf", "Inf"},     {"inf", "-5", "Inf"},
                               {"-inf", "5", "-Inf"},  {"-5", "inf", "Inf"},    {"0", "inf", "Inf"}};
    for (const auto& c : sums)
        EXPECT_EQ(S(AddZR(Z(c.x), Z(c.y))), c.result) << c.x << " + " << c.y;
    const BinaryCase differences[] = {{"inf", "-inf", "Inf"}, {"inf", "-5", "Inf"}, {"-inf", "inf", "-Inf"},
                                      {"-5", "inf", "-Inf"},  {"-inf", "-inf", "0"}, {"inf", "inf", "0"},
                                      {"inf", "5", "Inf"},    {"5", "-inf", "Inf"},  {"5", "inf", "-Inf"},
                                      {"-inf", "5", "-Inf"}};
    for (const auto& c : differences)
        EXPECT_EQ(S(SubZR(Z(c.x), Z(c.y))), c.result) << c.x << " - " << c.y;
}

// An error prints as a run of zeros whose length tells the kind: six for a product on the positive
// side, seven on the negative. The stored form of the finite factor matters: inf * -50 is -Inf,
// but inf * -5E1, the same value with a stored exponent of 1, is an error.
TEST_F(ZArithmeticTest, MultiplicationAndItsInfinityTable)
{
    const BinaryCase products[] = {
        {"2", "3", "6"},           {"12", "34", "408"},       {"-1.5", "4", "-60Z-1"},
        {"0", "123", "0"},         {"inf", "inf", "000000"},  {"-inf", "-inf", "000000"},
        {"inf", "5E1", "000000"},  {"-5E1", "-inf", "000000"}, {"inf", "-inf", "0000000"},
        {"-inf", "inf", "0000000"}, {"inf", "-5E1", "0000000"}, {"5E1", "-inf", "0000000"},
        {"-inf", "5E1", "0000000"}, {"inf", "-50", "-Inf"},    {"inf", "5", "Inf"},
        {"-inf", "-5", "Inf"},     {"inf", "0", "0"},
    };
    for (const auto& c : products)
        EXPECT_EQ(S(MultZR(Z(c.x), Z(c.y))), c.result) << c.x << " * " << c.y;
    // The last failing row of the table was a negative product, so the error text is produced anew
    // before it is checked.
    MultZR(Z("inf"), Z("inf"));
    EXPECT_TRUE(CalcErrorText.contains(QStringLiteral("плюс бесконечность")));
    EXPECT_EQ(S(MultZR(Z("11111111111111111111"), Z("11111111111111111111"))), "12345679012345679012098765432099Z+7");
}

TEST_F(ZArithmeticTest, Division)
{
    EXPECT_EQ(S(DivZR(Z("1"), Z("3"))), "33333333333333333333333333333333Z-32");
    // One sign, 32 digits and the four characters of "e-32" make 37, which shows that no guard
    // digits stay in the stored quotient.
    EXPECT_EQ(Record(DivZR(Z("1"), Z("3"))).size(), 1 + 32 + 4u);
    EXPECT_EQ(S(DivZR(Z("2"), Z("3"))), "66666666666666666666666666666667Z-32");
    EXPECT_EQ(S(DivZR(Z("0"), Z("7"))), "0");
    // Quotients keep their zero digits at the bottom.
    EXPECT_EQ(S(DivZR(Z("-7"), Z("2"))), "-35000000000000000000000000000000Z-31");
    EXPECT_EQ(S(DivZR(Z("1"), Z("1E-40"))), "10000000000000000000000000000000Z+9");
    EXPECT_EQ(S(InvZR(Z("8"))), "12500000000000000000000000000000Z-32");
    EXPECT_EQ(S(DivZR(Z("1"), Z("0"))), "00000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция DivZR: Деление на ноль"));
    // An error value as divisor counts as zero and gives the same division error.
    EXPECT_EQ(S(DivZR(Z("1"), MakeErrorZR(3))), "00000");
    EXPECT_EQ(S(DivZR(Z("inf"), Z("2"))), "Inf");
    EXPECT_EQ(S(DivZR(Z("2"), Z("-inf"))), "0");
    // The square keeps one digit more than the working precision.
    EXPECT_EQ(Record(SqrZR(Z("12345678901234567"))), "+152415787532388345526596755677489e0");
}

// Multiplying adds exponents: 9E18 + 9E18 exceeds the 64-bit limit of about 9.22E18. Overflow in a
// product ends in an error value, but in a quotient it ends in a signed infinity. Underflow gives
// 0 in both.
TEST_F(ZArithmeticTest, ExponentRangeIsGuarded)
{
    const ZReal big = Z("1E9000000000000000000");
    EXPECT_EQ(S(MultZR(big, big)), "000000");
    EXPECT_EQ(S(MultZR(big, NegZR(big))), "0000000");
    EXPECT_EQ(S(MultZR(EpsZR(), Z("1E-5"))), "0");
    EXPECT_EQ(S(DivZR(big, EpsZR())), "Inf");
    EXPECT_EQ(S(DivZR(NegZR(big), EpsZR())), "-Inf");
    EXPECT_EQ(S(DivZR(EpsZR(), big)), "0");
    EXPECT_EQ(S(SubZR(EpsZR(), big)), "-1Z+9000000000000000000");
}

TEST_F(ZArithmeticTest, IntegerPower)
{
    EXPECT_EQ(S(IntPowZR(Z("2"), 10)), "1024");
    EXPECT_EQ(S(IntPowZR(Z("-2"), 3)), "-8");
    EXPECT_EQ(S(IntPowZR(Z("2"), -2)), "25000000000000000000000000000000Z-32");
    EXPECT_EQ(S(IntPowZR(Z("0"), 0)), "1");
    EXPECT_EQ(S(IntPowZR(Z("-3"), 2)), "9");
    EXPECT_EQ(S(IntPowZR(Z("1.5"), 1)), "15Z-1");
    // 2 to the power 2^32 + 1: the whole 64-bit exponent counts.
    const ZReal p = IntPowZR(Z("2"), 4294967297LL);
    // If the exponent were cut to 32 bits it would be 1, and the result 2 with order 0.
    EXPECT_EQ(OrderOf(p), 1292913986);
    // 92233720368547758 is INT64_MAX div 100 and is the largest exponent accepted. One more, in
    // either direction, gives an error value, with a separate message for each bound.
    EXPECT_EQ(S(IntPowZR(Z("0.5"), 92233720368547758LL)), "23050517273643280271323225707676Z-27765116442616817");

    CalcErrorFlag = false;
    EXPECT_EQ(S(IntPowZR(Z("2"), 92233720368547759LL)), "00000000");
    EXPECT_TRUE(CalcErrorText.endsWith(QStringLiteral("Power =    92233720368547759 ,что больше 92233720368547758.")));
    EXPECT_EQ(S(IntPowZR(Z("2"), -92233720368547759LL)), "00000000");
    EXPECT_TRUE(CalcErrorText.endsWith(QStringLiteral(" ,что меньше -92233720368547758.")));
}

// Mode -1 drops the fraction, mode 0 rounds halves away from zero, and mode 1 moves away from
// zero. Mode 1 does so even for a written zero fraction: 2.0 becomes 3. For 0.05, whose first
// digit lies below the tenths, all three modes give 0, and 1E3 has no fraction to touch.
TEST_F(ZArithmeticTest, RoundingToAnInteger)
{
    const struct {
        const char* x;
        std::int8_t mode;
        const char* record;
    } cases[] = {{"2.5", -1, "+2e0"},  {"2.5", 0, "+3e0"},   {"2.5", 1, "+3e0"},   {"-2.5", 0, "-3e0"},
                 {"-2.5", -1, "-2e0"}, {"-2.4", 1, "-3e0"},  {"0.05", -1, "+0e0"}, {"0.05", 0, "+0e0"},
                 {"0.05", 1, "+0e0"},  {"0.7", 1, "+1e0"},   {"0.7", -1, "+0e0"},  {"0.4", 0, "+0e0"},
                 {"-0.5", 0, "-1e0"},  {"2.0", 1, "+3e0"},   {"123.45", 7, "+123e0"}, {"1E3", 1, "+1e3"}};
    for (const auto& c : cases)
        EXPECT_EQ(Record(RoundZR(Z(c.x), c.mode)), c.record) << c.x << " mode " << int(c.mode);
    // Mode 0 depends on this global setting; at 0 even 2.9 is cut to 2. SetUp restores 5 for the
    // next test.
    RoundThreshold = 0;
    EXPECT_EQ(Record(RoundZR(Z("2.9"), 0)), "+2e0");
}

TEST_F(ZArithmeticTest, OrderAndDigitUnit)
{
    // The flag starts as true so that the first call has to clear it. For -123.45 the result is
    // -1e2, the sign with the power of the leading digit, while DigitUnitZR gives -1e-2, the power
    // of the last one.
    bool overflow = true;
    EXPECT_EQ(Record(OrderZR(Z("-123.45"), overflow)), "-1e2");
    EXPECT_FALSE(overflow);
    EXPECT_EQ(Record(OrderZR(Z("inf"), overflow)), "+1e9223372036854775807");
    EXPECT_TRUE(overflow);
    // Two digits put the order at exponent + 1, which no longer fits once the exponent is
    // INT64_MAX.
    ZReal top = Z("12");
    top.exponent = INT64_MAX;
    OrderZR(top, overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(Record(DigitUnitZR(Z("-123.45"))), "-1e-2");
}

} // namespace
