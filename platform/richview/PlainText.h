#pragma once
// Plain text in and out of the rich document: 8-bit code pages by number or name,
// UTF-16 little- and big-endian with and without a byte-order mark, UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;

namespace richview {

class TRichDocument;

// Code page numbers of the Unicode forms, as Windows numbers them.
constexpr int kUtf16LE = 1200;
constexpr int kUtf16BE = 1201;
constexpr int kUtf8 = 65001;
constexpr int kAnsi = 1251;

// How a text file is spelled on disk: code page, byte-order mark and line end. Reading
// records it so that saving writes the file back the way it came.
struct TextEncoding {
    int codePage = kAnsi;
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n");
    bool operator==(const TextEncoding&) const = default;
};

// What the bytes of a file are: a Unicode form by its mark or by the pattern of zero bytes,
// UTF-8 when the bytes are valid UTF-8 with non-ASCII characters, else Windows-1251.
// `isText` is false for binary data (zero bytes outside a UTF-16 pattern, control bytes).
struct TextDetection {
    TextEncoding encoding;
    bool isText = true;
};
TextDetection DetectTextEncoding(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);
bool IsUnicodeCodePage(int codePage);  // UTF-16 either way round
// Whether every character survives the code page (always true for the Unicode forms).
bool FitsCodePage(const QString& text, int codePage);
// The document's text spelled as the encoding says (CR LF of the text become its line end).
QByteArray EncodeDocumentText(const QString& text, const TextEncoding& encoding);

// Reads an open file from its start to its end (false on a read fault).
bool ReadWholeFile(QFile& file, QByteArray& bytes);

// Code page for a name ("utf-16le", "UTF-8", "koi8-r", "windows-1251", "cp866"); 0 if unknown.
int FindTextCodePage(const QString& name);

// The UTF-16 test on a file: its size is even and not zero, and it starts with FF FE
// or FE FF or has a zero byte among the up to 500 bytes after the first two.
bool IsUnicodeText(QByteArrayView head, qint64 fileSize);
bool IsUnicodeFile(const QString& path);

// Bytes to text. A byte-order mark of the given Unicode form is dropped; a UTF-16
// text with the other form's mark is read in that form; a last odd byte is dropped.
QString DecodeText(QByteArrayView bytes, int codePage);
// Text to bytes; characters missing from an 8-bit page become '?'.
QByteArray EncodeText(const QString& text, int codePage, bool byteOrderMark);

// The document's text for saving: CR LF between paragraphs and at line breaks, table
// cells separated by tabs, rows by CR LF; pictures leave nothing. Paragraphs are not
// wrapped at lineWidth, which would change the text on the next reading.
QString DocumentText(const TRichDocument& doc, int lineWidth = 80);

// Replaces the document with plain text in text style and paragraph style numbers.
void SetDocumentText(TRichDocument& doc, const QString& text, int textStyleNo = 0, int paraStyleNo = 0);
// The same for a file's bytes read in a code page (as DecodeText reads them); they are
// decoded a piece at a time, so their text is never held in full beside the document's.
void LoadTextBytes(TRichDocument& doc, QByteArrayView bytes, int codePage, int textStyleNo = 0, int paraStyleNo = 0);
// The same, taking the bytes: a piece's memory goes back to the system as soon as it is
// decoded, so a large file is not held in full beside the document's text either.
void TakeTextBytes(TRichDocument& doc, QByteArray bytes, int codePage, int textStyleNo = 0, int paraStyleNo = 0);

// Writes the bytes to a new file beside the target and renames it over the target when
// whole: a symbolic link is followed to its target, the target's permissions are kept, a
// failure leaves the old file as it was. False on failure.
bool WriteFileSafely(const QString& path, const QByteArray& bytes);

// Files. Saving writes a temporary file and renames it over the target when whole;
// all answer false on failure and raise nothing.
bool LoadTextFile(TRichDocument& doc, const QString& path, int codePage, int textStyleNo = 0, int paraStyleNo = 0);
bool SaveTextFile(const TRichDocument& doc, const QString& path, int codePage, bool byteOrderMark, int lineWidth = 80);
// Reads by detection; false for a file that cannot be read or is no text.
bool LoadTextFile(TRichDocument& doc, const QString& path, TextEncoding& found, int textStyleNo = 0, int paraStyleNo = 0);
bool SaveTextFile(const TRichDocument& doc, const QString& path, const TextEncoding& encoding);
bool LoadRtfFile(TRichDocument& doc, const QString& path);
bool SaveRtfFile(const TRichDocument& doc, const QString& path);

// HTML of the document, pictures embedded; written as UTF-8.
QString DocumentHtml(const TRichDocument& doc, const QString& title = QString());
bool SaveHtmlFile(const TRichDocument& doc, const QString& path, const QString& title = QString());

} // namespace richview
