/*
 * Checks packed buffers from end to end: bytes go in through the compress calls, the test reads
 * the raw result at fixed offsets, and the decompress calls must give the same bytes back. The
 * layout it relies on is a 24-byte header followed by the payload, with little fields at offsets
 * 4, 8, 12 and 20 read as 32-bit values and single-byte fields from 16 to 19. Damaged copies of
 * good buffers must then be refused, with the output left empty. The text calls are checked the
 * same way, once as hex digits and once as raw packed bytes.
 */
#include "TestData.h"
#include "compression/HexText.h"
#include "documents/container/Container.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace testdata;
using container::Bytes;

namespace {

// Holds each mode from 0 to 9 once. Mode 10, which the tests use as the first invalid one, is left
// out because packing with it must fail.
constexpr int kAllModes[] = {0, 1, 2, 5, 7, 8, 9, 6, 3, 4};

// The first three kinds vary how well the data compresses; the last two sit exactly on and one
// byte past the mode's block size, where a second block becomes necessary.
enum class Input { Russian, Zeros, Random, OneBlock, OneBlockPlusOne };

// Russian text of 150000 bytes stays inside one block for every mode, since the smallest block is
// 0x80000 (524288) bytes. The random seed depends on the mode, so a failing case can be repeated
// exactly.
Bytes MakeInput(Input kind, int mode)
{
    const std::size_t block = container::BlockSizeForMode(mode);
    switch (kind) {
    case Input::Russian: return RussianText(150000);
    case Input::Zeros: return Zeros(70000);
    case Input::Random: return Random(40000, static_cast<unsigned>(mode) + 3);
    case Input::OneBlock: return RussianText(block);
    case Input::OneBlockPlusOne: return RussianText(block + 1);
    }
    // Reached only by a value outside the enum, because each named kind returns from the switch.
    return {};
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void.
// After a failed pack the caller therefore still runs on, with whatever is in the buffer.
Bytes Pack(const Bytes& in, int mode, const std::string& password = "", bool noCrc = false)
{
    Bytes packed;
    EXPECT_TRUE(container::CompressBuffer(in.data(), static_cast<std::int64_t>(in.size()), packed, password, mode,
                                          noCrc));
    return packed;
}

// Returns the result instead of checking it, since many callers expect a refusal.
bool Unpack(const Bytes& packed, Bytes& out, const std::string& password = "")
{
    return container::DecompressBuffer(packed.data(), static_cast<std::int64_t>(packed.size()), out, password);
}

} // namespace

TEST(Modes, BlockSizesAndInvalidModes)
{
    // Modes 10 and 255 still get a size, 0x100000: the lookup does not validate the mode. Refusing
    // a bad mode is left to the compress calls.
    const std::pair<int, std::uint32_t> table[] = {{0, 0x100000}, {1, 0x80000},  {2, 0x100000}, {3, 0x100000},
                                                   {4, 0x180000}, {5, 0x180000}, {6, 0x80000},  {7, 0x80000},
                                                   {8, 0x100000}, {9, 0x180000}, {10, 0x100000}, {255, 0x100000}};
    for (const auto& [mode, size] : table)
        EXPECT_EQ(container::BlockSizeForMode(mode), size) << mode;
}

// The tuple holds mode, input kind, password on and CRC on, in the order that Combine supplies
// them below.
class PackedRoundTrip : public ::testing::TestWithParam<std::tuple<int, Input, bool, bool>> {};

TEST_P(PackedRoundTrip, RestoresTheBytesAndPinsTheHeader)
{
    const auto [mode, kind, withPassword, withCrc] = GetParam();
    const Bytes in = MakeInput(kind, mode);
    const std::string password = withPassword ? "пароль-1" : "";
    Bytes packed;
    // The last argument switches the CRC off, hence the negation of withCrc.
    const bool ok = container::CompressBuffer(in.data(), static_cast<std::int64_t>(in.size()), packed, password,
                                              mode, !withCrc);
    if (!ok) {
        // Only PPM may give up, on data that would not fit its output bound.
        EXPECT_TRUE(mode == 3 || mode == 4 || mode == 6) << mode;
        EXPECT_EQ(kind, Input::Random);
        return;
    }
    // Must stop the test on failure, because the checks below read header bytes up to offset 23.
    ASSERT_GE(packed.size(), 24u);
    EXPECT_TRUE(container::HasAacsSignature(packed.data(), packed.size()));
    // The stored packed length leaves out the header: a 1024-byte buffer would state 1000.
    EXPECT_EQ(GetU32(packed.data() + 4), packed.size() - 24);
    EXPECT_EQ(GetU32(packed.data() + 8), in.size());
    // The checksum covers the original input, not the packed or encrypted bytes, and is zero when
    // switched off.
    EXPECT_EQ(GetU32(packed.data() + 12), withCrc ? container::ComputeCrc32(0, in.data(), in.size()) : 0u);
    EXPECT_EQ(packed[16], mode);
    EXPECT_EQ(packed[17], withCrc ? 1 : 0);
    EXPECT_EQ(packed[18], withPassword ? 1 : 0);
    EXPECT_EQ(packed[19], withPassword ? 1 : 0);
    EXPECT_EQ(GetU32(packed.data() + 20), 0u);

    Bytes out;
    ASSERT_TRUE(Unpack(packed, out, password));
    EXPECT_EQ(out, in);
    if (withPassword) {
        // At this point out still holds the restored input, so finding it empty afterwards proves
        // that a refused call clears it.
        EXPECT_FALSE(Unpack(packed, out, ""));
        EXPECT_TRUE(out.empty());
    }
}

// Ten modes, five inputs and two flags give 10 * 5 * 2 * 2 = 200 cases.
INSTANTIATE_TEST_SUITE_P(AllModes, PackedRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kAllModes),
                                            ::testing::Values(Input::Russian, Input::Zeros, Input::Random,
                                                              Input::OneBlock, Input::OneBlockPlusOne),
                                            ::testing::Bool(), ::testing::Bool()));

