/*
 * Stores content as a chain of separately packed, optionally encrypted blocks and re-encodes whole
 * files when their mode or encryption changes. Reads turn a position into a block number, then
 * load, decrypt, unpack and check that block; writes take the reverse path and re-place the blocks
 * behind one that grew. The block list mirrors the block headers in the data stream. A changed
 * mark on the wrapper makes the next call reload that list, so code here that writes through the
 * wrapper clears the mark once list and stream agree. Data without an archive header is passed
 * through as it is.
 */
#include "documents/container/EclStream.h"

#include "compression/Cipher.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

namespace container {
namespace {

// Assembles the value low byte first whatever the host's byte order: 10 27 00 00 gives 0x2710, or
// 10000. The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
// otherwise reach the sign bit of an int.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Header field offsets.
constexpr int hBlockSize = 4;
// Taken over the check block before its encryption, so a password can be tested without touching a
// content block.
constexpr int hCheckCrc = 8;
constexpr int hBlockCount = 12;
constexpr int hVersion = 16;
constexpr int hMode = 20;
constexpr int hEncrypted = 22;
// An odd offset, right behind the flag at 22, so the value has to be handled bytewise through
// GetU32 and PutU32.
constexpr int hUserArea = 23;
constexpr int hCheckBlock = 28;

[[noreturn]] void Fail(const std::string& message) { throw StreamError(message); }

const char* const kDecompressionError = "TECLStream.LoadBlock - decompression error.";
const char* const kInvalidSizeError = "TECLStream.LoadBlock - decompression error, invalid size.";

} // namespace

// ---------------------------------------------------------------------------------------

TECLBaseStream::TECLBaseStream(TStream* stream) : stream_(stream)
{
    if (stream == nullptr)
        Fail("TECLBaseStream.Create - Stream = nil.");
}

std::int64_t TECLBaseStream::GetSize() { return stream_->GetSize(); }

void TECLBaseStream::SetSize(std::int64_t newSize)
{
    stream_->SetSize(newSize);
    changed_ = true;
}

std::int32_t TECLBaseStream::Read(void* buffer, std::int32_t count) { return stream_->Read(buffer, count); }

std::int32_t TECLBaseStream::Write(const void* buffer, std::int32_t count)
{
    changed_ = true;
    return stream_->Write(buffer, count);
}

std::int64_t TECLBaseStream::Seek(std::int64_t offset, SeekOrigin origin) { return stream_->Seek(offset, origin); }

// Copies the whole content from position 0 to the target's current position, then puts both
// positions back, so the target ends up standing before the copied data. GetSize and Read are
// virtual: on an archive stream this writes unpacked bytes.
void TECLBaseStream::SaveToStream(TStream& stream)
{
    const std::int64_t ownPos = Position();
    const std::int64_t targetPos = stream.Position();
    SetPosition(0);
    const std::int64_t size = GetSize();
    Bytes buffer(static_cast<std::size_t>(std::max(copyChunkSize_, 1)));
    for (std::int64_t done = 0; done < size;) {
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(size - done, copyChunkSize_));
        const std::int32_t got = Read(buffer.data(), n);
        // A read that yields nothing before the size is reached ends the copy early, without an
        // error.
        if (got <= 0)
            break;
        stream.WriteBuffer(buffer.data(), got);
        done += got;
    }
    SetPosition(ownPos);
    stream.SetPosition(targetPos);
}

// Replaces the content with the whole source, read from its start rather than from where it
// stands. The old content is dropped before the first read, so an exception midway leaves a
// partial copy.
void TECLBaseStream::LoadFromStream(TStream& stream)
{
    const std::int64_t ownPos = Position();
    const std::int64_t sourcePos = stream.Position();
    SetSize(0);
    SetPosition(0);
    stream.SetPosition(0);
    Bytes buffer(static_cast<std::size_t>(std::max(copyChunkSize_, 1)));
    for (;;) {
        const std::int32_t got = stream.Read(buffer.data(), copyChunkSize_);
        if (got <= 0)
            break;
        WriteBuffer(buffer.data(), got);
    }
    // The old position may now lie past the end. An archive stream accepts that and fills the gap
    // with zeros on the next Write.
    SetPosition(ownPos);
    stream.SetPosition(sourcePos);
}

