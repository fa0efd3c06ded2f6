/*
 * Converts text between byte encodings and UTF-16 and finds the code page for a name or a font
 * charset number. Decode and Encode choose one of three roads by page number: Qt for UTF-8, iconv
 * for four East Asian pages, and a 128-entry table of the upper half for single-byte pages.
 * UpperHalf supplies those tables, and encoding uses a reverse table derived from them and cached
 * per page. CharsetNamedIn extracts a name that FindCodePage can turn into a number.
 */
#include "CodePages.h"

#include "text/Cp1251.h"

#include <QRegularExpression>

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace codepages {
namespace {

struct PageEntry {
    int number;
    const char16_t* upper;
    std::array<const char*, 4> names;
};

#include "CodePageTables.inc"

// Index i stands for byte 0x80 + i, the same layout as the upper tables of the other pages, so
// byte 0xC0 is at index 0x40.
struct Cp1251Half {
    std::array<char16_t, 128> table{};
    Cp1251Half() {
        for (int i = 0; i < 128; ++i) table[i] = text::Cp1251ToChar(static_cast<unsigned char>(0x80 + i)).unicode();
    }
};

const char16_t* cp1251Half() {
    static const Cp1251Half half;
    return half.table.data();
}

const PageEntry* findEntry(int number) {
    for (const PageEntry& e : kPages)
        if (e.number == number) return &e;
    return nullptr;
}

// Reverse table, Unicode BMP -> byte (0 = none), built on first use per page.
using Reverse = std::array<unsigned char, 0x10000>;
// Returns null for a page without an upper half, before a cache slot is made for it. Tables take
// 64 KiB each and are never dropped, so the pointer remains valid after the lock is released.
const Reverse* reverseOf(int number) {
    static std::mutex mutex;
    static std::unordered_map<int, std::unique_ptr<Reverse>> cache;
    const char16_t* upper = UpperHalf(number);
    if (!upper) return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[number];
    if (!slot) {
        slot = std::make_unique<Reverse>();
        slot->fill(0);
        // Starts at 1 because 0 means "no byte" in this table. Callers therefore handle characters
        // below 0x80, including NUL, before looking here.
        for (int i = 1; i < 128; ++i) (*slot)[i] = static_cast<unsigned char>(i);
        // the first byte wins where a page maps two bytes to one character
        for (int i = 127; i >= 0; --i) (*slot)[upper[i]] = static_cast<unsigned char>(0x80 + i);
    }
    return slot.get();
}

// Null means the page does not go through iconv; Decode, Encode and IsSupported all rely on that.
const char* iconvName(int codePage) {
    switch (codePage) {
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    default: return nullptr;
    }
}

// Makes spellings comparable: "Windows-1251" and "windows_1251" both become "windows1251".
QString normalise(QStringView name) {
    QString out;
    for (QChar c : name)
        if (c != u'-' && c != u'_' && c != u' ') out.append(c.toLower());
    return out;
}

// If iconv lacks the encoding, the bytes are read as 1252, which has no iconv name and so cannot
// lead back here.
QString iconvDecode(const char* name, QByteArrayView bytes) {
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return Decode(1252, bytes);
    QString out;
    // Four output bytes per input byte leave room for a surrogate pair from every byte; 10 bytes
    // of input get 56.
    QByteArray buffer(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = buffer.data();
    size_t outLeft = static_cast<size_t>(buffer.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) break;
            // an invalid or cut-off sequence: one replacement character, go on after it
            if (outLeft < 2) break;
            *outPtr++ = '\xFD';
            *outPtr++ = '\xFF';
            outLeft -= 2;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    const qsizetype produced = outPtr - buffer.data();
    return QString(reinterpret_cast<const QChar*>(buffer.constData()), produced / 2);
}

// Converts one UTF-16 unit per call, so a failure costs one replacement and the rest of the text
// goes on.
QByteArray iconvEncode(const char* name, QStringView text, char replacement) {
    iconv_t cd = iconv_open(name, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray(text.size(), replacement);
    QByteArray out;
    out.reserve(text.size() * 2);
    char buffer[8];
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t unit = text[i].unicode();
        char in[2];
        std::memcpy(in, &unit, 2);
        char* inPtr = in;
        size_t inLeft = 2;
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            // Puts the converter back in its initial state, so a failed unit cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.append(replacement);
        } else {
            out.append(buffer, outPtr - buffer);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

// Returns 0 for an empty, unknown or unsupported name. Plain numbers are settled before the
// aliases, so "866" is accepted or refused by IsSupported alone.
int FindCodePage(QStringView name) {
    const QString n = normalise(name);
    if (n.isEmpty()) return 0;
    if (n == u"utf8") return kUtf8;
    if (n == u"windows1251" || n == u"cp1251" || n == u"win1251" || n == u"1251") return 1251;
    bool ok = false;
    const int number = n.toInt(&ok);
    if (ok) return IsSupported(number) ? number : 0;
    // Aliases are normalised as well, so their punctuation and case in the table do not matter.
    for (const PageEntry& e : kPages)
        for (const char* alias : e.names)
            if (alias && normalise(QString::fromLatin1(alias)) == n) return e.number;
    return 0;
}

bool IsSingleByte(int codePage) { return UpperHalf(codePage) != nullptr; }

bool IsSupported(int codePage) {
    return codePage == kUtf8 || IsSingleByte(codePage) || iconvName(codePage) != nullptr;
}

// Page 1251 is answered from its own table before kPages is searched. Null marks a page that is
// not single-byte.
const char16_t* UpperHalf(int codePage) {
    if (codePage == 1251) return cp1251Half();
    const PageEntry* e = findEntry(codePage);
    return e ? e->upper : nullptr;
}

QString Decode(int codePage, QByteArrayView bytes) {
    if (codePage == kUtf8) return QString::fromUtf8(bytes);
    if (const char* name = iconvName(codePage)) return iconvDecode(name, bytes);
    const char16_t* upper = UpperHalf(codePage);
    // Unknown pages are read as 1252, so kPages must contain that page.
    if (!upper) upper = UpperHalf(1252);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = b < 0x80 ? QChar(b) : QChar(upper[b - 0x80]);
    }
    return out;
}

// Leaves byte untouched when it returns false, which includes any non-ASCII character on a page
// without an upper half.
bool EncodeChar(int codePage, QChar ch, unsigned char& byte) {
    const char16_t u = ch.unicode();
    if (u < 0x80) {
        byte = static_cast<unsigned char>(u);
        return true;
    }
    const Reverse* r = reverseOf(codePage);
    if (!r || (*r)[u] == 0) return false;
    byte = (*r)[u];
    return true;
}

QByteArray Encode(int codePage, QStringView text, char replacement) {
    if (codePage == kUtf8) return text.toUtf8();
    if (const char* name = iconvName(codePage)) return iconvEncode(name, text, replacement);
    QByteArray out;
    out.reserve(text.size());
    // Fetched once for the whole text, since each call takes the lock. Null for an unknown page,
    // where everything above 0x7F becomes the replacement.
    const Reverse* r = reverseOf(codePage);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (r && (*r)[u] != 0) {
            out.append(static_cast<char>((*r)[u]));
        } else {
            out.append(replacement);
            // a surrogate pair is one character: one replacement
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    return out;
}

// Two results are not pages: -1 for the default or an unlisted charset, and 0 for symbol fonts.
// Callers must test for both before decoding.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 1: return -1;  // default charset: keep the document's page
    case 2: return 0;   // symbol
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 437;
    default: return -1;
    }
}

// Takes the first match, with or without an opening quote: charset="koi8-r" gives koi8-r. Without
// a match the string is empty, which FindCodePage turns into 0.
QString CharsetNamedIn(QStringView text) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charset.match(text.toString());
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace codepages
