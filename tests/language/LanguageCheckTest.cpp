// The language check with its fallback and restart, and the action set's language switch.
#include "main/language/LanguageCheck.h"
#include "main/language/LanguageFile.h"
#include "main/language/RichActionsLanguage.h"
#include "main/options/OptionsFile.h"

#include "TestEnvironment.h"
#include "text/Cp1251.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace language;

namespace {

// Stands in for the window side of the check. The calls are counted or recorded and nothing real
// happens. panelVisible and closeAccepted also act as inputs: a test sets them to choose what the
// code under test sees. The timer is only noted down, so a test plays a tick by calling
// Timer2Timer itself.
struct FakeHost : ILanguageCheckHost {
    QStringList warnings;
    bool panelVisible = false;
    int panelShown = 0;
    int bufferCleared = 0;
    QList<int> timerStarts;
    int closes = 0;
    int newInstances = 0;
    bool closeAccepted = true;
    bool documentModified = true;  // the fallback must not touch it

    // Caption and text are joined with '|' so that a single comparison covers both.
    void ShowWarning(const QString& caption, const QString& text) override { warnings << caption + QLatin1Char('|') + text; }
    void ShowNoticePanel() override {
        panelVisible = true;
        ++panelShown;
    }
    bool NoticePanelVisible() const override { return panelVisible; }
    void HideNoticePanel() override { panelVisible = false; }
    void ClearWorkBuffer() override { ++bufferCleared; }
    void StartRestartTimer(int ms) override { timerStarts << ms; }
    // Counts every attempt, including one that is refused, so closes and newInstances can differ.
    bool CloseMainWindow() override {
        ++closes;
        return closeAccepted;
    }
    void StartNewInstance() override { ++newInstances; }
};

const QString kOptionsName = QLatin1String(options::kOptionsFileName);
const QString kMain = QLatin1String(kMainLanguageFile);

// The text is turned into Windows-1251 bytes first, so Cyrillic values reach the reader in the
// encoding that the language files use.
void WriteFile(const QString& name, const QString& text) { testsupport::WriteProgramFile(name, text::ToCp1251(text)); }

// The "<missing>" default keeps an absent key apart from a key that is present but empty.
QString ReadOption(const char* section, const char* key) {
    return options::OpenOptions().ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
}

struct CheckCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* langAll;                     // nullptr: no options file
    std::vector<std::pair<QString, QString>> files;
    LanguageCheckResult expected;
};

class LanguageCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LanguageCheck, DecidesAndActs) {
    const CheckCase& c = GetParam();
    // A null langAll writes no options file, while "" writes one with the line "LangAll=". Both
    // must end in the fallback, but they reach it from different files.
    if (c.langAll) WriteFile(kOptionsName, QStringLiteral("[Chick]\r\nLangAll=%1\r\n").arg(QString::fromUtf8(c.langAll)));
    for (const auto& [name, text] : c.files) WriteFile(name, text);
    // Taken after the setup and before the check, so the outcomes that must leave the options
    // alone can be compared byte for byte.
    const QByteArray optionsBefore = testsupport::ReadProgramFile(kOptionsName);

    FakeHost host;
    LanguageCheckState state;
    const LanguageCheckResult result = Button30Click(host, state);
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(host.documentModified);

    // Each result has its own set of side effects. Valid leaves the host and the options
    // untouched, FellBack rewrites the options and arms the restart, and MainFileInvalid only
    // warns.
    switch (result) {
    case LanguageCheckResult::Valid:
        EXPECT_EQ(state.OptLangAll, QString::fromUtf8(c.langAll));
        EXPECT_FALSE(state.LangCheckValue.isEmpty());
        EXPECT_TRUE(host.warnings.isEmpty());
        EXPECT_EQ(host.panelShown, 0);
        EXPECT_TRUE(host.timerStarts.isEmpty());
        EXPECT_EQ(testsupport::ReadProgramFile(kOptionsName), optionsBefore);
        break;
    case LanguageCheckResult::FellBack:
        // The fallback has to store the main file under both keys and set the spelling and
        // thesaurus languages to Russian, because the restarted program reads its language from
        // the options.
        EXPECT_EQ(ReadOption("Chick", "LangAll"), kMain);
        EXPECT_EQ(ReadOption("Chick", "LangAll4"), kMain);
        EXPECT_EQ(ReadOption("LangSpilling", "LangComb"), QStringLiteral("Russian"));
        EXPECT_EQ(ReadOption("LangSpilling", "RVAddictSpell31.UILanguage"), QStringLiteral("ltRussian"));
        EXPECT_EQ(ReadOption("LangSpilling", "Thesaurus.UILanguage"), QStringLiteral("ltRussian"));
        EXPECT_EQ(ReadOption("LangSpilling", "RVThesaurus31.UILanguage"), QStringLiteral("ltRussian"));
        EXPECT_EQ(state.OptLangAll, kMain);
        EXPECT_TRUE(host.panelVisible);
        EXPECT_EQ(host.bufferCleared, 1);
        // The delay is written as a number here, while the restart test compares with
        // kRestartDelayMs. A changed constant therefore shows up in this place.
        EXPECT_EQ(host.timerStarts, QList<int>{4000});
        EXPECT_TRUE(host.warnings.isEmpty());
        EXPECT_EQ(host.closes, 0);  // nothing closes before the timer ticks
        break;
    case LanguageCheckResult::MainFileInvalid:
        // An assert, since the next line indexes the list and would run past the end of an empty
        // one.
        ASSERT_EQ(host.warnings.size(), 1);
        EXPECT_EQ(host.warnings[0], QString::fromUtf8("Внимание/Warning|") + MissingMainFileText());
        EXPECT_EQ(host.panelShown, 0);
        EXPECT_TRUE(host.timerStarts.isEmpty());
        EXPECT_EQ(testsupport::ReadProgramFile(kOptionsName), optionsBefore);
        break;
    }
}