void TECLBaseStream::SaveToFile(const std::string& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

void TECLBaseStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

// ---------------------------------------------------------------------------------------

void TECLHeadersArray::SetCount(int count)
{
    // Negative counts are taken as 0. The resizing below may move the entries, so no reference to
    // one may be kept across this call.
    count = std::max(count, 0);
    // An emptied list gives up its entries but keeps the step and threshold it has grown to.
    if (count == 0) {
        items_.clear();
        items_.shrink_to_fit();
        count_ = 0;
        return;
    }
    // From a new list, a count of 500 takes two passes: 200 entries, then 400 more make 600, and
    // the step stands at 800.
    while (count > Capacity()) {
        items_.resize(items_.size() + static_cast<std::size_t>(growStep_));
        growStep_ = std::min(growStep_ * 2, 10000);
    }
    // Slots past the old count may still hold entries from before an earlier shrink, so they are
    // reset.
    for (int i = count_; i < count; ++i)
        items_[static_cast<std::size_t>(i)] = Entry{};
    count_ = count;
    // Going from 500 to 300 entries at capacity 600 leaves 300 spare; with the threshold at 100
    // the list is cut to 300 and the threshold becomes 200.
    if (Capacity() - count_ > trimThreshold_) {
        items_.resize(static_cast<std::size_t>(count_));
        items_.shrink_to_fit();
        trimThreshold_ = std::min(trimThreshold_ * 2, 10000);
    }
}

void TECLHeadersArray::Add(const TECLBlockHeader& header, std::uint32_t offset)
{
    SetCount(count_ + 1);
    items_[static_cast<std::size_t>(count_ - 1)] = Entry{header, offset};
}

// ---------------------------------------------------------------------------------------

TECLStream::TECLStream(TStream* dataStream, bool create, const std::string& password, int mode,
                       std::int32_t userAreaSize)
    : TECLBaseCompressedStream(dataStream != nullptr ? dataStream
                                                     : (Fail("TECLStream.Create - data stream = nil."), nullptr))
{
    // This class reaches the data through wrapper_ and not stream_, so the changed mark also
    // catches writes that other code makes through DataStream().
    wrapper_ = std::make_unique<TECLBaseStream>(dataStream);
    mode_ = static_cast<std::uint8_t>(mode);
    // With create, a mode from 1 to kMaxMode writes a new header and mode 0 empties the stream for
    // plain use. Otherwise nothing is written here, and LoadHeaders takes the mode from the data.
    if (create && mode >= 1 && mode <= kMaxMode) {
        header_.fill(0);
        PutU32(header_.data(), kAacsSignature);
        PutU32(header_.data() + hBlockSize, BlockSizeForMode(mode));
        const float version = 3.0f;
        std::memcpy(header_.data() + hVersion, &version, 4);
        header_[hMode] = static_cast<std::uint8_t>(mode);
        PutU32(header_.data() + hUserArea, static_cast<std::uint32_t>(std::max(userAreaSize, 0)));
        if (!password.empty()) {
            header_[hEncrypted] = 1;
            std::uint8_t* check = header_.data() + hCheckBlock;
            // A fixed pattern cut to bytes: i = 0 gives 11, i = 1 gives 48, and i = 7 gives 270,
            // which wraps to 14. The CRC must be taken before the encryption, because
            // CheckPassword compares it with the decrypted bytes.
            for (int i = 0; i < kCheckBlockSize; ++i)
                check[i] = static_cast<std::uint8_t>(i * 37 + 11);
            PutU32(header_.data() + hCheckCrc, ComputeCrc32(0, check, kCheckBlockSize));
            compression::EncryptUnit(password, check, kCheckBlockSize);
        }
        wrapper_->SetSize(0);
        wrapper_->SetPosition(0);
        if (wrapper_->Write(header_.data(), kArchiveHeaderSize) != kArchiveHeaderSize)
            Fail("TECLStream.Create - error writing to data stream. May be data stream in read only mode.");
    } else if (create && mode == 0) {
        wrapper_->SetSize(0);
    }
    // Has to be set before LoadHeaders, which tests it when the header is marked as encrypted.
    password_ = password;
    wrapper_->SetPosition(0);
    // Reads back even a header just written, so mode, sizes and block list come from the stream in
    // either case.
    LoadHeaders();
    position_ = 0;
    currentBlock_ = 0;
    // Copies run in steps of one block, so a load from position 0 packs each block once as long as
    // the source returns full chunks. The size depends on the mode, which is known only after
    // LoadHeaders.
    copyChunkSize_ = BlockSize();
}

std::int32_t TECLStream::BlockSize() const
{
    return Plain() ? static_cast<std::int32_t>(BlockSizeForMode(0))
                   : static_cast<std::int32_t>(GetU32(header_.data() + hBlockSize));
}

// Gives 0 for plain data, because LoadHeaders zeroes header_ in that case.
std::int32_t TECLStream::UserAreaSize() const
{
    return static_cast<std::int32_t>(GetU32(header_.data() + hUserArea));
}

void TECLStream::CheckPassword()
{
    if (password_.empty())
        Fail("TECLStream.LoadHeaders - no password specified.");
    // Every check costs at least 256 ms, so guessing passwords stays slow.
    const auto start = std::chrono::steady_clock::now();
    // Each round decrypts and encrypts again, so the loop leaves the block as it was read. The
    // single decryption after it then yields the plain pattern whose CRC the header holds.
    std::array<std::uint8_t, kCheckBlockSize> check;
    std::memcpy(check.data(), header_.data() + hCheckBlock, kCheckBlockSize);
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(256)) {
        compression::DecryptUnit(password_, check.data(), check.size());
        compression::EncryptUnit(password_, check.data(), check.size());
    }
    compression::DecryptUnit(password_, check.data(), check.size());
    const std::uint32_t crc = ComputeCrc32(0, check.data(), check.size());
    if (crc != GetU32(header_.data() + hCheckCrc))
        Fail("TECLStream.LoadHeaders - invalid password.");
}

