/*
 * Checks the conversion between numeric shortcut codes and Qt keys, and the text shown for a code.
 * A code holds the key in its low byte and the modifiers as bits above it: 0x2000 Shift, 0x4000
 * Ctrl, 0x8000 Alt.
 */
#include "vcl/ShortCuts.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(ShortCuts, CodesBothWays) {
    // 49242 is 0xC05A: 0x8000 and 0x4000 for Alt and Ctrl, plus 0x5A for Z. Keypad keys have codes
    // of their own, so 0x61 is the keypad's 1 and needs KeypadModifier to come back as the same
    // code.
    struct Case { int code; QKeyCombination combo; } cases[] = {
        {16463, QKeyCombination(Qt::ControlModifier, Qt::Key_O)},
        {112, QKeyCombination(Qt::Key_F1)},
        {32850, QKeyCombination(Qt::AltModifier, Qt::Key_R)},
        {49242, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Z)},
        {0x2000 | 0x4000 | 0x53, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S)},
        {0x2E, QKeyCombination(Qt::Key_Delete)},
        {0x4000 | 0xBB, QKeyCombination(Qt::ControlModifier, Qt::Key_Equal)},   // OEM plus
        {0x4000 | 0xBD, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)},   // OEM minus
        {0x4000 | 0xDB, QKeyCombination(Qt::ControlModifier, Qt::Key_BracketLeft)},
        {0xC0, QKeyCombination(Qt::Key_QuoteLeft)},
        {0x4000 | 0x6B, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)},
        {0x61, QKeyCombination(Qt::KeypadModifier, Qt::Key_1)},
        {0x87, QKeyCombination(Qt::Key_F24)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToKeySequence(c.code), QKeySequence(c.combo)) << c.code;
        EXPECT_EQ(KeyCombinationToShortCut(c.combo), c.code) << c.code;
    }
}

TEST(ShortCuts, NoneAndUnknown) {
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_TRUE(ShortCutToKeySequence(0x4000 | 0xFF).isEmpty());  // no such key
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence()), 0);
    // A key without a code gives 0, the same value as no shortcut.
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::Key_MediaPlay)), 0);
    // the shifted form of an OEM key gives the key's own code
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::ShiftModifier, Qt::Key_Plus)), 0x2000 | 0xBB);
}

TEST(ShortCuts, Text) {
    EXPECT_EQ(ShortCutToText(16463), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(ShortCutToText(112), QStringLiteral("F1"));
    EXPECT_EQ(ShortCutToText(0), QString());
}
