// Trigonometric and hyperbolic functions and their inverses.
#include "ZInternal.h"

#include <algorithm>
#include <utility>

namespace calc {

using namespace detail;

namespace {

// The stored 2 pi has 1010 digits: an angle of a larger order cannot be reduced.
constexpr std::int64_t kLargestAngleOrder = 1000;
// The most digits the constants of pi can give.
constexpr std::uint32_t kConstantDigits = 1008;

ZReal Fail(const QString& message, std::uint8_t code = ErrDomain)
{
    RaiseCalcError(message);
    return MakeErrorZR(code);
}

QString Invalid(const char* function, const char* text)
{
    return QStringLiteral("Функция ") + QLatin1String(function) + QLatin1Char(':') + CR + QString::fromUtf8(text);
}

bool IsZero(const ZReal& x) { return CompareZR(x, ZeroZR()) == 0; }
ZReal Half() { return Literal("0,5"); }

bool AngleOutOfReach(const ZReal& x) { return IsInfiniteZR(x) || OrderOf(x) > kLargestAngleOrder; }

// The leading digits that the reduction and the folds cancel for an angle near a multiple
// of pi/2: the angle's order less the order of its distance to that multiple. The
// constants must be subtracted with that many more digits.
std::uint32_t DigitsCancelledNearQuarterTurns(const ZReal& x)
{
    const ZReal m = AbsZR(x);
    if (!GreaterZR(m, QuarterPiZR()))
        return 0; // nothing is subtracted
    const std::int64_t ox = OrderOf(m);
    PrecisionScope scope;
    const std::uint32_t base = WorkPrecision;
    for (std::uint32_t extra = 8;; extra *= 2) {
        WorkPrecision = std::min<std::uint32_t>(base + std::uint32_t(std::max<std::int64_t>(ox, 0)) + extra,
                                                kConstantDigits);
        const ZReal halfPi = HalfPiZR();
        const ZReal t = SubZR(m, MultZR(halfPi, RoundZR(DivZR(m, halfPi), 0)));
        if (!IsZero(t))
            return std::uint32_t(std::max<std::int64_t>(ox - OrderOf(t), 0));
        if (WorkPrecision >= kConstantDigits)
            return kConstantDigits - base;
    }
}

ZReal ReduceAngleZR(const ZReal& x)
{
    ZReal r = x;
    PrecisionScope scope;
    std::int64_t a = OrderOf(x);
    if (a > kLargestAngleOrder)
        a = kLargestAngleOrder;
    WorkPrecision = WorkPrecision + std::uint32_t(a > 0 ? a + 2 : 2);
    // One pass suffices below the largest order; the bound only guarantees an end.
    for (int pass = 0; pass < 16 && GreaterZR(AbsZR(r), PiZR()); ++pass) {
        const ZReal twoPi = TwoPiZR();
        const ZReal k = RoundZR(DivZR(r, twoPi), 0);
        r = SubZR(r, MultZR(twoPi, k));
    }
    return r;
}

ZReal SeriesZR(const ZReal& x, bool sine)
{
    PrecisionScope scope;
    const std::uint32_t p0 = WorkPrecision;
    WorkPrecision = p0 + 3;
    ZReal sum = sine ? x : OneZR();
    std::int64_t i = sine ? 1 : 0;
    const ZReal x2 = SqrZR(x);
    ZReal term = sum;
    ZReal d = OneZR();
    i128 a = OrderOf(sum);
    const i128 b = a - WorkPrecision + 2;
    while (b < a) {
        WorkPrecision = std::uint32_t(a - b + 2);
        term = MultZR(NegZR(term), x2);
        d = MultZR(d, IntToZR(++i));
        d = MultZR(d, IntToZR(++i));
        const ZReal q = DivZR(term, d);
        if (CountsAsZero(q))
            break;
        a = OrderOf(q);
        WorkPrecision = p0 + 2;
        sum = AddZR(sum, q);
    }
    return sum;
}

ZReal TrigSeriesZR(const ZReal& t, int selector) { return SeriesZR(t, selector > 0); }

ZReal TrigFoldZR(const ZReal& t, int selector)
{
    if (GreaterZR(t, QuarterPiZR()))
        return TrigSeriesZR(SubZR(HalfPiZR(), t), -selector);
    return TrigSeriesZR(t, selector);
}

void SinCosSeriesZR(const ZReal& t, ZReal& s, ZReal& c)
{
    s = SeriesZR(t, true);
    c = CathetZR(OneZR(), s);
}

void SinCosFoldZR(const ZReal& t, ZReal& s, ZReal& c)
{
    if (GreaterZR(t, QuarterPiZR()))
        SinCosSeriesZR(SubZR(HalfPiZR(), t), c, s);
    else
        SinCosSeriesZR(t, s, c);
}

} // namespace

namespace {

// Entry of the sine and cosine: the reach test, three guard digits for the call's
// duration and the angle reduced into [-pi, pi].
class ReducedAngle {
public:
    ReducedAngle(const ZReal& x, const char* function)
    {
        PrecisionCheck();
        if (AngleOutOfReach(x)) {
            failure = Fail(Invalid(function, "Недопустимое значение аргумента."));
            failed = true;
            return;
        }
        WorkPrecision = WorkPrecision + 3;
        // Near a multiple of pi/2 the subtractions cancel leading digits: they are carried
        // in addition, so that what is left still has all the digits the series needs.
        const std::uint32_t cancelled = DigitsCancelledNearQuarterTurns(x);
        WorkPrecision = std::max(WorkPrecision, std::min(WorkPrecision + cancelled, kConstantDigits));
        r = ReduceAngleZR(x);
    }
    // Mirrors a negative angle; answers whether the sine must be negated.
    bool Mirror()
    {
        const bool negative = LessZR(r, ZeroZR());
        if (negative)
            r = NegZR(r);
        return negative;
    }