// Rebuilds mode, sizes and block list by following nextOffset from header to header. Packed data
// is not read here, so damage inside a block shows up only when LoadBlock reaches it.
void TECLStream::LoadHeaders()
{
    wrapper_->SetChanged(false);
    const std::int64_t savedPos = wrapper_->Position();
    packedSize_ = 0;
    wrapper_->SetPosition(0);
    const std::int64_t dataSize = wrapper_->GetSize();
    headers_.Clear();

    std::array<std::uint8_t, kArchiveHeaderSize> header{};
    // The size is tested first, so a stream too short for a header is not read. Failing any of the
    // tests is no error: the data is then treated as plain.
    const bool archive = dataSize >= kArchiveHeaderSize &&
                         wrapper_->Read(header.data(), kArchiveHeaderSize) == kArchiveHeaderSize &&
                         GetU32(header.data()) == kAacsSignature && header[hMode] != 0;
    if (!archive) {
        header_.fill(0);
        size_ = dataSize;
        mode_ = 0;
        wrapper_->SetPosition(savedPos);
        UpdateSizes();
        return;
    }
    header_ = header;
    // Read as signed, so a stored value of 0x80000000 or more turns negative and is rejected
    // below.
    const std::int64_t userArea = static_cast<std::int32_t>(GetU32(header_.data() + hUserArea));
    if (header_[hEncrypted] != 0)
        CheckPassword();

    mode_ = header_[hMode];
    size_ = 0;
    // The mode fixes the block size. A header that says otherwise is refused, since positions are
    // turned into block numbers by dividing by that size.
    if (userArea < 0 || GetU32(header_.data() + hBlockSize) != BlockSizeForMode(mode_))
        Fail(kInvalidSizeError);
    const std::int32_t blockSize = BlockSize();
    const auto declared = static_cast<std::int32_t>(GetU32(header_.data() + hBlockCount));
    // Blocks begin behind the user area: with 64 bytes of it, the first block header lies at 192.
    std::int64_t pos = kArchiveHeaderSize + userArea;
    for (std::int32_t i = 0; i < declared; ++i) {
        if (pos > dataSize || pos > UINT32_MAX)
            Fail(kDecompressionError);
        if (dataSize - pos < kBlockHeaderSize) {
            // The last block header was cut off: the archive ends before it.
            wrapper_->SetSize(pos);
            PutU32(header_.data() + hBlockCount, static_cast<std::uint32_t>(i));
            WriteHeader();
            break;
        }
        std::uint8_t raw[kBlockHeaderSize];
        wrapper_->SetPosition(pos);
        wrapper_->ReadBuffer(raw, kBlockHeaderSize);
        TECLBlockHeader h;
        h.packedLength = static_cast<std::int32_t>(GetU32(raw));
        h.unpackedLength = static_cast<std::int32_t>(GetU32(raw + 4));
        h.crc = GetU32(raw + 8);
        h.nextOffset = GetU32(raw + 12);
        // A block shorter than the block size passes here wherever it stands; LoadBlock refuses it
        // unless it is the last.
        if (h.unpackedLength < 1 || h.unpackedLength > blockSize)
            Fail(kInvalidSizeError);
        // Blocks only ever follow each other, so an offset that goes back is a loop.
        if (h.nextOffset < pos + kBlockHeaderSize)
            Fail(kDecompressionError);
        size_ += h.unpackedLength;
        // The unpacked total may not exceed INT32_MAX, the same limit that Write keeps.
        if (size_ > INT32_MAX)
            Fail(kInvalidSizeError);
        packedSize_ += std::max(h.packedLength, 0);
        headers_.Add(h, static_cast<std::uint32_t>(pos));
        pos = h.nextOffset;
    }
    wrapper_->SetPosition(savedPos);
    UpdateSizes();
    wrapper_->SetChanged(false);
}

