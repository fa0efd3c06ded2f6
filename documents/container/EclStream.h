/*
 * Layers of streams that share one interface, each reaching the data through the layer below. The
 * base forwards to a stream that it does not own, so that stream must outlive it. TECLStream wraps
 * its data in such a base and adds the blocks, and TECLAdvCompressedStream holds a TECLStream and
 * refuses changes when read-only. TECLFileStream also owns the file, and replaces file and inner
 * stream together when it re-encodes.
 */
#pragma once
// The archive stream: unpacked content stored as independently packed blocks behind a
// 128-byte header. Every Write and size change leaves a complete archive behind.
#include "documents/container/Container.h"
#include "documents/container/Stream.h"

#include <array>
#include <memory>
#include <string>

namespace container {

// The last field, the 100-byte check block, starts at 28 and so ends exactly here.
constexpr int kArchiveHeaderSize = 128;
// Four fields of 4 bytes each, in the order of TECLBlockHeader.
constexpr int kBlockHeaderSize = 16;
constexpr int kCheckBlockSize = 100;

// Passes everything through to the wrapped stream and notes writes made through it.
class TECLBaseStream : public TStream {
public:
    explicit TECLBaseStream(TStream* stream);

    std::int64_t GetSize() override;
    void SetSize(std::int64_t newSize) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    virtual void SaveToStream(TStream& stream);
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);

    // Set by Write and SetSize on this object, and cleared only through SetChanged.
    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

protected:
    // Bytes per step in the copy methods, 1 MiB by default; TECLStream sets it to its block size.
    std::int32_t copyChunkSize_ = 0x100000;
    // Not owned: no destructor here deletes it.
    TStream* stream_;
    bool changed_ = false;
};

class TECLBaseCompressedStream : public TECLBaseStream {
public:
    using TECLBaseStream::TECLBaseStream;

    virtual std::int64_t PackedSize() { return packedSize_; }
    virtual double CompressionRate() { return compressionRate_; }
    virtual void SetCompressionMode(int mode) { mode_ = static_cast<std::uint8_t>(mode); }
    virtual bool IsEncrypted() { return false; }
    virtual void SetEncrypted(bool) {}
    virtual TECLBaseStream* DataStream() { return nullptr; }

protected:
    std::int64_t packedSize_ = 0;
    // 0 stands for plain data without an archive header.
    std::uint8_t mode_ = 0;
    double compressionRate_ = 0;
    std::string password_;
};

// Converted field by field with GetU32 and PutU32 rather than copied as a whole, so the stored
// form does not depend on the compiler's layout or byte order.
struct TECLBlockHeader {
    std::int32_t packedLength = 0;
    std::int32_t unpackedLength = 0;
    // Computed over the unpacked, unencrypted bytes.
    std::uint32_t crc = 0;
    // Counted from the start of the data stream. It may lie beyond the end of this block's data,
    // since a block that shrank in place leaves a gap.
    std::uint32_t nextOffset = 0;
};

// The block list. Capacity grows in steps of 200 entries that double up to 10,000, and is
// trimmed once more than a threshold (100, doubling) falls spare.
class TECLHeadersArray {
public:
    struct Entry {
        TECLBlockHeader header;
        // Where the block's 16-byte header starts; the packed data follows it. This is not stored,
        // but found by walking the chain.
        std::uint32_t offset = 0;
    };

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    void SetCount(int count);
    void Add(const TECLBlockHeader& header, std::uint32_t offset);
    void Clear() { SetCount(0); }
    // The index is not checked, and the reference is good only until the next SetCount, Add or
    // Clear.
    Entry& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const Entry& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }

private:
    // Its size is the capacity; slots from count_ on are spare and may hold old values.
    std::vector<Entry> items_;
    int count_ = 0;
    int growStep_ = 200;
    int trimThreshold_ = 100;
};

class TECLStream : public TECLBaseCompressedStream {
public:
    TECLStream(TStream* dataStream, bool create, const std::string& password, int mode, std::int32_t userAreaSize);

    std::int64_t GetSize() override;
    void SetSize(std::int64_t newSize) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;
    void SaveToFile(const std::string& fileName) override;
    void LoadFromFile(const std::string& fileName) override;

    std::int64_t PackedSize() override;
    double CompressionRate() override;
    bool IsEncrypted() override;
    // Gives access to the raw archive bytes. A write through it sets the changed mark, so the next
    // read, write, seek or size query reloads the headers.
    TECLBaseStream* DataStream() override { return wrapper_.get(); }

