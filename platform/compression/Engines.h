#pragma once
// zlib and bzip2 over whole buffers. Decoders never produce more than `expected`
// bytes: a stream that would go on is refused, so a lying length cannot blow up.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace compression {

using Bytes = std::vector<std::uint8_t>;

// Compressors append to `out`.
bool ZlibCompress(const std::uint8_t* data, std::size_t size, int level, Bytes& out);
// With `crc`, the checksum of the output is chained into *crc (see Crc32.h) piece by
// piece while the piece is still in the cache.
bool ZlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t expected, Bytes& out,
                    std::uint32_t* crc = nullptr);

bool Bzip2Compress(const std::uint8_t* data, std::size_t size, int blockSize100k, Bytes& out);
bool Bzip2Decompress(const std::uint8_t* data, std::size_t size, std::size_t expected, Bytes& out);

} // namespace compression
