/*
 * Checks spelling and synonym lookup without any window. The checker runs over the Russian and
 * English dictionaries found on the machine, and its personal words and learned corrections go to
 * files in the dictionary folder. Several tests build a checker, let it go and build another over
 * the same files, which separates what is stored from what lives only in memory. The options are
 * also written to their file and read back.
 */
#include "TestEnvironment.h"
#include "spell/SpellChecker.h"
#include "spell/SpellConfig.h"
#include "spell/Thesaurus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each call gives a new checker over the same two personal files, so a second call within a test
// acts as a restart of the program.
std::unique_ptr<spell::TSpellChecker> systemChecker(const spell::TSpellOptions& options = {}) {
    const QString folder = spell::DictionaryFolder();
    return std::make_unique<spell::TSpellChecker>(
        std::vector<spell::TMainDictionary>{
            spell::FindMainDictionary(QStringLiteral("ru_RU"), spell::DefaultDictionaryFolders()),
            spell::FindMainDictionary(QStringLiteral("en_US"), spell::DefaultDictionaryFolders())},
        QDir(folder).filePath(QStringLiteral("All_User.adu")), QDir(folder).filePath(QStringLiteral("All_User_sp.adl")),
        options);
}

} // namespace

// The count is asserted first, because without both dictionaries the results for single words
// would mean nothing. An empty word counts as accepted.
TEST(SpellChecker, AcceptsAndRejectsRussianAndEnglish) {
    auto checker = systemChecker();
    ASSERT_EQ(checker->DictionaryCount(), 2);
    struct Case { const char* word; bool accepted; } cases[] = {
        {"молоко", true}, {"Москва", true}, {"малако", false},
        {"house", true}, {"don't", true}, {"hause", false},
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(checker->IsAccepted(QString::fromUtf8(c.word)), c.accepted) << c.word;
}

TEST(SpellChecker, SuggestsFromTheDictionaryOfTheWordsScript) {
    auto checker = systemChecker();
    const QStringList ru = checker->Suggest(QStringLiteral("малоко"));
    EXPECT_TRUE(ru.contains(QStringLiteral("молоко"))) << ru.join(',').toStdString();
    // The pattern asks for at least one Cyrillic letter per suggestion, enough to show that the
    // English dictionary was not the one asked.
    for (const QString& s : ru) EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}")))) << s.toStdString();
    const QStringList en = checker->Suggest(QStringLiteral("hause"));
    EXPECT_TRUE(en.contains(QStringLiteral("house"))) << en.join(',').toStdString();
}

TEST(SpellChecker, OptionsDecideCapitalsDigitsAndTwoCapitals) {
    spell::TSpellOptions o;
    auto checker = systemChecker(o);
    EXPECT_TRUE(checker->IsAccepted(QStringLiteral("QWXZ")));       // capitals not checked
    EXPECT_TRUE(checker->IsAccepted(QStringLiteral("abc123")));     // digits not checked
    EXPECT_FALSE(checker->IsAccepted(QStringLiteral("HOuse")));     // two capitals reported
    // UpperCase and Numbers switch checking on, so QWXZ and abc123, accepted above, are now
    // rejected. SetOptions has to act on the living checker, since no new one is built.
    o.UpperCase = o.Numbers = true;
    o.TwoCapitals = false;
    checker->SetOptions(o);
    EXPECT_FALSE(checker->IsAccepted(QStringLiteral("QWXZ")));
    EXPECT_FALSE(checker->IsAccepted(QStringLiteral("abc123")));
}

