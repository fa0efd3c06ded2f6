/*
 * Checks the file types that the program registers each time it starts: archives, skins and
 * spelling dictionaries. Each test passes fixed texts and paths to RegisterStartupTypes with a
 * recording host in place of the splash window, then reads the class keys and what the host was
 * told. Unlike the types that the user switches on and off, these are written without saving what
 * was there before.
 */
#include "settings/associations/StartupRegistration.h"

#include "RegistryValues.h"
#include "settings/associations/FileAssociations.h"

#include <gtest/gtest.h>

using namespace associations;
using regtest::Classes;

namespace {

// Stands in for the splash window and keeps each progress position in order, so the tests can
// check both the order and the end.
struct RecordingSplash : IStartupRegistrationHost {
    std::vector<int> positions;
    bool errorShown = false;
    QString languageName;
    void SetProgress(int position) override { positions.push_back(position); }
    void ShowErrorButton() override { errorShown = true; }
    void SetSystemLanguageNameText(const QString& name) override { languageName = name; }
};

// The language name is a ready text given by the caller, and it is expected to reach the host
// unchanged.
StartupRegistrationInput input(bool russian) {
    return {russian, QStringLiteral("/opt/Orvik.1/"), QStringLiteral("/opt/Orvik.1/orvik"),
            russian ? QStringLiteral("Русский (Россия)") : QStringLiteral("English (United States)")};
}

} // namespace

TEST(StartupRegistration, WritesTheArchiveSkinAndDictionaryTypes) {
    RecordingSplash splash;
    RegisterStartupTypes(input(false), splash);
    EXPECT_FALSE(splash.errorShown);
    EXPECT_EQ(splash.languageName, "English (United States)");

    for (const char* ext : {".adm", ".adu"}) EXPECT_EQ(Classes(ext), "Tamvolux2") << ext;
    EXPECT_EQ(Classes("Tamvolux2"), "Spelling dictionary");
    EXPECT_EQ(Classes("Tamvolux2\\DefaultIcon"), "/opt/Orvik.1/Tamvolux.dll,1");
    // Dictionaries get a description and an icon but no open command, so the Shell key must not
    // exist at all.
    EXPECT_FALSE(regtest::KeyExists(win::HKEY::ClassesRoot, "Tamvolux2\\Shell"));

    const QString command = "\"/opt/Orvik.1/orvik\" \"%1\"";
    struct Archive {
        const char *ext, *progId, *description, *icon;
    };
    // The icon column holds only the part after the library's path: a comma and the index. The two
    // archive kinds differ in ProgId, description and icon but share the caption and the command.
    for (const Archive& a : {Archive{".ecl", "Compressed_textual", "Compressed - text file Orvik.1", ",0"},
                             Archive{".tecl", "Compressed_textual_text", "Compressed - simple text file Orvik.1", ",11"}}) {
        SCOPED_TRACE(a.ext);
        const QString p = a.progId;
        EXPECT_EQ(Classes(a.ext), p);
        EXPECT_EQ(Classes(p), a.description);
        EXPECT_EQ(Classes(p + "\\DefaultIcon"), QString("/opt/Orvik.1/Tamvolux.dll") + a.icon);
        EXPECT_EQ(Classes(p + "\\Shell\\Open"), "Document Orvik.1");
        EXPECT_EQ(Classes(p + "\\Shell\\Open\\command"), command);
    }
    for (const char* ext : {".xskn", ".uskn", ".kskn", ".mskn"}) EXPECT_EQ(Classes(ext), "SkinFile_Orvik.1") << ext;
    EXPECT_EQ(Classes("SkinFile_Orvik.1"), "Skin to Orvik.1");
    EXPECT_EQ(Classes("SkinFile_Orvik.1\\DefaultIcon"), "/opt/Orvik.1/Tamvolux.dll,10");
    EXPECT_EQ(Classes("SkinFile_Orvik.1\\Shell\\Open"), "Install Skin");
    EXPECT_EQ(Classes("SkinFile_Orvik.1\\Shell\\Open\\command"), command);
}

