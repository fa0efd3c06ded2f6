/*
 * Stamps a file with its path, size and time, reads its bytes, and later compares a fresh stamp
 * with the kept one.
 */
#include "OpenedFile.h"

#include "TypeLists.h"

#include <QFileInfo>

namespace documents {

TOpenedFile TOpenedFile::Of(const QString& path) {
    const QFileInfo info(path);
    TOpenedFile file;
    file.path = info.absoluteFilePath();
    file.size = info.size();
    file.modified = info.lastModified();
    return file;
}

bool TOpenedFile::ReadTextOrRtf(QFile& file) {
    if (!richview::ReadWholeFile(file, bytes)) return false;
    // Judged by the stored path, not by the handle, so Of must have set it first.
    kind = LowerExtension(path) == QLatin1String(".rtf") ? TOpenedKind::Rtf : TOpenedKind::Text;
    if (kind == TOpenedKind::Text) detection = richview::DetectTextEncoding(bytes);
    return true;
}

bool TOpenedFile::IsFile(const QString& other) const {
    const TOpenedFile now = Of(other);
    // An unfilled record, whose path is empty, matches nothing.
    return !path.isEmpty() && now.path == path && now.size == size && now.modified == modified;
}

} // namespace documents
