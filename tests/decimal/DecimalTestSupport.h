#pragma once
// Shared fixture: every test starts from the unit's load-time settings.
#include "companion/decimal/CalcCode.h"

#include <gtest/gtest.h>
#include <string>

namespace decimaltest {

class DecimalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc::WorkPrecision = 32;
        calc::InfinityDigits = 1000;
        calc::RoundThreshold = 5;
        calc::CalcErrorFlag = false;
        calc::CalcErrorText.clear();
    }
};

inline const QChar CR(13);

inline calc::ZReal Z(const char* text) { return calc::StrToZR(QString::fromUtf8(text)); }
inline std::string S(const calc::ZReal& z) { return calc::ZRToStr(z).toStdString(); }

// Sign, digits from the top and exponent: the record as stored, not as printed.
inline std::string Record(const calc::ZReal& z)
{
    std::string s(1, z.sign);
    for (std::size_t k = z.digits.size(); k > 0; --k)
        s.push_back(char('0' + z.digits[k - 1]));
    return s + "e" + std::to_string(z.exponent);
}

// |a - b| measured in units of the 32nd significant digit of b.
inline double UlpDistance(const calc::ZReal& a, const calc::ZReal& b, int digits = 32)
{
    calc::PrecisionScope scope;
    calc::WorkPrecision = 80;
    const calc::ZReal diff = calc::AbsZR(calc::SubZR(a, b));
    if (calc::CompareZR(diff, calc::ZeroZR()) == 0)
        return 0;
    calc::ZReal unit = calc::OneZR();
    unit.exponent = calc::OrderOf(b) - (digits - 1);
    calc::WorkPrecision = 6;
    return double(calc::ZRToReal(calc::DivZR(diff, unit)));
}

} // namespace decimaltest
