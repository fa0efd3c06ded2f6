// Comparison and the four operations on the decimal record, with integer power and
// rounding to an integer. Exponent arithmetic is done in 128 bits so that no result
// leaves the 64-bit exponent range unnoticed.
#include "ZInternal.h"

#include <algorithm>

namespace calc {

using namespace detail;

namespace detail {

// Both values must have a nonzero top digit, because the power of ten of the leading digit decides
// first. With equal tops the digits are compared from the most significant end, which is the back
// of each array. 120 with digits 0,2,1 and 12 at exponent 1 have the same top 3, match on 1 and 2,
// and the left-over 0 keeps them equal.
int CompareMagnitude(const ZReal& x, const ZReal& y)
{
    // Zero's top position is that of its single digit 0, which would rank it above 0.5.
    const bool xz = CountsAsZero(x), yz = CountsAsZero(y);
    if (xz || yz)
        return xz == yz ? 0 : (xz ? -1 : 1);
    const i128 tx = TopPosition(x), ty = TopPosition(y);
    if (tx != ty)
        return tx > ty ? 1 : -1;
    std::size_t i = x.digits.size(), j = y.digits.size();
    while (i > 0 && j > 0) {
        const std::uint8_t a = x.digits[--i], b = y.digits[--j];
        if (a != b)
            return a > b ? 1 : -1;
    }
    while (i > 0)
        if (x.digits[--i] != 0)
            return 1;
    while (j > 0)
        if (y.digits[--j] != 0)
            return -1;
    return 0;
}

// Shared last step of sum, difference, product and quotient: it takes raw digits, lowest first,
// with an exponent that may lie outside 64 bits, and delivers a trimmed, rounded record. xExp and
// yExp serve only the product error text.
ZReal FinishResult(TZN&& digits, i128 exponent, char sign, Overflow overflow, std::int64_t xExp, std::int64_t yExp)
{
    // The callers reserve spare top places for carries, and a difference can lose leading digits,
    // so the zeros must go before the digits are counted against the precision.
    TrimTopZeros(digits);
    ZReal r;
    r.sign = sign;
    r.digits = std::move(digits);
    if (CanonZeroZR(r))
        return r;
    const std::size_t p = WorkPrecision == 0 ? 1 : WorkPrecision;
    if (exponent < kMinExp) {
        // Digits below the smallest exponent are lost; nothing left means zero.
        i128 cut = i128(kMinExp) - exponent;
        // Digits beyond the working precision are cut here too, so the rounding further down finds
        // nothing to do for a value that started below kMinExp. This path truncates.
        if (r.digits.size() > p)
            cut = std::max(cut, i128(r.digits.size() - p));
        if (cut >= i128(r.digits.size()))
            return ZeroZR();
        r.digits.erase(r.digits.begin(), r.digits.begin() + std::ptrdiff_t(cut));
        exponent += cut;
        TrimTopZeros(r.digits);
        if (CanonZeroZR(r))
            return r;
    }
    // This has to precede the narrowing to 64 bits, which would otherwise wrap the exponent.
    // Products report an error, while the other operations yield a signed infinity.
    if (exponent > kMaxExp) {
        if (overflow == Overflow::ProductError) {
            const bool plus = sign == '+';
            RaiseCalcError(QStringLiteral("Функция MultZR :") + CR +
                           (plus ? QStringLiteral("Произведение чисел критически уходит в плюс бесконечность")
                                 : QStringLiteral("Произведение чисел критически уходит в минус бесконечность")) +
                           CR + QString::number(xExp) + CR + QString::number(yExp));
            return MakeErrorZR(plus ? ErrPlusInfinityProduct : ErrMinusInfinityProduct);
        }
        return InfinityZR(sign);
    }
    r.exponent = std::int64_t(exponent);
    if (r.digits.size() > p)
        RoundToPrecisionInPlace(RoundThreshold, r);
    CheckInfinityZR(r);
    return r;
}

} // namespace detail

namespace {

// The sign CheckInfinityZR would give a finite-signed value.
char SignAfterInfinityCheck(const ZReal& v, char finiteSign)
{
    // Quick way out for ordinary exponents: the closer look is needed only within 2^32 of the top
    // of the 64-bit range.
    if ((v.exponent >> 32) < 2147483647)
        return finiteSign;
    PrecisionCheck();
    // d counts how far the top position lies below the limit kMaxExp + InfinityDigits. Past the
    // limit the value is infinite; exactly on it, only when every digit is 9.
    const i128 d = (i128(InfinityDigits) - i128(v.digits.size())) + (i128(kMaxExp) - v.exponent);
    bool infinite = d < 0;
    if (d == 0)
        infinite = std::all_of(v.digits.begin(), v.digits.end(), [](std::uint8_t k) { return k == 9; });
    if (!infinite)
        return finiteSign;
    return finiteSign == '-' ? 'i' : 'I';
}

// The plain sign given here may replace an infinity mark, so the infinity check runs again on the
// copy.
ZReal WithSign(const ZReal& v, char sign)
{
    ZReal r = v;
    r.sign = sign;
    CheckInfinityZR(r);
    return r;
}

// Unlike WithSign this stores the sign as given, so 'I' and 'i' reach the result unchanged.
ZReal Signed(const ZReal& v, char sign)
{
    ZReal r = v;
    r.sign = sign;
    return r;
}

// AddImpl and SubImpl call each other, at most once per operation: each hands over operands
// arranged so that the other finds equal finite signs and goes on to the digit work. Signs travel
// as separate arguments so that an operand can be negated without copying its digits.
ZReal AddImpl(const ZReal& x, char xs, const ZReal& y, char ys);
ZReal SubImpl(const ZReal& x, char xs, const ZReal& y, char ys);

// Same signs: |x| + |y| with the common sign.
ZReal AddCore(const ZReal& x, const ZReal& y, char sign)
{
    const i128 L = InfinityDigits, P = WorkPrecision;
    const bool xHigh = x.exponent >= y.exponent;
    const ZReal& H = xHigh ? x : y;
    const ZReal& S = xHigh ? y : x;
    const i128 he = H.exponent, se = S.exponent, ss = i128(S.digits.size());
    // The smaller operand is dropped when the gap between its top digit and the lowest digit of
    // the higher one exceeds L. If L were 5, a three-digit value at exponent 2 added to one at
    // exponent 20 would be dropped, as 18 > 8. This also keeps the aligned array below from
    // growing with the exponent gap.
    bool negligible = false;
    if (he >= 0 && se < 0)
        negligible = he > L + ss || se + ss < -L;
    else if ((he < 0) == (se < 0))
        negligible = he - se > L + ss;
    if (negligible)
        return WithSign(H, sign);

    // u is how many places x's lowest digit stands above y's, or 0 when it does not.
    const i128 u = std::max<i128>(0, i128(x.exponent) - y.exponent);
    if (i128(x.digits.size()) + u > P + L)
        return WithSign(x, sign);
    // Here y ends below x's lowest digit with at least one empty place between, and the result
    // would have to reach past the precision to show it. With P = 10, five digits at exponent 8
    // plus two digits at exponent 0 give 5 + 8 - 2 + 1 = 12, so x is returned.
    if (u > 0 && i128(y.digits.size()) < u && CompareMagnitude(x, y) > 0 &&
        i128(x.digits.size()) + u - i128(y.digits.size()) + 1 > P)
        return WithSign(x, sign);

    // Both operands are laid out from the lower exponent up, with one extra place for a final
    // carry. For 95 + 7 at exponent 1, lo is 0, top is 2 and three places hold 5, 6, 1, which is
    // 165.
    const std::int64_t lo = std::min(x.exponent, y.exponent);
    const i128 top = std::max(TopPosition(x), TopPosition(y));
    const std::size_t n = std::size_t(top - lo);
    TZN sum(n + 1, 0);
    const std::size_t ox = std::size_t(i128(x.exponent) - lo), oy = std::size_t(i128(y.exponent) - lo);
    std::copy(x.digits.begin(), x.digits.end(), sum.begin() + std::ptrdiff_t(ox));
    std::uint8_t carry = 0;
    std::size_t k = 0;
    for (; k < y.digits.size(); ++k) {
        std::uint8_t v = std::uint8_t(sum[oy + k] + y.digits[k] + carry);
        carry = v >= 10;
        sum[oy + k] = carry ? std::uint8_t(v - 10) : v;
    }
    // A carry can run through x's digits above y, as in 999 + 1. The extra top place starts at 0,
    // so it ends there at the latest.
    for (std::size_t pos = oy + k; carry && pos <= n; ++pos) {
        std::uint8_t v = std::uint8_t(sum[pos] + 1);
        carry = v >= 10;
        sum[pos] = carry ? 0 : v;
    }
    return FinishResult(std::move(sum), lo, sign);
}

// |M| > |N|: |M| - |N| with the given sign.
ZReal SubCore(const ZReal& M, const ZReal& N, char sign)
{
    // The order |M| > |N| is a precondition: it guarantees that the last borrow is absorbed, so no
    // extra place and no sign correction are needed.
    const i128 L = InfinityDigits;
    const i128 me = M.exponent, ne = N.exponent, ns = i128(N.digits.size());
    bool negligible = false;
    if (me >= 0 && ne < 0)
        negligible = me - ns > L || ne + ns < -L;
    else if ((me < 0) == (ne < 0))
        negligible = me - ne > ns + L;
    if (negligible)
        return WithSign(M, sign);

    // For 1 at exponent 3 minus 1 at exponent 0, the array starts as 0,0,0,1 and the borrow runs
    // up to give 9,9,9,0. FinishResult then trims the top zero, leaving 999.
    const std::int64_t lo = std::min(M.exponent, N.exponent);
    const std::size_t n = std::size_t(std::max(TopPosition(M), TopPosition(N)) - lo);
    TZN diff(n, 0);
    const std::size_t om = std::size_t(i128(M.exponent) - lo), on = std::size_t(i128(N.exponent) - lo);
    std::copy(M.digits.begin(), M.digits.end(), diff.begin() + std::ptrdiff_t(om));
    int borrow = 0;
    std::size_t k = 0;
    for (; k < N.digits.size(); ++k) {
        int v = int(diff[on + k]) - N.digits[k] - borrow;
        borrow = v < 0;
        diff[on + k] = std::uint8_t(borrow ? v + 10 : v);
    }
    for (std::size_t pos = on + k; borrow && pos < n; ++pos) {
        int v = int(diff[pos]) - 1;
        borrow = v < 0;
        diff[pos] = std::uint8_t(borrow ? v + 10 : v);
    }
    return FinishResult(std::move(diff), lo, sign);
}

ZReal AddImpl(const ZReal& x, char xs, const ZReal& y, char ys)
{
    const bool xi = xs == 'I' || xs == 'i', yi = ys == 'I' || ys == 'i';
    // An infinity absorbs a finite value of its own sign or an equal infinity, and opposite
    // infinities give zero. An infinity with a finite value of the other sign matches none of
    // these and goes on through its digits and exponent.
    if (xi || yi) {
        if ((xs == '-' && ys == 'i') || (xs == '+' && ys == 'I'))
            return Signed(y, ys);
        if ((xs == 'i' && ys == '-') || (xs == 'I' && ys == '+') || xs == ys)
            return Signed(x, xs);
        if (xi && yi)
            return ZeroZR();
    }
    PrecisionCheck();
    const char fx = FiniteSign(xs), fy = FiniteSign(ys);
    // Mixed signs become a difference of magnitudes: -3 + 5 is passed on as 5 - 3, with x's sign
    // replaced by '+'.
    if (fx == '-' && fy == '+')
        return SubImpl(y, ys, x, '+');
    if (fx == '+' && fy == '-')
        return SubImpl(x, xs, y, '+');
    return AddCore(x, y, fx);
}

ZReal SubImpl(const ZReal& x, char xs, const ZReal& y, char ys)
{
    const bool xi = xs == 'I' || xs == 'i', yi = ys == 'I' || ys == 'i';
    // These are the pairs of AddImpl with y negated: subtracting 'I' from a negative value gives
    // 'i', and equal infinities cancel to zero.
    if (xi || yi) {
        if ((xs == 'I' && (ys == 'i' || ys == '-')) || (xs == 'i' && ys == 'I'))
            return Signed(x, xs);
        if (xs == '-' && ys == 'I')
            return Signed(y, 'i');
        if (xi && xs == ys)
            return ZeroZR();
    }
    const char fx = FiniteSign(xs), fy = FiniteSign(ys);
    if (fx != fy) {
        // x - y with y's sign turned over is a sum.
        const char ny = fy == '+' ? '-' : '+';
        // The signs were reduced to plain ones above, so infinity marks are worked out afresh;
        // AddImpl chooses its special cases by them.
        return AddImpl(x, SignAfterInfinityCheck(x, fx), y, SignAfterInfinityCheck(y, ny));
    }
    // SubCore needs the larger magnitude first, so equality is settled here and the sign follows
    // from who is larger. For -3 - (-5), y is larger and x is negative, which gives +2.
    const int m = CompareMagnitude(x, y);
    if (m == 0)
        return ZeroZR();
    const bool xLarger = m > 0;
    const char sign = ((xLarger && fx == '+') || (!xLarger && fx == '-')) ? '+' : '-';
    PrecisionCheck();
    return xLarger ? SubCore(x, y, sign) : SubCore(y, x, sign);
}

} // namespace

// Infinities are ordered before any digits are looked at, and zeros are then settled without
// regard to their own sign. Only two nonzero finite values of equal sign reach the magnitude
// comparison.
int CompareZR(const ZReal& x, const ZReal& y)
{
    const bool xi = IsInfiniteZR(x), yi = IsInfiniteZR(y);
    if (xi || yi) {
        if (xi && yi && x.sign == y.sign)
            return 0;
        if (x.sign == 'I')
            return 1;
        if (x.sign == 'i')
            return -1;
        return y.sign == 'I' ? -1 : 1;
    }
    const bool xz = CountsAsZero(x), yz = CountsAsZero(y);
    if (xz)
        return yz ? 0 : (y.sign != '+' ? 1 : -1);
    if (yz)
        return x.sign == '+' ? 1 : -1;
    if (x.sign == '+' && y.sign == '-')
        return 1;
    if (x.sign == '-' && y.sign == '+')
        return -1;
    const int m = CompareMagnitude(x, y);
    // Among negatives the larger magnitude is the smaller number: -3 against -5 has m = -1 and
    // returns 1.
    return x.sign == '+' ? m : -m;
}

bool GreaterZR(const ZReal& a, const ZReal& b) { return CompareZR(a, b) > 0; }
bool LessZR(const ZReal& a, const ZReal& b) { return CompareZR(a, b) < 0; }
bool EqualZR(const ZReal& a, const ZReal& b) { return CompareZR(a, b) == 0; }

ZReal AddZR(const ZReal& x, const ZReal& y) { return AddImpl(x, x.sign, y, y.sign); }

ZReal SubZR(const ZReal& x, const ZReal& y) { return SubImpl(x, x.sign, y, y.sign); }

ZReal MultZR(const ZReal& x, const ZReal& y)
{
    const bool xLong = x.digits.size() >= y.digits.size();
    const ZReal& lf = xLong ? x : y;
    const ZReal& sf = xLong ? y : x;
    const char xs = x.sign, ys = y.sign;
    if (IsInfiniteZR(x) || IsInfiniteZR(y)) {
        // An infinite factor is an error only against another infinity or a finite factor with a
        // positive exponent. Against other factors the digits are multiplied as usual, and a zero
        // factor still gives zero.
        const bool xBig = x.exponent > 0, yBig = y.exponent > 0;
        const bool six = (xs == 'I' && ys == 'I') || (xs == 'i' && ys == 'i') || (xs == 'I' && ys == '+' && yBig) ||
                         (xs == 'i' && ys == '-' && yBig) || (xs == '+' && xBig && ys == 'I') ||
                         (xs == '-' && xBig && ys == 'i');
        const bool seven = (xs == 'I' && ys == 'i') || (xs == 'i' && ys == 'I') || (xs == 'I' && ys == '-' && yBig) ||
                           (xs == '-' && xBig && ys == 'I') || (xs == '+' && xBig && ys == 'i') ||
                           (xs == 'i' && ys == '+' && yBig);
        if (six || seven) {
            RaiseCalcError(QStringLiteral("Функция MultZR :") + CR +
                           (six ? QStringLiteral("Произведение чисел критически уходит в плюс бесконечность")
                                : QStringLiteral("Произведение чисел критически уходит в минус бесконечность")) +
                           CR + QString::number(x.exponent) + CR + QString::number(y.exponent));
            return MakeErrorZR(six ? ErrPlusInfinityProduct : ErrMinusInfinityProduct);
        }
    }
    // The sign and exponent come straight from the operands; the sum is taken in 128 bits because
    // two 64-bit exponents can overflow.
    const char sign = FiniteSign(xs) == FiniteSign(ys) ? '+' : '-';
    const i128 exponent = i128(x.exponent) + y.exponent;
    PrecisionCheck();
    if (CountsAsZero(x) || CountsAsZero(y))
        return ZeroZR();

    // The exact product: every partial sum is kept whole, as with a precision of
    // twice the longer factor.
    const std::size_t nl = lf.digits.size(), ns = sf.digits.size();
    // Columns are summed first and carries resolved in one later pass; a column holds at most 81
    // per digit of the shorter factor, far within 64 bits. For 12 x 34 the columns are 8, 10, 3,
    // and the carry pass turns them into 8, 0, 4, read as 408.
    std::vector<std::uint64_t> acc(nl + ns + 1, 0);
    for (std::size_t i = 0; i < ns; ++i) {
        const std::uint64_t d = sf.digits[i];
        if (d == 0)
            continue;
        std::uint64_t* row = acc.data() + i;
        const std::uint8_t* l = lf.digits.data();
        for (std::size_t j = 0; j < nl; ++j)
            row[j] += d * l[j];
    }
    TZN digits(acc.size());
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < acc.size(); ++k) {
        const std::uint64_t v = acc[k] + carry;
        digits[k] = std::uint8_t(v % 10);
        carry = v / 10;
    }
    return FinishResult(std::move(digits), exponent, sign, Overflow::ProductError, x.exponent, y.exponent);
}

