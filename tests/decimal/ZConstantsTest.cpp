// The stored constants against an independent computation with plain series, and
// their cut to the working precision.
#include "DecimalTestSupport.h"

using namespace calc;
using namespace decimaltest;

namespace {

// Twenty digits more than the longest stored constant (1010), so rounding errors gathered by the
// series stay below the last stored digit.
constexpr std::uint32_t kComputePrecision = 1030;

class ZConstantsTest : public DecimalTest {};

ZReal Int(std::int64_t v) { return IntToZR(v); }

// Sum of sign^k / ((2k + 1) n^(2k + 1)): arctan (alternating) or artanh of 1/n.
ZReal InverseSeries(std::int64_t n, bool alternating)
{
    ZReal power = DivZR(OneZR(), Int(n));
    const ZReal n2 = Int(n * n);
    ZReal sum = power;
    for (std::int64_t k = 1;; ++k) {
        // `power` runs through 1/n, 1/n^3, 1/n^5 and so on, without the divisor 2k + 1, which goes
        // into `term` alone. For n = 5 that is 1/5, 1/125, 1/3125.
        power = DivZR(power, n2);
        const ZReal term = DivZR(power, Int(2 * k + 1));
        // A term this far below the sum cannot change its kept digits. The terms shrink steadily
        // for n > 1, which the loop needs in order to end.
        if (OrderOf(term) < OrderOf(sum) - std::int64_t(kComputePrecision))
            break;
        sum = (alternating && (k & 1)) ? SubZR(sum, term) : AddZR(sum, term);
    }
    return sum;
}

// Machin's formula: pi = 16 arctan(1/5) - 4 arctan(1/239).
ZReal MachinPi() { return SubZR(MultZR(Int(16), InverseSeries(5, true)), MultZR(Int(4), InverseSeries(239, true))); }

ZReal SeriesE()
{
    // The starting 2 covers 1/0! + 1/1!, so the loop begins at k = 2 and each division turns
    // 1/(k-1)! into 1/k!.
    ZReal sum = Int(2), term = OneZR();
    for (std::int64_t k = 2; OrderOf(term) > -std::int64_t(kComputePrecision); ++k) {
        term = DivZR(term, Int(k));
        sum = AddZR(sum, term);
    }
    return sum;
}

// cos x / sin x by their Taylor series.
ZReal SeriesCot(const ZReal& x)
{
    const ZReal x2 = MultZR(x, x);
    ZReal s = x, c = OneZR(), st = x, ct = OneZR();
    // Watching the cosine term is enough: the sine term of the same step is that term times x/(2k
    // + 1), which is smaller for the arguments used here, at most pi/12.
    for (std::int64_t k = 1; OrderOf(ct) > -std::int64_t(kComputePrecision) - 5; ++k) {
        ct = NegZR(DivZR(MultZR(ct, x2), Int((2 * k - 1) * (2 * k))));
        st = NegZR(DivZR(MultZR(st, x2), Int((2 * k) * (2 * k + 1))));
        c = AddZR(c, ct);
        s = AddZR(s, st);
    }
    return DivZR(c, s);
}

// The stored digits agree with the computed value to within one unit of their last digit.
void ExpectStored(ZReal (*loader)(), const ZReal& computed, std::size_t storedDigits, const char* name)
{
    ZReal stored;
    {
        PrecisionScope scope;
        // The loaders cut to WorkPrecision, so it must exceed 1010 for the full stored length to
        // come back and be counted.
        WorkPrecision = 1200;
        stored = loader();
    }
    EXPECT_EQ(stored.digits.size(), storedDigits) << name;
    PrecisionScope scope;
    WorkPrecision = 1200;
    const ZReal diff = AbsZR(SubZR(stored, computed));
    ZReal unit = OneZR();
    // One unit of the last stored digit: for pi, with order 0 and 1010 digits, this is 1E-1009.
    unit.exponent = OrderOf(computed) - std::int64_t(storedDigits - 1);
    EXPECT_TRUE(LessZR(diff, unit)) << name << ": differs by " << S(diff);
}

TEST_F(ZConstantsTest, StoredDigitsMatchAnIndependentComputation)
{
    WorkPrecision = kComputePrecision;
    const ZReal pi = MachinPi();
    // Based on ln((1 + t)/(1 - t)) = 2 artanh t: t = 1/3 gives ln 2, t = 1/5 gives ln 1.5 and t =
    // 1/9 gives ln 1.25. Then ln 3 = ln 2 + ln 1.5 and ln 10 = 3 ln 2 + ln 1.25.
    const ZReal ln2 = MultZR(Int(2), InverseSeries(3, false));
    const ZReal ln3 = AddZR(ln2, MultZR(Int(2), InverseSeries(5, false)));
    const ZReal ln10 = AddZR(MultZR(Int(3), ln2), MultZR(Int(2), InverseSeries(9, false)));
    auto piOver = [&](std::int64_t n) { return DivZR(pi, Int(n)); };

    ExpectStored(PiZR, pi, 1010, "pi");
    ExpectStored(TwoPiZR, MultZR(pi, Int(2)), 1010, "2 pi");
    ExpectStored(HalfPiZR, piOver(2), 1001, "pi/2");
    ExpectStored(QuarterPiZR, piOver(4), 1000, "pi/4");
    const struct {
        ZReal (*loader)();
        std::int64_t n;
        std::size_t digits;
    } fractions[] = {{PiDiv12ZR, 12, 1000},        {PiDiv24ZR, 24, 1000},         {PiDiv50ZR, 50, 1000},
                     {PiDiv100ZR, 100, 1010},      {PiDiv192ZR, 192, 1000},       {PiDiv384ZR, 384, 1000},
                     {PiDiv1536ZR, 1536, 1000},    {PiDiv3072ZR, 3072, 1001},     {PiDiv12288ZR, 12288, 1000},
                     {PiDiv24576ZR, 24576, 1000},  {PiDiv196608ZR, 196608, 1000}, {PiDiv393216ZR, 393216, 1000}};
    for (const auto& f : fractions)
        ExpectStored(f.loader, piOver(f.n), f.digits, ("pi/" + std::to_string(f.n)).c_str());
    const struct {
        ZReal (*loader)();
        std::int64_t n;
    } cotangents[] = {{CotPiDiv12ZR, 12},     {CotPiDiv50ZR, 50},       {CotPiDiv192ZR, 192},
                      {CotPiDiv1536ZR, 1536}, {CotPiDiv12288ZR, 12288}, {CotPiDiv196608ZR, 196608}};
    for (const auto& c : cotangents)
        ExpectStored(c.loader, SeriesCot(piOver(c.n)), 1000, ("cot pi/" + std::to_string(c.n)).c_str());
    // A second check by another route, since cot(pi/12) is exactly 2 + sqrt 3.
    ExpectStored(CotPiDiv12ZR, AddZR(Int(2), SqrtZR(Int(3))), 1000, "2 + sqrt 3");
    ExpectStored(EZR, SeriesE(), 1010, "e");
    ExpectStored(Ln2ZR, ln2, 1010, "ln 2");
    ExpectStored(Ln3ZR, ln3, 1010, "ln 3");
    ExpectStored(Ln10ZR, ln10, 1010, "ln 10");
}

TEST_F(ZConstantsTest, LoadersCutToTheWorkingPrecision)
{
    // The cut rounds and keeps trailing zeros: 2 pi ends in 90 here, and the last digit of e goes
    // up from 6 to 7.
    EXPECT_EQ(S(TwoPiZR()), "62831853071795864769252867665590Z-31");
    EXPECT_EQ(S(PiZR()), "31415926535897932384626433832795Z-31");
    EXPECT_EQ(S(EZR()), "27182818284590452353602874713527Z-31");
    // Dividing by 100 only shifts the decimal point, so both values have the same digits with
    // exponents two apart.
    EXPECT_EQ(PiZR().digits, PiDiv100ZR().digits);
    EXPECT_EQ(PiZR().exponent, PiDiv100ZR().exponent + 2);
    WorkPrecision = 40;
    EXPECT_EQ(PiZR().digits.size(), 40u);
    EXPECT_EQ(S(PiZR()), "3141592653589793238462643383279502884197Z-39");
    // Asking for more digits than are stored returns the stored ones without padding, so the
    // precision really available is limited by the table.
    WorkPrecision = 5000;
    EXPECT_EQ(PiZR().digits.size(), 1010u);
    EXPECT_EQ(HalfPiZR().digits.size(), 1001u);
}

} // namespace
