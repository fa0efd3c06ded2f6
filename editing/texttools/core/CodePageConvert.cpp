/*
 * Converts text between Cyrillic code pages and guesses the page of a file from its first bytes.
 * The text is Unicode, so a conversion turns each stretch that fits Windows-1251 into bytes, sends
 * these through one or more 128-entry tables, and reads the result as Windows-1251 again. The
 * tables are built once, on first use, from the page definitions, with look-alikes for characters
 * the target lacks and fixed substitutes on top. The guess feeds the pane text, which in turn
 * decides the automatic conversion after loading.
 */
#include "CodePageConvert.h"

#include "richview/PlainText.h"

#include <algorithm>

#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <QFile>

#include <initializer_list>
#include <utility>

namespace texttools {
namespace {

// Windows-1251 goes through the text:: functions; the other numbers are passed to codepages:: and
// must be ones it knows.
constexpr int kWin = 1251, kDos = 866, kKoi8R = 20866, kIso = 28595, kMac = 10007, kKoi8U = 21866;

using Override = std::pair<unsigned char, unsigned char>;

// Fixed substitutes of the DOS tables, source byte -> target byte.
const std::initializer_list<Override> kWinToDos = {
    {0x80, 0x3F}, {0x81, 0x3F}, {0x82, 0x27}, {0x83, 0x3F}, {0x84, 0x22}, {0x85, 0x3A}, {0x86, 0xC5},
    {0x87, 0xD8}, {0x88, 0x3F}, {0x89, 0x25}, {0x8A, 0x3F}, {0x8B, 0x3C}, {0x8C, 0x3F}, {0x8D, 0x3F},
    {0x8E, 0x3F}, {0x8F, 0x3F}, {0x90, 0x3F}, {0x91, 0x27}, {0x92, 0x27}, {0x93, 0x22}, {0x94, 0x22},
    {0x95, 0x07}, {0x96, 0x2D}, {0x97, 0x2D}, {0x98, 0x3F}, {0x99, 0x54}, {0x9A, 0x3F}, {0x9B, 0x3E},
    {0x9C, 0x3F}, {0x9D, 0x3F}, {0x9E, 0x3F}, {0x9F, 0x3F}, {0xA3, 0x3F}, {0xA5, 0x3F}, {0xA6, 0xB3},
    {0xA7, 0x15}, {0xA9, 0x63}, {0xAB, 0x3C}, {0xAC, 0xBF}, {0xAD, 0x2D}, {0xAE, 0x52}, {0xB1, 0x2B},
    {0xB2, 0x49}, {0xB3, 0x69}, {0xB4, 0x3F}, {0xB5, 0xE7}, {0xB6, 0x14}, {0xBB, 0x3E}, {0xBC, 0x3F},
    {0xBD, 0x3F}, {0xBE, 0x3F}};
// Source bytes must be 0x80 or higher, because build subtracts 0x80 to find the slot. lookAlike
// searches this list and the one above as well, so an edit here can change tables other than the
// DOS ones.
const std::initializer_list<Override> kDosToWin = {
    {0xB0, 0x2D}, {0xB1, 0x2D}, {0xB2, 0x2D}, {0xB3, 0xA6}, {0xB4, 0x2B}, {0xB5, 0xA6}, {0xB6, 0xA6},
    {0xB7, 0xAC}, {0xB8, 0xAC}, {0xB9, 0xA6}, {0xBA, 0xA6}, {0xBB, 0xAC}, {0xBC, 0x2D}, {0xBD, 0x2D},
    {0xBE, 0x2D}, {0xBF, 0xAC}, {0xC0, 0x4C}, {0xC1, 0x2B}, {0xC2, 0x54}, {0xC3, 0x2B}, {0xC4, 0x2D},
    {0xC5, 0x2B}, {0xC6, 0xA6}, {0xC7, 0xA6}, {0xC8, 0x4C}, {0xC9, 0xE3}, {0xCA, 0xA6}, {0xCB, 0x54},
    {0xCC, 0xA6}, {0xCD, 0x3D}, {0xCE, 0x2B}, {0xCF, 0xA6}, {0xD0, 0xA6}, {0xD1, 0x54}, {0xD2, 0x54},
    {0xD3, 0x4C}, {0xD4, 0x4C}, {0xD5, 0x2D}, {0xD6, 0xE3}, {0xD7, 0x2B}, {0xD8, 0x2B}, {0xD9, 0x2D},
    {0xDA, 0x2D}, {0xDB, 0x2D}, {0xDC, 0x2D}, {0xDD, 0xA6}, {0xDE, 0xA6}, {0xDF, 0x2D}, {0xF9, 0x95},
    {0xFB, 0x76}, {0xFE, 0xA6}};
const std::initializer_list<Override> kKoi8RToDos = {{0x93, 0xB3}, {0x97, 0xCD}, {0x98, 0x3C}, {0x99, 0x3E},
                                                     {0x9B, 0xB3}, {0x9D, 0xF8}, {0x9F, 0x3A}, {0xBF, 0xFD}};

// For pages other than Windows-1251 the byte must be at least 0x80, since it indexes the upper
// half only.
QChar charOf(int page, unsigned char byte) {
    if (page == kWin) return text::Cp1251ToChar(byte);
    return QChar(codepages::UpperHalf(page)[byte - 0x80]);
}

bool encode(int page, QChar ch, unsigned char& byte) {
    // U+0098 is refused, so byte 0x98 is treated as a character the page lacks instead of passing
    // through as a control code.
    if (page == kWin) return text::CharToCp1251(ch, byte) && ch != QChar(0x98);
    return codepages::EncodeChar(page, ch, byte);
}

// Look-alike of a character the target page lacks, after the model of the DOS tables:
// the Windows punctuation as ASCII, box drawing as the DOS table draws it.
QChar lookAlike(QChar ch) {
    unsigned char b = 0;
    if (text::CharToCp1251(ch, b) && b >= 0x80) {
        // Only printable ASCII substitutes are taken. The others in this list are DOS bytes, such
        // as 0xB3 for 0xA6, and would mean something else in another page.
        for (const Override& o : kWinToDos)
            if (o.first == b && o.second >= 0x20 && o.second < 0x80) return QChar(o.second);
        // Needs its own line because its DOS substitute is above ASCII and the loop skips it.
        if (b == 0xA6) return QLatin1Char('|');
    }
    // Tried second, so Windows punctuation has already been dealt with. The character found here
    // may itself be missing from the target page; build then falls back to a question mark.
    if (codepages::EncodeChar(kDos, ch, b) && b >= 0x80) {
        for (const Override& o : kDosToWin)
            if (o.first == b) return text::Cp1251ToChar(o.second);
    }
    switch (ch.unicode()) {
    case 0x2264: return QLatin1Char('<');
    case 0x2265: return QLatin1Char('>');
    case 0x2248: return QLatin1Char('=');
    case 0x00F7: return QLatin1Char(':');
    case 0x00B2: return QLatin1Char('2');
    case 0x2320: case 0x2321: return QLatin1Char('|');
    default: return QLatin1Char('?');
    }
}

// Makes the table for bytes 0x80 to 0xFF; slot i belongs to byte 0x80 + i.
ByteTable build(int from, int to, std::initializer_list<Override> fixed = {}) {
    ByteTable t{};
    for (int i = 0; i < 128; ++i) {
        const QChar ch = charOf(from, static_cast<unsigned char>(0x80 + i));
        unsigned char out = 0;
        // Three steps: the character itself, then its look-alike, then a question mark, so no slot
        // is left at zero for want of a match.
        if (!encode(to, ch, out) && !encode(to, lookAlike(ch), out)) out = '?';
        t[i] = out;
    }
    // Applied after the loop so that a fixed pair wins over the computed value: {0x85, 0x3A} puts
    // 0x3A into slot 5.
    for (const Override& o : fixed) t[o.first - 0x80] = o.second;
    return t;
}

struct Tables {
    // The order must follow the CodeTable enumerators, because Table uses the enumerator's number
    // as the index. A new table needs its place in both.
    ByteTable all[10] = {
        build(kWin, kKoi8R),          build(kWin, kDos, kWinToDos), build(kDos, kWin, kDosToWin),
        build(kKoi8R, kDos, kKoi8RToDos), build(kWin, kIso),        build(kIso, kWin),
        build(kWin, kMac),            build(kMac, kWin),            build(kWin, kKoi8U),
        build(kKoi8U, kWin)};
};

} // namespace

const ByteTable& Table(CodeTable table) {
    // A local static is built on the first call, once even with several threads.
    static const Tables tables;
    return tables.all[static_cast<int>(table)];
}

// Works on its own copy of the bytes. Bytes below 0x80 stay as they are and the length never
// changes.
QByteArray ApplyTable(CodeTable table, QByteArray bytes, const Progress& progress) {
    const ByteTable& t = Table(table);
    const int length = int(bytes.size());
    for (int i = 0; i < length; ++i) {
        // Text shorter than 1000 bytes reports nothing, and the last report can fall short of the
        // length.
        if (progress && (i + 1) % 1000 == 0) progress(i + 1, length);
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) bytes[i] = static_cast<char>(t[b - 0x80]);
    }
    return bytes;
}

