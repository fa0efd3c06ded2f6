/*
 * Holds text transformations that take a string, byte array or line list and return a new one.
 * Case, title case, transliteration and keyboard layout work character by character, and
 * characters without a mapping pass through unchanged. The remaining functions remap Windows-1251
 * bytes, extract the text of RTF source and drop repeated lines.
 */
#include "TextRewrite.h"

#include "richview/Rtf.h"
#include "text/Cp1251.h"

#include <QHash>
#include <QSet>

namespace texttools {

QString ToUpperCase(const QString& text) { return text::AnsiUpperCase(text); }
QString ToLowerCase(const QString& text) { return text::AnsiLowerCase(text); }

bool IsTitleSeparator(QChar ch) {
    static const QString separators = QStringLiteral(" _;.,1234567890");
    return separators.contains(ch);
}

namespace {
QString charCase(QChar ch, bool upper) {
    return upper ? text::AnsiUpperCase(QString(ch)) : text::AnsiLowerCase(QString(ch));
}

// The characters not chosen for upper case are lowered, not left alone. "ab cd" becomes "Ab Cd"
// with true and "aB cD" with false, since the comparison flips the choice for both groups.
QString titleCase(const QString& text, bool upperAfterSeparator) {
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const bool afterSeparator = k == 0 || IsTitleSeparator(text[k - 1]);
        out += charCase(text[k], afterSeparator == upperAfterSeparator);
    }
    return out;
}
} // namespace

QString ToTitleCase(const QString& text) { return titleCase(text, true); }
QString ToInvertedTitleCase(const QString& text) { return titleCase(text, false); }

// `lower`, `upper` and `latin` are parallel: an index found in either alphabet selects the Latin
// text, so their order must change together.
QString TransliterateCyrillic(const QString& text) {
    static const QString lower = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщьыъэюя");
    static const QString upper = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ");
    static const char* const latin[] = {"a", "b", "v", "g", "d", "e", "yo", "zh", "z", "i", "y",
                                        "k", "l", "m", "n", "o", "p", "r", "s", "t", "u", "f",
                                        "kh", "ts", "ch", "sh", "shch", "'", "y", "'", "e", "yu", "ya"};
    QString out;
    out.reserve(text.size() * 2);
    for (QChar ch : text) {
        if (const qsizetype i = lower.indexOf(ch); i >= 0) {
            out += QLatin1String(latin[i]);
        } else if (const qsizetype j = upper.indexOf(ch); j >= 0) {
            QString t = QLatin1String(latin[j]);
            // Just the first letter is raised, so "Щ" becomes "Shch"; an apostrophe is not
            // affected.
            t[0] = t[0].toUpper();
            out += t;
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {
// Latin-layout key -> Russian letter; the first pair of a character wins.
const QHash<QChar, QChar>& latinToRussian() {
    static const QHash<QChar, QChar> map = [] {
        // pairs of a Latin-layout key and the Russian letter on it
        const QString pairs = QStringLiteral(
            "fа,бrкlдtеaфuг[хbиqйkлvмyнjоgпhрcсnтeуdв'эpз;жiшoщwц]ъmь.юzяxч`ёsы"
            "FАRКLДTЕAФUГBИQЙKЛVМYНJОGПHРCСNТEУDВ\"ЭPЗIШOЩWЦMЬ>ЮZЯXЧ~ЁSЫ");
        QHash<QChar, QChar> m;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            if (!m.contains(pairs[i])) m.insert(pairs[i], pairs[i + 1]);
        return m;
    }();
    return map;
}

const QHash<QChar, QChar>& russianToLatin() {
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        for (auto it = latinToRussian().cbegin(); it != latinToRussian().cend(); ++it)
            if (!m.contains(it.value())) m.insert(it.value(), it.key());
        // the capitals of these keys come from the unshifted key
        m[QChar(u'Б')] = QLatin1Char(',');
        m[QChar(u'Х')] = QLatin1Char('[');
        m[QChar(u'Ж')] = QLatin1Char(';');
        m[QChar(u'Ъ')] = QLatin1Char(']');
        return m;
    }();
    return map;
}
} // namespace

// The direction is chosen per character, so mixed text is swapped both ways at once. "ghbdtn"
// becomes "привет", and a comma becomes "б".
QChar SwapLayoutChar(QChar ch) {
    const bool russianLetter = ch >= QChar(u'А') && ch <= QChar(u'я');  // bytes 0xC0..0xFF
    const auto& map = russianLetter ? russianToLatin() : latinToRussian();
    return map.value(ch, ch);
}

QString SwapKeyboardLayout(const QString& text) {
    QString out = text;
    for (QChar& ch : out) ch = SwapLayoutChar(ch);
    return out;
}

// Moves Windows-1251 Cyrillic to its DOS 866 places. Letters 0xC0..0xEF land on 0x80..0xAF, but
// the last sixteen go to 0xE0..0xEF, so they need a different offset: 0xF0 becomes 0xE0. Carriage
// returns become spaces.
QByteArray AnsiToAscii(const QByteArray& cp1251) {
    QByteArray out = cp1251;
    for (char& c : out) {
        // Plain char may be signed, which would make the comparisons with values above 0x7F fail.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r') c = ' ';
        else if (b >= 0xC0 && b <= 0xEF) c = char(b - 0x40);
        else if (b >= 0xF0) c = char(b - 0x10);
        else if (b == 0xA8) c = char(0xF0);
        else if (b == 0xB8) c = char(0xF1);
    }
    return out;
}

QString RtfSourceToPlainText(const QString& text) {
    if (!text.startsWith(QLatin1String("{\\rtf"))) return text;
    return richview::RtfToPlainText(text::ToCp1251(text));
}

// The first occurrence stays in its place. Lines are compared exactly, so case and trailing spaces
// count, and of several empty lines one remains.
QStringList RemoveDuplicateLines(const QStringList& lines) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& line : lines) {
        if (seen.contains(line)) continue;
        seen.insert(line);
        out << line;
    }
    return out;
}

// One break style is chosen for the whole result, CRLF before CR before LF. "a\r\nb\na" therefore
// becomes "a\r\nb".
QString RemoveDuplicateLines(const QString& text) {
    QString breakText = QStringLiteral("\r\n");
    if (!text.contains(breakText)) breakText = text.contains(QLatin1Char('\r')) ? QStringLiteral("\r") : QStringLiteral("\n");
    QString normal = text;
    // CRLF has to be replaced first; otherwise its CR would turn into a second line feed and add
    // empty lines.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return RemoveDuplicateLines(normal.split(QLatin1Char('\n'))).join(breakText);
}

} // namespace texttools
