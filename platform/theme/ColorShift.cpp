#include "theme/ColorShift.h"

#include <QRegularExpression>

#include <algorithm>

namespace theme {

QColor ShiftHue(const QColor& colour, int degrees) {
    if (degrees == 0 || !colour.isValid()) return colour;
    float h = 0, s = 0, l = 0, a = 0;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    if (h < 0) return colour;  // grey
    const int turn = ((qRound(h * 360) + degrees) % 360 + 360) % 360;
    return QColor::fromHslF(turn / 360.0f, s, l, a).toRgb();
}

QColor ShiftBrightness(const QColor& colour, int amount) {
    if (amount == 0 || !colour.isValid()) return colour;
    float h = 0, s = 0, l = 0, a = 0;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    const float lifted = std::clamp(l + float(amount) / 255.0f, 0.0f, 1.0f);
    return QColor::fromHslF(h < 0 ? 0 : h, s, lifted, a).toRgb();
}

QColor ShiftColour(const QColor& colour, int hue, int brightness) {
    return ShiftBrightness(ShiftHue(colour, hue), brightness);
}

QPalette ShiftPalette(const QPalette& palette, int hue, int brightness) {
    if (hue == 0 && brightness == 0) return palette;
    QPalette shifted = palette;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            if (role == QPalette::NoRole) continue;
            shifted.setColor(group, role, ShiftColour(palette.color(group, role), hue, brightness));
        }
    }
    return shifted;
}

QString ShiftStyleSheet(const QString& sheet, int hue, int brightness) {
    if (hue == 0 && brightness == 0) return sheet;
    // Only inside declaration blocks: outside them "#abc" is a selector, not a colour.
    static const QRegularExpression colourToken(QStringLiteral("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-zA-Z_-])"));
    QString out;
    out.reserve(sheet.size());
    int depth = 0;
    for (qsizetype i = 0; i < sheet.size();) {
        const QChar c = sheet[i];
        if (c == QLatin1Char('{')) ++depth;
        else if (c == QLatin1Char('}') && depth > 0) --depth;
        else if (c == QLatin1Char('#') && depth > 0) {
            const QRegularExpressionMatch m =
                colourToken.match(sheet, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                out += ShiftColour(QColor(m.captured(0)), hue, brightness).name();
                i = m.capturedEnd();
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace theme