// Writes one, two or three bytes per UTF-16 unit by its size: U+0416 gives 0xC0 | 0x10 = 0xD0 and
// 0x80 | 0x16 = 0x96.
QByteArray WideToUtf8(QStringView text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Checks no sequence itself, so ConvertCodePage calls it only on bytes that have passed
// IsValidUtf8. The bytes 0xD0 0x96 give (0x10 << 6) | 0x16 = U+0416.
QString Utf8ToWide(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i++]);
        if (b < 0x80) {
            out.append(QChar(b));
            continue;
        }
        if (i >= n) break;  // a lead byte at the end is dropped
        const auto d = static_cast<unsigned char>(bytes[i++]);
        if (b < 0xE0 || i >= n) {
            out.append(QChar(char16_t(((b & 0x1F) << 6) | (d & 0x3F))));
        } else {
            const auto e = static_cast<unsigned char>(bytes[i++]);
            out.append(QChar(char16_t(((b & 0x0F) << 12) | ((d & 0x3F) << 6) | (e & 0x3F))));
        }
    }
    return out;
}

// Cuts the text into runs of characters that either all fit Windows-1251 or all do not. Each
// fitting run goes to convert as bytes, each other run to outside, or unchanged into the result
// when outside is empty. "Да→нет" makes three runs: convert is called for the two words, and the
// arrow is kept.
QString ThroughCp1251(const QString& text, const std::function<QString(const QByteArray&)>& convert,
                      const std::function<QString(const QString&)>& outside) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        unsigned char byte = 0;
        const bool fits = text::CharToCp1251(text.at(i), byte);
        // Starting one past i guarantees progress, so each run holds at least one character.
        qsizetype j = i + 1;
        while (j < text.size() && text::CharToCp1251(text.at(j), byte) == fits) ++j;
        const QString part = text.mid(i, j - i);
        out += fits ? convert(text::ToCp1251(part)) : (outside ? outside(part) : part);
        i = j;
    }
    return out;
}

