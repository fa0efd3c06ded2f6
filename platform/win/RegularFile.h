#pragma once
// Whole-file reads of files that outside input names (a typed address, a page's picture,
// a file chosen to insert). Only regular files are read, up to a size limit: a named pipe
// would block the caller in open() or read(), and a device or a huge file would be read
// until memory runs out.
#include <QByteArray>
#include <QString>

namespace win {

struct TRegularFileRead {
    enum Result { Read, Missing, NotRegular, TooLarge, Unreadable } result = Missing;
    QByteArray bytes;  // the whole file when result is Read
    qint64 size = 0;   // the size found, also when it was too large
    bool Ok() const { return result == Read; }
};

// The path is checked with stat() before it is opened, opened without blocking and checked
// again on the open file, so a pipe, device, socket or folder is never read from.
TRegularFileRead ReadRegularFile(const QString& path, qint64 maxSize);

// Why a read was refused, in plain words for a message (English; callers with language
// texts word it themselves).
QString RegularFileRefusalText(const TRegularFileRead& read, const QString& path, qint64 maxSize);

} // namespace win
