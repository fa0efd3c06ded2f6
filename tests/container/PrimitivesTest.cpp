/*
 * Pins the building blocks below the container: checksum, digest, cipher, hex text and PPM coder.
 * Fixed expected values guard the stored format, since a change made alike to a writer and its
 * reader would still pass a round trip. Round trips cover the sizes and contents that fixed values
 * do not reach. Bad keys, characters and streams are fed in as well, to check how each reader
 * responds and that PPM output stays within its limit.
 */
#include "TestData.h"
#include "compression/Cipher.h"
#include "compression/Crc32.h"
#include "compression/HexText.h"
#include "compression/Ppmd.h"
#include "documents/container/Container.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testdata;

namespace {

// Writes lower-case digits, high half of the byte first, without using the library's own hex
// writer, which is itself under test here.
std::string Hex(const std::uint8_t* p, std::size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

} // namespace

TEST(Crc32, KnownAnswersAndChaining)
{
    // The start value is the bare register and nothing is inverted before or after, so this
    // differs from the usual CRC-32 of "abc". It also lets a result be passed straight in as the
    // next start value.
    EXPECT_EQ(compression::ComputeCrc32(0, "abc", 3), 0xCA6598D0u);
    EXPECT_EQ(compression::ComputeCrc32(0, nullptr, 0), 0u);
    EXPECT_EQ(compression::ComputeCrc32(0x12345678, "", 0), 0x12345678u);
    const std::uint32_t first = compression::ComputeCrc32(0, "ab", 2);
    EXPECT_EQ(compression::ComputeCrc32(first, "c", 1), 0xCA6598D0u);
    EXPECT_EQ(container::ComputeCrc32(0, "abc", 3), 0xCA6598D0u);
}

// Bit by bit, independent of any table or folding.
static std::uint32_t BitwiseCrc(std::uint32_t reg, const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        reg ^= p[i];
        // The subtraction turns the low bit into a mask: 0 gives no bits and 1 gives all of them,
        // so the polynomial is applied only when a set bit is shifted out. A register of 1 becomes
        // 0xEDB88320.
        for (int b = 0; b < 8; ++b)
            reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
    }
    return reg;
}

// Long inputs take the folding path: lengths around its 64-byte blocks and threshold,
// starts off alignment, several start values, and chaining across the two paths.
TEST(Crc32, LongInputsMatchBitwiseReference)
{
    // Just large enough for the furthest read below, offset 13 plus length 4987.
    std::vector<std::uint8_t> data(5000);
    // A fixed seed and wrapping unsigned arithmetic give the same bytes on every run.
    std::uint32_t seed = 12345;
    for (auto& b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    for (std::size_t offset : {0u, 1u, 7u, 13u})
        for (std::size_t length : {255u, 256u, 257u, 319u, 320u, 383u, 1000u, 4096u, 4987u})
            for (std::uint32_t start : {0u, 0xFFFFFFFFu, 0x89ABCDEFu}) {
                SCOPED_TRACE(testing::Message() << offset << " " << length << " " << start);
                EXPECT_EQ(compression::ComputeCrc32(start, data.data() + offset, length),
                          BitwiseCrc(start, data.data() + offset, length));
            }
    // Hands the register from a 100-byte call to a 4000-byte call, which must equal one pass over
    // 4100 bytes.
    const std::uint32_t head = compression::ComputeCrc32(0, data.data(), 100);
    EXPECT_EQ(compression::ComputeCrc32(head, data.data() + 100, 4000), BitwiseCrc(0, data.data(), 4100));
}

TEST(Ripemd128, KnownDigests)
{
    const auto empty = compression::Ripemd128("", 0);
    EXPECT_EQ(Hex(empty.data(), 16), "cdf26213a150dc3ecb610f18f6b38b46");
    const auto abc = compression::Ripemd128("abc", 3);
    EXPECT_EQ(Hex(abc.data(), 16), "c14a12199c66e4ba84636b0f69144c77");
}

TEST(Cipher, RoundTripKeepsLengthForAllTailSizes)
{
    // The sizes lie around the 16-byte AES block: empty, a lone tail, one exact block, and blocks
    // followed by a tail.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const Bytes plain = RussianText(n);
        Bytes data = plain;
        compression::EncryptUnit("secret", data.data(), data.size());
        ASSERT_EQ(data.size(), n);
        // With no bytes, plain and encrypted data are both empty and compare equal, so the
        // difference is checked only for longer input.
        if (n > 0) {
            EXPECT_NE(data, plain) << n;
        }
        // Works on a copy, because decryption happens in place and the right key still needs the
        // encrypted bytes. The wrong key differs only in the case of one letter.
        Bytes wrong = data;
        compression::DecryptUnit("Secret", wrong.data(), wrong.size());
        if (n > 0) {
            EXPECT_NE(wrong, plain) << n;
        }
        compression::DecryptUnit("secret", data.data(), data.size());
        EXPECT_EQ(data, plain) << n;
    }
}

