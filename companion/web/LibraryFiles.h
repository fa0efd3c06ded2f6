#pragma once
// The files the companion library shares with its host: the options file and the
// language file it names, both in the host's program folder.
#include <QString>

namespace vaskel::web {

inline constexpr char kOptionsFileName[] = "Options_Orvik.1.ini";

QString OptionsFilePath();

// Texts of the language file named by options "Chick" "LangAll"; an empty name, a missing
// file or a missing key gives the built-in default.
class TLanguageTexts {
public:
    TLanguageTexts();  // reads "LangAll" now
    QString Text(const QString& section, const QString& key, const QString& builtIn) const;
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

} // namespace vaskel::web
