/*
 * Packs bytes into a self-describing buffer and unpacks them again, with the mode number choosing
 * engine, parameters and block size. CompressBuffer writes a 24-byte header, compresses, then
 * encrypts the payload if a password is given; DecompressBuffer checks the header and undoes those
 * steps in reverse. The text functions wrap this pair and add optional hexadecimal spelling. The
 * block functions use the same engines without header, checksum or encryption, so their callers
 * must remember the mode and length.
 */
#include "documents/container/Container.h"

#include "compression/Cipher.h"
#include "compression/Crc32.h"
#include "compression/Engines.h"
#include "compression/HexText.h"
#include "compression/Ppmd.h"

#include <climits>
#include <cstring>

namespace container {
namespace {

// Reads little-endian whatever the machine's byte order: 41 41 43 53 in hexadecimal gives
// 0x53434141. The top byte is cast before shifting so that a value of 128 or more does not shift
// into the sign bit of an int.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void AppendU32(Bytes& out, std::uint32_t v)
{
    std::uint8_t b[4];
    PutU32(b, v);
    out.insert(out.end(), b, b + 4);
}

// PPM output that would not fit in size + size/20 + 50 bytes is refused.
std::size_t PpmLimit(std::size_t size) { return size + size / 20 + 50; }

// Appends to the output rather than replacing it, because CompressBuffer already has the header
// and earlier chunks there. For zlib and bzip2, success also requires that the output grew.
bool CompressUnit(const std::uint8_t* data, std::size_t size, const ModeInfo& info, Bytes& out)
{
    switch (info.engine) {
    case Engine::Store:
        out.insert(out.end(), data, data + size);
        return true;
    case Engine::Zlib: {
        const std::size_t before = out.size();
        return compression::ZlibCompress(data, size, info.parameter, out) && out.size() > before;
    }
    case Engine::Bzip2: {
        const std::size_t before = out.size();
        return compression::Bzip2Compress(data, size, info.parameter, out) && out.size() > before;
    }
    case Engine::Ppm:
        return compression::PpmCompressChunk(data, size, info.parameter, info.memoryMb, out);
    case Engine::Invalid:
        break;
    }
    return false;
}

// Replaces the contents of the output, unlike CompressUnit. The expected size is an upper bound at
// this level: a stored unit of 10 bytes passes with 100 expected, so callers that need an exact
// length must compare it themselves.
bool DecompressUnit(const std::uint8_t* data, std::size_t size, const ModeInfo& info, std::size_t expected,
                    Bytes& out)
{
    switch (info.engine) {
    case Engine::Store:
        if (size > expected)
            return false;
        out.assign(data, data + size);
        return true;
    case Engine::Zlib:
        return compression::ZlibDecompress(data, size, expected, out) && !out.empty();
    case Engine::Bzip2:
        return compression::Bzip2Decompress(data, size, expected, out) && !out.empty();
    case Engine::Ppm:
        out.clear();
        return compression::PpmDecompressChunk(data, size, expected, out);
    case Engine::Invalid:
        break;
    }
    return false;
}

} // namespace

// The mode number is stored in packed headers, so changing a row changes how existing data is
// read. For PPM the block size also decides where chunks are cut. An unknown mode gets the Invalid
// engine but still a block size of 1 MiB.
ModeInfo ModeInfoFor(int mode)
{
    switch (mode) {
    case 0: return {Engine::Store, 0, 0, 0x100000};
    case 1: return {Engine::Zlib, 1, 0, 0x80000};
    case 2: return {Engine::Zlib, 5, 0, 0x100000};
    case 5: return {Engine::Zlib, 9, 0, 0x180000};
    case 7: return {Engine::Bzip2, 2, 0, 0x80000};
    case 8: return {Engine::Bzip2, 6, 0, 0x100000};
    case 9: return {Engine::Bzip2, 9, 0, 0x180000};
    case 6: return {Engine::Ppm, 3, 10, 0x80000};
    case 3: return {Engine::Ppm, 5, 25, 0x100000};
    case 4: return {Engine::Ppm, 13, 50, 0x180000};
    default: return {Engine::Invalid, 0, 0, 0x100000};
    }
}

std::uint32_t BlockSizeForMode(int mode) { return ModeInfoFor(mode).blockSize; }

std::uint32_t ComputeCrc32(std::uint32_t start, const void* data, std::size_t length)
{
    return compression::ComputeCrc32(start, data, length);
}

// The size is tested before the four bytes are read, so short input gives false.
bool HasAacsSignature(const void* data, std::size_t size)
{
    return data != nullptr && size >= 4 && GetU32(static_cast<const std::uint8_t*>(data)) == kAacsSignature;
}

bool IsCompressedText(std::string_view text) { return HasAacsSignature(text.data(), text.size()); }

// Header layout: signature at 0, payload length at 4, unpacked length at 8, checksum at 12, mode
// at 16, checksum flag at 17, encryption flags at 18 and 19, and extra header length at 20.
// Numbers are little-endian. Empty input is refused.
bool CompressBuffer(const void* data, std::int64_t size, Bytes& packed, std::string_view password, int mode,
                    bool noCrc)
{
    packed.clear();
    if (data == nullptr || size <= 0 || size > INT32_MAX)
        return false;
    const ModeInfo info = ModeInfoFor(mode);
    if (info.engine == Engine::Invalid)
        return false;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const auto n = static_cast<std::size_t>(size);
    try {
        // The zero fill matters: flags not set below stay off, and the extra length at 20 stays
        // zero, so the payload follows the header directly.
        Bytes out(kPackedHeaderSize, 0);
        PutU32(out.data(), kAacsSignature);
        PutU32(out.data() + 8, static_cast<std::uint32_t>(n));
        out[16] = static_cast<std::uint8_t>(mode);
        if (!noCrc) {
            out[17] = 1;
            // The checksum covers the original bytes, not the packed ones, so the reader can
            // compare it only after decrypting and decompressing.
            PutU32(out.data() + 12, ComputeCrc32(0, in, n));
        }
        if (!password.empty()) {
            out[18] = 1;
            out[19] = 1;
        }
        if (info.engine == Engine::Ppm) {
            // A PPM payload is the total length followed by chunks, each behind its own length. In
            // mode 4, 4,000,000 bytes become chunks of 1,572,864, 1,572,864 and 854,272 bytes.
            AppendU32(out, static_cast<std::uint32_t>(n));
            for (std::size_t pos = 0; pos < n; pos += info.blockSize) {
                const std::size_t chunk = std::min<std::size_t>(info.blockSize, n - pos);
                const std::size_t lenAt = out.size();
                // Reserves room for the chunk length, which is known only after compression. The
                // place is kept as an index because growing the vector may move its memory.
                AppendU32(out, 0);
                if (!CompressUnit(in + pos, chunk, info, out))
                    return false;
                PutU32(out.data() + lenAt, static_cast<std::uint32_t>(out.size() - lenAt - 4));
                // The limit counts the length prefixes too: for 1,000 input bytes the payload may
                // reach 1000 + 50 + 50 = 1,100 bytes.
                if (out.size() - kPackedHeaderSize > PpmLimit(n))
                    return false;
            }
            if (out.size() - kPackedHeaderSize <= 4)
                return false;
        } else if (!CompressUnit(in, n, info, out)) {
            return false;
        }
        const std::size_t payload = out.size() - kPackedHeaderSize;
        // Leaves room for the header, so the whole buffer's length still fits a signed 32-bit
        // number.
        if (payload == 0 || payload > INT32_MAX - kPackedHeaderSize)
            return false;
        // Encryption comes after compression and works in place on the payload alone. The header
        // must stay readable, since the reader needs its flags and lengths before it can decrypt.
        if (!password.empty())
            compression::EncryptUnit(password, out.data() + kPackedHeaderSize, payload);
        PutU32(out.data() + 4, static_cast<std::uint32_t>(payload));
        packed = std::move(out);
        return true;
    } catch (const std::exception&) {
        packed.clear();
        return false;
    }
}

// Validates the header before touching the payload, then decodes and accepts only the exact
// recorded length and, if flagged, a matching checksum. A password given for an unencrypted buffer
// is ignored.
bool DecompressBuffer(const void* data, std::int64_t size, Bytes& unpacked, std::string_view password)
{
    unpacked.clear();
    if (data == nullptr || size < kPackedHeaderSize || !HasAacsSignature(data, static_cast<std::size_t>(size)))
        return false;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // Lengths are read as signed, so stored values of 0x80000000 and above turn negative and are
    // refused below.
    const std::int32_t packedLength = GetI32(in + 4);
    const std::int32_t unpackedLength = GetI32(in + 8);
    const std::int32_t extra = GetI32(in + 20);
    const int mode = in[16];
    const bool hasCrc = in[17] == 1;
    const bool encrypted = in[18] == 1;
    if (packedLength <= 0 || unpackedLength <= 0 || extra < 0)
        return false;
    // The sum is made in 64 bits so that a large extra length cannot overflow. With an extra
    // length of 16 the payload starts at byte 40; bytes after the payload are tolerated.
    const std::int64_t start = kPackedHeaderSize + static_cast<std::int64_t>(extra);
    if (start + packedLength > size)
        return false;
    const ModeInfo info = ModeInfoFor(mode);
    if (info.engine == Engine::Invalid)
        return false;
    if (encrypted && password.empty())
        return false;
    // Decoded straight into the caller's buffer, so a reused buffer costs no new pages;
    // whatever fails leaves it empty.
    Bytes& out = unpacked;
    const auto decode = [&]() -> bool {
        Bytes decrypted;
        const std::uint8_t* payload = in + start;
        const auto payloadSize = static_cast<std::size_t>(packedLength);
        if (encrypted) {
            // Decryption works in place, so it needs a copy; the caller's input is const.
            decrypted.assign(payload, payload + payloadSize);
            compression::DecryptUnit(password, decrypted.data(), decrypted.size());
            payload = decrypted.data();
        }
        const auto expected = static_cast<std::size_t>(unpackedLength);
        std::uint32_t sum = 0;
        if (info.engine == Engine::Ppm) {
            // The total stored inside the payload must repeat the header's length. In an encrypted
            // buffer this number is encrypted too, so a wrong password usually fails here, before
            // any decompression.
            if (payloadSize < 4 || GetU32(payload) != static_cast<std::uint32_t>(unpackedLength))
                return false;
            std::size_t pos = 4;
            Bytes chunk;
            while (pos < payloadSize) {
                if (payloadSize - pos < 4)
                    return false;
                const std::int32_t len = GetI32(payload + pos);
                pos += 4;
                // Refuses a chunk that runs past the payload, or one that follows after the full
                // length has been produced.
                if (len < 0 || static_cast<std::size_t>(len) > payloadSize - pos || out.size() >= expected)
                    return false;
                // Follows the cutting in CompressBuffer: full blocks first, then the remainder.
                const std::size_t want = std::min<std::size_t>(info.blockSize, expected - out.size());
                if (!DecompressUnit(payload + pos, static_cast<std::size_t>(len), info, want, chunk))
                    return false;
                out.insert(out.end(), chunk.begin(), chunk.end());
                pos += static_cast<std::size_t>(len);
            }
        } else if (info.engine == Engine::Zlib) {
            // zlib checks its output piece by piece while each piece is in the cache.
            if (!compression::ZlibDecompress(payload, payloadSize, expected, out, hasCrc ? &sum : nullptr) ||
                out.empty())
                return false;
        } else if (!DecompressUnit(payload, payloadSize, info, expected, out)) {
            return false;
        }
        // For zlib the sum was already gathered during decompression.
        if (hasCrc && info.engine != Engine::Zlib)
            sum = ComputeCrc32(0, out.data(), out.size());
        return out.size() == expected && (!hasCrc || sum == GetU32(in + 12));
    };
    // An exception, such as a failed allocation, counts as a failed decode, and partial output is
    // dropped.
    try {
        if (decode())
            return true;
    } catch (const std::exception&) {
    }
    out.clear();
    return false;
}

bool CompressText(std::string_view text, std::string& result, std::string_view password, int mode, bool noCrc,
                  bool hexadecimal)
{
    result.clear();
    Bytes packed;
    if (!CompressBuffer(text.data(), static_cast<std::int64_t>(text.size()), packed, password, mode, noCrc))
        return false;
    if (hexadecimal)
        result = compression::ToHexText(packed.data(), packed.size());
    else
        result.assign(packed.begin(), packed.end());
    return true;
}

// Accepts raw packed bytes or their hexadecimal spelling. The signature tells them apart, because
// its letter S is no hexadecimal digit. The hexadecimal reader runs outside any try block, so its
// error reaches the caller.
bool DecompressText(std::string_view data, std::string& text, std::string_view password)
{
    text.clear();
    Bytes bytes;
    if (IsCompressedText(data))
        bytes.assign(data.begin(), data.end());
    else
        bytes = compression::FromHexText(data);
    Bytes unpacked;
    if (!DecompressBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), unpacked, password))
        return false;
    text.assign(unpacked.begin(), unpacked.end());
    return true;
}

