/*
 * Checks the compressed, optionally encrypted archive stream, first over a memory stream and then
 * over real files. Most tests write through the archive, repeat the change on a plain byte vector
 * and compare the two, often through a second stream opened on the same data. Others read or
 * damage the stored bytes directly. They rely on this layout: a 128-byte header, the user area if
 * there is one, then blocks, each with a 16-byte header holding packed length, unpacked length,
 * CRC and the offset of the next block.
 */
#include "TestData.h"
#include "documents/container/EclStream.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>

using namespace testdata;
using namespace container;

namespace {

constexpr std::int32_t kBlock1 = 0x80000; // block size of mode 1

// The name is joined straight on, so the folder has to end with its separator.
std::string TempPath(const std::string& name) { return testsupport::ProgramFolder().toStdString() + name; }

// Reads the whole stream in one call, which may cross many blocks, and leaves the position at the
// end. An empty stream is not read at all.
Bytes ReadAll(TStream& s)
{
    Bytes out(static_cast<std::size_t>(s.GetSize()));
    s.SetPosition(0);
    if (!out.empty()) {
        EXPECT_EQ(s.Read(out.data(), static_cast<std::int32_t>(out.size())), static_cast<std::int32_t>(out.size()));
    }
    return out;
}

// It returns void because ASSERT_EQ needs that. A failed write leaves only this helper, and the
// test goes on. The position ends up just behind the written bytes.
void WriteAt(TStream& s, std::int64_t pos, const Bytes& data)
{
    s.SetPosition(pos);
    ASSERT_EQ(s.Write(data.data(), static_cast<std::int32_t>(data.size())), static_cast<std::int32_t>(data.size()));
}

// The model the archive must always agree with.
void Apply(Bytes& model, std::int64_t pos, const Bytes& data)
{
    // A write past the end grows the model and fills the gap with zeros, as the archive must. With
    // 1000 bytes held, 3 bytes at 0x10000A make the size 0x10000D.
    if (model.size() < pos + data.size())
        model.resize(pos + data.size(), 0);
    std::memcpy(model.data() + pos, data.data(), data.size());
}

// Gives the exception's text, or an empty string if nothing was thrown, so a comparison with a
// message also fails when the call succeeds.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A file that cannot be opened reads as empty rather than raising an error.
Bytes FileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Replaces the whole content. The stream closes on return, so the file can be opened again at
// once.
void SetFileBytes(const std::string& path, const Bytes& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

} // namespace

TEST(EclStream, PlainDataOpensAsStoredContent)
{
    // The last input begins with the archive's four signature bytes but is far shorter than the
    // 128-byte header, so it too must pass as plain data.
    const Bytes inputs[] = {Bytes{}, RussianText(100), RussianText(5000), Bytes{'A', 'A', 'C', 'S', 1, 2, 3}};
    for (const auto& content : inputs) {
        TMemoryStream data;
        data.Data() = content;
        // The mode given here applies to new archives; on opening, the content decides, and plain
        // data reports mode 0.
        TECLStream s(&data, false, "", 5, 0);
        EXPECT_EQ(s.Mode(), 0);
        EXPECT_FALSE(s.IsEncrypted());
        EXPECT_EQ(s.CompressionRate(), 0);
        EXPECT_EQ(s.GetSize(), static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(ReadAll(s), content);
        s.Seek(0, SeekOrigin::End);
        const Bytes more = {'x', 'y'};
        s.Write(more.data(), 2);
        EXPECT_EQ(s.Mode(), 0);
        Bytes expected = content;
        expected.insert(expected.end(), more.begin(), more.end());
        // Plain content stays plain: the appended bytes reach the data stream as they are, with no
        // header put in front.
        EXPECT_EQ(data.Data(), expected);
    }
}

TEST(EclStream, CreatedHeaderFields)
{
    for (int mode = 1; mode <= 9; ++mode) {
        for (bool encrypted : {false, true}) {
            TMemoryStream data;
            TECLStream s(&data, true, encrypted ? "pw" : "", mode, 0);
            const Bytes& h = data.Data();
            // The header is written by the constructor, before any content arrives.
            ASSERT_EQ(h.size(), 128u);
            // Stored low byte first, this number is the letters A, A, C, S.
            EXPECT_EQ(GetU32(h.data()), 0x53434141u);
            EXPECT_EQ(GetU32(h.data() + 4), BlockSizeForMode(mode));
            // Offset 12 holds the number of blocks, still none.
            EXPECT_EQ(GetU32(h.data() + 12), 0u);
            EXPECT_EQ(GetU32(h.data() + 16), 0x40400000u); // 3.0f
            EXPECT_EQ(h[20], mode);
            EXPECT_EQ(h[21], 0);
            EXPECT_EQ(h[22], encrypted ? 1 : 0);
            // The size of the user area, a 32-bit value that starts at the odd offset 23.
            EXPECT_EQ(GetU32(h.data() + 23), 0u);
            EXPECT_EQ(h[27], 0);
            // The last 100 header bytes, 28 to 127, are filled only when a password is used.
            const bool checkZero = std::all_of(h.begin() + 28, h.end(), [](auto b) { return b == 0; });
            EXPECT_EQ(checkZero, !encrypted);
            if (!encrypted) {
                EXPECT_EQ(GetU32(h.data() + 8), 0u);
            }
            EXPECT_EQ(s.IsEncrypted(), encrypted);
            EXPECT_EQ(s.GetSize(), 0);
        }
    }
}

TEST(EclStream, RoundTripInEveryModeWithAndWithoutPassword)
{
    // In mode 1 this makes three blocks, the last of 777 bytes, so reading has to join full blocks
    // with a short one.
    const Bytes content = RussianText(kBlock1 * 2 + 777);
    for (int mode = 1; mode <= 9; ++mode) {
        for (const std::string password : {"", "ключ"}) {
            TMemoryStream data;
            {
                TECLStream s(&data, true, password, mode, 0);
                WriteAt(s, 0, content);
                EXPECT_GT(s.CompressionRate(), 0) << mode;
                EXPECT_EQ(s.PackedSize(), static_cast<std::int64_t>(data.Data().size()));
            }
            // Mode 0 is passed on purpose: the real one must come from the stored header.
            TECLStream r(&data, false, password, 0, 0);
            EXPECT_EQ(r.Mode(), mode);
            EXPECT_EQ(r.GetSize(), static_cast<std::int64_t>(content.size()));
            EXPECT_EQ(ReadAll(r), content) << mode;
        }
    }
}

TEST(EclStream, BlockBoundaries)
{
    TMemoryStream data;
    TECLStream s(&data, true, "", 1, 0);
    WriteAt(s, 0, RussianText(kBlock1));
    // A write that exactly fills a block must not start an empty second one.
    ASSERT_EQ(s.BlockCount(), 1);
    EXPECT_EQ(s.Blocks()[0].header.unpackedLength, kBlock1);
    EXPECT_EQ(s.Blocks()[0].offset, 128u);
    // One byte more opens a new block, which holds just that byte.
    WriteAt(s, kBlock1, Bytes{'!'});
    ASSERT_EQ(s.BlockCount(), 2);
    EXPECT_EQ(s.Blocks()[1].header.unpackedLength, 1);
    EXPECT_EQ(s.Blocks()[1].offset, s.Blocks()[0].header.nextOffset);
    const auto& last = s.Blocks()[1];
    // With no gap behind it, a block ends after its 16-byte header and its packed data, and the
    // next offset points there.
    EXPECT_EQ(last.header.nextOffset, last.offset + 16 + last.header.packedLength);
    EXPECT_EQ(GetU32(data.Data().data() + 12), 2u);
    EXPECT_EQ(s.GetSize(), kBlock1 + 1);
}

TEST(EclStream, RewritesInTheMiddleMoveOrLeaveGaps)
{
    // Three blocks: text, text, text. Random data in the middle packs worse.
    Bytes model = RussianText(kBlock1 * 3);
    TMemoryStream data;
    TECLStream s(&data, true, "", 1, 0);
    WriteAt(s, 0, model);
    const std::uint32_t thirdBefore = s.Blocks()[2].offset;

    // From 1000 to 263144 within the second block, so only that block is packed anew. It grows,
    // and the third has to make room.
    const Bytes noise = Random(kBlock1 / 2, 5);
    WriteAt(s, kBlock1 + 1000, noise);
    Apply(model, kBlock1 + 1000, noise);
    EXPECT_GT(s.Blocks()[2].offset, thirdBefore);
    EXPECT_EQ(s.Blocks()[2].offset, s.Blocks()[1].header.nextOffset);
    EXPECT_EQ(ReadAll(s), model);

    // Zeros over the noise pack better: the block shrinks in place and leaves a gap.
    const std::uint32_t thirdMoved = s.Blocks()[2].offset;
    // Covers the second block exactly from its first byte to its last.
    const Bytes zeros = Zeros(kBlock1);
    WriteAt(s, kBlock1, zeros);
    Apply(model, kBlock1, zeros);
    EXPECT_EQ(s.Blocks()[2].offset, thirdMoved);
    // The next offset stays where it was, beyond the end of the shrunken data. A block must
    // therefore be found by the stored offset, not by adding up lengths.
    EXPECT_GT(s.Blocks()[1].header.nextOffset,
              s.Blocks()[1].offset + 16 + static_cast<std::uint32_t>(s.Blocks()[1].header.packedLength));
    EXPECT_EQ(ReadAll(s), model);

    // A new stream knows only the stored headers, so it shows that the gap can be skipped on
    // opening.
    TECLStream again(&data, false, "", 0, 0);
    EXPECT_EQ(ReadAll(again), model);
}

TEST(EclStream, ReadsAndWritesAtAndPastTheEnd)
{
    TMemoryStream data;
    TECLStream s(&data, true, "", 2, 0);
    Bytes model = RussianText(1000);
    WriteAt(s, 0, model);
    std::uint8_t buf[100];
    s.SetPosition(1000);
    EXPECT_EQ(s.Read(buf, 10), 0);
    s.SetPosition(5000);
    EXPECT_EQ(s.Read(buf, 10), 0);
    s.SetPosition(950);
    // Only 50 of the 100 bytes asked for lie between 950 and the end at 1000.
    EXPECT_EQ(s.Read(buf, 100), 50);
    EXPECT_EQ(std::memcmp(buf, model.data() + 950, 50), 0);
    // The position is 1000 here, so the target would be -4000; it stops at 0.
    EXPECT_EQ(s.Seek(-5000, SeekOrigin::Current), 0);
    EXPECT_EQ(s.Write(buf, 0), 0);

    // A write past the end fills the gap with zeros first.
    const Bytes tail = {'e', 'n', 'd'};
    WriteAt(s, 0x100000 + 10, tail);
    Apply(model, 0x100000 + 10, tail);
    EXPECT_EQ(s.GetSize(), 0x100000 + 13);
    // The 1048589 bytes fit in two blocks, where the block size of mode 1 would need three.
    EXPECT_EQ(s.BlockCount(), 2);
    EXPECT_EQ(ReadAll(s), model);
}

TEST(EclStream, SetSizeBothWays)
{
    TMemoryStream data;
    // Mode 7 cuts its blocks at the same size as mode 1, so the sums with kBlock1 hold here: three
    // blocks and 5 bytes make the 4 blocks expected below.
    TECLStream s(&data, true, "", 7, 0);
    Bytes model = RussianText(kBlock1 + 100);
    WriteAt(s, 0, model);
    s.SetSize(kBlock1 * 3 + 5);
    model.resize(kBlock1 * 3 + 5, 0);
    EXPECT_EQ(s.BlockCount(), 4);
    EXPECT_EQ(ReadAll(s), model);

    // Placed behind the coming cut, to show that shrinking pulls the position back to the new end.
    s.SetPosition(kBlock1 * 3);
    s.SetSize(kBlock1 + 10);
    model.resize(kBlock1 + 10);
    EXPECT_EQ(s.Position(), kBlock1 + 10);
    EXPECT_EQ(s.BlockCount(), 2);
    const auto& last = s.Blocks()[1];
    EXPECT_EQ(last.header.unpackedLength, 10);
    // A cut inside a block packs that block again and trims the data stream right behind it.
    EXPECT_EQ(static_cast<std::int64_t>(data.Data().size()), last.offset + 16 + last.header.packedLength);
    EXPECT_EQ(ReadAll(s), model);

    const std::size_t before = data.Data().size();
    s.SetSize(kBlock1);
    model.resize(kBlock1);
    EXPECT_EQ(s.BlockCount(), 1);
    EXPECT_EQ(data.Data().size(), before); // a cut on a boundary keeps the data stream's length
    EXPECT_EQ(ReadAll(s), model);

    s.SetSize(0);
    EXPECT_EQ(s.BlockCount(), 0);
    EXPECT_EQ(s.GetSize(), 0);
    WriteAt(s, 0, Bytes{1, 2, 3});
    // With no blocks left, the next write starts again directly behind the header.
    EXPECT_EQ(s.Blocks()[0].offset, 128u);

    // The header and block offsets alone decide what belongs to the archive when it is opened
    // again.
    TECLStream again(&data, false, "", 0, 0);
    EXPECT_EQ(ReadAll(again), (Bytes{1, 2, 3}));
}

TEST(EclStream, PasswordCheck)
{
    TMemoryStream data;
    {
        TECLStream s(&data, true, "верный", 3, 0);
        WriteAt(s, 0, RussianText(3000));
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { TECLStream s(&data, false, "wrong", 0, 0); }),
              "TECLStream.LoadHeaders - invalid password.");
    // Refusing a wrong password has to take at least 256 ms. The clock is read before the very
    // next check, since more work in between would count towards the time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(256));
    // A missing password is told apart from a wrong one by its message.
    EXPECT_EQ(ErrorOf([&] { TECLStream s(&data, false, "", 0, 0); }),
              "TECLStream.LoadHeaders - no password specified.");
    TECLStream ok(&data, false, "верный", 0, 0);
    EXPECT_TRUE(ok.IsEncrypted());
    EXPECT_EQ(ReadAll(ok), RussianText(3000));
}

TEST(EclStream, CreationFailures)
{
    EXPECT_EQ(ErrorOf([] { TECLStream s(nullptr, true, "", 1, 0); }), "TECLStream.Create - data stream = nil.");
    EXPECT_EQ(ErrorOf([] { TECLBaseStream s(nullptr); }), "TECLBaseStream.Create - Stream = nil.");
}

TEST(EclStream, DamagedBlocksFailTheirReadsOnly)
{
    TMemoryStream data;
    {
        TECLStream s(&data, true, "", 1, 0);
        WriteAt(s, 0, RussianText(kBlock1 * 2));
    }
    TECLStream probe(&data, false, "", 0, 0);
    // The offset is taken from a stream opened on the intact data, as packed sizes cannot be known
    // beforehand.
    const std::uint32_t second = probe.Blocks()[1].offset;
    PutU32(data.Data().data() + second + 8, 0xDEADBEEF); // CRC of the second block
    // Opening succeeds in spite of the bad CRC, which is compared only when the block is loaded. A
    // new stream is used so that no block loaded earlier can answer the read.
    TECLStream s(&data, false, "", 0, 0);
    Bytes buf(100);
    s.SetPosition(kBlock1 + 5);
    EXPECT_EQ(ErrorOf([&] { s.Read(buf.data(), 100); }), "TECLStream.LoadBlock - decompression crc error.");
    // The first block is intact and must still be readable on the same stream after the failure.
    s.SetPosition(5);
    EXPECT_EQ(s.Read(buf.data(), 100), 100);

    // Offset 20 is the fifth packed byte after the 16-byte header. The CRC is still wrong as well,
    // but the message now names decompression, so that step comes first.
    data.Data()[second + 20] ^= 0xFF; // inside the packed data
    TECLStream t(&data, false, "", 0, 0);
    t.SetPosition(kBlock1 + 5);
    EXPECT_EQ(ErrorOf([&] { t.Read(buf.data(), 100); }), "TECLStream.LoadBlock - decompression error.");
}

TEST(EclStream, ModeAboveNineOpensButEveryReadFails)
{
    TMemoryStream data;
    {
        TECLStream s(&data, true, "", 2, 0);
        WriteAt(s, 0, RussianText(1000));
    }
    // Offset 20 of the header holds the mode.
    data.Data()[20] = 12;
    TECLStream s(&data, false, "", 0, 0);
    // The size comes from the block headers, so it is known without unpacking anything.
    EXPECT_EQ(s.GetSize(), 1000);
    Bytes buf(10);
    EXPECT_EQ(ErrorOf([&] { s.Read(buf.data(), 10); }), "TECLStream.LoadBlock - decompression error.");
}

TEST(EclStream, ForgedHeadersAreRefusedWithoutHangOrHugeAllocation)
{
    TMemoryStream base;
    {
        TECLStream s(&base, true, "", 1, 0);
        WriteAt(s, 0, RussianText(kBlock1 * 2));
    }
    // The stream is a temporary; the offset is copied out before it goes.
    const std::uint32_t second = TECLStream(&base, false, "", 0, 0).Blocks()[1].offset;
    // One kind of damage and where it must be noticed: failsAtOpen is true if the constructor
    // refuses the data, false if opening works and the first read fails. Damage to the chain or
    // the sizes shows at opening, while wrong packed data, or a first block shorter than full,
    // shows on loading. A packed length of 0xFFFFFFF0 is -16 as a signed number, which would just
    // cancel the 16-byte block header.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool failsAtOpen;
        const char* message;
    } cases[] = {
        {"block size not the mode's", [](Bytes& b) { PutU32(b.data() + 4, 0x100000); }, true,
         "TECLStream.LoadBlock - decompression error, invalid size."},
        {"zero block size", [](Bytes& b) { PutU32(b.data() + 4, 0); }, true,
         "TECLStream.LoadBlock - decompression error, invalid size."},
        {"unpacked length above block size", [](Bytes& b) { PutU32(b.data() + 128 + 4, kBlock1 + 1); }, true,
         "TECLStream.LoadBlock - decompression error, invalid size."},
        {"unpacked length zero", [](Bytes& b) { PutU32(b.data() + 128 + 4, 0); }, true,
         "TECLStream.LoadBlock - decompression error, invalid size."},
        {"next offset loops back", [](Bytes& b) { PutU32(b.data() + 128 + 12, 128); }, true,
         "TECLStream.LoadBlock - decompression error."},
        {"huge block count with a loop", [second](Bytes& b) {
             // Two billion blocks are claimed while the second block names itself as the next.
             // Following the count would circle for a very long time, and reserving room for it
             // would take huge memory, so an offset that does not advance has to end the walk.
             PutU32(b.data() + 12, 0x7FFFFFFF);
             PutU32(b.data() + second + 12, second);
         }, true, "TECLStream.LoadBlock - decompression error."},
        {"next offset past the end", [second](Bytes& b) { PutU32(b.data() + 128 + 12, 0x7FFFFFF0); }, true,
         "TECLStream.LoadBlock - decompression error."},
        {"user area past the end", [](Bytes& b) { PutU32(b.data() + 23, 0x7FFFFFF0); }, true,
         "TECLStream.LoadBlock - decompression error."},
        {"packed data past the end", [](Bytes& b) { PutU32(b.data() + 128, 0x7FFFFFF0); }, false,
         "TECLStream.LoadBlock - decompression error."},
        {"negative packed length", [](Bytes& b) { PutU32(b.data() + 128, 0xFFFFFFF0); }, false,
         "TECLStream.LoadBlock - decompression error."},
        {"short first block", [](Bytes& b) { PutU32(b.data() + 128 + 4, 100); }, false,
         "TECLStream.LoadBlock - decompression error, invalid size."},
    };
    for (const auto& c : cases) {
        TMemoryStream data;
        // Each case starts from a new copy, so the damages do not add up.
        data.Data() = base.Data();
        c.damage(data.Data());
        if (c.failsAtOpen) {
            EXPECT_EQ(ErrorOf([&] { TECLStream s(&data, false, "", 0, 0); }), c.message) << c.what;
            continue;
        }
        TECLStream s(&data, false, "", 0, 0);
        Bytes buf(10);
        EXPECT_EQ(ErrorOf([&] { s.Read(buf.data(), 10); }), c.message) << c.what;
    }
}

