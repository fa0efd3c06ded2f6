#pragma once
// The rich-text action set's own interface language, switched to the language file's.
#include <QString>

#include <span>

namespace language {

struct ActionPackLanguage {
    const char* name;  // as a language file's "General" "Lang" names it
    int charset;       // character set of the main window's font in that language
};

// The languages the action set knows; the first is its initial language.
std::span<const ActionPackLanguage> ActionPackLanguages();
// nullptr for a name the action set does not know (exact match).
const ActionPackLanguage* FindActionPackLanguage(const QString& name);

// What the switch needs of the rich-text layer and the main window.
class IRichActionsLocalizer {
public:
    virtual ~IRichActionsLocalizer() = default;
    virtual const ActionPackLanguage& CurrentLanguage() const = 0;
    virtual void SetLanguage(const ActionPackLanguage& language) = 0;
    virtual void SetMainFontCharset(int charset) = 0;
    // Re-localises the actions of `rvActionsResource` and of the main window.
    virtual void LocalizeActions() = 0;
    // Refreshes the texts of the four rulers.
    virtual void LocalizeRulers() = 0;
};

// `TMainForm.Button85Click`: "General" "Lang" of `languageFile` (default "English"); an
// unknown name keeps the current language.
void Button85Click(const QString& languageFile, IRichActionsLocalizer& localizer);

} // namespace language
