#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace compression {

// Raised by the tolerant reader for a character outside its set.
class HexFormatError : public std::runtime_error {
public:
    HexFormatError();
};

// Upper-case hexadecimal, two digits per byte, high nibble first, no separators.
std::string ToHexText(const void* data, std::size_t length);

// Reads digits in either case, skipping the usual separators and decorations;
// a trailing single digit is dropped.
std::vector<std::uint8_t> FromHexText(std::string_view text);

} // namespace compression
