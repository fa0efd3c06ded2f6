/*
 * Checks the rules behind a change of interface language by calling the functions directly,
 * without a dialog. The path runs from the .lng files of a folder, through the language name
 * inside such a file, to a spelling name with its "lt" identifier, and on to the ini keys that
 * keep them. Texts read from a language file also yield the untitled caption, and comparing the
 * window caption with it decides what happens to an open document. The listing test depends on its
 * own order, as the folder is listed once before the language files are installed.
 */
#include "TestEnvironment.h"
#include "settings/dialog/language/LanguageChoice.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace langpage;
using testsupport::ProgramFolder;

TEST(LanguageFiles, ListsEveryLngFileOfTheFolderWhateverItHolds) {
    EXPECT_TRUE(ListLanguageFiles(ProgramFolder()).isEmpty());  // none yet
    EXPECT_TRUE(ListLanguageFiles(QString()).isEmpty());
    testsupport::InstallLanguageFiles();
    EXPECT_EQ(ListLanguageFiles(ProgramFolder()), (QStringList{"English.lng", "Russian (default).lng"}));

    // The length is given because the content starts with a zero byte, which would otherwise end
    // the string at once. The 16 bytes are the two odd ones, "[General", the line break and
    // "Lang".
    testsupport::WriteProgramFile(QStringLiteral("broken.lng"), QByteArray("\x00\xff[General\r\nLang", 16));
    testsupport::WriteProgramFile(QStringLiteral("UPPER.LNG"), "[General]\r\nLang=Upper\r\n");
    testsupport::WriteProgramFile(QStringLiteral("notes.txt"), "x");
    testsupport::WriteProgramFile(QStringLiteral("English.lng.bak"), "x");
    // A folder whose name ends in .lng must not be listed, since only files count.
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("Folder.lng")));
    // The suffix matches in either case and the order ignores case too: "broken.lng" comes before
    // "English.lng", although a small b sorts after a capital E by character code.
    // "English.lng.bak" drops out because .lng is not its ending.
    EXPECT_EQ(ListLanguageFiles(ProgramFolder()),
              (QStringList{"broken.lng", "English.lng", "Russian (default).lng", "UPPER.LNG"}));
}

TEST(SpellingLanguage, ListNamesGiveTheirIdentifiers) {
    const QStringList names = SpellingLanguageNames();
    ASSERT_EQ(names.size(), 13);
    EXPECT_EQ(names.front(), QStringLiteral("Afrikaans"));
    EXPECT_EQ(names.back(), QStringLiteral("Swedish"));
    // An identifier is the list name with "lt" in front, such as "ltAfrikaans".
    for (const QString& name : names) EXPECT_EQ(SpellingIdentifierFor(name), QStringLiteral("lt") + name);
    // The lookup is exact: a different case, a name outside the list, an empty name and a ready
    // identifier all give no value rather than a guess.
    for (const char* outside : {"french", "Ukrainian", "", "ltFrench"})
        EXPECT_FALSE(SpellingIdentifierFor(QString::fromUtf8(outside)).has_value()) << outside;
}

TEST(SpellingLanguage, InterfaceLanguagePicksTheSpellingName) {
    struct Case {
        const char* lang;
        const char* name;  // nullptr: the choice stays
    } cases[] = {
        {"Русский", "Russian"}, {"Russian", "Russian"}, {"English", "English"}, {"Deutsch", "German"},
        {"German", "German"},   {"Espaсol", "Spanish"} /* 0xF1 read through the code page */, {"Spanish", "Spanish"},
        {"Afrikaans", "Afrikaans"}, {"Español", nullptr} /* no such byte in the code page */,
        {"BrPort", "BrPort"},   {"NorwegianBok", "NorwegianBok"}, {"Swedish", "Swedish"},
        {"english", nullptr},   {"Russian ", nullptr},  {"Українська", nullptr}, {"Espanol", nullptr}, {"", nullptr},
    };
    // The file's text is UTF-8, so fromUtf8 keeps the Cyrillic rows intact. Names must match
    // exactly: "english" and "Russian " with its trailing space find nothing.
    for (const Case& c : cases) {
        const auto name = SpellingNameForInterfaceLanguage(QString::fromUtf8(c.lang));
        if (c.name) EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.lang;
        else EXPECT_FALSE(name.has_value()) << c.lang;
    }
}