TEST(Cipher, PinnedVector)
{
    // AES-128 keyed with RIPEMD-128("abc"), feedback chaining and a 3-byte tail.
    const std::string plain = "Orvik archive test: 20+ bytes here!";
    // The text is 35 bytes, two blocks of 16 and the 3-byte tail, and the result has the same
    // length: 70 hex digits.
    Bytes data(plain.begin(), plain.end());
    compression::EncryptUnit("abc", data.data(), data.size());
    EXPECT_EQ(Hex(data.data(), data.size()),
              "21861c3b399d9548de75048415d1722ef6152e35e0a485a79592f912de0919a524dfc6");
}

TEST(HexText, WriterIsUpperCaseWithoutSeparators)
{
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x1F, 0xFF};
    EXPECT_EQ(compression::ToHexText(bytes, 4), "00AB1FFF");
    EXPECT_EQ(compression::ToHexText(bytes, 0), "");
}

TEST(HexText, ReaderToleratesSeparatorsCaseAndOddTail)
{
    // Separators and the letters h and x are skipped, but the 0 of a "0x" prefix counts as a
    // digit. So "0x12 $34 0X56" supplies 0 1 2 3 4 0 5 6 and reads as 01 23 40 56. Pairs may be
    // split by separators, and a last digit without a partner is dropped, as with the D that ends
    // the punctuation case.
    struct Case {
        const char* text;
        Bytes expected;
    } cases[] = {
        {"00AB1FFF", {0x00, 0xAB, 0x1F, 0xFF}},
        {"00ab1fff", {0x00, 0xAB, 0x1F, 0xFF}},
        {"0 0\tA\r\nB", {0x00, 0xAB}},
        {"(AB) [CD] {EF}, 12; 34: 5-6_7/8\\9*A+B\"C'D", {0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
        {"ABh 0x12 $34 0X56 CDH", {0xAB, 0x01, 0x23, 0x40, 0x56, 0xCD}},
        {"ABC", {0xAB}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compression::FromHexText(c.text), c.expected) << c.text;
}

TEST(HexText, ReaderRefusesOtherCharacters)
{
    // Good digits ahead of a bad character do not save the input: "AB.CD" throws although AB was
    // readable.
    for (const char* text : {"AB G0", "hello", "AB.CD", "12\x01", "AB#"}) {
        // Written out instead of using EXPECT_THROW so that the message can be compared word for
        // word as well.
        try {
            compression::FromHexText(text);
            ADD_FAILURE() << text;
        } catch (const compression::HexFormatError& e) {
            EXPECT_STREQ(e.what(), "Input is not an valid Hexadecimal Format.");
        }
    }
}

TEST(Ppm, InfoWordsOfTheModes)
{
    // The low four bits hold the order minus one, the next eight the memory in MB minus one, and
    // the top four the variant, 6. Order 3 with 10 MB gives 2 + 0x90 + 0x6000 = 0x6092.
    EXPECT_EQ(compression::PpmInfoWord(3, 10), 0x6092u);
    EXPECT_EQ(compression::PpmInfoWord(5, 25), 0x6184u);
    EXPECT_EQ(compression::PpmInfoWord(13, 50), 0x631Cu);
}

TEST(Ppm, ChunkRoundTripsAndRespectsItsBounds)
{
    // The single byte covers the smallest chunk; it skips the short-limit check below, whose limit
    // would be zero.
    const Bytes inputs[] = {RussianText(200000), Random(30000), Zeros(100000), Bytes{42}};
    for (const auto& in : inputs) {
        for (int order : {2, 5, 13}) {
            Bytes packed;
            ASSERT_TRUE(compression::PpmCompressChunk(in.data(), in.size(), order, 1, packed));
            EXPECT_EQ(packed[1] >> 4, 6);
            Bytes out;
            ASSERT_TRUE(compression::PpmDecompressChunk(packed.data(), packed.size(), in.size(), out));
            EXPECT_EQ(out, in) << order;
            // One byte short of the stated length is refused, never overrun.
            if (in.size() > 1) {
                // Empties the earlier result, which has the full length and could otherwise break
                // the size check on its own.
                out.clear();
                EXPECT_FALSE(compression::PpmDecompressChunk(packed.data(), packed.size(), in.size() - 1, out));
                EXPECT_LE(out.size(), in.size() - 1);
            }
        }
    }
}

TEST(Ppm, ModelRestartsWhenItsMemoryIsUsedUp)
{
    // 1 MB of model cannot hold the statistics of 3 MB of varied text at order 13.
    Bytes in = RussianText(1 << 20);
    // Two megabytes of noise follow one of text. The decoder has to restart its model at the same
    // point as the encoder, or the output differs from there on.
    const Bytes noise = Random(2 << 20, 9);
    in.insert(in.end(), noise.begin(), noise.end());
    Bytes packed, out;
    ASSERT_TRUE(compression::PpmCompressChunk(in.data(), in.size(), 13, 1, packed));
    ASSERT_TRUE(compression::PpmDecompressChunk(packed.data(), packed.size(), in.size(), out));
    EXPECT_EQ(out, in);
}

TEST(Ppm, GarbageNeverOverrunsOrHangs)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Bytes junk = Random(64 + seed % 50, seed);
        // A valid info word with orders 2 to 13 gets the junk past the opening checks and into the
        // decoder. The 32-bit write also zeroes the two bytes after it.
        PutU32(junk.data(), compression::PpmInfoWord(2 + seed % 12, 1));
        Bytes out;
        // The result is ignored because junk may decode or fail; what matters is that the call
        // returns and keeps to the 5000-byte limit.
        compression::PpmDecompressChunk(junk.data(), junk.size(), 5000, out);
        EXPECT_LE(out.size(), 5000u);
    }
}

TEST(Ppm, RefusesOtherVariantsAndTooLowOrders)
{
    const Bytes in = RussianText(1000);
    Bytes packed, out;
    ASSERT_TRUE(compression::PpmCompressChunk(in.data(), in.size(), 5, 1, packed));
    Bytes other = packed;
    other[1] = static_cast<std::uint8_t>((other[1] & 0x0F) | 0x70); // variant H
    EXPECT_FALSE(compression::PpmDecompressChunk(other.data(), other.size(), in.size(), out));
    other = packed;
    // The low four bits store the order minus one, so clearing them turns order 5 into order 1,
    // below the lowest accepted.
    other[0] = static_cast<std::uint8_t>(other[0] & 0xF0); // order 1
    EXPECT_FALSE(compression::PpmDecompressChunk(other.data(), other.size(), in.size(), out));
    // An intact stream cut to three bytes must be refused as well.
    EXPECT_FALSE(compression::PpmDecompressChunk(packed.data(), 3, in.size(), out));
}