    PrecisionScope scope;
    bool failed = false;
    ZReal failure;
    ZReal r;
};

} // namespace

ZReal SinZR(const ZReal& x)
{
    ReducedAngle angle(x, "SinZR");
    if (angle.failed)
        return angle.failure;
    const bool negate = angle.Mirror();
    const ZReal halfPi = HalfPiZR();
    const ZReal& r = angle.r;
    ZReal s = GreaterZR(r, halfPi) ? TrigFoldZR(SubZR(r, halfPi), -1) : TrigFoldZR(r, 1);
    return negate ? NegZR(s) : s;
}

ZReal CosZR(const ZReal& x)
{
    ReducedAngle angle(x, "CosZR");
    if (angle.failed)
        return angle.failure;
    const ZReal halfPi = HalfPiZR();
    if (GreaterZR(angle.r, halfPi))
        return NegZR(TrigFoldZR(SubZR(angle.r, halfPi), 1));
    return TrigFoldZR(angle.r, -1);
}

void SinCosZR(const ZReal& x, ZReal& s, ZReal& c)
{
    ReducedAngle angle(x, "SinCosZR");
    if (angle.failed) {
        s = c = angle.failure;
        return;
    }
    const bool negate = angle.Mirror();
    const ZReal halfPi = HalfPiZR();
    if (GreaterZR(angle.r, halfPi)) {
        SinCosFoldZR(SubZR(angle.r, halfPi), c, s);
        c = NegZR(c);
    } else {
        SinCosFoldZR(angle.r, s, c);
    }
    if (negate)
        s = NegZR(s);
}

ZReal TanZR(const ZReal& x)
{
    PrecisionCheck();
    if (IsZero(x))
        return ZeroZR();
    ZReal s, c;
    SinCosZR(x, s, c);
    if (IsErrorZR(s))
        return s;
    if (IsZero(c))
        return Fail(QStringLiteral("Функция TanZR: Деление на ноль"), ErrDivisionByZero);
    return DivZR(s, c);
}

namespace {

// The root of 1 - x^2 for |x| below 1, as the root of (1 - x)(1 + x): near 1 the square
// would round away the very digits that 1 - x^2 keeps.
ZReal CoLegZR(const ZReal& x)
{
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 2;
    return SqrtZR(MultZR(SubZR(OneZR(), x), AddZR(OneZR(), x)));
}

} // namespace

ZReal ArcsinZR(const ZReal& x)
{
    const int m = CompareZR(AbsZR(x), OneZR());
    if (m > 0)
        return Fail(Invalid("ArcsinZR", " Недопустимое значение аргумента."));
    if (m == 0)
        return LessZR(x, ZeroZR()) ? NegZR(HalfPiZR()) : HalfPiZR();
    return ArctanZR(DivZR(x, CoLegZR(x)));
}

ZReal ArccosZR(const ZReal& x)
{
    const int m = CompareZR(AbsZR(x), OneZR());
    if (m > 0)
        return Fail(Invalid("ArccosZR", "Недопустимое значение аргумента."));
    if (m == 0)
        return LessZR(x, ZeroZR()) ? PiZR() : ZeroZR();
    // pi/2 - arcsin x cancels as x nears 1, where arcsin nears pi/2: for a positive x the
    // same angle is the arc tangent of the co-leg over x, computed without a difference.
    if (GreaterZR(x, ZeroZR()))
        return ArctanZR(DivZR(CoLegZR(x), x));
    return SubZR(HalfPiZR(), ArcsinZR(x));
}

ZReal DegToRadZR(const ZReal& x)
{
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 3;
    return DivZR(MultZR(x, PiZR()), Literal("180"));
}

namespace {

// e^x and e^-x at the raised precision; false when the exponential failed.
bool ExpPair(const ZReal& x, ZReal& e, ZReal& f)
{
    e = ePowZR(x);
    if (IsErrorZR(e))
        return false;
    f = InvZR(e);
    return true;
}

} // namespace

namespace {

// (e^x + e^-x) / 2 or (e^x - e^-x) / 2 with four guard digits; the difference near 0
// cancels as many leading digits as x lies below 1, which it carries in addition.
ZReal HalfSumOfExponentials(const ZReal& x, bool difference)
{
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 4 + (difference ? DigitsBelowOne(x) : 0);
    ZReal e, f;
    if (!ExpPair(x, e, f))
        return e;
    return MultZR(difference ? SubZR(e, f) : AddZR(e, f), Half());
}

} // namespace

ZReal CoshZR(const ZReal& x) { return IsZero(x) ? OneZR() : HalfSumOfExponentials(x, false); }

ZReal SinhZR(const ZReal& x) { return IsZero(x) ? ZeroZR() : HalfSumOfExponentials(x, true); }

ZReal TanhZR(const ZReal& x)
{
    if (IsZero(x))
        return ZeroZR();
    const std::int64_t order = OrderOf(x);
    // tanh x = x - x^3/3 + ...: below this order the cubic term is beyond every digit.
    if (order < -std::int64_t(WorkPrecision) - 2)
        return x;
    const std::uint32_t g = order >= 0 ? 5 : std::uint32_t(-order);
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + g;
    ZReal e, f;
    if (!ExpPair(x, e, f))
        return e;
    WorkPrecision = WorkPrecision + 2;
    return DivZR(SubZR(e, f), AddZR(e, f));
}

ZReal AsinhZR(const ZReal& x)
{
    PrecisionCheck();
    if (IsInfiniteZR(x))
        return Fail(Invalid("AsinhZR", "Недопустимое значение аргумента."));
    // asinh is odd; the formula below cancels for negative x.
    if (LessZR(x, ZeroZR()))
        return NegZR(AsinhZR(AbsZR(x)));
    PrecisionScope scope;
    // Near 0 the logarithm's argument is 1 + x: its leading digits cancel in the logarithm.
    WorkPrecision = WorkPrecision + 7 + DigitsBelowOne(x);
    const ZReal x2 = SqrZR(x);
    if (IsErrorZR(x2))
        return Fail(Invalid("AsinhZR", "Недопустимое значение аргумента."));
    return LnZR(AddZR(x, SqrtZR(AddZR(x2, OneZR()))));
}

ZReal AcoshZR(const ZReal& x)
{
    if (LessZR(x, OneZR()))
        return Fail(Invalid("AcoshZR", "Недопустимое значение аргумента функции."));
    if (EqualZR(x, OneZR()))
        return ZeroZR();
    PrecisionCheck();
    if (IsInfiniteZR(x))
        return Fail(Invalid("AcoshZR", "Недопустимое значение аргумента функции."));
    PrecisionScope scope;
    // Near 1 the result is about the root of 2(x - 1), and the logarithm's argument 1 plus
    // that: the digits the result lies below 1 are carried in addition.
    WorkPrecision = WorkPrecision + 9 + (DigitsBelowOne(SubZR(x, OneZR())) + 1) / 2;
    const ZReal u = AddZR(x, OneZR());
    return LnZR(AddZR(x, MultZR(u, SqrtZR(DivZR(SubZR(x, OneZR()), u)))));
}

ZReal AtanhZR(const ZReal& x)
{
    if (!LessZR(AbsZR(x), OneZR()))
        return Fail(Invalid("AtanhZR", "Недопустимое значение аргумента функции."));
    PrecisionCheck();
    PrecisionScope scope;
    // Near 0 the quotient is about 1 + 2x, whose leading digits cancel in the logarithm.
    WorkPrecision = WorkPrecision + 1 + DigitsBelowOne(x);
    const ZReal ln = LnZR(DivZR(AddZR(OneZR(), x), SubZR(OneZR(), x)));
    if (IsErrorZR(ln))
        return ln;
    return MultZR(ln, Half());
}

} // namespace calc
