/*
 * Checks the conversion between TColor numbers and QColor in both directions, and the values that
 * stand for palette colours instead of fixed ones.
 */
#include "vcl/Graphics.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace vcl;

TEST(Colors, PlainColoursBothWays) {
    // Red sits in the low byte and blue in the third: 0x123456 is red 0x56, green 0x34, blue 0x12.
    struct Case { TColor value; QColor color; } cases[] = {
        {16777215, QColor(255, 255, 255)}, {0, QColor(0, 0, 0)}, {255, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)}, {0xFF0000, QColor(0, 0, 255)}, {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToQColor(c.value), c.color) << c.value;
        EXPECT_EQ(QColorToColor(c.color), c.value) << c.value;
    }
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3, 4)), 0x030201);  // alpha is not part of the value
}

TEST(Colors, SystemColours) {
    // button face stored negative, and the 0xFF0000xx form of the window background
    EXPECT_TRUE(IsSystemColor(-2147483633));
    // -2147483633 is 0x8000000F as 32 bits, so its low byte gives index 15.
    EXPECT_EQ(SystemColorIndex(-2147483633), 15);
    EXPECT_EQ(SystemColorIndex(static_cast<TColor>(0xFF000005u)), 5);
    EXPECT_FALSE(IsSystemColor(0xFFFFFF));
    EXPECT_EQ(ColorToQColor(clBtnFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorToQColor(static_cast<TColor>(0xFF000005u)), QApplication::palette().color(QPalette::Base));
}
