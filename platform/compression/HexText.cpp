/*
 * Converts bytes to hexadecimal text and reads such text back, taking digits in pairs and passing
 * over decoration between them.
 */
#include "compression/HexText.h"

#include <cstdint>
#include <cstring>

namespace compression {

HexFormatError::HexFormatError() : std::runtime_error("Input is not an valid Hexadecimal Format.") {}

std::string ToHexText(const void* data, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out(length * 2, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // The byte 0x3F becomes '3' followed by 'F'.
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 0xF];
    }
    return out;
}

std::vector<std::uint8_t> FromHexText(std::string_view text)
{
    // Characters people put around hex dumps: "0x", "$", "h" suffixes, brackets, quotes.
    static const char skipped[] = " \t\n\rhH()[]{},;:-_/\\*+\"'xX$";
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    // Pending high nibble, or -1 between bytes. Skipped characters leave it alone, so "1 2" still
    // gives 0x12.
    int high = -1;
    // NUL is tested apart, since strchr would match it with the terminator of the set and skip it.
    for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else if (ch != '\0' && std::strchr(skipped, ch))
            continue;
        else
            throw HexFormatError();
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

} // namespace compression
