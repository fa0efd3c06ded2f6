#pragma once
// Colour texts of the wizard's colour fields: "#RRGGBB" <-> colour values.
#include "vcl/Graphics.h"

#include <QString>

namespace vaskel::web {

// When the text begins with '#', every '#' in it is removed; otherwise it is unchanged.
QString StripLeadingHash(const QString& text);
// Black when fewer than six characters remain after StripLeadingHash; characters after the
// sixth are ignored. A character that is not hexadecimal raises vcl::Exception.
vcl::TColor HexColorToColor(const QString& text);
// "#" and red, green, blue as two upper-case hexadecimal digits; system colours are
// resolved to their current value first.
QString ColorToHexText(vcl::TColor color);

} // namespace vaskel::web
