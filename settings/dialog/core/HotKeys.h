#pragma once
// The commands of the shortcut page: their order in the list, their option keys and the
// main-window actions and menu items that take each code.
#include "win/IniFile.h"

#include <QStringList>

#include <span>
#include <vector>

namespace settingsdlg {

struct HotKeyRow {
    const char* text;     // built-in row text
    const char* control;  // hidden control holding the code
    const char* section;  // "hot_key" or "hot_key_2"
    const char* key;
    const char* targets;  // space-separated action and menu item names
};

std::span<const HotKeyRow> HotKeyRows();
QStringList HotKeyTargets(const HotKeyRow& row);

// The texts the list shows: most rows take their command's language text, a few are
// composed from two texts, the rest keep their built-in text.
QStringList HotKeyRowTexts(const win::TIniFile& languageFile);

// One code per row; a missing key is 0 (no shortcut).
std::vector<int> ReadHotKeys(const win::TIniFile& ini);
void WriteHotKeys(win::TIniFile& ini, const std::vector<int>& codes);

} // namespace settingsdlg