// The two texts differ in the [General] key: one has Lang, the other has Autour instead. A file
// that exists and has the section still fails the check when Lang is absent.
const QString kRussian = QStringLiteral("[General]\r\nLang=Russian\r\n[Menu]\r\n9=File\r\n");
const QString kNoLang = QStringLiteral("[General]\r\nAutour=Someone\r\n[Menu]\r\n9=File\r\n");

// "valid" spells its section and key in lower case, so the lookup must ignore case. The name of
// the main file is compared exactly: "russian (default).lng" without Lang falls back, whereas
// "Russian (default).lng" without Lang gives MainFileInvalid. That first row creates no separate
// main file entry, so falling back does not depend on a valid one.
INSTANTIATE_TEST_SUITE_P(
    Language, LanguageCheck,
    ::testing::Values(
        CheckCase{"valid", "English.lng", {{"English.lng", "[general]\r\nlang=English\r\n"}, {kMain, kRussian}},
                  LanguageCheckResult::Valid},
        CheckCase{"file_missing", "Deutsch.lng", {{kMain, kRussian}}, LanguageCheckResult::FellBack},
        CheckCase{"langall_empty", "", {{kMain, kRussian}}, LanguageCheckResult::FellBack},
        CheckCase{"no_options_file", nullptr, {{kMain, kRussian}}, LanguageCheckResult::FellBack},
        CheckCase{"file_without_lang", "Polish.lng", {{"Polish.lng", kNoLang}, {kMain, kRussian}},
                  LanguageCheckResult::FellBack},
        CheckCase{"empty_lang", "Polish.lng", {{"Polish.lng", "[General]\r\nLang=\r\n"}, {kMain, kRussian}},
                  LanguageCheckResult::FellBack},
        CheckCase{"main_name_other_case", "russian (default).lng", {{"russian (default).lng", kNoLang}},
                  LanguageCheckResult::FellBack},
        CheckCase{"main_file_missing", "Russian (default).lng", {}, LanguageCheckResult::MainFileInvalid},
        CheckCase{"main_file_without_lang", "Russian (default).lng", {{kMain, kNoLang}},
                  LanguageCheckResult::MainFileInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

// The separator is LF before CR, the reverse of the usual order. Nine lines mean eight separators
// and a last index of 8, with none after the last line. The fallback notice uses the ordinary CR
// LF and has three lines.
TEST(LanguageCheckText, WarningIsNineLinesJoinedByLfCr) {
    const QString text = MissingMainFileText();
    const QStringList lines = text.split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QString::fromUtf8("Внимание у вас нет главного "));
    EXPECT_EQ(lines[8], QStringLiteral("recommended to reinstall."));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(FallbackNoticeText().split(QStringLiteral("\r\n")).size(), 3);
}

// Runs the fallback directly with no files set up, then plays the timer by hand.
TEST(LanguageRestart, StartsOnceAfterTheFallback) {
    FakeHost host;
    LanguageCheckState state;
    ASSERT_EQ(Button61Click(host, state), LanguageCheckResult::FellBack);
    ASSERT_EQ(host.timerStarts, QList<int>{kRestartDelayMs});
    // The first tick finds the panel visible, hides it, closes the window and starts the new copy.
    // Ticks two and three find the panel hidden and do nothing, so both counts stay at 1.
    for (int tick = 0; tick < 3; ++tick) Timer2Timer(host);  // the timer stays on
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.newInstances, 1);
    EXPECT_FALSE(host.panelVisible);
}

// The visible panel is what arms the restart. A tick without it must neither close the window nor
// start a copy.
TEST(LanguageRestart, NothingWhilePanelHidden) {
    FakeHost host;
    Timer2Timer(host);
    EXPECT_EQ(host.closes, 0);
    EXPECT_EQ(host.newInstances, 0);
}

// A new copy may start only after the close was accepted, or two would run side by side. The
// second tick also leaves closes at 1, so a refusal disarms the restart instead of asking the user
// again.
TEST(LanguageRestart, CancelledCloseStartsNoSecondCopy) {
    FakeHost host;
    host.panelVisible = true;
    host.closeAccepted = false;
    Timer2Timer(host);
    Timer2Timer(host);
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.newInstances, 0);
}

