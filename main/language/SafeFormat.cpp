/*
 * Substitutes ready-made strings into a pattern in one pass from left to right. PlaceholderLength
 * measures each candidate, SafeFormat compares it with the next argument's spec, and SpecWidth
 * supplies the padding. The values are already text, so the type letter is matched but not
 * interpreted. A mismatch drops the partial output and returns the pattern.
 */
#include "main/language/SafeFormat.h"

#include <vector>

namespace language {
namespace {

// Length of the placeholder starting at pattern[at] ('%'), 0 when none starts there.
// Accepts the forms of the class library's Format: %[index:][-][width][.precision]type.
qsizetype PlaceholderLength(const QString& pattern, qsizetype at) {
    qsizetype i = at + 1;
    const auto digits = [&] {
        while (i < pattern.size() && pattern[i].isDigit() && pattern[i].unicode() < 128) ++i;
    };
    const qsizetype indexStart = i;
    digits();
    // Digits are an index only when a colon follows; otherwise the scan goes back and reads them
    // as the width, as in "%3d".
    if (i < pattern.size() && pattern[i] == ':' && i > indexStart) ++i;
    else i = indexStart;
    if (i < pattern.size() && pattern[i] == '-') ++i;
    digits();
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        digits();
    }
    if (i < pattern.size() && pattern[i].unicode() < 128 && pattern[i].isLetter()) return i + 1 - at;
    return 0;
}

// Without digits the width is 0, which pads nothing.
int SpecWidth(const QString& spec, bool& leftAligned) {
    qsizetype i = 1;
    leftAligned = i < spec.size() && spec[i] == '-';
    if (leftAligned) ++i;
    int width = 0;
    while (i < spec.size() && spec[i].isDigit()) width = width * 10 + (spec[i++].unicode() - '0');
    return width;
}

} // namespace

FormatArg FormatArg::Number(long long value, int width) {
    // arg() replaces the %1 behind the first percent sign, so width 3 gives "%3d".
    return {width > 0 ? QStringLiteral("%%1d").arg(width) : QStringLiteral("%d"), QString::number(value)};
}

QString SafeFormat(const QString& pattern, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> list(args);
    QString out;
    out.reserve(pattern.size());
    size_t next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        const qsizetype len = PlaceholderLength(pattern, i);
        if (len == 0) {
            out += pattern[i];
            continue;
        }
        const QString spec = pattern.mid(i, len);
        if (next >= list.size() || spec != list[next].spec) return pattern;
        bool left = false;
        const int width = SpecWidth(spec, left);
        const QString& value = list[next++].value;
        out += left ? value.leftJustified(width) : value.rightJustified(width);
        // The loop's own ++i makes the last step past the placeholder.
        i += len - 1;
    }
    return out;
}

} // namespace language
