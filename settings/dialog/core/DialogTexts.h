#pragma once
// The settings dialog's texts: which language key each control shows, with the built-in
// default used when the language file lacks it.
#include <QString>

#include <map>
#include <span>

namespace settingsdlg {

struct TextField {
    const char* control;  // control name, or "Tree<n>" for tree node n
    const char* section;
    const char* key;
    const char* defaultText;
    const char* suffix;  // appended only to a text read from the file ("" for none)
};

std::span<const TextField> TextFields();

// Section + "/" + key -> text, for every key of TextFields and the few held texts.
using DialogTexts = std::map<QString, QString>;

// Reads the texts from the language file (a missing file gives the defaults).
DialogTexts ReadDialogTexts(const QString& languageFilePath);
// Control -> caption, after the suffix rule.
std::map<QString, QString> ControlCaptions(const QString& languageFilePath);
QString TextOf(const DialogTexts& texts, const char* section, const char* key);

} // namespace settingsdlg
