#include "compression/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVIK_CRC_CLMUL 1
#endif

namespace compression {
namespace {

// The same polynomial and table as zlib's CRC-32, which only adds the inversion on both
// ends; undoing it lets the library routine do the work.
std::uint32_t TableCrc(std::uint32_t reg, const std::uint8_t* p, std::size_t length)
{
    std::uint32_t crc = ~reg;
    while (length > 0) {
        const auto n = static_cast<uInt>(length > 0x40000000u ? 0x40000000u : length);
        crc = static_cast<std::uint32_t>(crc32(crc, p, n));
        p += n;
        length -= n;
    }
    return ~crc;
}

#ifdef ORVIK_CRC_CLMUL
// Folding with carry-less multiplication: four 128-bit lanes folded 64 bytes at a time,
// then down to 32 bits by a Barrett reduction. The checked output is the decompressor's
// hot path, and this runs several times faster than the table.
// Constants are powers of x modulo the reflected polynomial (x^(4*128+-32), x^(128+-32),
// x^64), the polynomial itself and its Barrett quotient.
#define ORVIK_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

ORVIK_CLMUL_TARGET inline __m128i load(const std::uint8_t* q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

ORVIK_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

ORVIK_CLMUL_TARGET std::uint32_t ClmulCrc(std::uint32_t reg, const std::uint8_t* p,
                                   std::size_t blocks64)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x1f7011641LL, 0x1db710641LL);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    for (std::size_t i = 1; i < blocks64; ++i, p += 64) {
        x1 = _mm_xor_si128(fold(x1, k1k2), load(p));
        x2 = _mm_xor_si128(fold(x2, k1k2), load(p + 16));
        x3 = _mm_xor_si128(fold(x3, k1k2), load(p + 32));
        x4 = _mm_xor_si128(fold(x4, k1k2), load(p + 48));
    }
    x1 = _mm_xor_si128(fold(x1, k3k4), x2);
    x1 = _mm_xor_si128(fold(x1, k3k4), x3);
    x1 = _mm_xor_si128(fold(x1, k3k4), x4);

    // 128 -> 64 bits, appending 32 zero bits.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    // 64 -> 32 bits.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    // Barrett reduction.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

} // namespace

std::uint32_t ComputeCrc32(std::uint32_t start, const void* data, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t reg = start;
#ifdef ORVIK_CRC_CLMUL
    if (length >= 256 && HasClmul()) {
        const std::size_t blocks = length / 64;
        reg = ClmulCrc(reg, p, blocks);
        p += blocks * 64;
        length -= blocks * 64;
    }
#endif
    return TableCrc(reg, p, length);
}

} // namespace compression
