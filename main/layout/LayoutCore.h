#pragma once
// Window-free rules of the main window's layout: size presets by screen resolution, the
// overflow menu by window width, the stored window state and the side panel's widths and
// slide steps.
#include <QRect>
#include <QString>
#include <array>
#include <optional>

namespace layout {

// Presets in the order the options file lists them.
enum Preset : int { Preset1024x768 = 0, Preset800x600 = 1, Preset720x576 = 2, Preset640x480 = 3, NoPreset = -1 };
inline constexpr std::array<const char*, 4> kPresetResolutions = {"1024x768", "800x600", "720x576", "640x480"};

// "WIDTHxHEIGHT" in decimal.
QString ScreenSizeText(int width, int height);
// The preset whose resolution text equals the text exactly, or NoPreset.
Preset PresetForText(const QString& screenSizeText);
// Start-up comparison: an unknown resolution takes 800x600 below 1024 pixels, else 1024x768.
Preset ComparisonPreset(const QString& screenSizeText, int screenWidth);
// First tuning: unknown resolutions by width (below 640, below 1024, above 1024); a screen
// exactly 1024 wide with another height gets no preset.
Preset FirstTuningPreset(const QString& screenSizeText, int screenWidth);
// While a preset is applied the window may not be smaller than this.
inline int PresetMinWidth(int presetWidth) { return presetWidth - 40; }

// The fourteen items of the overflow menu, in menu order.
enum OverflowItem : int {
    Bold, Italic, Underline, Strikeout, Separator1, AlignLeft, AlignCenter, AlignRight, AlignJustify, Separator2,
    IndentIncrease, IndentDecrease, Bullets, NonPrinting, OverflowItemCount
};
struct OverflowDecision {
    bool menuVisible = false;
    // Empty: the items keep their visibility.
    std::optional<std::array<bool, OverflowItemCount>> items;
};
// What a window of the given width does to the overflow menu; empty: nothing changes.
std::optional<OverflowDecision> OverflowForWidth(int windowWidth);

// The window state stored at the last exit ("Size_window").
enum class WindowState { Maximized, Minimized, Normal, Unchanged };
// With skins off: 1, 2, 3, anything else unchanged. With skins on the skinned window takes
// normal for 3 and above, unchanged below 1.
WindowState StoredWindowState(int sizeWindow, bool skinsOn);

// A window's outer rectangle moved, and shrunk where it must, so that it lies inside the
// screen's available area.
QRect ClampToArea(const QRect& frame, const QRect& available);
// The form-state text of a normal position: left, top, right, bottom (right and bottom
// exclusive); empty when the text is not four integers or gives no area.
std::optional<QRect> ParseNormalPos(const QString& text);
QString NormalPosText(const QRect& frame);

// Side panel widths.
inline constexpr int kSidePanelDefaultExpandWidth = 213;
inline constexpr int kSidePanelMaxWidth = 320;
inline bool IsCollapsedWidth(int width) { return width == 0 || width == 2; }
// Collapse or expand: a collapsed panel takes the remembered width (213 when none).
int ToggledSidePanelWidth(int currentWidth, int rememberedWidth);

// The lift distance of the side panel's content.
inline int LiftDistance(int mainHeight, int internetHeight, int windowHeight) {
    return mainHeight + internetHeight - windowHeight + 130;
}
// Lower downwards shows only while the content is lifted and no encryption section shows.
inline bool LowerButtonVisible(bool encryptionVisible, int contentTop) { return !encryptionVisible && contentTop < 0; }
// Lift upwards shows while Main shows and the content is lower than Main and Internet together.
inline bool LiftButtonVisible(bool mainVisible, int contentHeight, int mainHeight, int internetHeight) {
    return mainVisible && contentHeight < mainHeight + internetHeight;
}

} // namespace layout
