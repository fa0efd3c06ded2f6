/*
 * Converts between Windows-1251 bytes and UTF-16 and applies the code page's own case rules. Bytes
 * below 128 are ASCII and map to themselves; the upper half goes through a table, and a reverse
 * table is derived from it on first use. Case mapping takes each character to its byte, maps the
 * byte and converts it back, so characters outside the code page pass unchanged. Comparison builds
 * on the lower-case form.
 */
#include "Cp1251.h"

#include <array>

namespace text {
namespace {

// Indexed by byte minus 128: byte 0xC0 is entry 64, U+0410. The reverse table is filled from here,
// so the values must stay distinct.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Reverse lookup built once: Unicode (BMP) -> byte, 0 meaning "none" (byte 0 maps only from U+0000).
struct Reverse {
    // One slot for every 16-bit code unit, so a lookup needs no range check.
    std::array<unsigned char, 0x10000> table{};
    Reverse() {
        // Starts at 1, since slot 0 could only hold 0, which means "none"; CharToCp1251 handles
        // U+0000 itself.
        for (int i = 1; i < 128; ++i) table[i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 128; ++i) table[kHigh[i]] = static_cast<unsigned char>(128 + i);
    }
};
const Reverse& reverse() {
    // A local static is built on the first call, once even if several threads arrive together.
    static const Reverse r;
    return r;
}

// Case pairs of the upper half: index of upper byte -> lower byte.
unsigned char upperOf(unsigned char b) {
    if (b >= 'a' && b <= 'z') return b - 32;
    // This block lies 32 above its capitals: 0xE0 becomes 0xC0 and 0xFF becomes 0xDF.
    if (b >= 0xE0) return b - 32;  // а..я -> А..Я
    switch (b) {
    case 0x90: return 0x80;  // ђ Ђ
    case 0x83: return 0x81;  // ѓ Ѓ
    case 0x9A: return 0x8A;  // љ Љ
    case 0x9C: return 0x8C;  // њ Њ
    case 0x9D: return 0x8D;  // ќ Ќ
    case 0x9E: return 0x8E;  // ћ Ћ
    case 0x9F: return 0x8F;  // џ Џ
    case 0xA2: return 0xA1;  // ў Ў
    case 0xBC: return 0xA3;  // ј Ј
    case 0xB4: return 0xA5;  // ґ Ґ
    case 0xB8: return 0xA8;  // ё Ё
    case 0xBA: return 0xAA;  // є Є
    case 0xBF: return 0xAF;  // ї Ї
    case 0xB3: return 0xB2;  // і І
    case 0xBE: return 0xBD;  // ѕ Ѕ
    default: return b;
    }
}
unsigned char lowerOf(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return b + 32;
    if (b >= 0xC0 && b <= 0xDF) return b + 32;
    // Inverts upperOf by trying each upper-half byte, so a pair listed there works both ways. For
    // 0xA8 the loop finds 0xB8. A capital is its own upperOf, so without the `lower != b` test
    // 0xA8 would match itself first.
    for (int lower = 0x80; lower < 0x100; ++lower)
        if (lower != b && upperOf(static_cast<unsigned char>(lower)) == b) return static_cast<unsigned char>(lower);
    return b;
}

// Each code unit is replaced by one code unit, so the length never changes.
QString mapCase(const QString& s, unsigned char (*fn)(unsigned char)) {
    QString out = s;
    for (QChar& c : out) {
        unsigned char b;
        if (CharToCp1251(c, b)) c = Cp1251ToChar(fn(b));
    }
    return out;
}

} // namespace

QChar Cp1251ToChar(unsigned char byte) {
    return byte < 128 ? QChar(byte) : QChar(kHigh[byte - 128]);
}

bool CharToCp1251(QChar ch, unsigned char& byte) {
    char16_t u = ch.unicode();
    if (u == 0) { byte = 0; return true; }
    unsigned char b = reverse().table[u];
    // On failure the caller's byte is left unset.
    if (b == 0) return false;
    byte = b;
    return true;
}

QString FromCp1251(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = Cp1251ToChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

// A lone surrogate gets its own replacement, but a full pair gets one, so the result can be
// shorter than the text: an emoji of two units becomes a single '?'.
QByteArray ToCp1251(const QString& text, char replacement) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        unsigned char b;
        if (CharToCp1251(c, b)) {
            out.append(static_cast<char>(b));
        } else {
            out.append(replacement);
            // a surrogate pair is one character: one replacement
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    return out;
}

// An empty text fits. Stops at the first character without a byte.
bool FitsCp1251(const QString& text) {
    unsigned char b;
    for (QChar c : text)
        if (!CharToCp1251(c, b)) return false;
    return true;
}

QString AnsiUpperCase(const QString& text) { return mapCase(text, upperOf); }
QString AnsiLowerCase(const QString& text) { return mapCase(text, lowerOf); }

int AnsiCompareText(const QString& a, const QString& b) {
    // Orders by code unit after lowering, not alphabetically: ё (U+0451) sorts after я (U+044F).
    return QString::compare(AnsiLowerCase(a), AnsiLowerCase(b));
}

} // namespace text
