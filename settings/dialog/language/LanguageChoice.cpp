/*
 * Holds the decisions behind a language change, free of any window, so that the language page only
 * has to ask and display. An interface language is mapped to a spelling name through two tables,
 * and the name to an identifier through a third; the pair is then written to the options. Other
 * functions read the texts a change needs and decide how to treat the open document. The only
 * state kept between calls is the untitled caption.
 */
#include "settings/dialog/language/LanguageChoice.h"

#include "text/Cp1251.h"

#include <QDir>

namespace langpage {

namespace {

// The order here is the order of the spelling page's list.
constexpr SpellingLanguage kSpelling[] = {
    {"Afrikaans", "ltAfrikaans"}, {"BrPort", "ltBrPort"},   {"Czech", "ltCzech"},
    {"Danish", "ltDanish"},       {"Dutch", "ltDutch"},     {"English", "ltEnglish"},
    {"French", "ltFrench"},       {"German", "ltGerman"},   {"NorwegianBok", "ltNorwegianBok"},
    {"Polish", "ltPolish"},       {"Russian", "ltRussian"}, {"Spanish", "ltSpanish"},
    {"Swedish", "ltSwedish"},
};

struct InterfaceToSpelling {
    const char* lang;  // the language file's bytes (Windows-1251)
    const char* name;
};
// First match wins; the list names themselves come after. The Spanish name is spelled with
// the byte 0xF1 as the language files carry it.
constexpr InterfaceToSpelling kInterface[] = {
    {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "Russian"},  // Русский
    {"Russian", "Russian"}, {"English", "English"}, {"Deutsch", "German"}, {"German", "German"},
    {"Espa\xF1ol", "Spanish"}, {"Spanish", "Spanish"},
};
// Languages whose "Lang" text equals the spelling name. A name added here or above also needs a
// row in kSpelling; otherwise SpellingChoiceAfterChange would pair the new name with the old
// identifier.
constexpr const char* kSameName[] = {"Afrikaans", "BrPort",       "Czech",  "Danish", "Dutch",
                                     "French",    "NorwegianBok", "Polish", "Swedish"};

} // namespace

QStringList ListLanguageFiles(const QString& folder) {
    // QDir takes an empty path as the current directory, which would list unrelated files.
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    return dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

std::span<const SpellingLanguage> SpellingLanguages() { return kSpelling; }

QStringList SpellingLanguageNames() {
    QStringList names;
    for (const SpellingLanguage& l : kSpelling) names << QString::fromLatin1(l.name);
    return names;
}

// The comparison is exact: "German" gives "ltGerman", "german" gives nothing.
std::optional<QString> SpellingIdentifierFor(const QString& name) {
    for (const SpellingLanguage& l : kSpelling)
        if (name == QLatin1String(l.name)) return QString::fromLatin1(l.identifier);
    return std::nullopt;
}

// "Deutsch" is found in the first table and gives "German"; "Czech" falls through to the second
// and gives itself.
std::optional<QString> SpellingNameForInterfaceLanguage(const QString& lang) {
    // Byte for byte: a character the code page lacks can match nothing.
    const QByteArray bytes = text::ToCp1251(lang, '\0');
    for (const InterfaceToSpelling& row : kInterface)
        if (bytes == QByteArray(row.lang)) return QString::fromLatin1(row.name);
    for (const char* name : kSameName)
        if (lang == QLatin1String(name)) return QString::fromLatin1(name);
    return std::nullopt;
}

// From Russian/ltRussian, "Deutsch" leads to German/ltGerman. A language without a counterpart
// keeps the name, yet the identifier is still looked up again from that name.
SpellingChoice SpellingChoiceAfterChange(const QString& interfaceLang, const SpellingChoice& current) {
    SpellingChoice choice = current;
    if (const auto name = SpellingNameForInterfaceLanguage(interfaceLang)) choice.name = *name;
    if (const auto id = SpellingIdentifierFor(choice.name)) choice.identifier = *id;
    return choice;
}

void WriteSpellingLanguage(win::TIniFile& options, const SpellingChoice& choice) {
    const QString section = QStringLiteral("LangSpilling");
    options.WriteString(section, QStringLiteral("LangComb"), choice.name);
    for (const char* key : {"RVAddictSpell31.UILanguage", "Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
        options.WriteString(section, QString::fromLatin1(key), choice.identifier);
}

// The result is compared with the main window's whole caption, so the suffix must match what the
// window shows to the letter.
QString UntitledCaptionFor(const QString& untitledName) { return untitledName + QStringLiteral(" - Orvik.1"); }

// The untitled case is tested first, so noQuestion matters only when a document is open.
OpenDocumentStep OpenDocumentStepFor(const QString& mainCaption, const QString& untitledCaption, bool noQuestion) {
    if (mainCaption == untitledCaption) return OpenDocumentStep::Untitled;
    return noQuestion ? OpenDocumentStep::GoOn : OpenDocumentStep::Ask;
}

ChangeTexts ReadChangeTexts(const QString& languageFilePath) {
    const win::TIniFile ini(languageFilePath);
    const auto read = [&](const char* section, const char* key, const char* fallback) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    ChangeTexts t;
    t.confirm = read("Security", "40",
                     "Внимание!!! При применении языка некоторые измененные функции будут сохранены. Продолжить?");
    t.openDocument = read("Another", "27",
                          "Before application of language it is necessary save an open file for safety of the "
                          "document.\nYes - To leave and close,\nNo - To ignore and apply change of language");
    t.caption = read("Menu", "92", "Подтверждение");
    t.untitledName = read("spelling", "21", "Document");
    t.lang = read("General", "Lang", "Russian");
    return t;
}

// Empty until the first write. Callers assign through the reference, and the value lasts for the
// whole run.
QString& UntitledCaption() {
    static QString caption;
    return caption;
}

} // namespace langpage
