// The decimal record: parsing, printing and the conversions.
#include "DecimalTestSupport.h"

using namespace calc;
using namespace decimaltest;

namespace {

class ZRealTest : public DecimalTest {};

// The message field is the value CalcErrorFlag must have after parsing, so a row checks both the
// record and whether an error was reported.
struct ParseCase {
    const char* text;
    const char* record; // sign, digits from the top, exponent
    bool message;
};

TEST_F(ZRealTest, ParsesDecimalTextAndZNotation)
{
    // A record stands for its digits times ten to the exponent: 1,5 is 15 with exponent -1.
    // Leading zeros go and trailing ones stay, so 007.50 gives 750 and -2. Malformed text gives
    // two or more zeros, their number being the error code, while empty text gives a plain zero
    // with the flag set. The exponent 00000000000000000001 equals 1 and is still refused, so its
    // length matters as well as its value.
    const ParseCase cases[] = {
        {"1,5", "+15e-1", false},
        {"1.5", "+15e-1", false},
        {"+1.5", "+15e-1", false},
        {"15Z-1", "+15e-1", false},
        {"  1.5\t", "+15e-1", false},
        {"-0", "+0e0", false},
        {"0.000", "+0e0", false},
        {"100", "+100e0", false},
        {"-25Z-2", "-25e-2", false},
        {"1e5", "+1e5", false},
        {"1E+5", "+1e5", false},
        {"1Z5", "+1e5", false},
        {"1\u04155", "+1e5", false}, // Cyrillic capital Ie
        {"1\u04355", "+1e5", false}, // Cyrillic small ie
        {"1E5-", "+1e-5", false},
        {"1E-+-5", "+1e-5", false},
        {"1E", "+1e0", false},
        {"E5", "+0e0", false},
        {".", "+0e0", false},
        {"007.50", "+750e-2", false},
        {"", "+0e0", true},
        {"1.5Z2", "+00e0", true},
        {"--1", "+00e0", true},
        {"1-", "+00e0", true},
        {"1.2.3", "+00e0", true},
        {"12a", "+00e0", true},
        {"1E5E3", "+000e0", true},
        {"1Ex", "+000e0", true},
        {"1E00000000000000000001", "+0000e0", true},
        {"1E9999999999999999999", "+0000e0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The flag outlives a call, so it is cleared here to keep a refused row from affecting the
        // next one.
        CalcErrorFlag = false;
        EXPECT_EQ(Record(Z(c.text)), c.record);
        EXPECT_EQ(CalcErrorFlag, c.message);
    }
}

TEST_F(ZRealTest, ErrorValuesPrintAsTheirZeros)
{
    EXPECT_EQ(S(Z("1.5Z2")), "00");
    EXPECT_EQ(S(Z("1E5E3")), "000");
    EXPECT_EQ(S(Z("1E00000000000000000001")), "0000");
    // An error record prints one zero per unit of its code. Code 0 still prints a single zero, and
    // a record without digits prints NN.
    for (std::uint8_t code = 2; code <= 8; ++code)
        EXPECT_EQ(S(MakeErrorZR(code)), std::string(code, '0'));
    EXPECT_EQ(S(MakeErrorZR(0)), "0");
    EXPECT_EQ(S(ZReal{}), "NN");
}

TEST_F(ZRealTest, ParseMessagesCarryTheInput)
{
    // The message quotes the input with its leading blank. The exponent error below quotes only
    // the digits after the E.
    Z(" 12a");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция StrToZR :") + CR + QStringLiteral("Строка не является числом:") + CR +
                                 QStringLiteral(" 12a"));
    Z("1E00000000000000000001");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция StrToZR :") + CR +
                                 QStringLiteral("Показатель степени больше максимального целого числа:") + CR +
                                 QStringLiteral("00000000000000000001"));
    // A later successful parse clears the flag but keeps the text.
    Z("1");
    EXPECT_FALSE(CalcErrorFlag);
}