// Reloads after other code has written through DataStream(). Writes made straight to the
// underlying stream do not set the mark and go unnoticed.
void TECLStream::EnsureHeaders()
{
    if (wrapper_->Changed())
        LoadHeaders();
}

// Takes the block count from the list, so the list must have its final length first. The write
// marks the wrapper as changed, and the callers clear that mark when they are done.
void TECLStream::WriteHeader()
{
    PutU32(header_.data() + hBlockCount, static_cast<std::uint32_t>(headers_.Count()));
    const std::int64_t savedPos = wrapper_->Position();
    wrapper_->SetPosition(0);
    wrapper_->WriteBuffer(header_.data(), kArchiveHeaderSize);
    wrapper_->SetPosition(savedPos);
}

void TECLStream::UpdateSizes()
{
    if (Plain()) {
        packedSize_ = size_;
        compressionRate_ = 0;
        PutU32(header_.data() + hBlockSize, BlockSizeForMode(0));
        return;
    }
    // Counts the archive header and packed data, but not block headers or user area. For 10000
    // unpacked bytes packed into 2372 this gives 2500 and a rate of 75. The rate goes negative
    // when the packed total exceeds the content.
    std::int64_t packed = kArchiveHeaderSize;
    for (int i = 0; i < headers_.Count(); ++i)
        packed += std::max(headers_[i].header.packedLength, 0);
    if (size_ == 0) {
        packedSize_ = size_;
        compressionRate_ = 0;
    } else {
        packedSize_ = packed;
        compressionRate_ = (1.0 - static_cast<double>(packed) / static_cast<double>(size_)) * 100.0;
    }
}

// Undoes PrepareBufferForWriting in reverse: decrypt, unpack, then compare length and CRC with the
// header. Any mismatch throws. The wrapper's position is put back right after the read, before its
// result is judged.
Bytes TECLStream::LoadBlock(int k, bool last)
{
    const auto& entry = headers_[k];
    const TECLBlockHeader& h = entry.header;
    const std::int32_t blockSize = BlockSize();
    // Every block but the last must be full, because Read and Write find a block by dividing the
    // position by the block size.
    if (h.unpackedLength < 1 || h.unpackedLength > blockSize || (!last && h.unpackedLength != blockSize))
        Fail(kInvalidSizeError);
    const std::int64_t dataStart = static_cast<std::int64_t>(entry.offset) + kBlockHeaderSize;
    // The sum is done in 64 bits, as an offset can come close to 4 GiB. Testing it before the
    // allocation keeps a damaged length from asking for more memory than the stream has data.
    if (h.packedLength < 0 || dataStart + h.packedLength > wrapper_->GetSize())
        Fail(kDecompressionError);
    Bytes packed(static_cast<std::size_t>(h.packedLength));
    const std::int64_t savedPos = wrapper_->Position();
    wrapper_->SetPosition(dataStart);
    const std::int32_t got = wrapper_->Read(packed.data(), h.packedLength);
    wrapper_->SetPosition(savedPos);
    if (got != h.packedLength)
        Fail(kDecompressionError);
    if (IsEncrypted())
        compression::DecryptUnit(password_, packed.data(), packed.size());
    Bytes unpacked;
    std::int32_t length = h.unpackedLength;
    if (!DecompressBlock(packed.data(), static_cast<std::int64_t>(packed.size()), unpacked, mode_, length))
        Fail(kDecompressionError);
    if (length != h.unpackedLength)
        Fail(kInvalidSizeError);
    // The CRC covers the unpacked bytes, so it also catches data that was decrypted wrongly yet
    // still unpacked to the right length.
    if (ComputeCrc32(0, unpacked.data(), unpacked.size()) != h.crc)
        Fail("TECLStream.LoadBlock - decompression crc error.");
    return unpacked;
}

// Fills in both lengths and the CRC but leaves nextOffset to the caller, who knows where the block
// will go. Packing comes before encryption because encrypted bytes hardly compress. Encryption
// works in place, so packedLength still holds afterwards.
Bytes TECLStream::PrepareBufferForWriting(const std::uint8_t* bytes, std::int32_t unpackedLength,
                                          TECLBlockHeader& header)
{
    header.unpackedLength = unpackedLength;
    header.crc = ComputeCrc32(0, bytes, static_cast<std::size_t>(unpackedLength));
    Bytes packed;
    if (!CompressBlock(bytes, unpackedLength, packed, mode_))
        Fail("TECLStream.PrepareBufferForWriting - compression error in PrepareBuffer.");
    header.packedLength = static_cast<std::int32_t>(packed.size());
    if (IsEncrypted())
        compression::EncryptUnit(password_, packed.data(), packed.size());
    return packed;
}

