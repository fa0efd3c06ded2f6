#pragma once
// The packed buffer: a self-describing compressed (and optionally encrypted) byte string
// behind a 24-byte header, and the compression modes shared with the archive stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace container {

using Bytes = std::vector<std::uint8_t>;

constexpr int kPackedHeaderSize = 24;
constexpr std::uint32_t kAacsSignature = 0x53434141; // "AACS"
constexpr int kMaxMode = 9;

enum class Engine { Store, Zlib, Bzip2, Ppm, Invalid };

struct ModeInfo {
    Engine engine;
    int parameter;   // zlib level, bzip2 block size, PPM model order
    int memoryMb;    // PPM model memory
    std::uint32_t blockSize;
};

ModeInfo ModeInfoFor(int mode);
std::uint32_t BlockSizeForMode(int mode);

std::uint32_t ComputeCrc32(std::uint32_t start, const void* data, std::size_t length);

bool HasAacsSignature(const void* data, std::size_t size);
bool IsCompressedText(std::string_view text);

bool CompressBuffer(const void* data, std::int64_t size, Bytes& packed, std::string_view password, int mode,
                    bool noCrc);
bool DecompressBuffer(const void* data, std::int64_t size, Bytes& unpacked, std::string_view password);

// May raise the hexadecimal reader's error for data that is neither packed nor hex.
bool CompressText(std::string_view text, std::string& result, std::string_view password, int mode, bool noCrc,
                  bool hexadecimal);
bool DecompressText(std::string_view data, std::string& text, std::string_view password);

// One unit by the mode's engine; for PPM a single chunk without a length prefix.
bool CompressBlock(const void* data, std::int64_t size, Bytes& packed, int mode);
// `length` carries the expected length in and the actual length out; never more is produced.
bool DecompressBlock(const void* data, std::int64_t size, Bytes& unpacked, int mode, std::int32_t& length);

} // namespace container
