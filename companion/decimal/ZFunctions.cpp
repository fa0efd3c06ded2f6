// Arc tangent, roots, factorial, exponential, logarithms and the general power.
#include "ZInternal.h"

#include <array>

namespace calc {

using namespace detail;

namespace {

// Computes arc tangent, square root, factorial, exponential, logarithms and powers by shrinking
// the argument until a short series or Newton's steps suffice, then undoing the reduction. Working
// digits come from the shared WorkPrecision, so constants have to be loaded after it has been
// raised, or they lack the guard digits. PowerZR goes through LnZR and ePowZR for fractional
// powers, Log10ZR divides LnZR's result, and CathetZR ends in SqrtZR. A rejected argument sets the
// shared error flag and text and yields an error value, which callers test with IsErrorZR before
// calculating on.
ZReal Fail(const QString& message)
{
    RaiseCalcError(message);
    return MakeErrorZR(ErrDomain);
}

QString BadArgument(const char* function)
{
    return QStringLiteral("Функция ") + QLatin1String(function) + QLatin1Char(':') + CR +
           QStringLiteral("Недопустимое значение аргумента.");
}

bool IsOne(const ZReal& x) { return CompareZR(x, OneZR()) == 0; }
bool IsZero(const ZReal& x) { return CompareZR(x, ZeroZR()) == 0; }
ZReal Small(std::int64_t v) { return ExactInt(v); }

// A minus sign counts as a character, so -12 gives 3; as the result is used for guard digits, this
// errs on the generous side.
std::uint32_t DecimalLength(std::int64_t v) { return std::uint32_t(QString::number(v).size()); }

// The logarithm's walk towards a power of ten ends in a few dozen steps; the bound
// only guarantees an end.
constexpr int kWalkLimit = 100000;
// Arguments this close to the top of the exponent range walk downwards.
constexpr std::int64_t kWalkMargin = 1000000;

// One reduction stage: while y exceeds bound, angle is taken off its arc tangent. The members are
// functions, not values, so each constant is read at the precision in force when the stage runs.
struct ArctanStage {
    ZReal (*bound)();
    ZReal (*angle)();
    ZReal (*cot)();
};

// Ordered from coarse to fine, with each bound half of its angle, so one subtraction from just
// above the bound lands near minus the bound. ArctanZR stores positions in this table in steps and
// flags.
const std::array<ArctanStage, 6> kArctanStages = {{
    {PiDiv24ZR, PiDiv12ZR, CotPiDiv12ZR},
    {PiDiv100ZR, PiDiv50ZR, CotPiDiv50ZR},
    {PiDiv384ZR, PiDiv192ZR, CotPiDiv192ZR},
    {PiDiv3072ZR, PiDiv1536ZR, CotPiDiv1536ZR},
    {PiDiv24576ZR, PiDiv12288ZR, CotPiDiv12288ZR},
    {PiDiv393216ZR, PiDiv196608ZR, CotPiDiv196608ZR},
}};

} // namespace

// Uses arctan y = angle + arctan((y*cot - 1) / (y + cot)), where cot is the cotangent of angle.
// For x = 1, three steps of pi/12 leave y near 0, and adding them back gives pi/4. Arguments above
// 1 are inverted first and finished as pi/2 minus the result.
ZReal ArctanZR(const ZReal& x)
{
    PrecisionCheck();
    bool negative = false, inverted = false;
    ZReal y;
    const int c = CompareZR(x, ZeroZR());
    if (c == 0)
        return ZeroZR();
    if (c < 0) {
        negative = true;
        y = AbsZR(x);
    } else {
        y = x;
    }
    if (GreaterZR(y, OneZR())) {
        inverted = true;
        y = InvZR(y);
    }
    PrecisionScope scope;
    const std::uint32_t p0 = WorkPrecision;
    WorkPrecision = p0 + 2;

    // flags[j] records that y was negative on entering stage j and was made positive there. The
    // first stage needs no flag because y starts positive.
    std::array<bool, 6> flags{};
    std::vector<int> steps;
    for (int j = 0; j < 6; ++j) {
        const ArctanStage& stage = kArctanStages[std::size_t(j)];
        const ZReal bound = stage.bound();
        if (j > 0) {
            if (!GreaterZR(AbsZR(y), bound))
                continue;
            if (LessZR(y, ZeroZR())) {
                flags[std::size_t(j)] = true;
                y = AbsZR(y);
            }
        }
        if (!GreaterZR(y, bound))
            continue;
        const ZReal cot = stage.cot();
        while (GreaterZR(y, bound)) {
            const ZReal q = InvZR(AddZR(y, cot));
            y = MultZR(SubZR(MultZR(y, cot), OneZR()), q);
            steps.push_back(j);
        }
    }

    const ZReal s = SqrZR(y);
    ZReal q = y;
    WorkPrecision = p0;
    if (!CountsAsZero(y)) {
        const std::int64_t e = OrderOf(y);
        // Below this order the cubic term no longer reaches the last digit.
        if (e >= -std::int64_t(p0) - 2) {
            // stop is the order below which a term no longer matters, and each term gets just the
            // digits that lie above it. With p0 = 20 and y = 1E-6, stop is -26 and the cubic term
            // is formed with 28 digits; its order is -19, so the next one needs only 9.
            const i128 stop = i128(e) - p0;
            i128 f = 0;
            std::int64_t k = 2;
            while (f > stop) {
                WorkPrecision = std::uint32_t(f - stop + 2);
                q = NegZR(MultZR(q, s));
                const ZReal r = DivZR(q, IntToZR(2 * k - 1));
                if (CountsAsZero(r))
                    break;
                f = OrderOf(r);
                WorkPrecision = p0 + 2;
                y = AddZR(y, r);
                ++k;
            }
        }
    }

    WorkPrecision = p0 + 2;
    // The steps are undone last first. Before an angle is added, the sign changes made at finer
    // stages are reversed, since they happened after that step. A set flag implies an earlier step
    // at a coarser stage, because only a step can make y negative, so no flag is left over.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const int j = *it;
        for (int m = j + 1; m < 6; ++m) {
            if (flags[std::size_t(m)]) {
                flags[std::size_t(m)] = false;
                y = NegZR(y);
            }
        }
        y = AddZR(y, kArctanStages[std::size_t(j)].angle());
    }
    if (inverted)
        y = SubZR(HalfPiZR(), y);
    if (negative)
        y = NegZR(y);
    return y;
}