// Schoolbook long division on most-significant-first copies. The zero divisor is refused first,
// since the digit loop relies on a nonzero leading divisor digit.
ZReal DivZR(const ZReal& x, const ZReal& y)
{
    if (CompareZR(y, ZeroZR()) == 0) {
        RaiseCalcError(QStringLiteral("Функция DivZR: Деление на ноль"));
        return MakeErrorZR(ErrDivisionByZero);
    }
    PrecisionCheck();
    const i128 P = WorkPrecision, L = InfinityDigits;
    const std::size_t a = x.digits.size(), b = y.digits.size();
    // s is chosen so that the quotient has at least P + 1 significant digits, one more than is
    // kept, for rounding. With P = 3, 1 / 3 has s = 5: 10000 / 3 gives 03333 at exponent -4, later
    // rounded to 0.333.
    const i128 s = std::max<i128>(0, P + 2 + i128(b) - i128(a));
    const char sign = FiniteSign(x.sign) == FiniteSign(y.sign) ? '+' : '-';
    // Exponent gaps beyond kMaxExp - L are answered at once, as infinity here and as zero in the
    // mirrored case below.
    if (x.exponent > 0 && y.exponent <= L && i128(x.exponent) - kMaxExp + L > y.exponent)
        return InfinityZR(sign);
    if (x.exponent <= L && y.exponent >= 0 && i128(y.exponent) - kMaxExp + L > x.exponent)
        return ZeroZR();
    // Only s - 1 zeros are appended, or one digit is dropped when s is 0, hence the + 1.
    const i128 exponent = i128(x.exponent) - s + 1 - y.exponent;
    if (CountsAsZero(x))
        return ZeroZR();

    // The long division leaves the lowest dividend digit unused, so the quotient
    // is that of the dividend without it.
    std::vector<std::uint8_t> num; // most significant first
    num.reserve(std::size_t(a + s));
    for (std::size_t k = a; k > 0; --k)
        num.push_back(x.digits[k - 1]);
    if (s > 0)
        num.insert(num.end(), std::size_t(s - 1), 0);
    else
        num.pop_back();
    std::vector<std::uint8_t> den(b);
    for (std::size_t k = 0; k < b; ++k)
        den[k] = y.digits[b - 1 - k];

    // Remainder kept as b + 1 digits, most significant first.
    std::vector<int> rem(b + 1, 0);
    // Seventeen divisor digits and eighteen remainder digits both fit in 64 bits, which is enough
    // for a close estimate of each quotient digit.
    const std::size_t kTop = std::min<std::size_t>(b, 17);
    std::uint64_t denTop = 0;
    for (std::size_t k = 0; k < kTop; ++k)
        denTop = denTop * 10 + den[k];
    // True also when remainder and divisor are equal, so that an exact multiple counts its last
    // subtraction.
    auto remNotLess = [&]() {
        if (rem[0] != 0)
            return true;
        for (std::size_t k = 0; k < b; ++k)
            if (rem[k + 1] != den[k])
                return rem[k + 1] > den[k];
        return true;
    };
    auto subtractTimes = [&](int q) {
        int borrow = 0;
        for (std::size_t k = b; k > 0; --k) {
            int v = rem[k] - q * den[k - 1] - borrow;
            if (v < 0) {
                // A place can fall short by more than ten because q is up to 9: -13 borrows 2 and
                // leaves 7.
                borrow = (-v + 9) / 10;
                v += borrow * 10;
            } else {
                borrow = 0;
            }
            rem[k] = v;
        }
        rem[0] -= borrow;
    };
    TZN quotient(num.size(), 0);
    // The first b - 1 dividend digits stay below the divisor: their quotient digits are 0.
    const std::size_t lead = std::min(num.size(), b - 1);
    for (std::size_t i = 0; i < lead; ++i)
        rem[b - lead + i + 1] = num[i];
    for (std::size_t i = lead; i < num.size(); ++i) {
        // The remainder is below the divisor at this point, so its top place is 0; the rotation
        // moves that 0 to the end, where the next dividend digit overwrites it.
        std::rotate(rem.begin(), rem.begin() + 1, rem.end());
        rem[b] = num[i];
        std::uint64_t remTop = 0;
        for (std::size_t k = 0; k <= kTop; ++k)
            remTop = remTop * 10 + std::uint64_t(rem[k]);
        // Dividing by denTop + 1 makes the estimate never too large, so the remainder cannot go
        // negative and only upward corrections follow. For 10 / 3 the estimate is 10 / 4 = 2, and
        // the loop below adds the third.
        int q = int(remTop / (denTop + 1));
        if (q > 0)
            subtractTimes(q);
        while (remNotLess()) {
            subtractTimes(1);
            ++q;
        }
        quotient[num.size() - 1 - i] = std::uint8_t(q);
    }
    return FinishResult(std::move(quotient), exponent, sign);
}