// The inner block destroys the first checker before the second is built, so the word can reach the
// second only through the file. A word containing a line break is refused. With MainDictionaryOnly
// the stored word is rejected again.
TEST(SpellChecker, PersonalDictionaryKeepsAddedWordsAcrossInstances) {
    {
        auto checker = systemChecker();
        EXPECT_FALSE(checker->IsAccepted(QStringLiteral("Орвикус")));
        EXPECT_TRUE(checker->AddWord(QStringLiteral("Орвикус")));
        EXPECT_TRUE(checker->IsAccepted(QStringLiteral("Орвикус")));
        EXPECT_FALSE(checker->AddWord(QStringLiteral("two\nlines")));
    }
    auto again = systemChecker();
    EXPECT_TRUE(again->IsAccepted(QStringLiteral("Орвикус")));
    spell::TSpellOptions mainOnly;
    mainOnly.MainDictionaryOnly = true;
    again->SetOptions(mainOnly);
    EXPECT_FALSE(again->IsAccepted(QStringLiteral("Орвикус")));
}

TEST(SpellChecker, NoPersonalDictionaryRefusesToAdd) {
    spell::TSpellChecker checker({}, QString(), QString());
    EXPECT_FALSE(checker.AddWord(QStringLiteral("word")));
}

TEST(SpellChecker, IgnoredAndLearnedWords) {
    {
        auto checker = systemChecker();
        checker->IgnoreAll(QStringLiteral("zzxq"));
        EXPECT_TRUE(checker->IsAccepted(QStringLiteral("zzxq")));
        checker->Learn(QStringLiteral("hause"), QStringLiteral("haus"));
        // value(0) gives an empty string for an empty list, so a lost suggestion fails the
        // comparison and does not stop the run. The learned word must come first, ahead of what
        // the dictionary offers.
        EXPECT_EQ(checker->Suggest(QStringLiteral("hause")).value(0), QStringLiteral("haus"));
    }
    auto again = systemChecker();
    EXPECT_FALSE(again->IsAccepted(QStringLiteral("zzxq")));  // ignoring lasts for the session only
    EXPECT_EQ(again->Suggest(QStringLiteral("hause")).value(0), QStringLiteral("haus"));
}

TEST(SpellConfig, DefaultsWhenMissingAndRoundTrip) {
    EXPECT_EQ(spell::ReadSpellOptions(), spell::TSpellOptions{});
    spell::TSpellOptions o;
    o.LiveSpelling = false;
    o.Numbers = true;
    spell::WriteSpellOptions(o);
    EXPECT_EQ(spell::ReadSpellOptions(), o);
    EXPECT_TRUE(QFile::exists(testsupport::ProgramFolder() + QStringLiteral("Dictionary/Spell.cfg")));
    // Nothing was written under the name Other, so it must still give the defaults although the
    // file now exists.
    EXPECT_EQ(spell::ReadSpellOptions(spell::ConfigFilePath(), QStringLiteral("Other")), spell::TSpellOptions{});
}

TEST(Thesaurus, GivesSynonymsInBothLanguages) {
    spell::TThesaurus thesaurus;
    ASSERT_EQ(thesaurus.FileCount(), 2);
    // Joins the synonyms of all meanings, as a word may have several and their order does not
    // matter here.
    const auto all = [&](const QString& w) {
        QStringList syn;
        for (const auto& m : thesaurus.Lookup(w)) syn << m.synonyms;
        return syn;
    };
    EXPECT_TRUE(all(QStringLiteral("Big")).contains(QStringLiteral("large"))) << all(QStringLiteral("big")).join(',').toStdString();
    EXPECT_FALSE(all(QStringLiteral("дом")).isEmpty());
    EXPECT_TRUE(thesaurus.Lookup(QStringLiteral("qqzzxx")).isEmpty());
    // A word of 300 letters must give an empty result, like an unknown one.
    EXPECT_TRUE(thesaurus.Lookup(QString(300, QLatin1Char('a'))).isEmpty());
}

TEST(Thesaurus, MissingFilesGiveNothing) {
    spell::TThesaurus thesaurus({{QStringLiteral("/nonexistent.idx"), QStringLiteral("/nonexistent.dat")}});
    EXPECT_EQ(thesaurus.FileCount(), 0);
    EXPECT_TRUE(thesaurus.Lookup(QStringLiteral("big")).isEmpty());
}