TEST(StartupRegistration, RussianTexts) {
    RecordingSplash splash;
    RegisterStartupTypes(input(true), splash);
    EXPECT_EQ(splash.languageName, "Русский (Россия)");  // as the system gives it
    EXPECT_EQ(Classes("Tamvolux2"), "Орфографический словарь");
    EXPECT_EQ(Classes("Compressed_textual"), "Сжатый - текстовый файл Orvik.1");
    EXPECT_EQ(Classes("Compressed_textual_text"), "Сжатый - простой текстовый файл Orvik.1");
    EXPECT_EQ(Classes("Compressed_textual\\Shell\\Open"), "Документ Orvik.1");
    EXPECT_EQ(Classes("SkinFile_Orvik.1"), "Скин для Orvik.1");
    // The skin's caption stays English even with Russian texts, while the archive's caption is
    // translated.
    EXPECT_EQ(Classes("SkinFile_Orvik.1\\Shell\\Open"), "Install Skin");
}

TEST(StartupRegistration, ProgressRisesFrom23To71AndEndsThere) {
    RecordingSplash splash;
    RegisterStartupTypes(input(false), splash);
    // front and back need a non-empty list, so a short one ends the test here.
    ASSERT_GE(splash.positions.size(), 3u);
    EXPECT_EQ(splash.positions.front(), 23);
    EXPECT_EQ(splash.positions.back(), kStartupRegistrationDone);
    EXPECT_TRUE(std::is_sorted(splash.positions.begin(), splash.positions.end()));
    // Position 71 is kStartupRegistrationDone and is reported once, so it can serve as the sign
    // that all types have been written.
    EXPECT_EQ(std::count(splash.positions.begin(), splash.positions.end(), 71), 1);
}

TEST(StartupRegistration, TakesAnArchiveExtensionBackWithoutKeepingItsDefault) {
    regtest::SetClasses(".ecl", "", "OtherArchiver.ecl");
    RecordingSplash splash;
    RegisterStartupTypes(input(false), splash);
    EXPECT_EQ(Classes(".ecl"), "Compressed_textual");
    // Neither of the two names used for saving an earlier default appears, so "OtherArchiver.ecl"
    // cannot be restored later.
    EXPECT_FALSE(Classes(".ecl", "oldopen").has_value());
    EXPECT_FALSE(Classes(".ecl", "old_v2").has_value());
}

TEST(StartupRegistration, ARefusedRegistryShowsTheErrorAndStopsBelow71) {
    regtest::RefuseClassesRootWrites();
    RecordingSplash splash;
    // The refusal shows the error button and also reaches the caller as an exception, so the
    // caller has to handle it.
    EXPECT_THROW(RegisterStartupTypes(input(false), splash), win::ERegistryException);
    EXPECT_TRUE(splash.errorShown);  // the dictionary block is guarded
    // max_element on an empty list returns the end iterator, which must not be dereferenced.
    ASSERT_FALSE(splash.positions.empty());
    EXPECT_LT(*std::max_element(splash.positions.begin(), splash.positions.end()), kStartupRegistrationDone);
}

TEST(StartupRegistration, SurvivesTheRemovalOfTheAssociations) {
    RecordingSplash splash;
    RegisterStartupTypes(input(false), splash);
    // Gives back each row of the built-in table, including rows that were never associated. The
    // startup types are not in that table, so their extensions keep their ProgIds.
    for (const BuiltinType& t : BuiltinTypes()) DisassociateBuiltin(t);
    EXPECT_EQ(Classes(".ecl"), "Compressed_textual");
    EXPECT_EQ(Classes(".adm"), "Tamvolux2");
    EXPECT_EQ(Classes(".mskn"), "SkinFile_Orvik.1");
}
