/*
 * Converts between packed colour integers and QColor. SystemColorIndex decides which of two paths
 * a value takes: plain colours are unpacked byte by byte, while system colours are looked up in
 * the current application palette, so their result can change with the theme.
 */
#include "Graphics.h"

#include <QApplication>
#include <QPalette>

namespace vcl {

bool IsSystemColor(TColor color) { return SystemColorIndex(color) >= 0; }

int SystemColorIndex(TColor color) {
    // Unsigned, because system colours are negative as TColor. 0x8000000F and 0xFF00000F both give
    // 15; clNone has the top byte 0x1F and gives -1.
    const auto u = static_cast<std::uint32_t>(color);
    if ((u & 0xFF000000u) == 0x80000000u || (u & 0xFF000000u) == 0xFF000000u) return static_cast<int>(u & 0xFF);
    return -1;
}

QColor ColorToQColor(TColor color) {
    const int index = SystemColorIndex(color);
    if (index < 0) {
        const auto u = static_cast<std::uint32_t>(color);
        // Red sits in the lowest byte: clMaroon, 0x000080, becomes (128, 0, 0).
        return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
    }
    const QPalette pal = QApplication::palette();
    // Several indexes share one palette role, so the index cannot be recovered from the resulting
    // colour.
    switch (index) {
    case 5: return pal.color(QPalette::Base);                                 // window
    case 6: case 10: case 11: case 16: return pal.color(QPalette::Mid);      // frames, shadow
    case 7: case 8: return pal.color(QPalette::Text);                        // menu text, window text
    case 9: case 14: return pal.color(QPalette::HighlightedText);            // caption text, highlight text
    case 2: case 13: case 26: case 27: case 29: return pal.color(QPalette::Highlight);
    case 15: case 4: case 30: case 0: return pal.color(QPalette::Button);    // button face, menu, scroll bar
    case 17: case 19: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: case 22: return pal.color(QPalette::Light);
    case 21: return pal.color(QPalette::Dark);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 1: case 12: return pal.color(QPalette::Window);
    default: return pal.color(QPalette::Window);
    }
}

TColor QColorToColor(const QColor& color) {
    // Colours held in another model, such as HSV, are converted first. Orange (255, 128, 0) then
    // packs to 0x0080FF.
    const QColor c = color.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

} // namespace vcl
