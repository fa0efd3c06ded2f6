// An archive file from outside, opened and read whole, then changed a little.
#include "documents/container/EclStream.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    container::TMemoryStream stream;
    stream.Data().assign(data, data + size);
    // Refusing bad input with an exception is a valid outcome; only abort marks a broken rule.
    try {
        // The password check costs 256 ms by design; fuzzing it finds nothing.
        if (size > 22 && data[22] != 0)
            return 0;
        container::TECLStream s(&stream, false, "", 0, 0);
        const std::int64_t total = s.GetSize();
        if (total < 0 || total > INT32_MAX)
            std::abort();
        // At most 64 KiB, plus one byte so that the buffer is not empty for an empty archive.
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::int64_t>(total, 1 << 16)) + 1);
        s.SetPosition(0);
        for (std::int64_t done = 0; done < total;) {
            const std::int32_t got = s.Read(buf.data(), static_cast<std::int32_t>(buf.size()));
            // A read of nothing before the end would make this loop endless, and a count above the
            // buffer size would mean an overrun.
            if (got <= 0 || got > static_cast<std::int32_t>(buf.size()))
                std::abort();
            done += got;
        }
        if (s.Mode() != 0 && total > 0 && total < (1 << 22)) {
            s.SetPosition(total / 2);
            const std::uint8_t patch[] = {1, 2, 3};
            s.Write(patch, 3);
            container::TECLStream again(&stream, false, "", 0, 0);
            // Three bytes written at the middle may pass the end: a total of 2 becomes 1 + 3 = 4,
            // while 100 stays 100. The second stream must find that size in the stored data.
            if (again.GetSize() != std::max<std::int64_t>(total, total / 2 + 3))
                std::abort();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
