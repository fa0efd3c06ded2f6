#pragma once
// The spelling configuration: the file "Dictionary\Spell.cfg" in the program folder, one
// section per configuration name, options stored as 1 and 0.
#include <QString>

namespace spell {

struct TSpellOptions {
    bool LiveSpelling = true;
    bool LiveCorrection = true;
    bool UpperCase = false;      // check words written in capitals
    bool Numbers = false;        // check words holding digits
    bool MainDictionaryOnly = false;
    bool RepeatedWords = true;
    bool TwoCapitals = true;     // report "WOrd"
    bool InternetAddresses = true;
    bool Abbreviations = true;
    bool operator==(const TSpellOptions&) const = default;
};

inline constexpr char kConfigurationName[] = "All_User";

// Program folder + "Dictionary".
QString DictionaryFolder();
// Program folder + "Dictionary\Spell.cfg".
QString ConfigFilePath();

// Missing or unreadable entries take the defaults.
TSpellOptions ReadSpellOptions(const QString& file = ConfigFilePath(), const QString& configuration = kConfigurationName);
// Throws win's write error when the file cannot be written.
void WriteSpellOptions(const TSpellOptions& options, const QString& file = ConfigFilePath(),
                       const QString& configuration = kConfigurationName);

} // namespace spell
