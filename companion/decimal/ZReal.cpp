// The decimal record, its special values, the text form and the conversions.
#include "ZInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace calc {

using namespace detail;

namespace {

// Builds, tests, rounds and converts decimal numbers held as digits with the lowest first, an
// exponent that belongs to the lowest digit, and a sign character that also marks infinity. Text
// is parsed into digits, rounded to the shared WorkPrecision by RoundThreshold, and then checked
// for infinity and zero. Errors travel two ways: as values made of several zero digits, and
// through the shared CalcErrorFlag and CalcErrorText. StrToZR and IntToZR clear the flag when they
// start, so a caller must look at it before the next conversion, including the hidden ones behind
// Literal and the bound tests in ZRToInt.
ZReal SmallConstant(std::initializer_list<std::uint8_t> digits, char sign = '+')
{
    ZReal z;
    z.sign = sign;
    z.digits.assign(digits);
    return z;
}

const QString kStrToZrHead = QStringLiteral("Функция StrToZR :") + CR;

} // namespace

// Nothing is thrown: the caller goes on running and must return a fallback value itself. A later
// error overwrites the text of an earlier one.
void RaiseCalcError(const QString& message)
{
    CalcErrorFlag = true;
    CalcErrorText = message;
}

// InfinityDigits must not fall below WorkPrecision, because CheckInfinityZR measures a number
// against an infinity of that many digits; a shorter one would make large full-length numbers
// count as infinite.
void PrecisionCheck()
{
    if (WorkPrecision == 0)
        WorkPrecision = 1;
    if (InfinityDigits < WorkPrecision)
        InfinityDigits = WorkPrecision;
}

ZReal ZeroZR() { return SmallConstant({0}); }
ZReal OneZR() { return SmallConstant({1}); }
ZReal TwoZR() { return SmallConstant({2}); }
ZReal ThreeZR() { return SmallConstant({3}); }
ZReal TenZR() { return SmallConstant({0, 1}); }
ZReal MinusOneZR() { return SmallConstant({1}, '-'); }

// The code is stored as the number of zero digits. Codes 0 and 1 both give a single zero, which is
// plain zero and not an error to IsErrorZR.
ZReal MakeErrorZR(std::uint8_t code)
{
    ZReal z;
    z.digits.assign(code == 0 ? 1 : code, 0);
    return z;
}

// Infinity is the run of nines at the largest exponent, InfinityDigits long, so that it ranks by
// its digits as well; 'I' marks the positive and 'i' the negative one.
ZReal InfinityZR(char sign)
{
    if (InfinityDigits == 0)
        InfinityDigits = 1;
    ZReal z;
    z.exponent = kMaxExp;
    z.sign = (sign == '-' || sign == 'i') ? 'i' : 'I';
    z.digits.assign(InfinityDigits, 9);
    return z;
}

ZReal EpsZR()
{
    ZReal z = OneZR();
    z.exponent = MinExponent;
    return z;
}

ZReal MaxExtendedZR()
{
    // The number is 11 times ten to the power 4931, that is 1.1E4932, the same limit that ZRToReal
    // returns when it clamps.
    ZReal z = SmallConstant({1, 1});
    z.exponent = 4931;
    return z;
}

ZReal MinExtendedZR()
{
    // The lowest digit comes first, so this is 34 times ten to the power -4933, or 3.4E-4932.
    ZReal z = SmallConstant({4, 3});
    z.exponent = -4933;
    return z;
}

bool IsInfiniteZR(const ZReal& x) { return x.sign == 'I' || x.sign == 'i'; }

// Exactly one zero digit, or none at all, is zero; two or more zeros are an error value. Sign and
// exponent play no part.
bool IsZeroZR(const ZReal& x) { return x.digits.empty() || (x.digits.size() == 1 && x.digits[0] == 0); }

// Only the length and the top digit are tested, so a number with a zero left on top would pass for
// an error. Trim top zeros before asking.
bool IsErrorZR(const ZReal& x) { return x.digits.size() >= 2 && x.digits.back() == 0; }