TEST(EclFileStream, CutLastBlockHeader)
{
    const std::string path = TempPath("cut.ecl");
    {
        TECLFileStream s(path, fmCreate, "", 1, 0);
        WriteAt(s, 0, RussianText(kBlock1 + 10));
    }
    Bytes bytes = FileBytes(path);
    // The next offset in the first block's header, which begins at 128, tells where the second
    // block starts.
    const std::uint32_t second = GetU32(bytes.data() + 128 + 12);
    // Leaves 9 of the 16 bytes of the second block's header.
    bytes.resize(second + 9);
    SetFileBytes(path, bytes);

    // Dropping the cut block means writing, which a file opened for reading does not allow, so the
    // opening fails and the bytes stay as they were.
    EXPECT_EQ(ErrorOf([&] { TECLFileStream s(path, fmOpenRead, "", 0, 0); }), "Stream write error");
    EXPECT_EQ(FileBytes(path), bytes);
    {
        // With write access the cut block is dropped on opening and the full first block remains.
        TECLFileStream s(path, fmOpenReadWrite, "", 0, 0);
        EXPECT_EQ(s.Inner().BlockCount(), 1);
        EXPECT_EQ(s.GetSize(), kBlock1);
        EXPECT_EQ(ReadAll(s), RussianText(kBlock1));
    }
    // The repair is stored: the file now ends where the lost block began, and the opening for
    // reading below succeeds.
    EXPECT_EQ(FileBytes(path).size(), second);
    TECLFileStream r(path, fmOpenRead, "", 0, 0);
    EXPECT_EQ(r.GetSize(), kBlock1);
}

