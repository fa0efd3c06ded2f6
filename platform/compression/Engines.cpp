/*
 * Packs and unpacks whole buffers with zlib and bzip2. The compressors reserve worst-case room at
 * the end of the output and trim it afterwards. The decoders run the library stream in a loop,
 * growing the output towards the expected size as it fills. Once that size is reached, a one-byte
 * probe checks that the stream ends there. A false result from a decoder can leave the bytes
 * produced so far in the output.
 */
#include "compression/Engines.h"

#include "compression/Crc32.h"

#include <algorithm>
#include <bzlib.h>
#include <climits>
#include <zlib.h>

namespace compression {
namespace {

// First output size: enough for any honest stream of this engine in most cases, yet
// bounded by the packed size so a forged length costs nothing until data backs it.
std::size_t FirstCapacity(std::size_t packed, std::size_t expected, std::size_t ratio)
{
    // The division tests for overflow before the product is formed. With 100 packed bytes and
    // ratio 1032 the guess is 103200 + 65536 = 168736, cut to expected if that is smaller.
    const std::size_t guess = packed > (SIZE_MAX - 65536) / ratio ? SIZE_MAX : packed * ratio + 65536;
    return std::min(expected, guess);
}

std::size_t Grow(std::size_t current, std::size_t expected)
{
    // Callers come here only while current is below expected, so the result is strictly larger and
    // their loops advance.
    return std::min(expected, std::max<std::size_t>(current * 2, 65536));
}

} // namespace

bool ZlibCompress(const std::uint8_t* data, std::size_t size, int level, Bytes& out)
{
    // The margin keeps the compressed bound within 32 bits, which matters where uLong is that
    // narrow.
    if (size > UINT_MAX / 2)
        return false;
    const std::size_t at = out.size();
    uLongf len = compressBound(static_cast<uLong>(size));
    out.resize(at + len);
    if (compress2(out.data() + at, &len, data, static_cast<uLong>(size), level) != Z_OK) {
        // Drops the reserved room, so a failed call leaves the caller's earlier bytes as they
        // were.
        out.resize(at);
        return false;
    }
    out.resize(at + len);
    return true;
}

bool ZlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t expected, Bytes& out, std::uint32_t* crc)
{
    if (size > UINT_MAX)
        return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    // The output grows a piece at a time inside the allowed capacity, so each piece is
    // zeroed, filled and checked while it is in the cache.
    constexpr std::size_t kPiece = 256 * 1024;
    // Unlike the compressors, this replaces what the vector held.
    out.clear();
    std::size_t limit = FirstCapacity(size, expected, 1032);
    out.reserve(limit);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::size_t produced = 0;
    bool ok = false;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == expected) {
                // Full: the stream must end here without another byte.
                std::uint8_t probe;
                zs.next_out = &probe;
                zs.avail_out = 1;
                const int rc = inflate(&zs, Z_FINISH);
                // Success needs the end of the stream with the probe byte still unused. An
                // expected size of 0 reaches this test on the first pass.
                ok = rc == Z_STREAM_END && zs.avail_out == 1;
                break;
            }
            // The reserved capacity is used up although expected is not, so this resize may move
            // the buffer.
            if (out.size() == limit)
                limit = Grow(limit, expected);
            out.resize(std::min(limit, out.size() + kPiece));
        }
        const std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = room - zs.avail_out;
        if (crc != nullptr)
            *crc = ComputeCrc32(*crc, out.data() + produced, got);
        produced += got;
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        // A buffer error with no output room left just means the piece is full; the next pass
        // supplies more. Other codes are fatal.
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_out == 0))
            break;
        if (rc == Z_OK && zs.avail_out != 0 && zs.avail_in == 0)
            break; // input ran out before the end of the stream
    }
    inflateEnd(&zs);
    out.resize(produced);
    return ok;
}

bool Bzip2Compress(const std::uint8_t* data, std::size_t size, int blockSize100k, Bytes& out)
{
    if (size > UINT_MAX / 2)
        return false;
    const std::size_t at = out.size();
    // Worst case for bzip2, 1% plus 600 bytes: 1000 bytes of input reserve 1000 + 10 + 600 = 1610.
    unsigned int len = static_cast<unsigned int>(size + size / 100 + 600);
    out.resize(at + len);
    const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data() + at), &len,
                                            const_cast<char*>(reinterpret_cast<const char*>(data)),
                                            static_cast<unsigned int>(size), blockSize100k, 0, 0);
    if (rc != BZ_OK) {
        out.resize(at);
        return false;
    }
    out.resize(at + len);
    return true;
}

bool Bzip2Decompress(const std::uint8_t* data, std::size_t size, std::size_t expected, Bytes& out)
{
    if (size > UINT_MAX)
        return false;
    bz_stream bs{};
    if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK)
        return false;
    // The vector is sized at once here, and produced tells how much of it is real until the final
    // resize.
    out.resize(FirstCapacity(size, expected, 64));
    bs.next_in = const_cast<char*>(reinterpret_cast<const char*>(data));
    bs.avail_in = static_cast<unsigned int>(size);
    std::size_t produced = 0;
    bool ok = false;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == expected) {
                char probe;
                bs.next_out = &probe;
                bs.avail_out = 1;
                const int rc = BZ2_bzDecompress(&bs);
                ok = rc == BZ_STREAM_END && bs.avail_out == 1;
                break;
            }
            out.resize(Grow(out.size(), expected));
        }
        const std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        bs.next_out = reinterpret_cast<char*>(out.data() + produced);
        bs.avail_out = static_cast<unsigned int>(room);
        const unsigned int inBefore = bs.avail_in;
        const int rc = BZ2_bzDecompress(&bs);
        produced += room - bs.avail_out;
        // Without this test a call that neither reads nor writes would repeat forever.
        if (rc == BZ_OK && bs.avail_in == inBefore && bs.avail_out == room)
            break; // no progress
        if (rc == BZ_STREAM_END) {
            ok = true;
            break;
        }
        if (rc != BZ_OK)
            break;
        if (bs.avail_in == 0 && bs.avail_out != 0)
            break; // input ran out before the end of the stream
    }
    BZ2_bzDecompressEnd(&bs);
    out.resize(produced);
    return ok;
}

} // namespace compression