TEST(LanguageFallback, RefusedOptionsWriteStopsBeforeTheNotice) {
    // A folder that bears the name of the options file makes the write fail. The exception must
    // leave Button61Click before the panel and the timer, so no restart is announced for a
    // language that was not stored.
    QDir(testsupport::ProgramFolder()).mkdir(kOptionsName);
    FakeHost host;
    LanguageCheckState state;
    EXPECT_THROW(Button61Click(host, state), win::EIniFileException);
    EXPECT_EQ(host.panelShown, 0);
    EXPECT_TRUE(host.timerStarts.isEmpty());
}

struct FakeLocalizer : IRichActionsLocalizer {
    // Starts at the first table entry, which the "russian" row below expects to be "English (US)".
    const ActionPackLanguage* current = &ActionPackLanguages()[0];
    // Starts at -1 because 0 is a real result for English, so a charset that was never set stays
    // visible.
    int charset = -1;
    int actions = 0;
    int rulers = 0;
    const ActionPackLanguage& CurrentLanguage() const override { return *current; }
    // Keeps the address and makes no copy, so the entry passed in must outlive this object.
    void SetLanguage(const ActionPackLanguage& l) override { current = &l; }
    void SetMainFontCharset(int c) override { charset = c; }
    void LocalizeActions() override { ++actions; }
    void LocalizeRulers() override { ++rulers; }
};

TEST(ActionPackLanguage, SwitchesToKnownNamesOnly) {
    struct Case {
        const char* lang;  // nullptr: no file
        const char* expected;
        int charset;
    };
    // "English" in a file maps to the table name "English (US)". Names are matched with case, so
    // "russian" is unknown and the starting language stays. With no file, the reader's default
    // "English" leads to the same entry.
    for (const Case& c : {Case{"Russian", "Russian", 204}, Case{"Polish", "Polish", 238}, Case{"English", "English (US)", 0},
                          Case{"russian", "English (US)", 0}, Case{nullptr, "English (US)", 0}}) {
        SCOPED_TRACE(c.lang ? c.lang : "no file");
        // All rows share one file name. Without the removal, the last row would read the "russian"
        // file left by the row before it.
        QFile::remove(testsupport::ProgramFolder() + QStringLiteral("L.lng"));
        if (c.lang) WriteFile(QStringLiteral("L.lng"), QStringLiteral("[General]\r\nLang=%1\r\n").arg(QLatin1String(c.lang)));
        FakeLocalizer localizer;
        Button85Click(QStringLiteral("L.lng"), localizer);
        EXPECT_STREQ(localizer.current->name, c.expected);
        EXPECT_EQ(localizer.charset, c.charset);
        // Actions and rulers are localized once in each row, even where the name is unknown and
        // the language does not change.
        EXPECT_EQ(localizer.actions, 1);
        EXPECT_EQ(localizer.rulers, 1);
    }
}

TEST(ActionPackLanguage, UnknownNameKeepsTheCurrentLanguage) {
    WriteFile(QStringLiteral("L.lng"), QStringLiteral("[General]\r\nLang=Klingon\r\n"));
    FakeLocalizer localizer;
    // Starting from an entry other than the first tells "kept the current language" apart from
    // "went back to the first". The charset 204 shows that the font is still set from the language
    // that was kept.
    localizer.current = FindActionPackLanguage(QStringLiteral("Ukrainian"));
    Button85Click(QStringLiteral("L.lng"), localizer);
    EXPECT_STREQ(localizer.current->name, "Ukrainian");
    EXPECT_EQ(localizer.charset, 204);
}

TEST(GeneralKeys, DefaultsPerReader) {
    // One missing key gives three defaults, depending on the reader. The check gets an empty
    // string, which it treats as an invalid file, while the other two get a usable language name.
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Lang, GeneralReader::LanguageCheck), QString());
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Lang, GeneralReader::ActionPackSwitch), QStringLiteral("English"));
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Lang, GeneralReader::SettingsDialog), QStringLiteral("Russian"));
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Autour, GeneralReader::Other), QStringLiteral("Unknown"));
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Help, GeneralReader::Other), QStringLiteral("none"));
    EXPECT_EQ(ReadGeneral(QStringLiteral("None.lng"), GeneralKey::Langsltex, GeneralReader::Other), QStringLiteral("Language\\Rusltex.alx"));
    // An empty name names the program folder itself, which reads as a missing file.
    EXPECT_EQ(ReadGeneral(QString(), GeneralKey::Lang, GeneralReader::LanguageCheck), QString());
}

} // namespace
