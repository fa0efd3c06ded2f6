#pragma once
// Arbitrary-precision decimal floating point of the engineering calculator.
// Nothing here throws: a failure records its message (RaiseCalcError) and the
// operation returns an error value, a limit or a defined substitute.
// The globals are shared and changed temporarily by the operations, so all calls
// must come from one thread.
#include <QString>
#include <cstdint>
#include <vector>

namespace calc {

// One decimal digit per byte, least significant first.
using TZN = std::vector<std::uint8_t>;

struct ZReal {
    std::uint8_t radix = 10;
    std::int64_t exponent = 0; // power of ten of digits[0]
    char sign = '+';           // '+', '-', 'I' (plus infinity), 'i' (minus infinity)
    TZN digits;
};

// Unit globals.
inline std::uint32_t WorkPrecision = 32;
inline std::uint32_t InfinityDigits = 1000;
inline std::uint8_t RoundThreshold = 5;
inline constexpr std::int64_t MinExponent = INT64_MIN;
inline bool CalcErrorFlag = false;
inline QString CalcErrorText;

// Error value codes (number of zero digits).
enum : std::uint8_t {
    ErrNotNumber = 2,
    ErrBadExponent = 3,
    ErrExponentTooLarge = 4,
    ErrDivisionByZero = 5,
    ErrPlusInfinityProduct = 6,
    ErrMinusInfinityProduct = 7,
    ErrDomain = 8,
};

void RaiseCalcError(const QString& message);

// Record and conversions.
ZReal ZeroZR();
ZReal OneZR();
ZReal TwoZR();
ZReal ThreeZR();
ZReal TenZR();
ZReal MinusOneZR();
ZReal MakeErrorZR(std::uint8_t code);
ZReal InfinityZR(char sign);
ZReal EpsZR();
ZReal MaxExtendedZR();
ZReal MinExtendedZR();
bool IsInfiniteZR(const ZReal& x);
bool IsZeroZR(const ZReal& x);
// True for an error value: two or more digits with a zero on top.
bool IsErrorZR(const ZReal& x);
bool CanonZeroZR(ZReal& x);
bool CheckInfinityZR(ZReal& x);
int SignZR(const ZReal& x);
ZReal AbsZR(const ZReal& x);
ZReal NegZR(const ZReal& x);
bool TrimTopZeros(TZN& digits);
int NormalizeZR(ZReal& x);
ZReal TrimZR(ZReal& x);
ZReal RoundToPrecision(std::uint8_t threshold, const ZReal& x);
void RoundToPrecisionInPlace(std::uint8_t threshold, ZReal& x);
ZReal StrToZR(const QString& text);
QString ZRToStr(const ZReal& x);
ZReal IntToZR(std::int64_t value);
std::int64_t ZRToInt(const ZReal& x);
ZReal RealToZR(long double value);
long double ZRToReal(const ZReal& x);
bool NearPowerOfTen3(const ZReal& x);
bool NearPowerOfTen5(const ZReal& x);

// Arithmetic.
int CompareZR(const ZReal& x, const ZReal& y);
bool GreaterZR(const ZReal& a, const ZReal& b);
bool LessZR(const ZReal& a, const ZReal& b);
bool EqualZR(const ZReal& a, const ZReal& b);
ZReal AddZR(const ZReal& x, const ZReal& y);
ZReal SubZR(const ZReal& x, const ZReal& y);
ZReal MultZR(const ZReal& x, const ZReal& y);
ZReal DivZR(const ZReal& x, const ZReal& y);
ZReal InvZR(const ZReal& x);
ZReal SqrZR(const ZReal& x);
ZReal IntPowZR(const ZReal& x, std::int64_t n);
ZReal RoundZR(const ZReal& x, std::int8_t mode);
ZReal OrderZR(const ZReal& x, bool& overflow);
ZReal DigitUnitZR(const ZReal& x);
// Power of ten of the leading digit, capped at the 64-bit maximum.
std::int64_t OrderOf(const ZReal& x);

// Constants, cut to the working precision at each call.
ZReal PiZR();
ZReal TwoPiZR();
ZReal HalfPiZR();
ZReal QuarterPiZR();
ZReal PiDiv12ZR();
ZReal PiDiv24ZR();
ZReal PiDiv50ZR();
ZReal PiDiv100ZR();
ZReal PiDiv192ZR();
ZReal PiDiv384ZR();
ZReal PiDiv1536ZR();
ZReal PiDiv3072ZR();
ZReal PiDiv12288ZR();
ZReal PiDiv24576ZR();
ZReal PiDiv196608ZR();
ZReal PiDiv393216ZR();
ZReal CotPiDiv12ZR();
ZReal CotPiDiv50ZR();
ZReal CotPiDiv192ZR();
ZReal CotPiDiv1536ZR();
ZReal CotPiDiv12288ZR();
ZReal CotPiDiv196608ZR();
ZReal EZR();
ZReal Ln2ZR();
ZReal Ln3ZR();
ZReal Ln10ZR();

// Functions.
ZReal ArctanZR(const ZReal& x);
ZReal SqrtZR(const ZReal& x);
ZReal CathetZR(const ZReal& h, const ZReal& l);
ZReal FactorZR(std::int64_t n);
ZReal ePowZR(const ZReal& x);
ZReal LnZR(const ZReal& x);
ZReal Log10ZR(const ZReal& x);
ZReal PowerZR(const ZReal& b, const ZReal& y);
ZReal SinZR(const ZReal& x);
ZReal CosZR(const ZReal& x);
ZReal TanZR(const ZReal& x);
void SinCosZR(const ZReal& x, ZReal& s, ZReal& c);
ZReal ArcsinZR(const ZReal& x);
ZReal ArccosZR(const ZReal& x);
ZReal DegToRadZR(const ZReal& x);
ZReal SinhZR(const ZReal& x);
ZReal CoshZR(const ZReal& x);
ZReal TanhZR(const ZReal& x);
ZReal AsinhZR(const ZReal& x);
ZReal AcoshZR(const ZReal& x);
ZReal AtanhZR(const ZReal& x);

// Raises the working precision for the scope of a routine and puts it back on
// every return path.
class PrecisionScope {
public:
    PrecisionScope() : saved_(WorkPrecision) {}
    ~PrecisionScope() { WorkPrecision = saved_; }
    PrecisionScope(const PrecisionScope&) = delete;
    PrecisionScope& operator=(const PrecisionScope&) = delete;
    std::uint32_t Saved() const { return saved_; }

private:
    std::uint32_t saved_;
};

// Turns a working precision of 0 into 1 and keeps the infinity width at least as wide.
void PrecisionCheck();

} // namespace calc
