/*
 * Converts between colour-field text and colour values, whose byte order is the reverse of the
 * text's.
 */
#include "WebColors.h"

#include "vcl/SysUtils.h"

#include <algorithm>

namespace vaskel::web {

QString StripLeadingHash(const QString& text) {
    if (!text.startsWith(QLatin1Char('#'))) return text;
    QString stripped = text;
    // Inner signs go too: "#12#34" becomes "1234".
    stripped.remove(QLatin1Char('#'));
    return stripped;
}

vcl::TColor HexColorToColor(const QString& text) {
    const QString digits = StripLeadingHash(text);
    if (digits.size() < 6) return vcl::clBlack;
    // Blue, green, red: the colour value keeps red in the low byte.
    const QString number = QLatin1Char('$') + digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
    // Hexadecimal digits only: no sign, no prefix, no blanks.
    const auto isHexDigit = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    };
    if (!std::all_of(number.begin() + 1, number.end(), isHexDigit))
        throw vcl::Exception(QStringLiteral("'%1' is not a valid integer value").arg(number));
    // Six checked digits always fit, so no conversion flag is needed.
    const uint value = number.mid(1).toUInt(nullptr, 16);
    return static_cast<vcl::TColor>(value);
}

QString ColorToHexText(vcl::TColor color) {
    // ColorToQColor does the byte swap back, so red can be written first.
    const QColor rgb = vcl::ColorToQColor(color);
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace vaskel::web
