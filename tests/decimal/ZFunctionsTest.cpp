// Pi, arc tangent, roots, exponential, logarithms, powers and the trigonometric and
// hyperbolic functions.
#include "DecimalTestSupport.h"

#include <functional>
#include <map>

using namespace calc;
using namespace decimaltest;

namespace {

class ZFunctionsTest : public DecimalTest {};

// One row of the reference table, all as text so that no digits are lost in a double. `y` is an
// empty string, not null, for functions of one argument.
struct Reference {
    const char* function;
    const char* x;
    const char* y;
    const char* value;
};

// The included file supplies just the initializer rows, so its fields must stay in the order of
// Reference.
const Reference kReferences[] = {
#include "FunctionReferences.inc"
};

// Largest error allowed at 32 digits, in units of the 32nd significant digit of the
// true value. Each routine carries guard digits, but they are not enough for a
// correctly rounded result in every case (ln 0.5 lands 0.66 units off): the cut of a
// result whose guard digits are slightly wrong can round the other way.
constexpr double kToleranceUnits = 1.0;

TEST_F(ZFunctionsTest, AgreeWithReferencesAtThirtyTwoDigits)
{
    // All entries share a two-argument signature so that one loop can call them; the functions of
    // one argument ignore the second. A function name in the table without an entry here makes
    // `at` throw std::out_of_range and ends the test.
    const std::map<std::string, std::function<ZReal(const ZReal&, const ZReal&)>> functions = {
        {"exp", [](const ZReal& x, const ZReal&) { return ePowZR(x); }},
        {"ln", [](const ZReal& x, const ZReal&) { return LnZR(x); }},
        {"sqrt", [](const ZReal& x, const ZReal&) { return SqrtZR(x); }},
        {"pow", [](const ZReal& x, const ZReal& y) { return PowerZR(x, y); }},
        {"atan", [](const ZReal& x, const ZReal&) { return ArctanZR(x); }},
        {"sin", [](const ZReal& x, const ZReal&) { return SinZR(x); }},
        {"cos", [](const ZReal& x, const ZReal&) { return CosZR(x); }},
        {"tan", [](const ZReal& x, const ZReal&) { return TanZR(x); }},
        {"asin", [](const ZReal& x, const ZReal&) { return ArcsinZR(x); }},
        {"acos", [](const ZReal& x, const ZReal&) { return ArccosZR(x); }},
        {"sinh", [](const ZReal& x, const ZReal&) { return SinhZR(x); }},
        {"tanh", [](const ZReal& x, const ZReal&) { return TanhZR(x); }},
        {"asinh", [](const ZReal& x, const ZReal&) { return AsinhZR(x); }},
        {"acosh", [](const ZReal& x, const ZReal&) { return AcoshZR(x); }},
        {"atanh", [](const ZReal& x, const ZReal&) { return AtanhZR(x); }},
    };
    for (const Reference& r : kReferences) {
        // Needed on each pass, because the end of the previous one leaves the precision at 100.
        WorkPrecision = 32;
        const ZReal x = Z(r.x), y = Z(r.y[0] ? r.y : "0");
        const ZReal result = functions.at(r.function)(x, y);
        // The precision is a global that routines may raise while working. One that returns
        // without restoring it would silently change all later results.
        EXPECT_EQ(WorkPrecision, 32u) << r.function << " left the precision changed";
        const ZReal printed = Z(S(result).c_str()); // what the display gets: the cut to 32 digits
        // The reference is read with far more than 32 digits, so its own rounding adds nothing
        // noticeable to the measured distance.
        WorkPrecision = 100;
        const ZReal reference = Z(r.value);
        const double distance = UlpDistance(printed, reference);
        EXPECT_LE(distance, kToleranceUnits)
            << r.function << "(" << r.x << (r.y[0] ? ", " : "") << r.y << ") = " << S(result) << " want " << r.value;
    }
}

// The special arguments have to print exactly like the stored constants: 1 gives pi/4 and infinity
// gives pi/2, with the sign following the argument. An error value is treated as zero and gives 0,
// so errors do not pass through this function.
TEST_F(ZFunctionsTest, PiAndArcTangent)
{
    EXPECT_EQ(S(PiZR()), "31415926535897932384626433832795Z-31");
    EXPECT_EQ(Record(ArctanZR(ZeroZR())), "+0e0");
    EXPECT_EQ(S(ArctanZR(Z("1"))), S(QuarterPiZR()));
    EXPECT_EQ(S(ArctanZR(Z("-1"))), S(NegZR(QuarterPiZR())));
    EXPECT_EQ(S(ArctanZR(Z("inf"))), S(HalfPiZR()));
    EXPECT_EQ(S(ArctanZR(Z("-inf"))), S(NegZR(HalfPiZR())));
    EXPECT_EQ(S(ArctanZR(MakeErrorZR(4))), "0");
    // pi/2 - 1E-40 at 32 digits is pi/2.
    EXPECT_EQ(S(ArctanZR(Z("1E40"))), S(HalfPiZR()));
    // The result keeps its two guard digits.
    EXPECT_EQ(ArctanZR(Z("0.5")).digits.size(), 34u);
}

// How a root is printed shows how it was found: 16 and 100 give short results, 4 and 1Z+1, while
// 0.25 gives 5 followed by 31 zeros. 1E-40 likewise comes out at full length, its 32 digits with
// Z-51 standing for 1E-20.
TEST_F(ZFunctionsTest, SquareRootAndCathetus)
{
    EXPECT_EQ(S(SqrtZR(Z("0"))), "0");
    EXPECT_EQ(S(SqrtZR(Z("1"))), "1");
    EXPECT_EQ(S(SqrtZR(Z("16"))), "4");
    EXPECT_EQ(S(SqrtZR(Z("100"))), "1Z+1");
    EXPECT_EQ(S(SqrtZR(Z("1000"))), "31622776601683793319988935444327Z-30");
    EXPECT_EQ(S(SqrtZR(Z("0.25"))), "50000000000000000000000000000000Z-32");
    EXPECT_EQ(S(SqrtZR(Z("1E-40"))), "10000000000000000000000000000000Z-51");
    EXPECT_EQ(S(SqrtZR(Z("-4"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция SqrtZR:") + CR + QStringLiteral(" Попытка взять корень из отрицательного числа."));
    EXPECT_EQ(S(SqrtZR(Z("-inf"))), "00000000");

    // The first argument is the hypotenuse and the second a leg: sqrt(25 - 9) = 4. A hypotenuse
    // shorter than the leg is an error, and the sign of the hypotenuse is ignored. With a leg of
    // 1E-20 the difference 4 - 1E-40 cannot be told from 4 at 32 digits, so the result is 2.
    EXPECT_EQ(S(CathetZR(Z("5"), Z("3"))), "4");
    EXPECT_EQ(S(CathetZR(Z("3"), Z("5"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция CathetZR:") + CR + QStringLiteral("Недопустимое соотношение аргументов.") +
                                 CR + QStringLiteral("Гипотенуза меньше катета."));
    EXPECT_EQ(S(CathetZR(Z("0"), Z("0"))), "0");
    EXPECT_EQ(S(CathetZR(Z("-7"), Z("0"))), "7");
    EXPECT_EQ(S(CathetZR(Z("2"), Z("1E-20"))), "2");
}

TEST_F(ZFunctionsTest, Factorial)
{
    EXPECT_EQ(S(FactorZR(0)), "1");
    EXPECT_EQ(S(FactorZR(1)), "1");
    EXPECT_EQ(S(FactorZR(2)), "2");
    // 20! and 25! have 19 and 26 digits, so they fit the working precision and must be exact.
    EXPECT_EQ(S(FactorZR(20)), "2432902008176640000");
    EXPECT_EQ(S(FactorZR(25)), "15511210043330985984000000");
    EXPECT_EQ(S(FactorZR(-1)), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция FactorZR:") + CR + QStringLiteral("Недопустимое значение аргумента функции."));
    // One above INT64_MAX div 100, the same bound as for integer powers; the argument is refused
    // instead of being computed.
    EXPECT_EQ(S(FactorZR(92233720368547759LL)), "00000000");
}

TEST_F(ZFunctionsTest, StirlingSeriesAboveAMillion)
{
    // The four-term series leaves a relative error near 2E-28 at n = 10^6: the last
    // four digits of 32 are not those of the product.
    const ZReal exact = FactorZR(1000000);
    const ZReal series = FactorZR(1000001);
    WorkPrecision = 40;
    // Since 1000001! = 1000000! * 1000001, the ratio would be 1 if both methods agreed fully. The
    // division is done at 40 digits so that its own rounding does not blur the comparison.
    const ZReal ratio = DivZR(series, MultZR(exact, Z("1000001")));
    // At 27 digits one unit of 1 is 1E-26, which leaves room for the series error but would catch
    // a wrong or missing term.
    EXPECT_LT(UlpDistance(ratio, OneZR(), 27), 1.0) << S(ratio);
    EXPECT_EQ(OrderOf(exact), 5565708);
}

// The exponential accepts arguments up to INT64_MAX div 100 in size. At that limit the orders of
// e^x and e^-x must mirror each other: 40056595801467853 and, from 32 digits with
// Z-40056595801467885, -40056595801467854.
TEST_F(ZFunctionsTest, ExponentialAndLogarithms)
{
    EXPECT_EQ(S(ePowZR(Z("0"))), "1");
    EXPECT_EQ(S(ePowZR(Z("1"))), S(EZR()));
    EXPECT_EQ(S(ePowZR(Z("-1"))), S(InvZR(EZR())));
    EXPECT_EQ(S(ePowZR(Z("92233720368547759"))), "00000000");
    EXPECT_TRUE(CalcErrorText.endsWith(QStringLiteral("Оно больше максимально допустимого целого числаHigh(Int64) div 100.")));
    EXPECT_EQ(S(ePowZR(Z("-92233720368547758"))), "16661821734264659018325708227367Z-40056595801467885");
    EXPECT_EQ(OrderOf(ePowZR(Z("92233720368547758"))), 40056595801467853);

    EXPECT_EQ(S(LnZR(Z("1"))), "0");
    EXPECT_EQ(S(LnZR(Z("2"))), S(Ln2ZR()));
    EXPECT_EQ(S(LnZR(Z("3"))), S(Ln3ZR()));
    EXPECT_EQ(S(LnZR(Z("10"))), S(Ln10ZR()));
    for (const char* bad : {"0", "-1", "-inf", "inf"}) {
        EXPECT_EQ(S(LnZR(Z(bad))), "00000000") << bad;
        EXPECT_EQ(S(Log10ZR(Z(bad))), "00000000") << bad;
    }
    // The last call in the loop was Log10ZR, yet the text names LnZR: the decimal logarithm leaves
    // the check of its argument to the natural one.
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция LnZR:") + CR + QStringLiteral("Недопустимое значение аргумента функции."));
    // Even an exact power of ten gives a full-length 3 with trailing zeros, so callers that want a
    // short integer have to normalize the text.
    EXPECT_EQ(S(Log10ZR(Z("1000"))), "30000000000000000000000000000000Z-31");
    EXPECT_EQ(S(Log10ZR(Z("1E-7"))), "-70000000000000000000000000000000Z-31");
    // Orders beyond the integer power's limit are shifted instead of divided.
    EXPECT_EQ(S(LnZR(Z("1E9000000000000000000"))), "20723265836946411156161923092159Z-12");
    EXPECT_EQ(S(LnZR(EpsZR())), "-21237598959199934509830775042768Z-12");
}

// An integer exponent is recognized by value, so 3.000 gives a short 8 and a negative base is
// allowed with it. A fractional exponent needs a base that is not negative. A zero base gives 1
// for exponent 0, 0 for a positive exponent and an error for a negative one.
TEST_F(ZFunctionsTest, GeneralPower)
{
    EXPECT_EQ(S(PowerZR(Z("7"), Z("0"))), "1");
    EXPECT_EQ(S(PowerZR(Z("0"), Z("0"))), "1");
    EXPECT_EQ(S(PowerZR(Z("0"), Z("2"))), "0");
    EXPECT_EQ(S(PowerZR(Z("-2"), Z("3"))), "-8");
    EXPECT_EQ(S(PowerZR(Z("2"), Z("3.000"))), "8");
    EXPECT_EQ(S(PowerZR(Z("2"), Z("0.5"))), S(SqrtZR(Z("2"))));
    EXPECT_EQ(S(PowerZR(Z("0"), Z("-1"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция PowerZR:") + CR +
                                 QStringLiteral("Недопустимое значение степени при нулевом аргументе функции."));
    EXPECT_EQ(S(PowerZR(Z("-8"), Z("0.5"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция PowerZR:") + CR + QStringLiteral("Недопустимое значение аргумента.") + CR +
                                 QStringLiteral("Оно меньше нуля."));
    EXPECT_EQ(S(PowerZR(Z("2"), Z("1E17"))), "00000000");
    EXPECT_TRUE(CalcErrorText.endsWith(QStringLiteral("Оно больше максимально допустимого числа 92233720368547758.0")));
    // A small exponent keeps the full working precision.
    EXPECT_EQ(S(PowerZR(Z("2"), Z("1E-20"))), "10000000000000000000069314718056Z-31");
    EXPECT_EQ(S(PowerZR(Z("inf"), Z("0.5"))), "00000000");
}

TEST_F(ZFunctionsTest, TrigonometricEdgeCases)
{
    const ZReal halfPi = HalfPiZR();
    EXPECT_EQ(S(SinZR(Z("0"))), "0");
    // A computed 1 prints with 31 trailing zeros, unlike the short "1" returned directly for cos
    // 0. Tests that compare text have to expect the right one of the two.
    const std::string one = "10000000000000000000000000000000Z-31";
    EXPECT_EQ(S(SinZR(halfPi)), one);
    EXPECT_EQ(S(SinZR(NegZR(halfPi))), "-" + one);
    EXPECT_EQ(S(CosZR(Z("0"))), "1");
    EXPECT_EQ(S(CosZR(PiZR())), "-" + one);
    // 7 lies beyond one full turn, so this compares the function's own reduction of the argument
    // with an explicit subtraction of 2 pi.
    EXPECT_EQ(S(SinZR(Z("7"))), S(SinZR(SubZR(Z("7"), TwoPiZR()))));
    EXPECT_EQ(S(SinZR(Z("0.8"))), "71735609089952276162717461058139Z-32");
    EXPECT_EQ(S(TanZR(Z("0"))), "0");
    EXPECT_EQ(S(TanZR(QuarterPiZR())), one);
    EXPECT_EQ(S(TanZR(Z("-1"))), "-15574077246549022305069748074584Z-31");
    ZReal s, c;
    SinCosZR(Z("2"), s, c);
    EXPECT_EQ(S(s), S(SinZR(Z("2"))));
    EXPECT_EQ(S(c), S(CosZR(Z("2"))));

    EXPECT_EQ(S(ArcsinZR(Z("1"))), S(halfPi));
    EXPECT_EQ(S(ArcsinZR(Z("-1"))), S(NegZR(halfPi)));
    // The expected pi/6 is computed with eight extra digits so that its rounding does not count in
    // the distance. The precision must go back to 32 before ArcsinZR runs, since that is the
    // setting under test.
    WorkPrecision = 40;
    const ZReal sixthPi = DivZR(PiZR(), Z("6"));
    WorkPrecision = 32;
    EXPECT_LE(UlpDistance(ArcsinZR(Z("0.5")), sixthPi), 1.0);
    // Anything outside -1 to 1, even by 0.0001, is refused instead of being clamped to the end of
    // the range.
    EXPECT_EQ(S(ArcsinZR(Z("1.0001"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция ArcsinZR:") + CR + QStringLiteral(" Недопустимое значение аргумента."));
    EXPECT_EQ(S(ArccosZR(Z("-1"))), S(PiZR()));
    EXPECT_EQ(S(ArccosZR(Z("1"))), "0");
    EXPECT_EQ(S(ArccosZR(Z("0"))), S(halfPi));
    EXPECT_EQ(S(ArccosZR(Z("-2"))), "00000000");
    EXPECT_EQ(S(DegToRadZR(Z("180"))), S(PiZR()));
}

TEST_F(ZFunctionsTest, HyperbolicFunctions)
{
    EXPECT_EQ(S(CoshZR(Z("0"))), "1");
    EXPECT_EQ(S(SinhZR(Z("0"))), "0");
    EXPECT_EQ(S(TanhZR(Z("0"))), "0");
    EXPECT_EQ(S(SinhZR(Z("1"))), "11752011936438014568823818505956Z-31");
    EXPECT_EQ(S(CoshZR(Z("1"))), "15430806348152437784779056207571Z-31");
    // Near zero tanh is a small difference of nearly equal exponentials, so many leading digits
    // cancel. All 32 printed digits must still be right, which takes extra working digits.
    EXPECT_EQ(S(TanhZR(Z("0.001"))), "99999966666679999994603176790123Z-35");
    EXPECT_EQ(S(TanhZR(Z("5"))), "99990920426259513121099044753447Z-32");
    EXPECT_EQ(S(AsinhZR(Z("1"))), "88137358701954302523260932497979Z-32");
    EXPECT_EQ(S(AcoshZR(Z("2"))), "13169578969248167086250463473080Z-31");
    EXPECT_EQ(S(AtanhZR(Z("0.5"))), "54930614433405484569762261846126Z-32");
    // The edges of the domains: acosh starts at 1, where it is 0, and anything lower is an error.
    // atanh is unbounded at 1 and -1, so both ends are errors instead of infinities.
    EXPECT_EQ(S(AcoshZR(Z("1"))), "0");
    EXPECT_EQ(S(AcoshZR(Z("0.5"))), "00000000");
    EXPECT_EQ(S(AtanhZR(Z("1"))), "00000000");
    EXPECT_EQ(S(AtanhZR(Z("-1"))), "00000000");
    EXPECT_EQ(CalcErrorText, QStringLiteral("Функция AtanhZR:") + CR + QStringLiteral("Недопустимое значение аргумента функции."));
    EXPECT_EQ(S(AtanhZR(Z("0"))), "0");
}

TEST_F(ZFunctionsTest, MendedCases)
{
    // tanh of a tiny x is x itself, without raising the precision to the order.
    const ZReal tiny = Z("1E-1000000");
    // Stored records are compared, so the argument must come back with the same digits and
    // exponent, without padding.
    EXPECT_EQ(Record(TanhZR(tiny)), Record(tiny));
    // asinh is odd, so a large negative argument does not cancel to zero.
    EXPECT_EQ(S(AsinhZR(Z("-1E20"))), S(NegZR(AsinhZR(Z("1E20")))));
    // For large x, asinh x is close to ln(2x): ln(2E20) = 46.7448..., which confirms the size of
    // the result as well as its sign.
    EXPECT_EQ(S(AsinhZR(Z("-1E20"))), "-46744849040440858989777061215145Z-30");
    // Integer powers beyond the limit and exponents beyond the range end in error values.
    EXPECT_EQ(S(IntPowZR(Z("10"), 92233720368547759LL)), "00000000");
    EXPECT_EQ(S(Log10ZR(Z("-5"))), "00000000");
}

// The main demand is that each call returns at all: an iteration count or a precision derived from
// such huge orders could otherwise run on without end. Each result must also hold at least one
// digit, error values included, since digit code may look at the top digit.
TEST_F(ZFunctionsTest, ExtremeArgumentsEnd)
{
    const char* extremes[] = {"inf", "-inf", "eps", "-eps", "1E9000000000000000000", "-1E9000000000000000000",
                              "1E-9000000000000000000", "1E2000", "1E-1000000"};
    const std::map<std::string, ZReal (*)(const ZReal&)> unary = {
        {"sqrt", SqrtZR},   {"exp", ePowZR},  {"ln", LnZR},       {"log10", Log10ZR}, {"atan", ArctanZR},
        {"sin", SinZR},     {"cos", CosZR},   {"tan", TanZR},     {"asin", ArcsinZR}, {"acos", ArccosZR},
        {"sinh", SinhZR},   {"cosh", CoshZR}, {"tanh", TanhZR},   {"asinh", AsinhZR}, {"acosh", AcoshZR},
        {"atanh", AtanhZR}, {"deg", DegToRadZR}, {"inv", InvZR},  {"sqr", SqrZR}};
    for (const char* text : extremes) {
        for (const auto& [name, f] : unary) {
            WorkPrecision = 32;
            const ZReal r = f(Z(text));
            EXPECT_EQ(WorkPrecision, 32u) << name << "(" << text << ")";
            EXPECT_FALSE(r.digits.empty()) << name << "(" << text << ")";
        }
        // These results are discarded on purpose; the calls only have to come back.
        PowerZR(Z(text), Z("0.5"));
        PowerZR(Z("2"), Z(text));
        CathetZR(Z(text), Z("1"));
    }
    EXPECT_EQ(S(SinZR(Z("inf"))), "00000000");
    // Reducing 1E2000 by 2 pi would take about 2000 digits of 2 pi, while the stored constant has
    // 1010, so an error is expected instead of meaningless digits.
    EXPECT_EQ(S(SinZR(Z("1E2000"))), "00000000");
    EXPECT_EQ(S(CosZR(Z("-inf"))), "00000000");
    EXPECT_EQ(S(TanZR(Z("inf"))), "00000000");
    EXPECT_EQ(S(SqrtZR(Z("inf"))), "00000000");
    EXPECT_EQ(S(SinhZR(Z("inf"))), "00000000");
    EXPECT_EQ(S(CoshZR(Z("-inf"))), "00000000");
    EXPECT_EQ(S(AsinhZR(Z("inf"))), "00000000");
    EXPECT_EQ(S(AcoshZR(Z("inf"))), "00000000");
    // For a tiny x the next term of the series, of order x^3, is far below 32 digits. So sin x and
    // arctan x return x unchanged, and cos x is a short 1.
    EXPECT_EQ(Record(SinZR(EpsZR())), Record(EpsZR()));
    EXPECT_EQ(S(CosZR(EpsZR())), "1");
    EXPECT_EQ(Record(ArctanZR(Z("1E-1000000"))), Record(Z("1E-1000000")));
}

} // namespace
