/*
 * Loads a whole file into memory within a size limit and puts refusals into words. ReadRegularFile
 * checks the name, opens it, checks the open file and then counts the bytes as they arrive; the
 * first step that fails sets the result and ends the read. RegularFileRefusalText turns that
 * result into a sentence and expects the same path and limit.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win {

TRegularFileRead ReadRegularFile(const QString& path, qint64 maxSize) {
    TRegularFileRead r;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0) {
        r.result = errno == EACCES ? TRegularFileRead::Unreadable : TRegularFileRead::Missing;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.result = TRegularFileRead::NotRegular;
        return r;
    }
    r.size = st.st_size;
    // The limit itself is allowed: with maxSize 100, a file of 100 bytes passes and one of 101 is
    // refused.
    if (st.st_size > maxSize) {
        r.result = TRegularFileRead::TooLarge;
        return r;
    }
    // The name may have been swapped for a pipe since stat(): O_NONBLOCK keeps open() from
    // waiting for a writer, and fstat() tells what was really opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.result = TRegularFileRead::Unreadable;
        return r;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        r.result = TRegularFileRead::NotRegular;
        return r;
    }
    // Checked again because the file now open need not be the one stat() measured.
    if (opened.st_size > maxSize) {
        ::close(fd);
        r.size = opened.st_size;
        r.result = TRegularFileRead::TooLarge;
        return r;
    }
    // A file that grows while it is read is cut at the limit and refused.
    QByteArray bytes;
    bytes.reserve(qsizetype(opened.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            r.result = TRegularFileRead::Unreadable;
            return r;
        }
        if (n == 0) break;
        // Tested before appending, so bytes never grows past maxSize. The size reported here is
        // what had arrived so far, not the file's full length.
        if (bytes.size() + n > maxSize) {
            ::close(fd);
            r.size = bytes.size() + n;
            r.result = TRegularFileRead::TooLarge;
            return r;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    // Counted from the bytes read, since the file may have changed length after fstat().
    r.size = bytes.size();
    r.bytes = std::move(bytes);
    r.result = TRegularFileRead::Read;
    return r;
}

QString RegularFileRefusalText(const TRegularFileRead& read, const QString& path, qint64 maxSize) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (read.result) {
    case TRegularFileRead::Read: break;
    case TRegularFileRead::Missing: return QStringLiteral("The file %1 does not exist.").arg(shown);
    case TRegularFileRead::NotRegular:
        return QStringLiteral("%1 is not an ordinary file (it is a folder, a device or a pipe) and is not read.").arg(shown);
    case TRegularFileRead::TooLarge:
        return QStringLiteral("The file %1 is too large (%2 bytes; at most %3 bytes are read).")
            .arg(shown)
            .arg(read.size)
            .arg(maxSize);
    case TRegularFileRead::Unreadable: return QStringLiteral("The file %1 cannot be read.").arg(shown);
    }
    // Reached for a successful read, which has no refusal to explain.
    return QString();
}

} // namespace win
