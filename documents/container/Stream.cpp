/*
 * Moves bytes through one stream interface backed by either a growing vector or a POSIX file
 * descriptor. The base class builds checked transfers and stream-to-stream copying from the
 * virtual Read, Write and Seek, so both backings share them. Transfers start at the current
 * position and advance it, which makes the order of seeks and transfers matter. Read and Write
 * report a short count, and ReadBuffer and WriteBuffer turn that into a StreamError.
 */
#include "documents/container/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace container {

std::int64_t TStream::GetSize()
{
    // The end position serves as the size; the old position is saved first and put back so that
    // callers see no movement.
    const std::int64_t pos = Seek(0, SeekOrigin::Current);
    const std::int64_t size = Seek(0, SeekOrigin::End);
    Seek(pos, SeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int32_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw StreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int32_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw StreamError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    // At most 61440 bytes (0xF000) move per round, so 100000 bytes go as 61440 and then 38560. The
    // extra byte keeps the vector non-empty when an empty source leaves count at 0.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 0xF000)) + 1);
    std::int64_t done = 0;
    while (done < count) {
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count - done, 0xF000));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        done += n;
    }
    return done;
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 0)));
    position_ = std::min(position_, GetSize());
}

std::int32_t TMemoryStream::Read(void* buffer, std::int32_t count)
{
    if (count <= 0 || position_ >= GetSize())
        return 0;
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, GetSize() - position_));
    std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int32_t TMemoryStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    const std::int64_t end = position_ + count;
    // A position past the end is allowed: with 4 bytes held and the position at 10, writing 2
    // resizes to 12 and bytes 4 to 9 become zero.
    if (end > GetSize())
        data_.resize(static_cast<std::size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    switch (origin) {
    case SeekOrigin::Beginning: position_ = offset; break;
    case SeekOrigin::Current: position_ += offset; break;
    case SeekOrigin::End: position_ = GetSize() + offset; break;
    }
    position_ = std::max<std::int64_t>(position_, 0);
    return position_;
}

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : fileName_(fileName)
{
    // fmCreate must be tested before the access bits: 0xFFFF & 3 is 3, which would otherwise open
    // an existing file read-write without emptying it.
    if (mode == fmCreate) {
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0)
            throw StreamError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
        return;
    }
    // Writing needs reading too: archive headers are read back before every change.
    const int flags = (mode & 3) == 0 ? O_RDONLY : O_RDWR;
    fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0)
        throw StreamError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TFileStream::Flush()
{
    if (fd_ >= 0)
        ::fsync(fd_);
}

void TFileStream::SetSize(std::int64_t newSize)
{
    if (::ftruncate(fd_, std::max<std::int64_t>(newSize, 0)) != 0)
        throw StreamError("Stream write error");
    // ftruncate does not move the file offset, so a position beyond the new end is brought back
    // here.
    if (Position() > newSize)
        Seek(0, SeekOrigin::End);
}

std::int32_t TFileStream::Read(void* buffer, std::int32_t count)
{
    std::int32_t done = 0;
    // One read may deliver less than asked, so the loop runs until count is met, the file ends or
    // an error occurs; an interrupted call is repeated.
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::int32_t>(n);
    }
    return done;
}

std::int32_t TFileStream::Write(const void* buffer, std::int32_t count)
{
    std::int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::int32_t>(n);
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    const int whence = origin == SeekOrigin::Beginning ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t r = ::lseek(fd_, offset, whence);
    // A refused seek leaves the offset where it was, and the caller gets that position rather than
    // an error.
    if (r < 0)
        return ::lseek(fd_, 0, SEEK_CUR);
    return r;
}

} // namespace container