TEST_F(ZRealTest, FortyDigitsAreRoundedAtTheThirtyThird)
{
    // Only 32 digits are kept, and the exponent takes up the rest: 40 - 32 = 8. The 33rd digit
    // alone decides the rounding, 3 down and 5 up. In the third number it is a 4, and the nines
    // after it do not carry into it.
    EXPECT_EQ(S(Z("1234567890123456789012345678901234567890")), "12345678901234567890123456789012Z+8");
    EXPECT_EQ(S(Z("1234567890123456789012345678901250000000")), "12345678901234567890123456789013Z+8");
    EXPECT_EQ(S(Z("24999999999999999999999999999999499999")), "24999999999999999999999999999999Z+6");
    // Rounding up carries through all the nines. The result is cut back to 32 digits, so the
    // exponent grows from 8 to 9.
    const ZReal nines = Z("9999999999999999999999999999999999999999");
    EXPECT_EQ(nines.digits.size(), 32u);
    EXPECT_EQ(S(nines), "10000000000000000000000000000000Z+9");
    // A threshold of 0 turns rounding off: the 33rd digit is a 9 and is still just dropped.
    RoundThreshold = 0;
    EXPECT_EQ(S(Z("1234567890123456789012345678901299")), "12345678901234567890123456789012Z+2");
}

TEST_F(ZRealTest, KeywordsAndPrinting)
{
    for (const char* text : {"INF", "Inf", "+inf"})
        EXPECT_EQ(S(Z(text)), "Inf") << text;
    EXPECT_EQ(S(Z("-inf")), "-Inf");
    EXPECT_EQ(Record(Z("eps")), "+1e" + std::to_string(INT64_MIN));
    EXPECT_EQ(Record(Z("-EPS")), "-1e" + std::to_string(INT64_MIN));
    // Equal values can print differently, because the record is not normalized: 100 has exponent 0
    // and prints plainly, 1E2 keeps its exponent.
    EXPECT_EQ(S(Z("100")), "100");
    EXPECT_EQ(S(Z("1E2")), "1Z+2");
    EXPECT_EQ(S(Z("0.001")), "1Z-3");
    EXPECT_EQ(S(Z("-0.25")), "-25Z-2");
    EXPECT_EQ(S(NegZR(ZeroZR())), "0");
}

TEST_F(ZRealTest, ExponentBelowTheRangeGivesZero)
{
    // The digit after the point lowers the exponent by one, which lands exactly on INT64_MIN. One
    // place more no longer fits and gives zero.
    EXPECT_EQ(Record(Z("0.1E-9223372036854775807")), "+1e" + std::to_string(INT64_MIN));
    EXPECT_EQ(Record(Z("0.01E-9223372036854775807")), "+0e0");
    // The value 15 would need an exponent one below the minimum, so its last digit is cut off, not
    // rounded: 1 remains, not 2.
    EXPECT_EQ(Record(Z("0.15E-9223372036854775807")), "+1e" + std::to_string(INT64_MIN));
}

TEST_F(ZRealTest, ConversionToInteger)
{
    // Halves go away from zero on both sides, and the carry may add a digit, as in 9.5 to 10.
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {{"0.49", 0}, {"0.5", 1},   {"-0.5", -1}, {"2.5", 3},   {"9.5", 10},  {"-9.5", -10},
                 {"123", 123}, {"1E3", 1000}, {"-2.4", -2}, {"0.7", 1}, {"1.000", 1}, {"9223372036854775807", INT64_MAX}};
    for (const auto& c : cases) {
        CalcErrorFlag = false;
        EXPECT_EQ(ZRToInt(Z(c.text)), c.value) << c.text;
        EXPECT_FALSE(CalcErrorFlag) << c.text;
    }
    // Values out of range are clamped to the nearest limit and reported through the flag, not
    // wrapped around.
    EXPECT_EQ(ZRToInt(Z("1E30")), INT64_MAX);
    EXPECT_TRUE(CalcErrorFlag);
    EXPECT_TRUE(CalcErrorText.startsWith(QStringLiteral("Функция ZRToInt :") + CR +
                                         QStringLiteral("Число больше предельно допустимого значения целого числа") + CR));
    EXPECT_EQ(ZRToInt(Z("-1E30")), INT64_MIN);
    EXPECT_EQ(ZRToInt(Z("-inf")), INT64_MIN);
    EXPECT_EQ(ZRToInt(Z("inf")), INT64_MAX);
    RoundThreshold = 0;
    EXPECT_EQ(ZRToInt(Z("2.9")), 2);
    EXPECT_EQ(ZRToInt(Z("-2.9")), -2);
}