ZReal SqrtZR(const ZReal& x)
{
    if (CompareZR(x, ZeroZR()) < 0)
        return Fail(QStringLiteral("Функция SqrtZR:") + CR + QStringLiteral(" Попытка взять корень из отрицательного числа."));
    if (IsInfiniteZR(x))
        return Fail(BadArgument("SqrtZR"));
    if (IsZero(x))
        return ZeroZR();
    if (IsOne(x))
        return OneZR();
    PrecisionCheck();
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 3;
    // Working on the reciprocal keeps q at 1 or more, so the scaling below handles one direction
    // only; the root is inverted back at the end.
    const bool invert = !GreaterZR(x, OneZR());
    ZReal q = invert ? InvZR(x) : x;
    if (IsInfiniteZR(q) || CountsAsZero(q))
        return Fail(BadArgument("SqrtZR"));

    // s is a square with known root m, chosen by the order of q so that the division leaves a
    // small number. For q = 5000 the order is 3, s is 961 and m is 31: q becomes about 5.203, its
    // root 2.281, and times 31 gives 70.71.
    const std::int64_t k = OrderOf(q);
    ZReal s, m;
    if (k < 2) {
        s = Small(16);
        m = Small(4);
    } else if (k & 1) {
        // j is even because k is odd, so 10 to the power j has the exact root 10 to the power j /
        // 2.
        const std::int64_t j = k - 3;
        s = Small(961);
        s.exponent = j;
        m = Small(31);
        m.exponent = j / 2;
    } else {
        s = PowerOfTen(k);
        m = PowerOfTen(k / 2);
    }
    int n = 0;
    while (GreaterZR(q, s)) {
        q = DivZR(q, s);
        ++n;
    }
    ZReal r;
    // A q that matches s has root m, which is expressed as 1 and one more multiplication by m. For
    // x = 100 this gives 10 without any iteration.
    if (EqualZR(q, s)) {
        r = OneZR();
        ++n;
    } else {
        const ZReal half = RealToZR(0.5L);
        ZReal r0 = Small(2);
        r0.exponent = OrderOf(q) / 2;
        r = MultZR(AddZR(r0, DivZR(q, r0)), half);
        const ZReal tolerance = PowerOfTen(OrderOf(r) - std::int64_t(WorkPrecision));
        // Newton's steps converge quadratically; the bound only stops a last-digit cycle.
        for (int iteration = 0; iteration < 200; ++iteration) {
            const ZReal previous = r;
            r = MultZR(AddZR(previous, DivZR(q, previous)), half);
            if (!GreaterZR(AbsZR(SubZR(r, previous)), tolerance))
                break;
        }
    }
    for (int i = 0; i < n; ++i)
        r = MultZR(r, m);
    if (invert)
        r = InvZR(r);
    return r;
}