TEST(EclFileStream, ReadOnlyRefusals)
{
    const std::string path = TempPath("ro.ecl");
    {
        TECLFileStream s(path, fmCreate, "", 8, 0);
        WriteAt(s, 0, RussianText(100));
    }
    TECLFileStream s(path, fmOpenRead, "", 0, 0);
    EXPECT_TRUE(s.ReadOnly());
    std::uint8_t b = 0;
    TMemoryStream source;
    // Each changing call is refused with its own message, and the content read afterwards is
    // unchanged.
    EXPECT_EQ(ErrorOf([&] { s.SetSize(3); }), "TECLAdvCompressedStream.SetSize - file is in read only mode.");
    EXPECT_EQ(ErrorOf([&] { s.Write(&b, 1); }), "TECLAdvCompressedStream.Write - file is in read only mode.");
    EXPECT_EQ(ErrorOf([&] { s.LoadFromStream(source); }),
              "TECLAdvCompressedStream.LoadFromStream - file is in read only mode.");
    EXPECT_EQ(ReadAll(s), RussianText(100));
    s.SetCompressionMode(1); // nothing happens on a file opened for reading
    EXPECT_EQ(s.Mode(), 8);
}

TEST(EclFileStream, SecondReaderSeesACompleteArchiveAfterEveryWrite)
{
    const std::string path = TempPath("live.ecl");
    TECLFileStream w(path, fmCreate, "", 6, 0);
    Bytes model;
    // The writes follow each other on purpose: a start, an overlap that runs from 500 to 70500,
    // two that begin past the end and leave gaps, and a long one that replaces most of what came
    // before.
    const std::pair<std::int64_t, Bytes> writes[] = {
        {0, RussianText(1000)}, {500, Random(70000, 3)}, {0x80000 - 10, RussianText(50)}, {0x100000 + 5, {7, 8, 9}},
        {10, Zeros(0x80000)}};
    for (const auto& [pos, bytes] : writes) {
        WriteAt(w, pos, bytes);
        Apply(model, pos, bytes);
        // The writer is still open here, so each write must leave header and blocks complete in
        // the file, not wait for the stream to close.
        TECLFileStream r(path, fmOpenRead, "", 0, 0);
        EXPECT_EQ(ReadAll(r), model) << pos;
    }
    EXPECT_EQ(w.PackedSize(), static_cast<std::int64_t>(FileBytes(path).size()));
}

