/*
 * Translates shortcut codes to Qt key sequences and back, using ranges for letters, digits and
 * function keys plus two lookup tables that serve both directions. Towards Qt, the low byte gives
 * a key and a keypad flag, and the flag becomes Qt::KeypadModifier; on the way back that modifier
 * selects the keypad codes again, so a keypad shortcut survives the round trip. A code or key
 * without a match ends as an empty sequence or 0. Text is made from the key sequence, not from the
 * code.
 */
#include "ShortCuts.h"

#include <array>
#include <utility>

namespace vcl {
namespace {

struct KeyPair {
    int vk;
    Qt::Key key;
};

// Keys whose codes are not simple ranges; the keypad block is handled apart.
constexpr std::array<KeyPair, 40> kKeys = {{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab}, {0x0C, Qt::Key_Clear}, {0x0D, Qt::Key_Return},
    {0x13, Qt::Key_Pause}, {0x14, Qt::Key_CapsLock}, {0x1B, Qt::Key_Escape}, {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp}, {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End}, {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left}, {0x26, Qt::Key_Up}, {0x27, Qt::Key_Right}, {0x28, Qt::Key_Down},
    {0x2C, Qt::Key_Print}, {0x2D, Qt::Key_Insert}, {0x2E, Qt::Key_Delete}, {0x2F, Qt::Key_Help},
    {0x5D, Qt::Key_Menu}, {0x90, Qt::Key_NumLock}, {0x91, Qt::Key_ScrollLock},
    // OEM keys of the US layout
    {0xBA, Qt::Key_Semicolon}, {0xBB, Qt::Key_Equal}, {0xBC, Qt::Key_Comma}, {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period}, {0xBF, Qt::Key_Slash}, {0xC0, Qt::Key_QuoteLeft}, {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe},
    // shifted forms of the OEM keys map to the same code
    {0xBA, Qt::Key_Colon}, {0xBB, Qt::Key_Plus}, {0xBC, Qt::Key_Less}, {0xBE, Qt::Key_Greater},
    {0xBF, Qt::Key_Question}, {0xC0, Qt::Key_AsciiTilde},
}};

constexpr std::array<std::pair<int, Qt::Key>, 6> kKeypadOps = {{
    {0x6A, Qt::Key_Asterisk}, {0x6B, Qt::Key_Plus}, {0x6C, Qt::Key_Comma},
    {0x6D, Qt::Key_Minus}, {0x6E, Qt::Key_Period}, {0x6F, Qt::Key_Slash},
}};

} // namespace

// Keypad digits and operators share their Qt keys with the main block, so the flag is tested
// first: Key_5 gives 0x65 with keypad set and 0x35 without. A keypad key outside that block, such
// as an arrow, falls through to the common lookups.
int QtKeyToVirtualKey(Qt::Key key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
        for (const auto& [vk, k] : kKeypadOps)
            if (k == key) return vk;
        if (key == Qt::Key_Enter) return 0x0D;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    if (key == Qt::Key_Enter) return 0x0D;
    // Qt reports Shift+Tab as Key_Backtab. It takes Tab's code, and the Shift bit is added by the
    // caller from the modifiers.
    if (key == Qt::Key_Backtab) return 0x09;
    for (const auto& p : kKeys)
        if (p.key == key) return p.vk;
    return 0;
}

// On false, key is left unassigned; keypad is set in either case.
bool VirtualKeyToQtKey(int vk, Qt::Key& key, bool& keypad) {
    keypad = false;
    if (vk >= 0x41 && vk <= 0x5A) { key = Qt::Key(Qt::Key_A + (vk - 0x41)); return true; }
    if (vk >= 0x30 && vk <= 0x39) { key = Qt::Key(Qt::Key_0 + (vk - 0x30)); return true; }
    if (vk >= 0x70 && vk <= 0x87) { key = Qt::Key(Qt::Key_F1 + (vk - 0x70)); return true; }
    if (vk >= 0x60 && vk <= 0x69) { key = Qt::Key(Qt::Key_0 + (vk - 0x60)); keypad = true; return true; }
    for (const auto& [code, k] : kKeypadOps)
        if (code == vk) { key = k; keypad = true; return true; }
    for (const auto& p : kKeys)  // first entry per code is the unshifted key
        if (p.vk == vk) { key = p.key; return true; }
    return false;
}

QKeySequence ShortCutToKeySequence(TShortCut code) {
    Qt::Key key;
    bool keypad;
    // A code holding modifiers alone, such as 0x4000, has a low byte of 0, matches no key and
    // gives an empty sequence. For 0x404F the byte 0x4F gives Key_O and the 0x4000 bit adds Ctrl.
    if (code == 0 || !VirtualKeyToQtKey(code & 0xFF, key, keypad)) return {};
    Qt::KeyboardModifiers mods;
    if (code & scShift) mods |= Qt::ShiftModifier;
    if (code & scCtrl) mods |= Qt::ControlModifier;
    if (code & scAlt) mods |= Qt::AltModifier;
    if (keypad) mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, key));
}

TShortCut KeyCombinationToShortCut(QKeyCombination c) {
    const int vk = QtKeyToVirtualKey(c.key(), c.keyboardModifiers().testFlag(Qt::KeypadModifier));
    if (vk == 0) return 0;
    int code = vk;
    if (c.keyboardModifiers() & Qt::ShiftModifier) code |= scShift;
    if (c.keyboardModifiers() & Qt::ControlModifier) code |= scCtrl;
    if (c.keyboardModifiers() & Qt::AltModifier) code |= scAlt;
    return code;
}

TShortCut KeySequenceToShortCut(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return 0;
    // Just the first chord is converted: Ctrl+K, Ctrl+C gives 0x404B.
    return KeyCombinationToShortCut(sequence[0]);
}

QString ShortCutToText(TShortCut code) {
    return ShortCutToKeySequence(code).toString(QKeySequence::PortableText);
}

} // namespace vcl