// The entry's offset and nextOffset must be final by now. Header and data go out back to back,
// which is where LoadBlock looks for the data.
void TECLStream::WriteBlock(const TECLHeadersArray::Entry& entry, const Bytes& packed)
{
    std::uint8_t raw[kBlockHeaderSize];
    PutU32(raw, static_cast<std::uint32_t>(entry.header.packedLength));
    PutU32(raw + 4, static_cast<std::uint32_t>(entry.header.unpackedLength));
    PutU32(raw + 8, entry.header.crc);
    PutU32(raw + 12, entry.header.nextOffset);
    wrapper_->SetPosition(entry.offset);
    wrapper_->WriteBuffer(raw, kBlockHeaderSize);
    wrapper_->WriteBuffer(packed.data(), static_cast<std::int32_t>(packed.size()));
}

std::int64_t TECLStream::GetSize()
{
    EnsureHeaders();
    return Plain() ? wrapper_->GetSize() : size_;
}

// For an archive this moves a position in the unpacked content and leaves the wrapper's alone.
// Targets below 0 become 0, while positions past the end are kept: Read then returns 0, and Write
// first extends the content.
std::int64_t TECLStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    EnsureHeaders();
    if (Plain())
        return wrapper_->Seek(offset, origin);
    switch (origin) {
    case SeekOrigin::Beginning: position_ = offset; break;
    case SeekOrigin::Current: position_ += offset; break;
    case SeekOrigin::End: position_ = size_ + offset; break;
    }
    position_ = std::max<std::int64_t>(position_, 0);
    return position_;
}

std::int32_t TECLStream::Read(void* buffer, std::int32_t count)
{
    EnsureHeaders();
    if (Plain())
        return wrapper_->Read(buffer, count);
    if (count <= 0 || position_ >= size_)
        return 0;
    const std::int32_t blockSize = BlockSize();
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count && position_ < size_) {
        // With blocks of 4096 bytes, reading 5000 bytes at 5000 starts in block 1 at offset 904,
        // takes 3192 bytes there and the other 1808 from block 2. No block is kept between passes
        // or calls, so many small reads in one block unpack it each time.
        currentBlock_ = static_cast<int>(position_ / blockSize);
        const Bytes block = LoadBlock(currentBlock_, currentBlock_ == headers_.Count() - 1);
        const auto offset = static_cast<std::size_t>(position_ % blockSize);
        // Guards the unsigned subtraction below, which would wrap if the block held less than the
        // position calls for.
        if (offset >= block.size())
            break;
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(
            {static_cast<std::int64_t>(block.size() - offset), count - done, size_ - position_}));
        std::memcpy(out + done, block.data() + offset, static_cast<std::size_t>(n));
        done += n;
        position_ += n;
    }
    return done;
}