ZReal CathetZR(const ZReal& h, const ZReal& l)
{
    if (LessZR(AbsZR(h), AbsZR(l)))
        return Fail(QStringLiteral("Функция CathetZR:") + CR + QStringLiteral("Недопустимое соотношение аргументов.") + CR +
                    QStringLiteral("Гипотенуза меньше катета."));
    if (IsZero(h))
        return AbsZR(l);
    if (IsZero(l))
        return AbsZR(h);
    // When the square of l lies below the last working digit of the square of h, subtracting it
    // changes nothing. With 20 digits, orders 5 and -6 give -12 < -10, so h is returned. The
    // 128-bit type keeps the doubled orders from overflowing.
    const i128 oh = OrderOf(h), ol = OrderOf(l);
    if (2 * ol < 2 * oh - i128(WorkPrecision))
        return AbsZR(h);
    if (IsInfiniteZR(h) || IsInfiniteZR(l))
        return Fail(BadArgument("CathetZR"));
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 3;
    const ZReal l2 = SqrZR(l), h2 = SqrZR(h);
    if (IsErrorZR(l2) || IsErrorZR(h2))
        return Fail(BadArgument("CathetZR"));
    return SqrtZR(SubZR(h2, l2));
}

ZReal FactorZR(std::int64_t n)
{
    if (n < 0 || n > kPowerLimit)
        return Fail(QStringLiteral("Функция FactorZR:") + CR + QStringLiteral("Недопустимое значение аргумента функции."));
    if (n == 0 || n == 1)
        return OneZR();
    if (n == 2)
        return TwoZR();
    PrecisionCheck();
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + (n < 100001 ? 3 : 4);
    // Up to a million the product is multiplied out, with guard digits for the rounding of each
    // step; beyond that the cost no longer depends on n factors one by one.
    if (n < 1000001) {
        ZReal r = IntToZR(n);
        for (std::int64_t k = n - 1; k >= 2; --k)
            r = MultZR(r, IntToZR(k));
        return r;
    }
    // Stirling's series with four terms.
    WorkPrecision = WorkPrecision + 2;
    const ZReal nz = IntToZR(n);
    ZReal r = IntPowZR(DivZR(nz, EZR()), n);
    r = MultZR(r, SqrtZR(MultZR(MultZR(TwoZR(), PiZR()), nz)));
    ZReal series = AddZR(OneZR(), InvZR(MultZR(Small(12), nz)));
    series = AddZR(series, InvZR(MultZR(Small(288), SqrZR(nz))));
    series = SubZR(series, DivZR(Small(139), MultZR(Small(51840), IntPowZR(nz, 3))));
    return MultZR(r, series);
}