bool CanonZeroZR(ZReal& x)
{
    if (!IsZeroZR(x))
        return false;
    x = ZeroZR();
    return true;
}

// Decides afresh whether x is infinite: an earlier infinity mark is first turned back into a plain
// sign, so the function can also withdraw it. Returns true when the mark is set.
bool CheckInfinityZR(ZReal& x)
{
    PrecisionCheck();
    if (x.sign == 'I')
        x.sign = '+';
    else if (x.sign == 'i')
        x.sign = '-';
    // A quick way out: unless the upper half of the exponent is at its maximum, x is far below
    // infinity and the digits need not be examined.
    if ((x.exponent >> 32) < 2147483647)
        return false;
    // d is how far the top digit of x lies below the top digit of infinity. With InfinityDigits 20
    // at the largest exponent, 21 digits give -1 and are infinite, 19 digits give 1 and are
    // finite, and 20 digits give 0, which is infinite only if they are all nines.
    const i128 d = (i128(InfinityDigits) - i128(x.digits.size())) + (i128(kMaxExp) - x.exponent);
    bool infinite = d < 0;
    if (d == 0)
        infinite = std::all_of(x.digits.begin(), x.digits.end(), [](std::uint8_t v) { return v == 9; });
    if (!infinite)
        return false;
    x.sign = x.sign == '-' ? 'i' : 'I';
    return true;
}

int SignZR(const ZReal& x)
{
    if (CompareZR(x, ZeroZR()) == 0)
        return 0;
    return (x.sign == '+' || x.sign == 'I') ? 1 : -1;
}

ZReal AbsZR(const ZReal& x)
{
    ZReal z = x;
    if (z.sign == '-')
        z.sign = '+';
    else if (z.sign == 'i')
        z.sign = 'I';
    return z;
}

// Zero changes its sign character too, so zero has to be recognised by its digits and not by its
// sign.
ZReal NegZR(const ZReal& x)
{
    ZReal z = x;
    switch (z.sign) {
    case '+': z.sign = '-'; break;
    case '-': z.sign = '+'; break;
    case 'I': z.sign = 'i'; break;
    case 'i': z.sign = 'I'; break;
    default: break;
    }
    return z;
}

// At least one digit stays, so an error value shrinks to plain zero and loses its code. Returns
// true if digits were dropped.
bool TrimTopZeros(TZN& digits)
{
    const std::size_t before = digits.size();
    while (digits.size() > 1 && digits.back() == 0)
        digits.pop_back();
    return before > 1 && digits.size() != before;
}

// Moves low zeros into the exponent, so 1200 becomes 12 with exponent 2. Returns 0 if there was
// nothing to strip, 1 if x was rewritten, and -1 with x untouched if the exponent would pass its
// maximum. Anything made of zeros alone, error values included, becomes plain zero.
int NormalizeZR(ZReal& x)
{
    std::size_t zeros = 0;
    while (zeros < x.digits.size() && x.digits[zeros] == 0)
        ++zeros;
    if (zeros == x.digits.size()) {
        x = ZeroZR();
        return 1;
    }
    if (zeros == 0)
        return 0;
    if (x.exponent > 0 && i128(zeros) > i128(kMaxExp) - x.exponent)
        return -1;
    x.digits.erase(x.digits.begin(), x.digits.begin() + std::ptrdiff_t(zeros));
    x.exponent += std::int64_t(zeros);
    return 1;
}

// Changes x itself and also returns a copy of it.
ZReal TrimZR(ZReal& x)
{
    TrimTopZeros(x.digits);
    NormalizeZR(x);
    return x;
}