TEST(SpellingLanguage, ChoiceAfterAChangeKeepsTheCurrentOneForAnUnknownLanguage) {
    // Serves as the current choice. "Deutsch" is known and replaces both name and identifier,
    // while "Ukrainian" has no spelling name and hands this pair back unchanged.
    const SpellingChoice french{QStringLiteral("French"), QStringLiteral("ltFrench")};
    const SpellingChoice german = SpellingChoiceAfterChange(QStringLiteral("Deutsch"), french);
    EXPECT_EQ(german.name, QStringLiteral("German"));
    EXPECT_EQ(german.identifier, QStringLiteral("ltGerman"));
    const SpellingChoice kept = SpellingChoiceAfterChange(QStringLiteral("Ukrainian"), french);
    EXPECT_EQ(kept.name, french.name);
    EXPECT_EQ(kept.identifier, french.identifier);
    // A name outside the list keeps the identifier it came with.
    const SpellingChoice odd = SpellingChoiceAfterChange(QStringLiteral("Ukrainian"), {QStringLiteral("Catalan"), QStringLiteral("ltX")});
    EXPECT_EQ(odd.identifier, QStringLiteral("ltX"));
}

TEST(SpellingLanguage, WritesTheFourKeys) {
    win::TIniFile ini(ProgramFolder() + QStringLiteral("o.ini"));
    WriteSpellingLanguage(ini, {QStringLiteral("Polish"), QStringLiteral("ltPolish")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("LangSpilling"), QStringLiteral("LangComb"), {}), QStringLiteral("Polish"));
    // Only LangComb holds the readable name; these three keys all receive the identifier.
    for (const char* key : {"RVAddictSpell31.UILanguage", "Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
        EXPECT_EQ(ini.ReadString(QStringLiteral("LangSpilling"), QString::fromLatin1(key), {}), QStringLiteral("ltPolish")) << key;
}

TEST(LanguageChangeTexts, EightBitLanguageNameAndDefaults) {
    // The language file is Windows-1251: 0xF1 is the n with tilde.
    testsupport::WriteProgramFile(QStringLiteral("Spanish.lng"), "[General]\r\nLang=Espa\xf1ol\r\n[spelling]\r\n21=Documento\r\n");
    const ChangeTexts spanish = ReadChangeTexts(ProgramFolder() + QStringLiteral("Spanish.lng"));
    // Read as Windows-1251, the byte 0xF1 becomes the Cyrillic letter "с", so lang is "Espaсol",
    // the spelling that is mapped to Spanish.
    EXPECT_EQ(SpellingNameForInterfaceLanguage(spanish.lang), QStringLiteral("Spanish"));
    // The untitled name comes from key 21 of [spelling], and the caption adds " - Orvik.1" to it.
    EXPECT_EQ(UntitledCaptionFor(spanish.untitledName), QStringLiteral("Documento - Orvik.1"));

    // A file that does not exist is no error: each text falls back to a built-in default, and the
    // language counts as Russian.
    const ChangeTexts missing = ReadChangeTexts(ProgramFolder() + QStringLiteral("none.lng"));
    EXPECT_EQ(missing.lang, QStringLiteral("Russian"));
    EXPECT_EQ(missing.untitledName, QStringLiteral("Document"));
    EXPECT_EQ(missing.caption, QString::fromUtf8("Подтверждение"));
    EXPECT_TRUE(missing.confirm.startsWith(QString::fromUtf8("Внимание!!!")));
    // Two line breaks, so the default question has three lines.
    EXPECT_EQ(missing.openDocument.count(QLatin1Char('\n')), 2);
}

TEST(LanguageChangeTexts, OpenDocumentStep) {
    const QString untitled = UntitledCaptionFor(QStringLiteral("Document"));
    // A caption equal to the untitled one means that no document is open, and this wins over the
    // flag. The flag matters only for another caption, where false gives Ask and true gives GoOn.
    EXPECT_EQ(OpenDocumentStepFor(untitled, untitled, false), OpenDocumentStep::Untitled);
    EXPECT_EQ(OpenDocumentStepFor(untitled, untitled, true), OpenDocumentStep::Untitled);
    EXPECT_EQ(OpenDocumentStepFor(QStringLiteral("a.txt - Orvik.1"), untitled, false), OpenDocumentStep::Ask);
    EXPECT_EQ(OpenDocumentStepFor(QStringLiteral("a.txt - Orvik.1"), untitled, true), OpenDocumentStep::GoOn);
}
