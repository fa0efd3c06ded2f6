#pragma once
// Plain text in and out of the rich document: 8-bit code pages by number or name,
// UTF-16 little- and big-endian with and without a byte-order mark, UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace richview {

class TRichDocument;

// Code page numbers of the Unicode forms, as Windows numbers them.
constexpr int kUtf16LE = 1200;
constexpr int kUtf16BE = 1201;
constexpr int kUtf8 = 65001;
constexpr int kAnsi = 1251;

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

// Files. Saving writes a temporary file and renames it over the target when whole;
// all answer false on failure and raise nothing.
bool LoadTextFile(TRichDocument& doc, const QString& path, int codePage, int textStyleNo = 0, int paraStyleNo = 0);
bool SaveTextFile(const TRichDocument& doc, const QString& path, int codePage, bool byteOrderMark, int lineWidth = 80);
bool LoadRtfFile(TRichDocument& doc, const QString& path);
bool SaveRtfFile(const TRichDocument& doc, const QString& path);

// HTML of the document, pictures embedded; written as UTF-8.
QString DocumentHtml(const TRichDocument& doc, const QString& title = QString());
bool SaveHtmlFile(const TRichDocument& doc, const QString& path, const QString& title = QString());

} // namespace richview