QString ConvertCodePage(int code, const QString& text, const Progress& progress) {
    // An unknown code returns the text unchanged.
    if (code < kFirstConversion || code > kLastConversion) return text;
    const auto table = [&](std::initializer_list<CodeTable> tables) {
        // Copying an initializer_list does not copy its elements: they live only until the end of
        // the full expression that made the list. The returned function must therefore be used
        // inside the same call, as in the cases below, and never be stored.
        return [&progress, tables](const QByteArray& bytes) {
            QByteArray out = bytes;
            for (CodeTable t : tables) out = ApplyTable(t, out, progress);
            return text::FromCp1251(out);
        };
    };
    switch (code) {
    case 1: return ThroughCp1251(text, table({CodeTable::Dos866ToWin1251}));
    // There is no direct table from KOI8-R to Windows, so it goes by way of DOS: the letter А is
    // 0xE1, then 0x80, then 0xC0.
    case 2: return ThroughCp1251(text, table({CodeTable::Koi8RToDos866, CodeTable::Dos866ToWin1251}));
    case 3: return ThroughCp1251(text, table({CodeTable::IsoToWin1251}));
    case 4: return ThroughCp1251(text, table({CodeTable::MacToWin1251}));
    case 5: return ThroughCp1251(text, table({CodeTable::Koi8UToWin1251}));
    case 6:
        // Text that is no UTF-8 read as 8-bit is left as it is rather than cut.
        return ThroughCp1251(text, [](const QByteArray& bytes) {
            return richview::IsValidUtf8(bytes) ? Utf8ToWide(bytes) : text::FromCp1251(bytes);
        });
    // From here on the target's bytes are shown as Windows-1251 characters: А is 0xC0, becomes
    // 0x80 in DOS, and appears as Ђ.
    case 7: return ThroughCp1251(text, table({CodeTable::Win1251ToDos866}));
    case 8: return ThroughCp1251(text, table({CodeTable::Win1251ToKoi8R}));
    case 9: return ThroughCp1251(text, table({CodeTable::Win1251ToIso}));
    case 10: return ThroughCp1251(text, table({CodeTable::Win1251ToMac}));
    case 11: return ThroughCp1251(text, table({CodeTable::Win1251ToKoi8U}));
    default: {
        // Characters outside Windows-1251 are encoded as they are, not as '?'.
        const auto utf8 = [](const QString& part) { return text::FromCp1251(WideToUtf8(part)); };
        // The menu's code 12 comes here. Both kinds of run are encoded, and each resulting byte
        // becomes one character: Ж turns into 0xD0 0x96, shown as "Р–".
        return ThroughCp1251(text, [utf8](const QByteArray& bytes) { return utf8(text::FromCp1251(bytes)); }, utf8);
    }
    }
}

