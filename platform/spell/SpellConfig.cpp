/*
 * Loads and saves a set of boolean options as one section of an INI file. Reading and writing walk
 * the same table of key names and member pointers, so the two directions cannot drift apart.
 */
#include "SpellConfig.h"

#include "win/IniFile.h"
#include "win/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace spell {

namespace {
struct Entry {
    const char* key;
    bool TSpellOptions::*member;
};
// An option missing from this table is neither read nor written; it would keep its struct default
// after every load.
constexpr Entry kEntries[] = {
    {"LiveSpelling", &TSpellOptions::LiveSpelling},
    {"LiveCorrection", &TSpellOptions::LiveCorrection},
    {"UpperCase", &TSpellOptions::UpperCase},
    {"Numbers", &TSpellOptions::Numbers},
    {"MainDictionaryOnly", &TSpellOptions::MainDictionaryOnly},
    {"RepeatedWords", &TSpellOptions::RepeatedWords},
    {"TwoCapitals", &TSpellOptions::TwoCapitals},
    {"InternetAddresses", &TSpellOptions::InternetAddresses},
    {"Abbreviations", &TSpellOptions::Abbreviations},
};
} // namespace

QString DictionaryFolder() { return win::ResolveProgramPath(QStringLiteral("Dictionary")); }
QString ConfigFilePath() { return win::ResolveProgramPath(QStringLiteral("Dictionary\\Spell.cfg")); }

TSpellOptions ReadSpellOptions(const QString& file, const QString& configuration) {
    TSpellOptions options;
    const win::TIniFile ini(file);
    // The member's current value, still the struct default at this point, is the fallback: without
    // a stored key LiveSpelling stays true and Numbers stays false.
    for (const Entry& e : kEntries)
        options.*e.member = ini.ReadBool(configuration, QLatin1String(e.key), options.*e.member);
    return options;
}

void WriteSpellOptions(const TSpellOptions& options, const QString& file, const QString& configuration) {
    // Creates the folder with its missing parents before the file is written there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    win::TIniFile ini(file);
    for (const Entry& e : kEntries) ini.WriteBool(configuration, QLatin1String(e.key), options.*e.member);
}

} // namespace spell