ZReal ePowZR(const ZReal& x)
{
    if (IsZero(x))
        return OneZR();
    if (IsOne(x))
        return EZR();
    if (CompareZR(x, MinusOneZR()) == 0)
        return InvZR(EZR());
    if (GreaterZR(AbsZR(x), ExactInt(kPowerLimit)))
        return Fail(QStringLiteral("Функция ePowZR:") + CR + QStringLiteral("Недопустимое значение аргумента.") + CR +
                    QStringLiteral("Оно больше максимально допустимого целого числаHigh(Int64) div 100."));
    PrecisionCheck();
    std::int64_t n = 0;
    ZReal f;
    // ZRToInt with threshold 0 returns 1 for a positive value under 1, so such arguments go
    // straight into the fraction.
    if (LessZR(AbsZR(x), OneZR())) {
        f = x;
    } else {
        const std::uint8_t threshold = RoundThreshold;
        // Threshold 0 makes ZRToInt cut towards zero, so 2.7 splits into 2 and 0.7, and -2.7 into
        // -2 and -0.7. The caller's threshold has to be back before the next conversion, as
        // IntToZR rounds by it.
        RoundThreshold = 0;
        n = ZRToInt(x);
        RoundThreshold = threshold;
        f = SubZR(x, IntToZR(n));
    }
    PrecisionScope scope;
    const std::uint32_t p0 = WorkPrecision;
    // Raising e to the power n multiplies its relative error by about n, which costs roughly as
    // many digits as n has.
    WorkPrecision = p0 + DecimalLength(n) + 3;
    const ZReal e = n != 0 ? IntPowZR(EZR(), n) : OneZR();
    WorkPrecision = p0 + 4;
    ZReal sum = OneZR();
    if (!IsZero(f)) {
        ZReal scale;
        std::int64_t factor;
        if (f.digits.size() < 100) {
            scale = Literal("0,01");
            factor = 100;
        } else if (f.digits.size() < 500) {
            scale = Literal("0,000001");
            factor = 1000000;
        } else {
            scale = Literal("0,0000000001");
            factor = 10000000000LL;
        }
        // Uses e^f = (e^(f*scale))^factor, so f = 0.7 becomes 0.007 and the series is raised to
        // the power 100. That power enlarges the error by factor, hence the extra digits. A
        // fraction already within scale is left alone, and factor 0 marks that no power is due.
        if (GreaterZR(AbsZR(f), scale)) {
            WorkPrecision = WorkPrecision + DecimalLength(factor) + 2;
            f = MultZR(f, scale);
        } else {
            factor = 0;
        }
        const std::uint32_t pw = WorkPrecision;
        sum = AddZR(OneZR(), f);
        ZReal term = DivZR(SqrZR(f), TwoZR());
        sum = AddZR(sum, term);
        std::int64_t k = 2;
        while (!CountsAsZero(term)) {
            // d is how many orders the term lies below the sum. The next term needs only pw - d
            // digits, and the loop ends once d comes within two digits of pw.
            const i128 d = i128(OrderOf(sum)) - OrderOf(term);
            if (d >= i128(pw) - 2)
                break;
            ++k;
            if (d > 0)
                WorkPrecision = std::uint32_t(i128(pw) - d);
            term = DivZR(term, IntToZR(k));
            term = MultZR(term, f);
            WorkPrecision = pw;
            sum = AddZR(sum, term);
        }
        if (factor != 0)
            sum = IntPowZR(sum, factor);
    }
    return MultZR(e, sum);
}

