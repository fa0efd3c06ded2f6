#pragma once
// Byte streams in the class library's shape: a position, Read/Write that report how many
// bytes moved, Seek with three origins and a settable size.
#include "vcl/SysUtils.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace container {

// The general exception of the stream classes (the class library's general exception);
// the message is the whole story.
class StreamError : public vcl::Exception {
public:
    explicit StreamError(const std::string& message) : vcl::Exception(QString::fromStdString(message)) {}
};

enum class SeekOrigin { Beginning, Current, End };

// Open modes of file streams.
constexpr std::uint16_t fmCreate = 0xFFFF;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;

class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t GetSize();
    virtual void SetSize(std::int64_t newSize) = 0;
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(std::int64_t pos) { Seek(pos, SeekOrigin::Beginning); }
    // Raise "Stream read error" / "Stream write error" on a short transfer.
    void ReadBuffer(void* buffer, std::int32_t count);
    void WriteBuffer(const void* buffer, std::int32_t count);
    // Copies `count` bytes from the source's position (0: the whole source from its start).
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
public:
    void SetSize(std::int64_t newSize) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t GetSize() override { return static_cast<std::int64_t>(data_.size()); }

    std::vector<std::uint8_t>& Data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
};

class TFileStream : public TStream {
public:
    // fmCreate creates or empties the file; otherwise the low two bits choose the access.
    TFileStream(const std::string& fileName, std::uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    void SetSize(std::int64_t newSize) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    // Pushes the file's buffers to disk.
    void Flush();
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    int fd_ = -1;
};

} // namespace container
