#pragma once
// Colour values as the system stores them: 0x00BBGGRR for plain colours; system colours
// as 0x80000000 plus the index (stored negative) or 0xFF000000 plus the index.
#include <QColor>
#include <cstdint>

namespace vcl {

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

bool IsSystemColor(TColor color);
// The system colour index of a system colour (either form); -1 for a plain colour.
int SystemColorIndex(TColor color);
// Plain colours exactly; system colours through the application palette.
QColor ColorToQColor(TColor color);
// Always a plain colour (alpha dropped).
TColor QColorToColor(const QColor& color);

} // namespace vcl
