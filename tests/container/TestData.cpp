/*
 * Builds repeatable byte buffers of chosen sizes (prose, seeded noise, zeros) and reads or writes
 * 32-bit values lowest byte first. A given size and seed give the same bytes on each run.
 */
#include "TestData.h"

#include "text/Cp1251.h"

#include <QString>
#include <random>

namespace testdata {

Bytes RussianText(std::size_t size)
{
    const QByteArray para = text::ToCp1251(QString::fromUtf8(
        "Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус? "
        "Да, но фальшивый экземпляр! Широкая электрификация южных губерний даст мощный толчок "
        "подъёму сельского хозяйства.\r\n"));
    Bytes out;
    out.reserve(size);
    unsigned n = 0;
    while (out.size() < size) {
        const std::string number = std::to_string(n++) + ". ";
        out.insert(out.end(), number.begin(), number.end());
        out.insert(out.end(), para.begin(), para.end());
    }
    // The loop ends on a whole paragraph, usually past `size`; this cuts the surplus, possibly in
    // mid-sentence.
    out.resize(size);
    return out;
}

Bytes Random(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(gen() >> 13);
    return out;
}

Bytes Zeros(std::size_t size) { return Bytes(size, 0); }

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::uint32_t GetU32(const std::uint8_t* p)
{
    // The top byte is widened first, because shifting an int left by 24 could reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace testdata
