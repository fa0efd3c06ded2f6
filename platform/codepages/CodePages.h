#pragma once
// Code pages by Windows number or by name: the single-byte Windows pages, the DOS,
// KOI8, ISO and Mac Cyrillic pages, UTF-8, and the double-byte East Asian pages
// through the C library's iconv. Windows-1251 is the text layer's own table.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codepages {

constexpr int kUtf8 = 65001;

// Windows number for a name ("koi8-r", "windows-1251", "cp866", "utf-8", "1251"),
// case and '-'/'_' insensitive; 0 when unknown.
int FindCodePage(QStringView name);
bool IsSupported(int codePage);
bool IsSingleByte(int codePage);

// Upper half (bytes 0x80..0xFF) of a single-byte page; nullptr otherwise.
const char16_t* UpperHalf(int codePage);

// Unsupported pages decode as Windows-1252 and encode as replacement characters.
QString Decode(int codePage, QByteArrayView bytes);
QByteArray Encode(int codePage, QStringView text, char replacement = '?');
// One character into a single-byte page; false when the page lacks it.
bool EncodeChar(int codePage, QChar ch, unsigned char& byte);

// The charset named by "charset=" in a text (a content type, or the start of an HTML or XML
// page); empty when none is named.
QString CharsetNamedIn(QStringView text);

// Code page of an RTF \fcharset value; 0 for the symbol charset (bytes taken as is),
// -1 when the charset is unknown (the caller keeps its current page).
int CodePageOfCharset(int charset);

} // namespace codepages
