#pragma once
// Archive files of the main window without the window: the level table of the compression
// choice, the result lines, and whole archives written and read through the archive stream.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

namespace archive {

// Container mode for a compression choice (-1 .. 8); a choice outside the table counts as
// the default choice 0.
int ModeForChoice(int choice);

// "000.00" with the given decimal separator; a negative rate keeps its minus sign.
QString FormatRate(double rate, QChar decimalPoint);

struct ArchiveResult {
    std::int64_t size = 0;        // unpacked content
    std::int64_t packedSize = 0;  // the archive file's length
    double rate = 0;
};

// Writes the content into a new archive next to `path` and renames it over `path` only when
// complete; the old file stays untouched on any failure, which raises.
ArchiveResult WriteArchive(const QString& path, const QByteArray& content, int mode);

// The whole unpacked content of an archive; raises on a missing, damaged or foreign file
// and on a wrong password.
QByteArray ReadArchive(const QString& path, const std::string& password);

// The text cipher: the text in Windows-1251, packed in mode 4 with a CRC, spelled in
// upper-case hexadecimal. False for an empty text.
bool CipherText(const QString& text, const std::string& password, QString& hex);
// Reads the hexadecimal (may raise the reader's error) and unpacks it; false when the
// bytes are no packed buffer or the password does not fit.
bool DecipherText(const QString& hex, const std::string& password, QString& text);
// True when the hexadecimal spells bytes that begin with the packed buffer's signature
// (may raise the reader's error).
bool SpellsPackedBuffer(const QString& hex);

} // namespace archive