// For an archive, rewrites the blocks that the range touches and, once one of them has grown,
// those behind it too. Each is loaded, patched, packed and given its place. The result is count or
// 0, not a partial length.
std::int32_t TECLStream::Write(const void* buffer, std::int32_t count)
{
    EnsureHeaders();
    if (Plain()) {
        const std::int32_t written = wrapper_->Write(buffer, count);
        // Without this the next call would run LoadHeaders, and plain content that happens to
        // begin like an archive header would change the mode.
        wrapper_->SetChanged(false);
        return written;
    }
    if (count <= 0)
        return 0;
    // SetSize fills the gap by calling Write with the position at the end, so that inner call
    // skips this branch and the recursion stops there. It restores position_ before returning.
    if (position_ > size_) {
        SetSize(position_);
        if (size_ < position_)
            return 0;
    }
    if (position_ + count > INT32_MAX)
        return 0;
    const std::int64_t blockSize = BlockSize();
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const std::int64_t writeEnd = position_ + count;
    const int first = static_cast<int>(position_ / blockSize);
    // The last byte written decides, not the one after it. With blocks of 4096, a write from 5000
    // to 10000 covers blocks 1 and 2, while one ending at 8192 stops at block 1.
    const int last = static_cast<int>((writeEnd - 1) / blockSize);
    const int oldCount = headers_.Count();
    bool moving = false;
    // While moving is set, each further block is placed directly behind the one before it.
    // Appending needs this from the start, as new entries have no offset yet.
    if (last >= oldCount) {
        headers_.SetCount(last + 1);
        moving = true;
    }
    // Later blocks take their place from the one before them; the first has none, so its place is
    // set here.
    if (oldCount == 0)
        headers_[0].offset = static_cast<std::uint32_t>(kArchiveHeaderSize + UserAreaSize());
    const std::int64_t newSize = std::max(size_, writeEnd);
    const int listLast = headers_.Count() - 1;

    // Old blocks are all read before anything is written, since moved blocks may land on
    // the old places of later ones; new blocks lie past all old data and go out at once.
    std::vector<std::pair<int, Bytes>> pending;
    auto flushPending = [&] {
        for (auto& [index, packed] : pending)
            WriteBlock(headers_[index], packed);
        pending.clear();
    };
    for (int k = first; k < headers_.Count() && (moving || k <= last); ++k) {
        auto& entry = headers_[k];
        // Must be saved now, because PrepareBufferForWriting overwrites the length in the entry.
        const std::int32_t oldPacked = entry.header.packedLength;
        const bool oldLast = k == oldCount - 1;
        Bytes packed;
        // The entry's offset still names the old place here, so any load has to happen before the
        // offset is changed below.
        if (k > last) {
            // A block behind a grown one is re-packed at its new place.
            const Bytes unpacked = LoadBlock(k, oldLast);
            packed = PrepareBufferForWriting(unpacked.data(), entry.header.unpackedLength, entry.header);
        } else {
            Bytes unpacked;
            if (k < oldCount) {
                unpacked = LoadBlock(k, oldLast);
                // The old last block may be short. Padding it with zeros gives the copy below its
                // room, and unpackedLength later cuts off what lies past the new end.
                unpacked.resize(static_cast<std::size_t>(blockSize), 0);
            } else {
                unpacked.assign(static_cast<std::size_t>(blockSize), 0);
            }
            const std::int64_t blockStart = k * blockSize;
            // Clips the write to this block. For the write from 5000 to 10000 with blocks of 4096,
            // block 2 receives 8192 to 10000, which is 1808 bytes from input offset 3192.
            const std::int64_t from = std::max(position_, blockStart);
            const std::int64_t to = std::min(writeEnd, blockStart + blockSize);
            std::memcpy(unpacked.data() + (from - blockStart), in + (from - position_),
                        static_cast<std::size_t>(to - from));
            // A new size of 10000 with blocks of 4096 leaves a tail of 1808 for the last block. At
            // 8192 the tail is 0, which means that the last block is full.
            const std::int64_t tail = newSize % blockSize;
            const auto unpackedLength =
                static_cast<std::int32_t>(k == listLast && tail > 0 ? tail : blockSize);
            packed = PrepareBufferForWriting(unpacked.data(), unpackedLength, entry.header);
        }
        // The first block touched keeps its place unless it is new. Those after it follow the
        // previous block's nextOffset, which this loop has already updated if moving is set.
        if (k > 0 && (k >= oldCount || (moving && k > first)))
            entry.offset = headers_[k - 1].header.nextOffset;
        // A block that packs smaller can stay put and leave a gap, which nextOffset skips. One
        // that packs larger pushes the rest back: at offset 128, growing from 300 to 350 bytes
        // moves the next block from 444 to 494.
        if (entry.header.packedLength > oldPacked)
            moving = true;
        // Kept current for the last block even when nothing moves, since the next appended block
        // takes this value as its offset.
        if (k == listLast || moving)
            entry.header.nextOffset =
                static_cast<std::uint32_t>(entry.offset + kBlockHeaderSize + entry.header.packedLength);
        if (k >= oldCount) {
            // All old blocks have been read by now, so the waiting ones can be written and their
            // memory released.
            flushPending();
            WriteBlock(entry, packed);
        } else {
            pending.emplace_back(k, std::move(packed));
        }
    }
    flushPending();
    // Has to precede UpdateSizes, which works out the rate from it.
    size_ = newSize;
    position_ = writeEnd;
    WriteHeader();
    UpdateSizes();
    wrapper_->SetChanged(false);
    return count;
}

