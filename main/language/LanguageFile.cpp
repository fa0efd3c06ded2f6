/*
 * Turns a key and a reader into one lookup in a language file's "General" section: path, key
 * spelling and default are worked out separately, and each ReadGeneral call opens its own
 * TIniFile, so no state is kept between calls.
 */
#include "main/language/LanguageFile.h"

#include "win/IniFile.h"
#include "win/Paths.h"

namespace language {
namespace {

struct GeneralEntry {
    GeneralKey key;
    const char* name;
    const char* defaultText;
};

// Indexed by int(key), so the rows must stay in the order of the GeneralKey enumerators; the key
// column is not checked.
const GeneralEntry kGeneral[] = {
    {GeneralKey::Lang, "Lang", ""},  // per reader, see GeneralDefault
    {GeneralKey::Autour, "Autour", "Unknown"},
    {GeneralKey::ForVersion, "For_Version", "Unknown"},
    {GeneralKey::Data, "Data", "Unknown"},
    {GeneralKey::Help, "Help", "none"},
    {GeneralKey::Kalendarday, "kalendarday", ""},
    {GeneralKey::Langsltex, "Langsltex", "Language\\Rusltex.alx"},
};

} // namespace

QString LanguageFilePath(const QString& fileName) { return win::ProgramFolder() + fileName; }

const char* GeneralKeyName(GeneralKey key) { return kGeneral[int(key)].name; }

QString GeneralDefault(GeneralKey key, GeneralReader reader) {
    // LanguageCheck and Other get an empty string here, which Button61Click takes as a file
    // without a language.
    if (key == GeneralKey::Lang) {
        switch (reader) {
        case GeneralReader::ActionPackSwitch: return QStringLiteral("English");
        case GeneralReader::SettingsDialog: return QStringLiteral("Russian");
        default: return QString();
        }
    }
    return QString::fromUtf8(kGeneral[int(key)].defaultText);
}

QString ReadGeneral(const QString& fileName, GeneralKey key, GeneralReader reader) {
    const win::TIniFile ini(LanguageFilePath(fileName));
    return ini.ReadString(QStringLiteral("General"), QLatin1String(GeneralKeyName(key)), GeneralDefault(key, reader));
}

} // namespace language
