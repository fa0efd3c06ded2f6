#pragma once
// Language files: where they are and the "General" section that describes them.
#include <QString>

namespace language {

inline constexpr char kMainLanguageFile[] = "Russian (default).lng";

// Program folder followed directly by the bare name; an empty name gives the folder itself,
// which reads as a missing file.
QString LanguageFilePath(const QString& fileName);

enum class GeneralKey { Lang, Autour, ForVersion, Data, Help, Kalendarday, Langsltex };

// Readers of "General" whose defaults differ.
enum class GeneralReader { LanguageCheck, ActionPackSwitch, SettingsDialog, Other };

const char* GeneralKeyName(GeneralKey key);
QString GeneralDefault(GeneralKey key, GeneralReader reader);
// Reads one "General" key of the language file named by `fileName` (bare name).
QString ReadGeneral(const QString& fileName, GeneralKey key, GeneralReader reader);

} // namespace language
