#pragma once
// Rewrites of a text by the Text menu: case, title case, transliteration, keyboard-layout
// swap, Windows-1251 letters to their DOS 866 places, RTF source to plain text and the
// removal of repeated lines.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace texttools {

// Upper and lower case by the ANSI rules (Ё and the Ukrainian letters included).
QString ToUpperCase(const QString& text);
QString ToLowerCase(const QString& text);

// The characters after which title case starts a word: " _;.,0123456789".
bool IsTitleSeparator(QChar ch);
// First character and each one after a separator in upper case, the others in lower.
QString ToTitleCase(const QString& text);
// The reverse: lower after a separator and at the start, upper elsewhere.
QString ToInvertedTitleCase(const QString& text);

// Russian letters to Latin ("Щука" -> "Shchuka", "ъ"/"ь" -> "'"); the rest stays.
QString TransliterateCyrillic(const QString& text);

// Text typed in the wrong layout: Russian letters А..я to the keys of the Latin layout,
// Latin-layout keys to Russian letters; characters without a partner stay.
QChar SwapLayoutChar(QChar ch);
QString SwapKeyboardLayout(const QString& text);

// Windows-1251 bytes with the Russian letters moved to their DOS 866 places and every
// carriage return turned into a space.
QByteArray AnsiToAscii(const QByteArray& cp1251);

// A text that starts with "{\rtf" read as RTF and reduced to its plain text; any other
// text is given back as it is.
QString RtfSourceToPlainText(const QString& text);

// Every line that equals an earlier one (case-sensitive) removed; order kept.
QStringList RemoveDuplicateLines(const QStringList& lines);
// The same on a text of CR LF, CR or LF separated lines; the text's own line break is kept.
QString RemoveDuplicateLines(const QString& text);

} // namespace texttools