// Multiplies x by 2 and 3 until its leading digits are close to a power of ten, then adds the
// logarithms back. For 3.333 one factor 3 gives 9.999, which becomes 0.9999 with k = 1, so the
// result is ln 0.9999 - ln 3 + ln 10, about 1.2039.
ZReal LnZR(const ZReal& x)
{
    const QString invalid = QStringLiteral("Функция LnZR:") + CR + QStringLiteral("Недопустимое значение аргумента функции.");
    if (!GreaterZR(x, ZeroZR()) || IsInfiniteZR(x))
        return Fail(invalid);
    if (IsOne(x))
        return ZeroZR();
    if (EqualZR(x, TwoZR()))
        return Ln2ZR();
    if (EqualZR(x, ThreeZR()))
        return Ln3ZR();
    if (EqualZR(x, TenZR()))
        return Ln10ZR();
    PrecisionCheck();
    PrecisionScope scope;
    const std::uint32_t p0 = WorkPrecision;
    const bool wide = x.digits.size() >= 800;
    // Near 1 the walk's multiples of ln 2 and ln 3 cancel down to the small result: the
    // digits it lies below 1 are carried in addition.
    WorkPrecision = p0 + (wide ? 5 : 3) + DigitsBelowOne(SubZR(x, OneZR()));
    const std::uint32_t pw = WorkPrecision;

    ZReal y = x;
    std::int64_t c2 = 0, c3 = 0;
    // Multiplying this close to the largest exponent could overflow, so the walk divides instead
    // and the counts c2 and c3 rise rather than fall.
    const bool downwards = OrderOf(x) >= kMaxExp - kWalkMargin;
    auto nearPower = [&] { return (wide && !downwards) ? NearPowerOfTen5(y) : NearPowerOfTen3(y); };
    for (int step = 0; !nearPower(); ++step) {
        if (step == kWalkLimit)
            return Fail(invalid);
        const std::uint8_t d1 = y.digits.back();
        const std::uint8_t d2 = y.digits.size() > 1 ? y.digits[y.digits.size() - 2] : 0;
        const bool byTwo = ((d1 == 2 || d1 == 4 || d1 == 8) && d2 < 5) || ((d1 == 1 || d1 == 3 || d1 == 7) && d2 >= 5);
        if (downwards) {
            y = DivZR(y, byTwo ? TwoZR() : ThreeZR());
            ++(byTwo ? c2 : c3);
        } else {
            y = MultZR(y, byTwo ? TwoZR() : ThreeZR());
            --(byTwo ? c2 : c3);
        }
    }
    std::int64_t k = OrderOf(y);
    if (k >= -kPowerLimit && k <= kPowerLimit) {
        y = DivZR(y, IntPowZR(TenZR(), k));
    } else {
        y.exponent -= k; // an exact shift where the integer power cannot reach
    }
    // A leading 9 means y is just under 10. Moving it just under 1 keeps t small, which the series
    // for ln(1 + t) needs to converge.
    if (y.digits.back() == 9) {
        ++k;
        y = DivZR(y, TenZR());
    }
    ZReal sum;
    if (IsOne(y)) {
        sum = ZeroZR();
    } else {
        const ZReal t = SubZR(y, OneZR());
        sum = t;
        ZReal term = t;
        std::int64_t i = 1;
        i128 d = 0;
        // Each term loses digits as it sinks below the sum, so its precision is cut by the gap d
        // found in the previous round.
        while (d < i128(pw) - 2) {
            ++i;
            WorkPrecision = std::uint32_t(i128(pw) - d);
            term = MultZR(NegZR(term), t);
            const ZReal q = DivZR(term, IntToZR(i));
            WorkPrecision = pw;
            if (CountsAsZero(q))
                break;
            sum = AddZR(sum, q);
            d = i128(OrderOf(sum)) - OrderOf(q);
        }
    }
    if (c2 != 0)
        sum = AddZR(sum, MultZR(IntToZR(c2), Ln2ZR()));
    if (c3 != 0)
        sum = AddZR(sum, MultZR(IntToZR(c3), Ln3ZR()));
    if (k != 0)
        sum = AddZR(sum, MultZR(IntToZR(k), Ln10ZR()));
    return sum;
}

ZReal Log10ZR(const ZReal& x)
{
    PrecisionScope scope;
    WorkPrecision = WorkPrecision + 1;
    const ZReal ln = LnZR(x);
    // Passing the error value on unchanged keeps its code; dividing it would treat it as a number.
    if (IsErrorZR(ln))
        return ln;
    return DivZR(ln, Ln10ZR());
}

ZReal PowerZR(const ZReal& b, const ZReal& y)
{
    const QString head = QStringLiteral("Функция PowerZR:") + CR;
    if (GreaterZR(AbsZR(y), ExactInt(kPowerLimit)))
        return Fail(head + QStringLiteral("Недопустимое значение степени.") + CR +
                    QStringLiteral("Оно больше максимально допустимого числа 92233720368547758.0"));
    // Stripping low zeros makes the exponent tell whole powers from fractional ones: 2,0 is stored
    // as 20 with exponent -1 and becomes 2 with exponent 0. Whole powers avoid the logarithm,
    // which is why a negative base is accepted for them alone.
    ZReal yn = y;
    NormalizeZR(yn);
    if (IsZero(yn))
        return OneZR();
    if (IsZero(b)) {
        if (GreaterZR(yn, ZeroZR()))
            return ZeroZR();
        return Fail(head + QStringLiteral("Недопустимое значение степени при нулевом аргументе функции."));
    }
    if (yn.exponent >= 0)
        return IntPowZR(b, ZRToInt(yn));
    if (LessZR(b, ZeroZR()))
        return Fail(head + QStringLiteral("Недопустимое значение аргумента.") + CR + QStringLiteral("Оно меньше нуля."));
    PrecisionScope scope;
    const std::uint32_t p0 = WorkPrecision;
    WorkPrecision = p0 + 4;
    const ZReal ln = LnZR(b);
    if (IsErrorZR(ln))
        return ln;
    const ZReal p = MultZR(y, ln);
    const std::int64_t order = OrderOf(y);
    if (order > 0)
        WorkPrecision = WorkPrecision + std::uint32_t(order);
    return ePowZR(p);
}

} // namespace calc
