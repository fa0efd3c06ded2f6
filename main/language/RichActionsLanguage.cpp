#include "main/language/RichActionsLanguage.h"

#include "main/language/LanguageFile.h"

namespace language {
namespace {

// Character sets with their Windows numbers: 0 ANSI, 204 Cyrillic, 238 Central European.
constexpr ActionPackLanguage kLanguages[] = {
    {"English (US)", 0},
    {"Russian", 204},
    {"Ukrainian", 204},
    {"German", 0},
    {"Polish", 238},
};

} // namespace

std::span<const ActionPackLanguage> ActionPackLanguages() { return kLanguages; }

const ActionPackLanguage* FindActionPackLanguage(const QString& name) {
    for (const ActionPackLanguage& l : kLanguages)
        if (name == QLatin1String(l.name)) return &l;
    // The shipped English file names its language "English": left in the previous language,
    // the action set would show Russian texts in the English interface.
    if (name == QLatin1String("English")) return &kLanguages[0];
    return nullptr;
}

void Button85Click(const QString& languageFile, IRichActionsLocalizer& localizer) {
    const QString name = ReadGeneral(languageFile, GeneralKey::Lang, GeneralReader::ActionPackSwitch);
    if (const ActionPackLanguage* language = FindActionPackLanguage(name)) localizer.SetLanguage(*language);
    localizer.SetMainFontCharset(localizer.CurrentLanguage().charset);
    localizer.LocalizeActions();
    localizer.LocalizeRulers();
}

} // namespace language
