/*
 * Turns sizes, widths and stored texts into layout decisions. Nothing here keeps state or touches
 * a window, so the caller measures, asks and applies the answer itself. The preset choosers try
 * PresetForText first and use the screen width only for a resolution that is not listed.
 * ParseNormalPos and NormalPosText share one text format and must change together.
 */
#include "main/layout/LayoutCore.h"

#include <QStringList>
#include <algorithm>

namespace layout {

QString ScreenSizeText(int width, int height) { return QString::number(width) + QLatin1Char('x') + QString::number(height); }

Preset PresetForText(const QString& screenSizeText) {
    // The index doubles as the Preset value, so kPresetResolutions must keep the enum's order:
    // 800x600 sits at index 1, which is Preset800x600.
    for (int i = 0; i < static_cast<int>(kPresetResolutions.size()); ++i)
        if (screenSizeText == QLatin1String(kPresetResolutions[i])) return static_cast<Preset>(i);
    return NoPreset;
}

Preset ComparisonPreset(const QString& screenSizeText, int screenWidth) {
    const Preset exact = PresetForText(screenSizeText);
    if (exact != NoPreset) return exact;
    return screenWidth < 1024 ? Preset800x600 : Preset1024x768;
}

Preset FirstTuningPreset(const QString& screenSizeText, int screenWidth) {
    const Preset exact = PresetForText(screenSizeText);
    if (exact != NoPreset) return exact;
    if (screenWidth < 640) return Preset640x480;
    if (screenWidth < 1024) return Preset800x600;
    if (screenWidth > 1024) return Preset1024x768;
    return NoPreset;
}

std::optional<OverflowDecision> OverflowForWidth(int w) {
    // Rows by the width they start below; each row shows a run of items from the end of the menu.
    struct Row {
        int below;
        int firstShown;
    };
    // Keep the widths ascending, because the loop stops at the first row whose limit lies above w.
    static constexpr Row rows[] = {
        {580, Bold},       {605, Italic},      {630, Underline},   {655, Strikeout},      {690, AlignLeft},
        {715, AlignCenter}, {740, AlignRight}, {775, IndentIncrease}, {800, IndentDecrease}, {860, Bullets},
    };
    std::optional<OverflowDecision> decision;
    // From 860 to 880 neither this line nor a row applies, so the menu stays as it was.
    if (w > 880) decision = OverflowDecision{false, std::nullopt};
    // The narrowest matching row is the last test that matches, so it decides.
    for (const Row& row : rows) {
        if (w >= row.below) continue;
        std::array<bool, OverflowItemCount> items{};
        // A width of 700 stops at the 715 row: items 6 (AlignCenter) to 13 show and 0 to 5 hide.
        for (int i = 0; i < OverflowItemCount; ++i) items[i] = i >= row.firstShown;
        decision = OverflowDecision{true, items};
        break;
    }
    return decision;
}

WindowState StoredWindowState(int sizeWindow, bool skinsOn) {
    if (sizeWindow == 1) return WindowState::Maximized;
    if (sizeWindow == 2) return WindowState::Minimized;
    if (sizeWindow == 3) return WindowState::Normal;
    if (skinsOn && sizeWindow > 3) return WindowState::Normal;
    return WindowState::Unchanged;
}

QRect ClampToArea(const QRect& frame, const QRect& available) {
    if (!available.isValid()) return frame;
    const int w = std::min(frame.width(), available.width());
    const int h = std::min(frame.height(), available.height());
    // Shrinking first keeps the upper bound from falling below the lower one, as std::clamp
    // requires. In an area 1920 wide starting at 0, a frame 400 wide at x 1800 moves to 1520.
    const int x = std::clamp(frame.x(), available.left(), available.left() + available.width() - w);
    const int y = std::clamp(frame.y(), available.top(), available.top() + available.height() - h);
    return QRect(x, y, w, h);
}

std::optional<QRect> ParseNormalPos(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
    // The text 100,50,900,650 becomes an 800 by 600 rectangle at 100,50.
    return QRect(v[0], v[1], v[2] - v[0], v[3] - v[1]);
}

// Adds the width to the left edge because QRect::right() is one pixel less than the exclusive edge
// stored here.
QString NormalPosText(const QRect& frame) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(frame.left())
        .arg(frame.top())
        .arg(frame.left() + frame.width())
        .arg(frame.top() + frame.height());
}

int ToggledSidePanelWidth(int currentWidth, int rememberedWidth) {
    if (!IsCollapsedWidth(currentWidth)) return 0;
    return rememberedWidth == 0 ? kSidePanelDefaultExpandWidth : rememberedWidth;
}

} // namespace layout