CodePageGuess GuessCodePage(QByteArrayView head) {
    // Valid UTF-8 with letters beyond ASCII is read as UTF-8 (the system's ANSI page here);
    // a sequence cut by the end of the sample does not count against it.
    if (richview::IsValidUtf8(head) || (head.size() >= kGuessBytes && [&] {
            // At most three bytes are cut, since a UTF-8 sequence has four at the most and an
            // incomplete one therefore three.
            for (qsizetype cut = 1; cut <= 3 && cut < head.size(); ++cut)
                if (richview::IsValidUtf8(head.first(head.size() - cut))) return true;
            return false;
        }())) {
        // Plain ASCII is valid UTF-8 too, so without a high byte the decision is left to the
        // counts below.
        if (std::any_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            CodePageGuess g;
            g.dos = false;
            g.pane = QStringLiteral("UTF-8");
            return g;
        }
    }
    int dos = 0, win = 0, koi = 0;
    for (qsizetype i = 0; i < qMin(head.size(), kGuessBytes); ++i) {
        switch (static_cast<unsigned char>(head[i])) {
        case 0xA5: case 0xA8: case 0xAD: case 0xAE: ++dos; break;
        case 0xE5: case 0xE8: case 0xED: case 0xEE: case 'a': case 'b': ++win; break;
        case 0xC5: case 0xC9: case 0xCE: case 0xCF: ++koi; break;
        default: break;
        }
    }
    CodePageGuess g;
    // A tie goes to DOS. KOI8 must beat both other counts: 2 DOS, 5 Windows and 9 KOI8 give KOI8;
    // without the 9 the flag is false and the pane shows WIN.
    g.dos = dos >= win;
    g.pane = (koi > dos && koi > win) ? QStringLiteral("KOI8") : QStringLiteral("WIN");
    return g;
}

CodePageGuess GuessCodePageOfFile(const QString& fileName) {
    // A new document has no file yet: there is nothing to open.
    if (fileName.isEmpty()) return GuessCodePage({});
    QFile file(fileName);
    // A file that cannot be opened is treated like an empty one, without an error.
    if (!file.open(QIODevice::ReadOnly)) return GuessCodePage({});
    return GuessCodePage(file.read(kGuessBytes));
}

// The loaded text comes first: an RTF signature outranks any guess. Then KOI8 and UTF-8 are taken
// from the guess, and only otherwise does its DOS flag choose between the last two.
// ConvertLoadedFileToWin1251 compares these exact strings.
QString CodePagePaneText(const CodePageGuess& guess, QStringView loadedText) {
    if (loadedText.startsWith(u"{\\rtf")) return QStringLiteral("RTF(ANSI)");
    if (guess.pane == QLatin1String("KOI8") || guess.pane == QLatin1String("UTF-8")) return guess.pane;
    return guess.dos ? QStringLiteral("DOS") : QStringLiteral("WIN");
}

// Only the RTF text gets the wider pane, so its string must stay equal to the one returned above.
int CodePagePaneWidth(const QString& paneText) { return paneText == QLatin1String("RTF(ANSI)") ? 65 : 35; }

} // namespace texttools
