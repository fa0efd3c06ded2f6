#pragma once
// Every key of the options file with its kind and its default per reader, as one table.
#include <QString>

#include <span>

namespace options {

enum class OptionKind { Boolean, Integer, Colour, ShortCut, Text, ComponentState };

// Readers whose default for a key can differ from the main window's.
enum class OptionReader { MainWindow, SettingsDialog, LanguageChange, AutosaveGlyph };

enum class OptionId {
#define ORVIK_OPTION(id, section, key, kind, ...) id,
#include "OptionKeys.inc"
#undef ORVIK_OPTION
    Count
};

struct ReaderDefault {
    OptionReader reader = OptionReader::MainWindow;
    const char* value = nullptr;
};

struct OptionKey {
    OptionId id;
    const char* section;
    const char* key;
    OptionKind kind;
    const char* mainDefault;  // nullptr: the reader gives its own (a control's design value)
    ReaderDefault otherDefaults[2];

    // The default text this reader uses; nullptr when the key has none of its own.
    const char* DefaultFor(OptionReader reader) const;
};

std::span<const OptionKey> OptionCatalogue();
const OptionKey& Option(OptionId id);
// Case-insensitive lookup, as the file matches names; nullptr when the key is not catalogued.
const OptionKey* FindOption(const QString& section, const QString& key);

} // namespace options