    int Mode() const { return mode_; }
    std::int32_t UserAreaSize() const;
    std::int32_t BlockSize() const;
    // Like the other const getters here, this reports the state of the last load and does not
    // reload after outside changes.
    int BlockCount() const { return headers_.Count(); }
    const TECLHeadersArray& Blocks() const { return headers_; }
    const std::string& Password() const { return password_; }

    // Can throw on a damaged chain or a wrong password, and may cut off an incomplete last block
    // header in the stream.
    void LoadHeaders();

private:
    void EnsureHeaders();
    void WriteHeader();
    void UpdateSizes();
    // `last`: the block may hold fewer bytes than the block size.
    Bytes LoadBlock(int k, bool last);
    Bytes PrepareBufferForWriting(const std::uint8_t* bytes, std::int32_t unpackedLength, TECLBlockHeader& header);
    void WriteBlock(const TECLHeadersArray::Entry& entry, const Bytes& packed);
    void CheckPassword();
    bool Plain() const { return mode_ == 0; }

    std::unique_ptr<TECLBaseStream> wrapper_;
    TECLHeadersArray headers_;
    // Unpacked length of an archive. For plain data GetSize asks the wrapper instead, as plain
    // writes do not update this.
    std::int64_t size_ = 0;
    int currentBlock_ = 0;
    // Position in the unpacked content, used for archives only; plain data relies on the wrapper's
    // position.
    std::int64_t position_ = 0;
    // Copy of the stored header, all zero at first. WriteHeader puts it back whole, so fields that
    // are not touched survive.
    std::array<std::uint8_t, kArchiveHeaderSize> header_{};
};

class TECLAdvCompressedStream : public TECLBaseCompressedStream {
public:
    TECLAdvCompressedStream(TStream* dataStream, bool readOnly, bool create, const std::string& password, int mode,
                            std::int32_t userAreaSize);

    std::int64_t GetSize() override { return inner_->GetSize(); }
    void SetSize(std::int64_t newSize) override;
    std::int32_t Read(void* buffer, std::int32_t count) override { return inner_->Read(buffer, count); }
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override { return inner_->Seek(offset, origin); }

    void SaveToStream(TStream& stream) override { inner_->SaveToStream(stream); }
    void LoadFromStream(TStream& stream) override;
    void SaveToFile(const std::string& fileName) override { inner_->SaveToFile(fileName); }
    void LoadFromFile(const std::string& fileName) override;

    std::int64_t PackedSize() override { return inner_->PackedSize(); }
    double CompressionRate() override { return inner_->CompressionRate(); }
    bool IsEncrypted() override { return inner_->IsEncrypted(); }
    TECLBaseStream* DataStream() override { return inner_->DataStream(); }

    // Fixed by how the stream was opened; SetSize, Write and LoadFromStream throw while it is
    // true.
    bool ReadOnly() const { return readOnly_; }
    int Mode() const { return inner_->Mode(); }
    std::int32_t UserAreaSize() const { return inner_->UserAreaSize(); }
    TECLStream& Inner() { return *inner_; }

protected:
    bool readOnly_;
    // Null between Close and Reopen in TECLFileStream, when the forwarding methods above must not
    // be called.
    std::unique_ptr<TECLStream> inner_;
};

class TECLFileStream : public TECLAdvCompressedStream {
public:
    TECLFileStream(const std::string& fileName, std::uint16_t openMode, const std::string& password, int mode,
                   std::int32_t userAreaSize);
    ~TECLFileStream() override;

    void SetCompressionMode(int mode) override;
    void SetEncrypted(bool encrypted) override;

    const std::string& FileName() const { return fileName_; }

private:
    TECLFileStream(std::unique_ptr<TFileStream> file, std::uint16_t openMode, const std::string& password, int mode,
                   std::int32_t userAreaSize);
    void Close();
    void Reopen(std::uint16_t openMode, const std::string& password, int mode);
    // Leaves the object open on the re-encoded file, or on the restored old one when it throws
    // after a failed copy.
    void Rebuild(int mode, const std::string& newPassword, std::uint16_t reopenMode);

    // Must stay declared before fileName_, whose initial value is read from it.
    std::unique_ptr<TFileStream> file_;
    // Rebuild needs the mode of the last opening to restore access after a failure.
    std::uint16_t openMode_;
    std::string fileName_;
};

} // namespace container