// Compresses the input as one unit whatever its size; it is not cut at the mode's block size, so
// cutting is up to the caller.
bool CompressBlock(const void* data, std::int64_t size, Bytes& packed, int mode)
{
    packed.clear();
    const ModeInfo info = ModeInfoFor(mode);
    if (data == nullptr || size <= 0 || size > INT32_MAX || info.engine == Engine::Invalid)
        return false;
    try {
        const auto n = static_cast<std::size_t>(size);
        if (!CompressUnit(static_cast<const std::uint8_t*>(data), n, info, packed))
            return false;
        if (info.engine == Engine::Ppm && packed.size() > PpmLimit(n))
            return false;
        return !packed.empty();
    } catch (const std::exception&) {
        packed.clear();
        return false;
    }
}

// The length is updated only on success; 10 stored bytes with a length of 100 return true and set
// it to 10. A failure leaves it unchanged, so callers must test the result before using it.
bool DecompressBlock(const void* data, std::int64_t size, Bytes& unpacked, int mode, std::int32_t& length)
{
    unpacked.clear();
    const ModeInfo info = ModeInfoFor(mode);
    if (data == nullptr || size < 0 || size > INT32_MAX || length < 0 || info.engine == Engine::Invalid)
        return false;
    try {
        if (!DecompressUnit(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size), info,
                            static_cast<std::size_t>(length), unpacked))
            return false;
        length = static_cast<std::int32_t>(unpacked.size());
        return true;
    } catch (const std::exception&) {
        unpacked.clear();
        return false;
    }
}

} // namespace container
