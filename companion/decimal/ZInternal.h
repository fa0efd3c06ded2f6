#pragma once
// Helpers shared by the sources of the decimal unit.
#include "CalcCode.h"

#include <algorithm>

namespace calc::detail {

using i128 = __int128;
inline constexpr std::int64_t kMaxExp = INT64_MAX;
inline constexpr std::int64_t kMinExp = INT64_MIN;
// Limit of integer powers: the 64-bit maximum divided by 100.
inline constexpr std::int64_t kPowerLimit = 92233720368547758LL;
inline const QChar CR = QChar(13);

inline bool IsNegativeSign(char s) { return s == '-' || s == 'i'; }
inline char FiniteSign(char s) { return IsNegativeSign(s) ? '-' : '+'; }
inline i128 TopPosition(const ZReal& x) { return i128(x.exponent) + i128(x.digits.size()); }
// A value whose highest digit is 0 (zero, error values, no digits) counts as zero.
inline bool CountsAsZero(const ZReal& x) { return x.digits.empty() || x.digits.back() == 0; }

// How many digits below 1 a value's order lies (0 for zero and for values of order 0 or
// more), at most limit: what a result of order 0 loses when the value is all that is left
// of it, and so the digits a computation must carry in addition.
inline std::uint32_t DigitsBelowOne(const ZReal& x, std::uint32_t limit = 1008)
{
    if (CountsAsZero(x))
        return 0;
    const std::int64_t order = OrderOf(x);
    if (order >= 0)
        return 0;
    // The order may be the smallest exponent, whose negation does not exist.
    return order <= -std::int64_t(limit) ? limit : std::uint32_t(-order);
}

// Magnitude order of x against y (-1, 0, 1), zero digits at the bottom ignored.
int CompareMagnitude(const ZReal& x, const ZReal& y);

// What a result whose exponent passed the 64-bit maximum becomes.
enum class Overflow { Infinity, ProductError };

// The common end of the arithmetic: canonical zero, cut to the working precision,
// exponent kept inside the 64-bit range, infinity check.
ZReal FinishResult(TZN&& digits, i128 exponent, char sign, Overflow overflow = Overflow::Infinity,
                   std::int64_t xExp = 0, std::int64_t yExp = 0);

// A value 1 times ten to the given power.
ZReal PowerOfTen(std::int64_t power, char sign = '+');
// Reads one of the small fixed texts ("0,5", "180").
ZReal Literal(const char* text);
// An integer with all its digits, whatever the working precision.
ZReal ExactInt(std::int64_t value);

} // namespace calc::detail
