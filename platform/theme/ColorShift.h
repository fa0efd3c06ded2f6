#pragma once
// Hue and brightness shifts of a skin. The hue shift turns every colour's hue by that many
// degrees (a colour without hue, grey, keeps it); the brightness shift adds that much to
// the HSL lightness (0 to 255), clamped. A negative shift, which only the options file can
// hold, turns back or darkens. Shifts of 0 leave a colour exactly as it was.
#include <QColor>
#include <QPalette>
#include <QString>

namespace theme {

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The wanted colour, moved towards black or white (whichever its background is further
// from) until it reads at least `minimum` against the background.
QColor ReadableOn(const QColor& background, const QColor& wanted, double minimum = 4.5);

QColor ShiftHue(const QColor& colour, int degrees);
QColor ShiftBrightness(const QColor& colour, int amount);
QColor ShiftColour(const QColor& colour, int hue, int brightness);
// Every colour of every group and role.
QPalette ShiftPalette(const QPalette& palette, int hue, int brightness);
// Every "#RRGGBB" and "#RGB" colour in a style sheet; the rest of the text is kept.
QString ShiftStyleSheet(const QString& sheet, int hue, int brightness);

} // namespace theme