// Grows an archive by writing zeros at its end and shrinks it by repacking the block in which the
// new end falls. Negative sizes count as 0.
void TECLStream::SetSize(std::int64_t newSize)
{
    EnsureHeaders();
    if (Plain()) {
        wrapper_->SetSize(newSize);
        wrapper_->SetChanged(false);
        return;
    }
    newSize = std::max<std::int64_t>(newSize, 0);
    if (newSize > size_) {
        const std::int64_t ext = newSize - size_;
        const std::int64_t savedPos = position_;
        const std::int32_t blockSize = BlockSize();
        const Bytes zeros(static_cast<std::size_t>(blockSize), 0);
        std::int64_t written = 0;
        position_ = size_;
        // A size above INT32_MAX skips the loop, so nothing is written and the check below throws.
        while (written < ext && newSize <= INT32_MAX) {
            const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(blockSize, ext - written));
            const std::int32_t w = Write(zeros.data(), n);
            written += std::max(w, 0);
            if (w != n)
                break;
        }
        position_ = savedPos;
        if (written < ext)
            Fail("TECLStream.SetSize - error extending file. NewSize = " + std::to_string(newSize) +
                 ", extSize = " + std::to_string(ext));
        return;
    }
    if (newSize == size_)
        return;
    const std::int32_t blockSize = BlockSize();
    // With blocks of 4096, a new size of 10000 gives k = 2 and r = 1808: blocks 0 and 1 stay, and
    // block 2 is repacked with 1808 bytes. At 8192, r is 0 and nothing needs repacking.
    const int k = static_cast<int>(newSize / blockSize);
    const auto r = static_cast<std::int32_t>(newSize % blockSize);
    Bytes packed;
    TECLBlockHeader h;
    if (r > 0) {
        const Bytes block = LoadBlock(k, k == headers_.Count() - 1);
        // Works on a copy of the header, so list and stream are still unchanged if packing throws.
        h = headers_[k].header;
        packed = PrepareBufferForWriting(block.data(), r, h);
    }
    headers_.SetCount(k + (r > 0 ? 1 : 0));
    if (r > 0) {
        auto& entry = headers_[k];
        entry.header = h;
        entry.header.nextOffset = static_cast<std::uint32_t>(entry.offset + kBlockHeaderSize + h.packedLength);
        // Cuts off this block and everything behind it before the shorter version is written at
        // the same offset.
        wrapper_->SetSize(entry.offset);
        WriteBlock(entry, packed);
    }
    WriteHeader();
    size_ = newSize;
    position_ = std::min(position_, size_);
    UpdateSizes();
    wrapper_->SetChanged(false);
}

// The base class copies through Read, so the target receives unpacked content and not the
// archive's own bytes.
void TECLStream::SaveToStream(TStream& stream)
{
    EnsureHeaders();
    TECLBaseStream::SaveToStream(stream);
}

// Only the content is replaced. The base class goes through SetSize and Write, so mode, password
// and user area stay as they are.
void TECLStream::LoadFromStream(TStream& stream)
{
    EnsureHeaders();
    TECLBaseStream::LoadFromStream(stream);
}

void TECLStream::SaveToFile(const std::string& fileName)
{
    EnsureHeaders();
    TECLBaseStream::SaveToFile(fileName);
}

void TECLStream::LoadFromFile(const std::string& fileName)
{
    EnsureHeaders();
    TECLBaseStream::LoadFromFile(fileName);
}

// Gives the full length of the data stream, including block headers, user area and gaps, which
// packedSize_ leaves out.
std::int64_t TECLStream::PackedSize()
{
    EnsureHeaders();
    return wrapper_->GetSize();
}

double TECLStream::CompressionRate()
{
    EnsureHeaders();
    return compressionRate_;
}

bool TECLStream::IsEncrypted() { return !Plain() && header_[hEncrypted] != 0; }

// ---------------------------------------------------------------------------------------

TECLAdvCompressedStream::TECLAdvCompressedStream(TStream* dataStream, bool readOnly, bool create,
                                                 const std::string& password, int mode, std::int32_t userAreaSize)
    : TECLBaseCompressedStream(dataStream != nullptr ? dataStream
                                                     : (Fail("TECLStream.Create - data stream = nil."), nullptr)),
      readOnly_(readOnly),
      inner_(std::make_unique<TECLStream>(dataStream, create, password, mode, userAreaSize))
{
    // The inner stream has its own copy; this one is what TECLFileStream uses when it rebuilds the
    // file.
    password_ = password;
    mode_ = static_cast<std::uint8_t>(inner_->Mode());
}

void TECLAdvCompressedStream::SetSize(std::int64_t newSize)
{
    if (readOnly_)
        Fail("TECLAdvCompressedStream.SetSize - file is in read only mode.");
    inner_->SetSize(newSize);
}

std::int32_t TECLAdvCompressedStream::Write(const void* buffer, std::int32_t count)
{
    if (readOnly_)
        Fail("TECLAdvCompressedStream.Write - file is in read only mode.");
    return inner_->Write(buffer, count);
}

void TECLAdvCompressedStream::LoadFromStream(TStream& stream)
{
    if (readOnly_)
        Fail("TECLAdvCompressedStream.LoadFromStream - file is in read only mode.");
    inner_->LoadFromStream(stream);
}

