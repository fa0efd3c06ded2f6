#pragma once
// The Cyrillic code-page conversions of the Text menu: ten byte tables between
// Windows-1251 and DOS 866, KOI8-R, ISO 8859-5, Mac Cyrillic and KOI8-U, the UTF-8
// coder of the conversions, and the guess of a file's code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

namespace texttools {

enum class CodeTable {
    Win1251ToKoi8R,
    Win1251ToDos866,
    Dos866ToWin1251,
    Koi8RToDos866,
    Win1251ToIso,
    IsoToWin1251,
    Win1251ToMac,
    MacToWin1251,
    Win1251ToKoi8U,
    Koi8UToWin1251,
};

// Target byte for source bytes 0x80..0xFF (index byte - 0x80).
using ByteTable = std::array<unsigned char, 128>;
const ByteTable& Table(CodeTable table);

// Called every 1000 bytes with the position reached and the length; lets the caller
// show progress and process pending messages.
using Progress = std::function<void(int position, int length)>;

// Bytes below 0x80 stay; the others go through the table.
QByteArray ApplyTable(CodeTable table, QByteArray bytes, const Progress& progress = {});

// UTF-8 of 16-bit units (surrogate halves encoded one by one) and its reverse, which
// does not validate continuation bytes and drops a lead byte at the end.
QByteArray WideToUtf8(QStringView text);
QString Utf8ToWide(QByteArrayView bytes);

// The twelve conversion commands, numbered 1..12:
// 1 DOS 866, 2 KOI8-R, 3 ISO, 4 MAC, 5 KOI8-U, 6 UTF-8 to Windows-1251;
// 7 DOS 866, 8 KOI8-R, 9 ISO, 10 MAC, 11 KOI8-U, 12 UTF-8 from Windows-1251.
constexpr int kFirstConversion = 1;
constexpr int kLastConversion = 12;
constexpr int kUtf8ToWin = 6;
// The text is taken as Windows-1251 bytes, converted and given back: code 6 as the decoded
// wide text, the others as Windows-1251 text of the resulting bytes. Characters outside
// Windows-1251 are never narrowed to '?': code 12 encodes them as UTF-8, the others keep
// them. Unknown codes leave the text as it is.
QString ConvertCodePage(int code, const QString& text, const Progress& progress = {});
// Runs of characters that Windows-1251 holds go through `convert` as its bytes; the other
// runs through `outside` (unchanged when it is empty).
QString ThroughCp1251(const QString& text, const std::function<QString(const QByteArray&)>& convert,
                      const std::function<QString(const QString&)>& outside = {});

// The guess of a file's code page from its first 4096 bytes.
constexpr qsizetype kGuessBytes = 4096;
struct CodePageGuess {
    bool dos = true;                    // the returned code: DOS when its count ties or wins
    QString pane = QStringLiteral("WIN");  // "UTF-8" for valid UTF-8, "KOI8" when KOI8 letters win, else "WIN"
};
CodePageGuess GuessCodePage(QByteArrayView head);
// No file name, or a file that cannot be opened, counts nothing (and so is guessed as DOS).
CodePageGuess GuessCodePageOfFile(const QString& fileName);

// The code-page pane's word after a guess: "KOI8" stays; "WIN"/"DOS" follow the code;
// a text starting with "{\rtf" shows "RTF(ANSI)".
QString CodePagePaneText(const CodePageGuess& guess, QStringView loadedText);
int CodePagePaneWidth(const QString& paneText);

} // namespace texttools