// Keeps the top WorkPrecision digits and raises the exponent by the number dropped. Threshold 0
// cuts; otherwise the highest dropped digit decides, and rounding goes away from zero for either
// sign.
void RoundToPrecisionInPlace(std::uint8_t threshold, ZReal& x)
{
    const std::size_t p = WorkPrecision == 0 ? 1 : WorkPrecision;
    if (x.digits.size() <= p)
        return;
    const std::size_t d = x.digits.size() - p;
    // The exponent has no room for the dropped digits, so x keeps its extra length rather than
    // overflow.
    if (x.exponent > 0 && i128(x.exponent) > i128(kMaxExp) - i128(d))
        return;
    const std::uint8_t dropped = x.digits[d - 1];
    x.digits.erase(x.digits.begin(), x.digits.begin() + std::ptrdiff_t(d));
    x.exponent += std::int64_t(d);
    if (threshold == 0 || dropped < threshold)
        return;
    std::size_t k = 0;
    for (; k < x.digits.size(); ++k) {
        if (++x.digits[k] < x.radix)
            return;
        x.digits[k] = 0;
    }
    // The carry ran through all the digits. With three digits, 9996 is cut to 999 with exponent 1,
    // turns into 1000, and loses a low zero to become 100 with exponent 2. At the largest exponent
    // that last shift is impossible, so one extra digit remains.
    x.digits.push_back(1);
    if (x.exponent != kMaxExp) {
        x.digits.erase(x.digits.begin());
        x.exponent += 1;
    }
}

ZReal RoundToPrecision(std::uint8_t threshold, const ZReal& x)
{
    ZReal z = x;
    RoundToPrecisionInPlace(threshold, z);
    return z;
}

// Collects mantissa digits without the point and corrects the exponent afterwards: "-1,25E3" gives
// 125 with two fraction digits, so the exponent is 3 - 2 = 1 and the value -1250. Comma and point
// both work. Blank text raises the error flag but returns plain zero, whereas malformed text
// returns an error value.
ZReal StrToZR(const QString& text)
{
    if (WorkPrecision == 0)
        WorkPrecision = 1;
    CalcErrorFlag = false;

    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    const QString trimmed = text.mid(begin, end - begin);
    const QString notNumber = kStrToZrHead + QStringLiteral("Строка не является числом:") + CR + text;

    if (trimmed.isEmpty()) {
        RaiseCalcError(notNumber);
        return ZeroZR();
    }
    const QString lower = trimmed.toLower();
    if (lower == QLatin1String("inf") || lower == QLatin1String("+inf"))
        return InfinityZR('+');
    if (lower == QLatin1String("-inf"))
        return InfinityZR('-');
    if (lower == QLatin1String("eps") || lower == QLatin1String("+eps"))
        return EpsZR();
    if (lower == QLatin1String("-eps"))
        return NegZR(EpsZR());

    std::string mantissa;
    std::string expDigits;
    bool negative = false, expNegative = false, pointSeen = false, inExponent = false;
    std::int64_t fractionDigits = 0;
    auto fail = [&](std::uint8_t code) {
        RaiseCalcError(notNumber);
        return MakeErrorZR(code);
    };
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        const bool digit = c >= '0' && c <= '9';
        if (!inExponent) {
            if (digit) {
                mantissa.push_back(char(c));
                if (pointSeen)
                    ++fractionDigits;
            } else if (c == ',' || c == '.') {
                if (pointSeen)
                    return fail(ErrNotNumber);
                pointSeen = true;
                fractionDigits = 0;
            } else if (c == '+' || c == '-') {
                if (i != 0)
                    return fail(ErrNotNumber);
                negative = c == '-';
            } else if (c == 'Z' || c == 'z') {
                // Z is the form ZRToStr writes, which has a whole mantissa, so it is refused after
                // a decimal point; E is accepted with or without one.
                if (pointSeen)
                    return fail(ErrNotNumber);
                // The Latin and the Cyrillic letter that look like E are both taken as the
                // exponent mark below.
                inExponent = true;
            } else if (c == 'E' || c == 'e' || c == u'\u0415' || c == u'\u0435') {
                inExponent = true;
            } else {
                return fail(ErrNotNumber);
            }
        } else {
            if (digit)
                expDigits.push_back(char(c));
            else if (c == '-')
                expNegative = true;
            else if (c != '+')
                return fail(ErrBadExponent);
        }
    }

    i128 exponent = 0;
    if (!expDigits.empty()) {
        // Nineteen digits fit an unsigned 64-bit number, so strtoull cannot overflow and the
        // comparison with kMaxExp is reliable.
        bool readable = expDigits.size() <= 19;
        unsigned long long value = 0;
        if (readable) {
            value = std::strtoull(expDigits.c_str(), nullptr, 10);
            readable = value <= static_cast<unsigned long long>(kMaxExp);
        }
        if (!readable) {
            RaiseCalcError(kStrToZrHead + QStringLiteral("Показатель степени больше максимального целого числа:") + CR +
                           QString::fromLatin1(expDigits.c_str()));
            return MakeErrorZR(ErrExponentTooLarge);
        }
        exponent = expNegative ? -i128(value) : i128(value);
    }
    // The 128-bit exponent may go below the 64-bit minimum here, which is dealt with once the
    // digits are known.
    exponent -= fractionDigits;

    std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos)
        return ZeroZR();
    ZReal z;
    z.sign = negative ? '-' : '+';
    z.digits.reserve(mantissa.size() - first);
    for (std::size_t k = mantissa.size(); k > first; --k)
        z.digits.push_back(std::uint8_t(mantissa[k - 1] - '0'));
    // With the exponent two below the minimum, a three-digit number loses its two lowest digits
    // without rounding; if no digit is left, the result is zero.
    if (exponent < kMinExp) {
        // Below the exponent range: drop the digits that fall under it.
        const i128 cut = i128(kMinExp) - exponent;
        if (cut >= i128(z.digits.size()))
            return ZeroZR();
        z.digits.erase(z.digits.begin(), z.digits.begin() + std::ptrdiff_t(cut));
        exponent = kMinExp;
        TrimTopZeros(z.digits);
    }
    z.exponent = std::int64_t(exponent);
    RoundToPrecisionInPlace(RoundThreshold, z);
    if (!CheckInfinityZR(z))
        CanonZeroZR(z);
    return z;
}