ZReal InvZR(const ZReal& x) { return DivZR(OneZR(), x); }

ZReal SqrZR(const ZReal& x)
{
    PrecisionScope scope;
    // The product is rounded at one digit more than the precision on entry, and nothing here
    // shortens it afterwards.
    WorkPrecision = WorkPrecision + 1;
    return MultZR(x, x);
}

ZReal IntPowZR(const ZReal& x, std::int64_t n)
{
    // Small powers skip the loop. Power 0 gives one for every x, and -1 and -2 leave a zero x to
    // DivZR's division error.
    switch (n) {
    case 0: return OneZR();
    case 1: return x;
    case 2: return SqrZR(x);
    case -1: return InvZR(x);
    case -2: return InvZR(SqrZR(x));
    default: break;
    }
    // This check also keeps the negation of n below from overflowing, as the lowest 64-bit value
    // is already refused.
    if (n > kPowerLimit || n < -kPowerLimit) {
        RaiseCalcError(QStringLiteral("Функция IntPowZR:") + CR + QStringLiteral("Недопустимое значение аргумента.") + CR +
                       QStringLiteral("Power =    ") + QString::number(n) + QStringLiteral(" ,") +
                       (n > 0 ? QStringLiteral("что больше 92233720368547758.") : QStringLiteral("что меньше -92233720368547758.")));
        return MakeErrorZR(ErrDomain);
    }
    PrecisionCheck();
    PrecisionScope scope;
    std::uint64_t m = n < 0 ? std::uint64_t(-n) : std::uint64_t(n);
    // Rounding errors add up over the multiplications, so the precision grows with the length of
    // the power: 1000 adds 4 + 1 digits.
    WorkPrecision = WorkPrecision + std::uint32_t(QString::number(m).size()) + 1;
    ZReal base = AbsZR(x);
    ZReal result = OneZR();
    // result times base to the power m stays equal to |x| to the power |n|, apart from rounding.
    // For 5, result takes x, base is squared twice to the fourth power, and result then becomes
    // the fifth.
    while (m != 0) {
        if (m & 1) {
            result = MultZR(result, base);
            --m;
        } else {
            base = SqrZR(base);
            m /= 2;
        }
    }
    // The loop worked on the magnitude, so the sign of an odd power is put back here; the
    // inversion comes last and costs a single division.
    if ((n & 1) && IsNegativeSign(x.sign))
        result = NegZR(result);
    if (n < 0)
        result = InvZR(result);
    return result;
}

