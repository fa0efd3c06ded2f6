/*
 * Checks the layout rules with plain numbers, strings and rectangles, without opening a window or
 * reading the options file. The rules turn a resolution text and a width into a size preset, a
 * window width into the visible overflow items, a stored number into a window state, and a frame
 * into a place on a screen. Several tests walk a table and stream the row's input after the
 * expectation, so a failure names its row. Width limits are tested on both sides, so moving one by
 * a single pixel breaks a row.
 */
#include "main/layout/LayoutCore.h"

#include <gtest/gtest.h>

using namespace layout;

TEST(LayoutPresets, ExactTextChoosesItsPreset) {
    EXPECT_EQ(PresetForText(QStringLiteral("1024x768")), Preset1024x768);
    EXPECT_EQ(PresetForText(QStringLiteral("800x600")), Preset800x600);
    EXPECT_EQ(PresetForText(QStringLiteral("720x576")), Preset720x576);
    EXPECT_EQ(PresetForText(QStringLiteral("640x480")), Preset640x480);
    // Only the exact text counts.
    EXPECT_EQ(PresetForText(QStringLiteral("1024X768")), NoPreset);
    EXPECT_EQ(PresetForText(QStringLiteral(" 800x600")), NoPreset);
    EXPECT_EQ(PresetForText(QString()), NoPreset);
    EXPECT_EQ(ScreenSizeText(1280, 1024), QStringLiteral("1280x1024"));
    EXPECT_EQ(PresetMinWidth(835), 795);
}

// An exact preset text wins; otherwise 1024 and wider gives the 1024x768 preset and anything
// narrower gives 800x600. "640x480 " has a trailing space, so it is not an exact text and its
// width of 640 leads to 800x600. Even an empty text with width 0 yields a preset here.
TEST(LayoutPresets, OddResolutionsAtStartGoByWidth) {
    struct Case {
        const char* text;
        int width;
        Preset expected;
    } cases[] = {
        {"1280x1024", 1280, Preset1024x768}, {"1024x600", 1024, Preset1024x768}, {"1023x768", 1023, Preset800x600},
        {"800x480", 800, Preset800x600},     {"600x400", 600, Preset800x600},    {"640x480 ", 640, Preset800x600},
        {"720x576", 720, Preset720x576},     {"640x480", 640, Preset640x480},    {"", 0, Preset800x600},
    };
    for (const Case& c : cases) EXPECT_EQ(ComparisonPreset(QString::fromLatin1(c.text), c.width), c.expected) << c.text;
}

// Unlike ComparisonPreset, an unlisted text exactly 1024 wide yields NoPreset, and a width under
// 640 drops to the 640x480 preset. So 1025 gives 1024x768, 640 gives 800x600 and 639 gives
// 640x480.
TEST(LayoutPresets, FirstTuningLeavesAScreenExactly1024WideAlone) {
    struct Case {
        const char* text;
        int width;
        Preset expected;
    } cases[] = {
        {"1024x600", 1024, NoPreset},        {"1024x768", 1024, Preset1024x768}, {"1280x720", 1280, Preset1024x768},
        {"1025x600", 1025, Preset1024x768},  {"1023x600", 1023, Preset800x600},  {"640x400", 640, Preset800x600},
        {"639x400", 639, Preset640x480},     {"720x576", 720, Preset720x576},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstTuningPreset(QString::fromLatin1(c.text), c.width), c.expected) << c.text;
}

namespace {
// The items shown, as a string of '1' and '0' in menu order.
std::string shown(const OverflowDecision& d) {
    std::string s;
    // Dereferences the optional list unchecked, so a caller must first assert that items has a
    // value.
    for (bool b : *d.items) s += b ? '1' : '0';
    return s;
}
} // namespace

TEST(LayoutOverflow, BandBetween860And880ChangesNothing) {
    // Both ends, 860 and 880, belong to the band. An empty result means "leave the menu alone",
    // while 881 returns a real decision that hides the menu.
    for (int w : {860, 861, 870, 879, 880}) EXPECT_FALSE(OverflowForWidth(w).has_value()) << w;
    const auto wide = OverflowForWidth(881);
    ASSERT_TRUE(wide.has_value());
    EXPECT_FALSE(wide->menuVisible);
    EXPECT_FALSE(wide->items.has_value());  // the items keep their visibility
}

// Items enter the menu from the right end of the order as the window narrows. A separator arrives
// together with the items on its left: 774 shows the four from indent+ on, and 739 adds right,
// justify and their separator in one step.
TEST(LayoutOverflow, RowsAtTheirBoundaries) {
    // Order: bold, italic, underline, strikeout, sep, left, centre, right, justify, sep,
    // indent+, indent-, bullets, non-printing.
    struct Case {
        int width;
        const char* items;
    } cases[] = {
        {859, "00000000000011"}, {800, "00000000000011"}, {799, "00000000000111"}, {775, "00000000000111"},
        {774, "00000000001111"}, {740, "00000000001111"}, {739, "00000001111111"}, {715, "00000001111111"},
        {714, "00000011111111"}, {690, "00000011111111"}, {689, "00000111111111"}, {655, "00000111111111"},
        {654, "00011111111111"}, {630, "00011111111111"}, {629, "00111111111111"}, {605, "00111111111111"},
        {604, "01111111111111"}, {580, "01111111111111"}, {579, "11111111111111"}, {0, "11111111111111"},
    };
    for (const Case& c : cases) {
        const auto d = OverflowForWidth(c.width);
        ASSERT_TRUE(d.has_value()) << c.width;
        EXPECT_TRUE(d->menuVisible) << c.width;
        ASSERT_TRUE(d->items.has_value()) << c.width;
        EXPECT_EQ(shown(*d), c.items) << c.width;
    }
}

