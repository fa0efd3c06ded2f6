#pragma once
#include <cstddef>
#include <cstdint>

namespace compression {

// CRC-32 over the reflected polynomial 0xEDB88320, chained from `start` and never
// inverted, so it differs from the usual CRC-32 ("abc" gives 0xCA6598D0).
std::uint32_t ComputeCrc32(std::uint32_t start, const void* data, std::size_t length);

} // namespace compression
