#include "compression/Crc32.h"

#include <zlib.h>

namespace compression {

// The same polynomial and table as zlib's CRC-32, which only adds the inversion on both
// ends; undoing it lets the fast library routine do the work.
std::uint32_t ComputeCrc32(std::uint32_t start, const void* data, std::size_t length)
{
    std::uint32_t crc = ~start;
    const auto* p = static_cast<const Bytef*>(data);
    while (length > 0) {
        const auto n = static_cast<uInt>(length > 0x40000000u ? 0x40000000u : length);
        crc = static_cast<std::uint32_t>(crc32(crc, p, n));
        p += n;
        length -= n;
    }
    return ~crc;
}

} // namespace compression