void TECLAdvCompressedStream::LoadFromFile(const std::string& fileName)
{
    // Goes through LoadFromStream and not straight to inner_, so the read-only check applies here
    // too.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

// ---------------------------------------------------------------------------------------

TECLFileStream::TECLFileStream(const std::string& fileName, std::uint16_t openMode, const std::string& password,
                               int mode, std::int32_t userAreaSize)
    : TECLFileStream(std::make_unique<TFileStream>(fileName, openMode), openMode, password, mode, userAreaSize)
{
}

// The base class needs the open file before the file_ member exists, so the file arrives as a
// parameter and is moved into place after the base is built. If the base throws, the parameter
// still closes it. fmCreate is tested apart, so a created file counts as writable whatever its low
// bits.
TECLFileStream::TECLFileStream(std::unique_ptr<TFileStream> file, std::uint16_t openMode,
                               const std::string& password, int mode, std::int32_t userAreaSize)
    : TECLAdvCompressedStream(file.get(), openMode != fmCreate && (openMode & 3) == 0, openMode == fmCreate,
                              password, mode, userAreaSize),
      file_(std::move(file)),
      openMode_(openMode),
      fileName_(file_->FileName())
{
}

// Without Close, file_ would be destroyed before inner_, which lives in the base class and still
// points to it.
TECLFileStream::~TECLFileStream() { Close(); }

// Drops the inner stream before the file it points to. inner_ is null afterwards, so Reopen must
// follow before further use; a second call does nothing.
void TECLFileStream::Close()
{
    if (file_)
        file_->Flush();
    inner_.reset();
    file_.reset();
}

// The mode counts only with fmCreate, as an existing file's header decides otherwise. stream_ must
// be set anew because it pointed to the previous file object.
void TECLFileStream::Reopen(std::uint16_t openMode, const std::string& password, int mode)
{
    file_ = std::make_unique<TFileStream>(fileName_, openMode);
    inner_ = std::make_unique<TECLStream>(file_.get(), openMode == fmCreate, password, mode, 0);
    stream_ = file_.get();
    readOnly_ = openMode != fmCreate && (openMode & 3) == 0;
    openMode_ = openMode;
    password_ = password;
    mode_ = static_cast<std::uint8_t>(inner_->Mode());
}

// Re-encodes the file through a ".bak" copy; on failure the copy goes back in place.
void TECLFileStream::Rebuild(int mode, const std::string& newPassword, std::uint16_t reopenMode)
{
    const std::string oldPassword = IsEncrypted() ? password_ : std::string();
    const std::uint16_t oldOpenMode = openMode_;
    const std::string backup = fileName_ + ".bak";
    Close();
    if (std::rename(fileName_.c_str(), backup.c_str()) != 0) {
        // Reopening with fmCreate would empty the file, so one first opened that way is now opened
        // for reading and writing.
        Reopen(oldOpenMode == fmCreate ? fmOpenReadWrite : oldOpenMode, oldPassword, 0);
        Fail("Cannot rename file \"" + fileName_ + "\".");
    }
    try {
        // Reading the source decrypts and unpacks with the old settings, and writing to inner_
        // packs with the new ones. The mode argument of 0 has no effect, as the backup is not
        // being created.
        TECLFileStream source(backup, fmOpenRead, oldPassword, 0, 0);
        Reopen(fmCreate, newPassword, mode);
        inner_->LoadFromStream(source);
    } catch (...) {
        // Unwinding has already closed the source. The unfinished file is closed here before its
        // removal, since some systems refuse to delete or replace an open file.
        inner_.reset();
        file_.reset();
        std::remove(fileName_.c_str());
        std::rename(backup.c_str(), fileName_.c_str());
        Reopen(oldOpenMode == fmCreate ? fmOpenReadWrite : oldOpenMode, oldPassword, 0);
        throw;
    }
    // With fmCreate the new file simply stays open as created. The backup is deleted last, after
    // any reopening has succeeded.
    if (reopenMode != fmCreate) {
        const std::string password = password_;
        Close();
        Reopen(reopenMode, password, 0);
    }
    std::remove(backup.c_str());
}

void TECLFileStream::SetCompressionMode(int mode)
{
    // Unchanged or out-of-range modes and files opened with fmOpenRead are ignored without an
    // error. Mode 0 is allowed and yields a plain file, which has no encryption.
    if (mode == inner_->Mode() || openMode_ == fmOpenRead || mode < 0 || mode > kMaxMode)
        return;
    // The archive keeps its encryption and password in the new mode.
    Rebuild(mode, IsEncrypted() ? password_ : std::string(), openMode_);
}

void TECLFileStream::SetEncrypted(bool encrypted)
{
    // Plain files have no header to hold the flag, so they are left alone. Turning encryption on
    // uses the password given at opening; if that is empty, the new archive stays unencrypted.
    if (encrypted == IsEncrypted() || inner_->Mode() == 0 || readOnly_)
        return;
    Rebuild(inner_->Mode(), encrypted ? password_ : std::string(), fmCreate);
}

} // namespace container