// Mode -1 drops the fraction, 1 steps away from zero, and 0 decides by the first dropped digit
// against RoundThreshold, where a threshold of 0 never rounds up. Other modes count as 0.
ZReal RoundZR(const ZReal& x, std::int8_t mode)
{
    if (mode < -1 || mode > 1)
        mode = 0;
    if (x.exponent >= 0)
        return x;
    const i128 top = TopPosition(x);
    if (top < 0)
        return ZeroZR();
    const char sign = FiniteSign(x.sign);
    // The magnitude is at least 0.1 and below 1, so there is no integer part to keep: the answer
    // is zero or a signed one, and the top digit is the tenths digit.
    if (top == 0) {
        const bool up = mode == 1 || (mode == 0 && RoundThreshold != 0 && x.digits.back() >= RoundThreshold);
        if (!up)
            return ZeroZR();
        ZReal one = OneZR();
        one.sign = sign;
        return one;
    }
    // cut is the number of fraction digits. -2.75 has exponent -2, so 5 and 7 are dropped, 7 is
    // the deciding digit, and with a threshold of 5 the result is -3.
    const std::size_t cut = std::size_t(-i128(x.exponent));
    ZReal t;
    t.sign = sign;
    t.digits.assign(x.digits.begin() + std::ptrdiff_t(cut), x.digits.end());
    const bool up = mode == 1 || (mode == 0 && RoundThreshold != 0 && x.digits[cut - 1] >= RoundThreshold);
    if (!up)
        return t;
    // The step goes through the full addition so that carries such as 9 to 10 are handled, and it
    // moves away from zero for either sign.
    return sign == '-' ? SubZR(t, OneZR()) : AddZR(t, OneZR());
}

// The power of ten of the leading digit: 2 for 250 and -2 for 0.05. Infinite values and orders
// past the range are capped at kMaxExp.
std::int64_t OrderOf(const ZReal& x)
{
    if (IsInfiniteZR(x))
        return kMaxExp;
    const i128 order = TopPosition(x) - 1;
    return order >= kMaxExp ? kMaxExp : std::int64_t(order);
}

// The order as a signed power of ten. overflow is written on every path and is also set when the
// order is exactly kMaxExp.
ZReal OrderZR(const ZReal& x, bool& overflow)
{
    const char sign = FiniteSign(x.sign);
    if (IsInfiniteZR(x)) {
        overflow = true;
        return PowerOfTen(kMaxExp, sign);
    }
    const i128 order = TopPosition(x) - 1;
    overflow = x.exponent > 0 && order >= kMaxExp;
    return PowerOfTen(overflow ? kMaxExp : std::int64_t(order), sign);
}

// One unit in the lowest stored digit, with x's sign: 2.75 gives 0.01.
ZReal DigitUnitZR(const ZReal& x) { return PowerOfTen(x.exponent, FiniteSign(x.sign)); }

} // namespace calc