TEST_F(ZRealTest, FloatingPointConversions)
{
    // The conversion gives the short decimal form, not the long binary expansion of 0.1L.
    EXPECT_EQ(Record(RealToZR(0.1L)), "+1e-1");
    EXPECT_EQ(Record(RealToZR(1.5L)), "+15e-1");
    EXPECT_EQ(Record(RealToZR(0.0L)), "+0e0");
    EXPECT_EQ(S(RealToZR(HUGE_VALL)), "Inf");
    EXPECT_EQ(S(RealToZR(-HUGE_VALL)), "-Inf");
    // 1.5 and 0.25 are exact in binary, so strict equality is fair here.
    EXPECT_EQ(ZRToReal(Z("15Z-1")), 1.5L);
    EXPECT_EQ(ZRToReal(Z("-25Z-2")), -0.25L);
    EXPECT_EQ(ZRToReal(Z("1E-5000")), 0.0L);
    EXPECT_GT(ZRToReal(Z("1E5000")), 1e4931L);
    EXPECT_TRUE(CalcErrorFlag);
    // Both limits lie just inside the normal range of the 80-bit long double, about 1.19e4932 at
    // the top and 3.36e-4932 at the bottom.
    EXPECT_EQ(Record(MaxExtendedZR()), "+11e4931");
    EXPECT_EQ(Record(MinExtendedZR()), "+34e-4933");
}

TEST_F(ZRealTest, RecordHelpers)
{
    ZReal z = Z("12300");
    // The return value tells whether trailing zeros were moved into the exponent, so a second call
    // returns 0.
    EXPECT_EQ(NormalizeZR(z), 1);
    EXPECT_EQ(Record(z), "+123e2");
    EXPECT_EQ(NormalizeZR(z), 0);
    // Digits are stored lowest first, so the zeros at the end are the leading ones. A number made
    // up of zeros keeps one digit and never becomes empty.
    TZN digits = {5, 0, 0};
    EXPECT_TRUE(TrimTopZeros(digits));
    EXPECT_EQ(digits.size(), 1u);
    TZN zeros = {0, 0};
    TrimTopZeros(zeros);
    EXPECT_EQ(zeros.size(), 1u);
    EXPECT_TRUE(IsInfiniteZR(InfinityZR('x')));
    EXPECT_EQ(InfinityZR('-').sign, 'i');
    EXPECT_EQ(SignZR(MakeErrorZR(5)), 0);
    EXPECT_EQ(SignZR(Z("-inf")), -1);
    EXPECT_EQ(Record(AbsZR(Z("-inf"))).front(), 'I');
    // Nearness is relative: 0.0009995 is 0.05% off a power of ten and passes, while 1001 is 0.1%
    // off and does not.
    EXPECT_TRUE(NearPowerOfTen3(Z("0.0009995")));
    EXPECT_TRUE(NearPowerOfTen3(Z("100012")));
    EXPECT_FALSE(NearPowerOfTen3(Z("99")));
    EXPECT_FALSE(NearPowerOfTen3(Z("1001")));
    EXPECT_TRUE(NearPowerOfTen5(Z("9999")));
    // An exact power does not count as near itself.
    EXPECT_FALSE(NearPowerOfTen5(Z("10000")));
    EXPECT_TRUE(NearPowerOfTen5(Z("1000003")));
    EXPECT_TRUE(NearPowerOfTen5(Z("999991")));
}

TEST_F(ZRealTest, InfinityRepresentationIsRecognised)
{
    ZReal z = InfinityZR('+');
    // The sign is overwritten on purpose: the check goes by the digits and exponent and puts the
    // infinity sign back.
    z.sign = '+';
    EXPECT_TRUE(CheckInfinityZR(z));
    EXPECT_EQ(z.sign, 'I');
    // Lowering the last digit brings the number just under infinity, so the sign returns to a
    // plain plus. The extra top digit pushed below takes it over the limit again.
    z.digits[0] = 8;
    EXPECT_FALSE(CheckInfinityZR(z));
    EXPECT_EQ(z.sign, '+');
    z.digits.push_back(1);
    EXPECT_TRUE(CheckInfinityZR(z));
}

} // namespace