TEST(PackedBuffer, PpmPayloadIsChunkedByBlockSize)
{
    // Two full mode 6 blocks of 0x80000 bytes plus 10 bytes, so three chunks are expected, the
    // last one tiny.
    const Bytes in = RussianText(0x80000 * 2 + 10);
    const Bytes packed = Pack(in, 6);
    const std::uint8_t* payload = packed.data() + 24;
    EXPECT_EQ(GetU32(payload), in.size());
    // Skips the total unpacked length, which takes the first four payload bytes; the first chunk's
    // length follows it.
    std::size_t pos = 4;
    int chunks = 0;
    while (pos < packed.size() - 24) {
        const std::uint32_t len = GetU32(payload + pos);
        // A chunk opens with a 16-bit info word, so the upper half of the 32-bit read is masked
        // off. 0x6092 stands for variant 6, order 3 and 10 MB.
        EXPECT_EQ(GetU32(payload + pos + 4) & 0xFFFF, 0x6092u);
        // The chunk length does not count its own four bytes, so they are added here.
        pos += 4 + len;
        ++chunks;
    }
    EXPECT_EQ(pos, packed.size() - 24);
    EXPECT_EQ(chunks, 3);
}

TEST(PackedBuffer, Refusals)
{
    const Bytes in = RussianText(5000);
    const Bytes good = Pack(in, 2);
    const Bytes encrypted = Pack(in, 2, "right");
    // Packed without a CRC, so the PPM cases below must be refused by the checks on the PPM data
    // itself.
    const Bytes ppm = Pack(in, 6, "", true);
    struct Case {
        const char* what;
        Bytes data;
        std::string password;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, ""});
    cases.push_back({"under 24 bytes", Bytes(good.begin(), good.begin() + 23), ""});
    // Each damaged case starts again from an intact copy, so that it carries a single fault.
    Bytes b = good;
    b[3] = 'T';
    cases.push_back({"bad signature", b, ""});
    b = good;
    PutU32(b.data() + 4, 0xFFFFFFFF);
    cases.push_back({"negative packed length", b, ""});
    b = good;
    PutU32(b.data() + 4, GetU32(b.data() + 4) + 1);
    cases.push_back({"packed length past the end", b, ""});
    b = good;
    PutU32(b.data() + 8, 0x80000000);
    cases.push_back({"negative unpacked length", b, ""});
    b = good;
    PutU32(b.data() + 8, 0x7FFFFFFF);
    cases.push_back({"huge unpacked length", b, ""});
    b = good;
    PutU32(b.data() + 8, 4999);
    cases.push_back({"unpacked length one short", b, ""});
    b = good;
    // Adding the 24 header bytes to this value gives 0x80000008, beyond the signed 32-bit range,
    // so a bounds check done in that width would wrap.
    PutU32(b.data() + 20, 0x7FFFFFF0);
    cases.push_back({"extra area past the end", b, ""});
    b = good;
    b[16] = 10;
    cases.push_back({"mode above 9", b, ""});
    cases.push_back({"encrypted without password", encrypted, ""});
    cases.push_back({"wrong password", encrypted, "wrong"});
    b = good;
    b[40] ^= 0x01;
    cases.push_back({"flipped byte with CRC", b, ""});
    b = ppm;
    // Offset 24 + 8 + 1 skips the header, the total length and the chunk length, and lands on the
    // high byte of the info word. Its upper four bits hold the variant, changed here from 6 to 7.
    b[24 + 8 + 1] = static_cast<std::uint8_t>((b[24 + 8 + 1] & 0x0F) | 0x70);
    cases.push_back({"PPM variant other than 6", b, ""});
    b = ppm;
    // The payload's own total now says 4000 while the header still says 5000; the two must agree.
    PutU32(b.data() + 24, 4000);
    cases.push_back({"PPM total length differs", b, ""});
    b = Pack(RussianText(1000), 0);
    PutU32(b.data() + 8, 999);
    cases.push_back({"stored payload longer than stated", b, ""});

    for (const auto& c : cases) {
        // Filled beforehand so that the emptiness check shows the refused call cleared it.
        Bytes out{1, 2, 3};
        EXPECT_FALSE(Unpack(c.data, out, c.password)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(PackedBuffer, FlippedByteWithoutCrcIsAccepted)
{
    const Bytes in = RussianText(3000);
    Bytes packed = Pack(in, 0, "", true);
    // Mode 0 stores the bytes as they are, so a changed payload byte alters the content but not
    // the length, and without a CRC nothing reports it.
    packed[24 + 100] ^= 0x20;
    Bytes out;
    ASSERT_TRUE(Unpack(packed, out));
    EXPECT_EQ(out.size(), in.size());
    EXPECT_NE(out, in);
}

TEST(PackedBuffer, EmptyInputOrBadModeCannotBePacked)
{
    // Starts non-empty to show that a refused call clears it. The input pointer is valid, so the
    // refusal comes from the zero length alone.
    Bytes packed{1};
    const std::uint8_t one = 1;
    EXPECT_FALSE(container::CompressBuffer(&one, 0, packed, "", 1, false));
    EXPECT_TRUE(packed.empty());
    EXPECT_FALSE(container::CompressBuffer(&one, 1, packed, "", 10, false));
    std::string text = "x";
    EXPECT_FALSE(container::CompressText("", text, "", 4, false, true));
    EXPECT_TRUE(text.empty());
}

TEST(PackedText, HexRoundTripWithSeparatorsAndEitherCase)
{
    const std::string plain = AsString(RussianText(2000));
    std::string cipher;
    ASSERT_TRUE(container::CompressText(plain, cipher, "", 4, false, true));
    EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // These digits are the signature bytes "AACS" in hex.
    EXPECT_EQ(cipher.substr(0, 8), "41414353");
    EXPECT_FALSE(container::IsCompressedText(cipher));

    std::string messy;
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        // Every third character is lowered, and a separator follows each group of seven. Seven is
        // odd, so some separators fall between the two digits of one byte.
        messy += (i % 3 == 0) ? static_cast<char>(std::tolower(cipher[i])) : cipher[i];
        if (i % 7 == 6)
            messy += (i % 2) ? "\r\n" : " ";
    }
    std::string back = "stale";
    // The text was packed without a password; supplying one anyway must do no harm.
    ASSERT_TRUE(container::DecompressText(messy, back, "anything"));
    EXPECT_EQ(back, plain);
}

TEST(PackedText, RawPackedTextAndPasswords)
{
    const std::string plain = "Привет, мир";
    std::string packed;
    ASSERT_TRUE(container::CompressText(plain, packed, "pw", 1, false, false));
    EXPECT_TRUE(container::IsCompressedText(packed));
    std::string back;
    EXPECT_TRUE(container::DecompressText(packed, back, "pw"));
    EXPECT_EQ(back, plain);
    EXPECT_FALSE(container::DecompressText(packed, back, ""));
    EXPECT_FALSE(container::DecompressText(packed, back, "other"));
    EXPECT_TRUE(back.empty());
}

TEST(PackedText, OrdinaryWordsRaiseTheHexError)
{
    std::string back;
    EXPECT_THROW(container::DecompressText("hello world", back, ""), compression::HexFormatError);
    // Valid hex, so nothing is thrown, but it decodes to three bytes, fewer than the header needs,
    // and the call returns false.
    EXPECT_FALSE(container::DecompressText("ABCDEF", back, ""));
}

TEST(Blocks, CompressAndDecompressOneUnit)
{
    const Bytes in = RussianText(100000);
    for (int mode : kAllModes) {
        Bytes packed, out;
        ASSERT_TRUE(container::CompressBlock(in.data(), static_cast<std::int64_t>(in.size()), packed, mode)) << mode;
        // Passed in as the expected size and checked again after the call, which can write to it.
        std::int32_t length = static_cast<std::int32_t>(in.size());
        ASSERT_TRUE(container::DecompressBlock(packed.data(), static_cast<std::int64_t>(packed.size()), out, mode,
                                               length))
            << mode;
        EXPECT_EQ(length, static_cast<std::int32_t>(in.size()));
        EXPECT_EQ(out, in) << mode;
        // Asked for fewer bytes than the unit holds: refused (stored data reports its size).
        length = 1000;
        const bool shortOk = container::DecompressBlock(packed.data(), static_cast<std::int64_t>(packed.size()), out,
                                                        mode, length);
        EXPECT_FALSE(shortOk) << mode;
    }
    Bytes packed;
    EXPECT_FALSE(container::CompressBlock(in.data(), 0, packed, 1));
    EXPECT_FALSE(container::CompressBlock(in.data(), 10, packed, 10));
}
