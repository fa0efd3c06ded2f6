#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

using Bytes = std::vector<std::uint8_t>;

// Russian prose in Windows-1251, repeated with small changes up to `size` bytes.
Bytes RussianText(std::size_t size);
Bytes Random(std::size_t size, unsigned seed = 1);
Bytes Zeros(std::size_t size);
std::string AsString(const Bytes& b);

std::uint32_t GetU32(const std::uint8_t* p);
void PutU32(std::uint8_t* p, std::uint32_t v);

} // namespace testdata
