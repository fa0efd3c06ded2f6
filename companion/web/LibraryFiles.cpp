/*
 * Finds the options file and, through it, the language file whose texts replace the built-in ones.
 */
#include "LibraryFiles.h"

#include "win/IniFile.h"
#include "win/Paths.h"

namespace vaskel::web {

QString OptionsFilePath() { return win::ProgramFolder() + QLatin1String(kOptionsFileName); }

TLanguageTexts::TLanguageTexts() {
    const QString name = win::TIniFile(OptionsFilePath()).ReadString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QString());
    // An empty fileName_ tells Text to use the defaults; without this test it would hold the bare
    // program folder.
    if (!name.isEmpty()) fileName_ = win::ProgramFolder() + name;
}

QString TLanguageTexts::Text(const QString& section, const QString& key, const QString& builtIn) const {
    if (fileName_.isEmpty()) return builtIn;
    return win::TIniFile(fileName_).ReadString(section, key, builtIn);
}

} // namespace vaskel::web
