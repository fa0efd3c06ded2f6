#pragma once
// The main window's interface texts: one string per language-file key, named
// Lng + section + key, each with its built-in default.
#include <QString>

#include <span>

namespace language {

struct TMainFormTexts {
#define ORVIK_TEXT(member, section, key, defaultText) QString member;
#include "main/language/MainFormTexts.inc"
#undef ORVIK_TEXT
};

struct TextKey {
    const char* section;
    const char* key;
    const char* defaultText;  // UTF-8
    QString TMainFormTexts::*member;
};

// Every key the main window reads, in reading order.
std::span<const TextKey> MainFormTextKeys();

// `TMainForm.ReadConfiguration`: reads every key from the language file at `filePath`
// through one accessor; a missing file, section or key gives the built-in default, a
// present empty value stays empty. "Another" 12 is stored followed by " TXT".
void ReadConfiguration(const QString& filePath, TMainFormTexts& texts);

} // namespace language