TEST(EclFileStream, UserAreaThroughTheDataStream)
{
    const std::string path = TempPath("ua.ecl");
    // The last argument reserves 32 bytes between the header and the first block.
    TECLFileStream s(path, fmCreate, "", 2, 32);
    EXPECT_EQ(s.UserAreaSize(), 32);
    const Bytes user(32, 0x55);
    // The user area is reached through the data stream, at 128 directly behind the header; the
    // archive's own positions do not count it.
    s.DataStream()->SetPosition(128);
    s.DataStream()->WriteBuffer(user.data(), 32);
    WriteAt(s, 0, RussianText(500));
    // 128 for the header and 32 for the user area.
    EXPECT_EQ(s.Inner().Blocks()[0].offset, 160u);
    const Bytes file = FileBytes(path);
    EXPECT_TRUE(std::equal(user.begin(), user.end(), file.begin() + 128));
    // The size passed is 0, so the reader must take the area's size from the header to find the
    // blocks.
    TECLFileStream r(path, fmOpenRead, "", 0, 0);
    EXPECT_EQ(ReadAll(r), RussianText(500));
}

TEST(EclFileStream, CopiesAndRates)
{
    const std::string path = TempPath("copy.ecl");
    const Bytes content = RussianText(300000);
    TMemoryStream source;
    source.Data() = content;
    // An odd starting position shows that loading copies the source from its beginning and then
    // puts the position back.
    source.SetPosition(17);
    TECLFileStream s(path, fmCreate, "", 5, 0);
    s.LoadFromStream(source);
    EXPECT_EQ(source.Position(), 17);
    EXPECT_EQ(s.GetSize(), static_cast<std::int64_t>(content.size()));
    std::int64_t packedSum = 0;
    for (int i = 0; i < s.Inner().BlockCount(); ++i)
        packedSum += s.Inner().Blocks()[i].header.packedLength;
    // The rate is the share saved, counting packed data and the 128-byte header but not the block
    // headers. If the 300000 bytes packed to 59872, the sum would be 60000 and the rate 80.
    EXPECT_DOUBLE_EQ(s.CompressionRate(), (1.0 - double(packedSum + 128) / double(content.size())) * 100.0);

    TMemoryStream target;
    s.SaveToStream(target);
    EXPECT_EQ(target.Data(), content);

    const std::string plainPath = TempPath("plain.txt");
    s.SaveToFile(plainPath);
    EXPECT_EQ(FileBytes(plainPath), content);

    // A tiny archive costs more than it saves.
    TMemoryStream small;
    TECLStream tiny(&small, true, "", 1, 0);
    WriteAt(tiny, 0, Bytes{1, 2, 3});
    // The header alone is 128 bytes against 3 of content, so the rate lies below -4166.
    EXPECT_LT(tiny.CompressionRate(), 0);
}

