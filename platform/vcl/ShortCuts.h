#pragma once
// Shortcut codes as the system stores them: the virtual-key code in the low byte, plus
// 0x2000 Shift, 0x4000 Ctrl and 0x8000 Alt; 0 is no shortcut.
#include <QKeySequence>
#include <QString>

namespace vcl {

using TShortCut = int;
enum : int { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// Empty sequence for 0 or a code whose key has no counterpart.
QKeySequence ShortCutToKeySequence(TShortCut code);
// 0 when the key has no virtual-key code.
TShortCut KeySequenceToShortCut(const QKeySequence& sequence);
TShortCut KeyCombinationToShortCut(QKeyCombination combination);

// Virtual-key code of a Qt key (0 when none) and back.
int QtKeyToVirtualKey(Qt::Key key, bool keypad);
bool VirtualKeyToQtKey(int vk, Qt::Key& key, bool& keypad);

// The text the system shows for a shortcut ("Ctrl+O", "Alt+R", "F1"); empty for 0.
QString ShortCutToText(TShortCut code);

} // namespace vcl
