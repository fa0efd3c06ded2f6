#pragma once
// The language page without a window: which language files the chooser lists, how an
// interface language picks the spelling language, and what a change writes and asks.
#include "win/IniFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace langpage {

// The "*.lng" files of a folder, by name as a file list shows them (case-insensitive
// order). Folders and other files are left out; a file's content is not looked at.
QStringList ListLanguageFiles(const QString& folder);

struct SpellingLanguage {
    const char* name;        // as the spelling page lists it
    const char* identifier;  // the spell checker's language identifier
};
// The spelling page's list, in its order.
std::span<const SpellingLanguage> SpellingLanguages();
QStringList SpellingLanguageNames();
// The identifier of a list name; none for a name outside the list.
std::optional<QString> SpellingIdentifierFor(const QString& name);
// The list name that an interface language ("General" "Lang" of its file) selects, compared
// exactly; none when the language has no spelling counterpart.
std::optional<QString> SpellingNameForInterfaceLanguage(const QString& lang);

// The spelling name and identifier after a language change: the interface language's
// name when it has one, else the current choice; the identifier follows the name, or
// stays when the name is not in the list.
struct SpellingChoice {
    QString name;
    QString identifier;
};
SpellingChoice SpellingChoiceAfterChange(const QString& interfaceLang, const SpellingChoice& current);
// The four "LangSpilling" keys of a language change.
void WriteSpellingLanguage(win::TIniFile& options, const SpellingChoice& choice);

// The main window's caption of an untitled document.
QString UntitledCaptionFor(const QString& untitledName);

// What the change does about the open document before it goes on.
enum class OpenDocumentStep {
    Untitled,  // no document: the caption is kept to be renamed afterwards
    Ask,       // a document is open: the user is asked first
    GoOn,      // a document is open and the user chose not to be asked
};
OpenDocumentStep OpenDocumentStepFor(const QString& mainCaption, const QString& untitledCaption, bool noQuestion);

// Texts of the language file that the change uses, with their built-in defaults.
struct ChangeTexts {
    QString confirm;       // "Security" "40"
    QString openDocument;  // "Another" "27"
    QString caption;       // "Menu" "92"
    QString untitledName;  // "spelling" "21"
    QString lang;          // "General" "Lang"
};
ChangeTexts ReadChangeTexts(const QString& languageFilePath);

// The unit's caption of an untitled document, taken at the start of a change.
QString& UntitledCaption();

} // namespace langpage