TEST(EclFileStream, ChangingModeKeepsContentAndEncryption)
{
    const std::string path = TempPath("mode.ecl");
    const Bytes content = RussianText(kBlock1 + 1234);
    {
        TECLFileStream s(path, fmCreate, "тайна", 1, 0);
        WriteAt(s, 0, content);
        // Changing the mode packs the whole content again, and the password given at creation must
        // go on protecting it.
        s.SetCompressionMode(9);
        EXPECT_EQ(s.Mode(), 9);
        EXPECT_TRUE(s.IsEncrypted());
        EXPECT_EQ(ReadAll(s), content);
    }
    // No backup copy may stay beside the archive once the change has succeeded.
    EXPECT_FALSE(std::ifstream(path + ".bak").good());
    {
        TECLFileStream s(path, fmOpenReadWrite, "тайна", 0, 0);
        EXPECT_EQ(s.Mode(), 9);
        EXPECT_TRUE(s.IsEncrypted());
        // The same change on a reopened archive, which has its password from opening and not from
        // creation.
        s.SetCompressionMode(4);
        EXPECT_EQ(s.Mode(), 4);
        EXPECT_EQ(ReadAll(s), content);
        s.SetEncrypted(false);
        EXPECT_FALSE(s.IsEncrypted());
    }
    // Opening without a password proves that the encryption was removed in the file, not just in
    // the stream that did it.
    TECLFileStream plain(path, fmOpenRead, "", 0, 0);
    EXPECT_EQ(plain.Mode(), 4);
    EXPECT_EQ(ReadAll(plain), content);
}

TEST(EclFileStream, MissingFileIsAPlatformError)
{
    // Only part of the message is compared, so the rest of its wording is left open.
    EXPECT_NE(ErrorOf([] { TECLFileStream s("/nonexistent/dir/x.ecl", fmOpenRead, "", 0, 0); })
                  .find("Cannot open file"),
              std::string::npos);
}
