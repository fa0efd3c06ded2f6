/*
 * Shifts colours by hue and HSL lightness, and finds colours that stay legible on a background.
 * Palettes and style sheets both go through ShiftColour, so the same settings change a colour
 * alike in either. ShiftStyleSheet is a small scanner that rewrites colour tokens and copies
 * everything else. ReadableOn is separate from the shifts and relies on ContrastRatio for every
 * decision.
 */
#include "theme/ColorShift.h"

#include <QRegularExpression>

#include <cmath>

#include <algorithm>

namespace theme {

QColor ShiftHue(const QColor& colour, int degrees) {
    if (degrees == 0 || !colour.isValid()) return colour;
    float h = 0, s = 0, l = 0, a = 0;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    if (h < 0) return colour;  // grey
    // The remainder of a negative number is negative in C++, hence the extra 360: hue 10 turned by
    // -30 gives -20, then 340, while 350 turned by 30 gives 20.
    const int turn = ((qRound(h * 360) + degrees) % 360 + 360) % 360;
    return QColor::fromHslF(turn / 360.0f, s, l, a).toRgb();
}

QColor ShiftBrightness(const QColor& colour, int amount) {
    if (amount == 0 || !colour.isValid()) return colour;
    float h = 0, s = 0, l = 0, a = 0;
    colour.toHsl().getHslF(&h, &s, &l, &a);
    // The amount is on a 0 to 255 scale and lightness on 0 to 1: 51 adds 0.2, and 0.9 would stop
    // at 1.
    const float lifted = std::clamp(l + float(amount) / 255.0f, 0.0f, 1.0f);
    // Grey reports a negative hue; 0 takes its place and does not show, since the saturation is 0.
    return QColor::fromHslF(h < 0 ? 0 : h, s, lifted, a).toRgb();
}

QColor ShiftColour(const QColor& colour, int hue, int brightness) {
    return ShiftBrightness(ShiftHue(colour, hue), brightness);
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB gamma, because luminance is a weighted sum of linear light.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of arguments does not matter. The 0.05 keeps the divisor
    // above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& wanted, double minimum) {
    if (ContrastRatio(background, wanted) >= minimum) return wanted;
    // Takes the extreme with more contrast. At worst, where black and white tie, both give about
    // 4.58, so the default minimum of 4.5 can be met on any opaque background.
    const QColor target = ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    // Blends in steps of 5% and returns the first colour that passes, which keeps it close to the
    // wanted one; step 20 is the target itself.
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor c = QColor::fromRgbF(wanted.redF() + (target.redF() - wanted.redF()) * t,
                                          wanted.greenF() + (target.greenF() - wanted.greenF()) * t,
                                          wanted.blueF() + (target.blueF() - wanted.blueF()) * t);
        if (ContrastRatio(background, c) >= minimum) return c;
    }
    return target;
}

QPalette ShiftPalette(const QPalette& palette, int hue, int brightness) {
    if (hue == 0 && brightness == 0) return palette;
    QPalette shifted = palette;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            // NoRole falls within the counted range but stands for no colour.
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
    // Counts open braces, so nested blocks work; a stray closing brace cannot take it below zero.
    int depth = 0;
    for (qsizetype i = 0; i < sheet.size();) {
        const QChar c = sheet[i];
        if (c == QLatin1Char('{')) ++depth;
        else if (c == QLatin1Char('}') && depth > 0) --depth;
        else if (c == QLatin1Char('#') && depth > 0) {
            // Matches only at this '#'. The lookahead refuses longer tokens, so an eight-digit
            // colour is copied unchanged instead of having its first six digits shifted.
            const QRegularExpressionMatch m =
                colourToken.match(sheet, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                // The result is written with six digits, so "#abc" is read as "#aabbcc" and grows;
                // the scan resumes after the original token.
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
