#pragma once
// A file being opened, read once: the refusal check reads it (an archive: unpacks it) and
// judges it; the readers of the same open take its bytes instead of reading it again.
#include "richview/PlainText.h"

#include <QByteArray>
#include <QFile>
#include <QDateTime>
#include <QString>

namespace documents {

// What the refusal check judged a file as.
enum class TOpenedKind : int { Text, Rtf, Archive };

struct TOpenedFile {
    QString path;  // absolute
    qint64 size = -1;
    QDateTime modified;
    TOpenedKind kind = TOpenedKind::Text;
    QByteArray bytes;                   // the file's bytes, or an archive's content
    richview::TextDetection detection;  // of plain text: its encoding

    // The file at path as it is on disk now; its bytes are left to be filled in.
    static TOpenedFile Of(const QString& path);
    // Whether path names this file and it has not changed since (same size and time).
    bool IsFile(const QString& path) const;
    // Reads the open file's bytes as text, or as RTF by the extension, and finds the
    // encoding of text; false on a read fault.
    bool ReadTextOrRtf(QFile& file);
};

} // namespace documents
