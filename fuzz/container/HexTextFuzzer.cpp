// Ciphered texts typed or pasted by people: the reader either refuses with its error or
// gives bytes that the writer spells back consistently.
#include "compression/HexText.h"
#include "documents/container/Container.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = compression::FromHexText(text);
        if (bytes.size() > size / 2)
            std::abort();
        if (compression::FromHexText(compression::ToHexText(bytes.data(), bytes.size())) != bytes)
            std::abort();
    } catch (const compression::HexFormatError&) {
    }
    try {
        std::string out;
        container::DecompressText(text, out, "");
    } catch (const compression::HexFormatError&) {
    }
    return 0;
}
