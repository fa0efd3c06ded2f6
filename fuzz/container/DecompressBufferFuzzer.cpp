// Packed buffers from outside: every field may lie; decoding must stay bounded.
#include "documents/container/Container.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    container::Bytes out;
    const bool withPassword = size > 0 && (data[size - 1] & 1);
    if (container::DecompressBuffer(data, static_cast<std::int64_t>(size), out, withPassword ? "pw" : "")) {
        // Success means exactly the stated length.
        if (size < 24 || out.size() != static_cast<std::size_t>(data[8] | data[9] << 8 | data[10] << 16 |
                                                                static_cast<std::uint32_t>(data[11]) << 24))
            std::abort();
    }
    if (size > 0) {
        std::int32_t length = static_cast<std::int32_t>(size * 4);
        container::DecompressBlock(data + 1, static_cast<std::int64_t>(size - 1), out, data[0] % 11, length);
        if (out.size() > size * 4)
            std::abort();
    }
    return 0;
}