// Skins change the outcome only for values above 3: 4 is Unchanged without them and Normal with
// them, while 0 stays Unchanged either way.
TEST(LayoutWindowState, StoredValues) {
    struct Case {
        int value;
        bool skins;
        WindowState expected;
    } cases[] = {
        {1, false, WindowState::Maximized}, {2, false, WindowState::Minimized}, {3, false, WindowState::Normal},
        {4, false, WindowState::Unchanged}, {0, false, WindowState::Unchanged}, {-1, false, WindowState::Unchanged},
        {1, true, WindowState::Maximized},  {2, true, WindowState::Minimized},  {3, true, WindowState::Normal},
        {4, true, WindowState::Normal},     {99, true, WindowState::Normal},    {0, true, WindowState::Unchanged},
    };
    for (const Case& c : cases) EXPECT_EQ(StoredWindowState(c.value, c.skins), c.expected) << c.value << ' ' << c.skins;
}

// Widths 0 and 2 count as collapsed and expand to the remembered second argument, or to 213 when
// that is 0. The other widths tried collapse to 0, whatever is remembered.
TEST(LayoutSidePanel, CollapseAndExpandWidths) {
    EXPECT_EQ(ToggledSidePanelWidth(200, 0), 0);
    EXPECT_EQ(ToggledSidePanelWidth(1, 150), 0);  // 1 is no collapsed width
    EXPECT_EQ(ToggledSidePanelWidth(0, 0), 213);
    EXPECT_EQ(ToggledSidePanelWidth(2, 0), 213);
    EXPECT_EQ(ToggledSidePanelWidth(0, 150), 150);
    EXPECT_EQ(ToggledSidePanelWidth(2, 260), 260);
}

TEST(LayoutSidePanel, SlideButtonRules) {
    EXPECT_EQ(LiftDistance(400, 120, 600), 50);
    EXPECT_FALSE(LowerButtonVisible(false, 0));
    EXPECT_TRUE(LowerButtonVisible(false, -2));
    EXPECT_FALSE(LowerButtonVisible(true, -40));
    // 300 is below 250 + 100 and shows the button; 350 equals that sum and hides it. A false flag
    // hides it even at 10.
    EXPECT_TRUE(LiftButtonVisible(true, 300, 250, 100));
    EXPECT_FALSE(LiftButtonVisible(true, 350, 250, 100));
    EXPECT_FALSE(LiftButtonVisible(false, 10, 250, 100));
}

// A frame that fits keeps its size and is only moved: 845x680 at 900,700 goes to x = 1280 - 845 =
// 435 and y = 994 - 680 = 314. A larger frame is cut to the area and starts at its origin.
TEST(LayoutWindowPlace, ClampedIntoTheScreensArea) {
    const QRect screen(0, 0, 1280, 994);  // available area below a panel
    struct Case {
        QRect frame;
        QRect expected;
    } cases[] = {
        {{100, 100, 845, 680}, {100, 100, 845, 680}},    // inside: unchanged
        {{900, 700, 845, 680}, {435, 314, 845, 680}},    // hanging over right and bottom
        {{-50, -20, 845, 680}, {0, 0, 845, 680}},        // over the left and top edges
        {{1900, 1500, 2400, 1800}, {0, 0, 1280, 994}},   // from a bigger screen
        {{222, 194, 2350, 2201}, {0, 0, 1280, 994}},     // grown past the screen
    };
    for (const Case& c : cases) EXPECT_EQ(layout::ClampToArea(c.frame, screen), c.expected) << c.frame.x();
    // A second screen to the right keeps its own origin.
    EXPECT_EQ(layout::ClampToArea(QRect(1200, 10, 800, 600), QRect(1280, 0, 1024, 768)), QRect(1280, 10, 800, 600));
}

// The text holds left, top, right and bottom, so 934 - 89 = 845 is the width and 724 - 44 = 680
// the height. QRect::right() would give 933, one less than the text. A wrong count, a non-number,
// a right edge before the left or a zero height yields no value.
TEST(LayoutWindowPlace, NormalPosTextBothWays) {
    EXPECT_EQ(layout::ParseNormalPos(QStringLiteral("89,44,934,724")), QRect(89, 44, 845, 680));
    EXPECT_EQ(layout::NormalPosText(QRect(89, 44, 845, 680)), QStringLiteral("89,44,934,724"));
    EXPECT_EQ(layout::ParseNormalPos(QStringLiteral(" -10 , 5 ,100,200")), QRect(-10, 5, 110, 195));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "10,10,5,20", "10,10,20,10"})
        EXPECT_FALSE(layout::ParseNormalPos(QString::fromLatin1(bad)).has_value()) << bad;
}