// Writes the digits as a whole number followed by the exponent, so 1.25 appears as 125Z-2, which
// StrToZR can read back. Error values print as their zeros, so they must be caught before the
// general path.
QString ZRToStr(const ZReal& x)
{
    if (WorkPrecision == 0)
        WorkPrecision = 1;
    if (x.digits.empty())
        return QStringLiteral("NN");
    if (x.digits.size() >= 2 && x.digits.size() <= 8 && x.digits.back() == 0)
        return QString(qsizetype(x.digits.size()), QLatin1Char('0'));
    if (x.sign == 'I')
        return QStringLiteral("Inf");
    if (x.sign == 'i')
        return QStringLiteral("-Inf");
    if (IsZeroZR(x))
        return QStringLiteral("0");
    const ZReal* v = &x;
    ZReal cut;
    if (x.digits.size() > WorkPrecision) {
        cut = RoundToPrecision(RoundThreshold, x);
        v = &cut;
    }
    std::string s;
    s.reserve(v->digits.size() + 24);
    if (x.sign == '-')
        s.push_back('-');
    for (std::size_t k = v->digits.size(); k > 0; --k)
        s.push_back(char('0' + v->digits[k - 1]));
    if (v->exponent > 0)
        s += "Z+" + std::to_string(v->exponent);
    else if (v->exponent < 0)
        s += "Z" + std::to_string(v->exponent);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

ZReal IntToZR(std::int64_t value)
{
    // Same result as reading the decimal text, without the text.
    if (WorkPrecision == 0)
        WorkPrecision = 1;
    CalcErrorFlag = false;
    if (value == 0)
        return ZeroZR();
    ZReal z = ExactInt(value);
    RoundToPrecisionInPlace(RoundThreshold, z);
    return z;
}

// Rounds to a whole number by RoundThreshold and clamps to the 64-bit limits with an error raised.
// For 12.7 two digits lie before the point, so rounding to a precision of 2 gives 13 at threshold
// 5.
std::int64_t ZRToInt(const ZReal& x)
{
    PrecisionCheck();
    const QString head = QStringLiteral("Функция ZRToInt :") + CR;
    if (CompareZR(x, ExactInt(kMaxExp)) > 0) {
        RaiseCalcError(head + QStringLiteral("Число больше предельно допустимого значения целого числа") + CR + ZRToStr(x));
        return kMaxExp;
    }
    if (CompareZR(x, ExactInt(kMinExp)) < 0) {
        RaiseCalcError(head + QStringLiteral("Число меньше предельно допустимого значения целого числа") + CR + ZRToStr(x));
        return kMinExp;
    }
    // The threshold becomes one decimal character, so it must be between 0 and 9. With 5 the bound
    // is 0,5: 0.4 returns 0, while 0.5 goes on and returns 1.
    const QString bound = QStringLiteral("0,") + QChar('0' + RoundThreshold);
    if (x.sign == '+' && CompareZR(x, StrToZR(bound)) < 0)
        return 0;
    if (x.sign == '-' && CompareZR(x, StrToZR(QStringLiteral("-") + bound)) > 0)
        return 0;

    PrecisionScope scope;
    ZReal copy = x;
    if (copy.digits.size() >= 20) {
        WorkPrecision = 19;
        RoundToPrecisionInPlace(RoundThreshold, copy);
    }
    const bool negative = IsNegativeSign(copy.sign);
    auto fromDigits = [&](const ZReal& v) {
        // Exact: the bound tests above keep the value inside the 64-bit range.
        i128 r = 0;
        for (std::size_t k = v.digits.size(); k > 0; --k)
            r = r * 10 + v.digits[k - 1];
        // A carry can leave a positive exponent, as when 99.7 becomes 10 with exponent 1, so the
        // powers of ten must be multiplied back in.
        for (std::int64_t e = 0; e < v.exponent && r != 0; ++e)
            r *= 10;
        return negative ? -r : r;
    };
    i128 result = 0;
    if (copy.exponent < 0) {
        if (!negative && CompareZR(copy, OneZR()) <= 0)
            return 1;
        if (negative && CompareZR(copy, MinusOneZR()) >= 0)
            return -1;
        const i128 top = TopPosition(copy);
        if (top <= 0)
            return 0;
        // Setting the precision to the number of digits before the point makes the ordinary
        // rounding drop exactly the fraction.
        WorkPrecision = std::uint32_t(top);
        RoundToPrecisionInPlace(RoundThreshold, copy);
        result = fromDigits(copy);
    } else {
        // Twenty or more places cannot fit 64 bits, so a value one past the limit is set to reach
        // the common clamp below.
        if (TopPosition(copy) > 19)
            result = negative ? i128(kMinExp) - 1 : i128(kMaxExp) + 1;
        else
            result = fromDigits(copy);
    }
    if (result > kMaxExp || result < kMinExp) {
        RaiseCalcError(head +
                       (negative ? QStringLiteral("Число меньше предельно допустимого значения целого числа")
                                 : QStringLiteral("Число больше предельно допустимого значения целого числа")) +
                       CR + ZRToStr(copy));
        return negative ? kMinExp : kMaxExp;
    }
    return std::int64_t(result);
}

ZReal RealToZR(long double value)
{
    if (std::isnan(value))
        return MakeErrorZR(ErrNotNumber);
    // The test is made after narrowing to double, so a long double beyond the range of double also
    // becomes infinity.
    if (std::isinf(static_cast<double>(value)))
        return InfinityZR(std::signbit(value) ? '-' : '+');
    if (value == 0)
        return ZeroZR();
    char buffer[64];
    // Sixteen significant digits are written. For 0.5 that is a 5 with fifteen zeros, which TrimZR
    // strips again to 5 with exponent -1. A locale that prints a comma does no harm, as StrToZR
    // accepts it.
    std::snprintf(buffer, sizeof buffer, "%.15LE", value);
    ZReal z = StrToZR(QString::fromLatin1(buffer));
    return TrimZR(z);
}

// Goes through the text form, so the result carries no more than WorkPrecision digits. Values too
// large are clamped with an error raised, while values too close to zero quietly return 0.
long double ZRToReal(const ZReal& x)
{
    const QString head = QStringLiteral("Функция ZRToReal :") + CR;
    const long double maxExtended = 1.1e4932L;
    if (CompareZR(x, MaxExtendedZR()) > 0) {
        RaiseCalcError(head + QStringLiteral("Число больше предельно допустимого значения действительного числа") + CR +
                       ZRToStr(x));
        return maxExtended;
    }
    if (CompareZR(x, NegZR(MaxExtendedZR())) < 0) {
        RaiseCalcError(head + QStringLiteral("Число меньше предельно допустимого значения действительного числа") + CR +
                       ZRToStr(x));
        return -maxExtended;
    }
    if (x.sign == '+' && CompareZR(x, MinExtendedZR()) < 0)
        return 0;
    if (x.sign == '-' && CompareZR(x, NegZR(MinExtendedZR())) > 0)
        return 0;
    QString text = ZRToStr(x);
    const qsizetype z = text.indexOf(QLatin1Char('Z'));
    // The mantissa has no decimal point, so replacing Z is enough: 125Z-2 turns into 125e-2, which
    // strtold reads as 1.25.
    if (z >= 0)
        text[z] = QLatin1Char('e');
    return std::strtold(text.toLatin1().constData(), nullptr);
}

// Looks at the top digits alone, whatever the exponent: 999 or 1000 in front passes. The second
// pattern needs four digits, so a power of ten stored with fewer is not recognised.
bool NearPowerOfTen3(const ZReal& x)
{
    const auto& d = x.digits;
    const std::size_t n = d.size();
    if (n < 3)
        return false;
    const bool nines = d[n - 1] == 9 && d[n - 2] == 9 && d[n - 3] == 9;
    if (n == 3)
        return nines;
    return nines || (d[n - 1] == 1 && d[n - 2] == 0 && d[n - 3] == 0 && d[n - 4] == 0);
}

// The stricter test used by LnZR for long arguments: five nines, or a 1 followed by five zeros.
// Being nearer to a power of ten makes each term of its series smaller. A four-digit number passes
// with four nines.
bool NearPowerOfTen5(const ZReal& x)
{
    const auto& d = x.digits;
    const std::size_t n = d.size();
    if (n < 4)
        return false;
    auto topAre = [&](std::size_t count, std::uint8_t v) {
        for (std::size_t k = 1; k <= count; ++k)
            if (d[n - k] != v)
                return false;
        return true;
    };
    if (n == 4)
        return topAre(4, 9);
    if (topAre(5, 9))
        return true;
    if (n < 6 || d[n - 1] != 1)
        return false;
    for (std::size_t k = 2; k <= 6; ++k)
        if (d[n - k] != 0)
            return false;
    return true;
}

namespace detail {

ZReal PowerOfTen(std::int64_t power, char sign)
{
    ZReal z = OneZR();
    z.exponent = power;
    z.sign = sign;
    return z;
}

// Rounds to the working precision like other text, and clears CalcErrorFlag as StrToZR does.
ZReal Literal(const char* text) { return StrToZR(QString::fromLatin1(text)); }

ZReal ExactInt(std::int64_t value)
{
    ZReal z;
    z.sign = value < 0 ? '-' : '+';
    // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest 64-bit
    // integer, whose negation does not exist as a signed value.
    unsigned long long m = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // The loop body runs before the test so that 0 still gets its one digit.
    do {
        z.digits.push_back(std::uint8_t(m % 10));
        m /= 10;
    } while (m != 0);
    if (value == 0)
        z.sign = '+';
    return z;
}

} // namespace detail

} // namespace calc
