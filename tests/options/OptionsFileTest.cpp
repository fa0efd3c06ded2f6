// Typed reads and writes of the options file through the key catalogue.
#include "main/options/OptionsFile.h"

#include "TestEnvironment.h"
#include "text/Cp1251.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace options;

namespace {

void WriteOptions(const QString& text) {
    testsupport::WriteProgramFile(QLatin1String(kOptionsFileName), text::ToCp1251(text));
}

// One stored text and what three kinds of reader make of it. The same text goes under an integer,
// a boolean and a text key, so a row shows where it parses and where the default steps in.
struct EncodingCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::optional<QString> stored;  // nullopt: the key is missing
    int asInteger;                  // Magnitpix, default 20
    bool asBoolean;                 // ExtendedConMeny, default 0
    QString asText;                 // ThemeBuilding, default "No theme"
};

class ValueEncodings : public ::testing::TestWithParam<EncodingCase> {};

// Without a stored value the file still has its [Chick] section with another key, so only the key
// is missing, not the file.
TEST_P(ValueEncodings, ReadAsEachKind) {
    const EncodingCase& c = GetParam();
    if (c.stored)
        WriteOptions(QStringLiteral("[Chick]\r\nMagnitpix=%1\r\nExtendedConMeny=%1\r\nThemeBuilding=%1\r\n").arg(*c.stored));
    else
        WriteOptions(QStringLiteral("[Chick]\r\nOther=1\r\n"));
    const win::TIniFile ini = OpenOptions();
    EXPECT_EQ(ReadInt(ini, OptionId::ChickMagnitpix), c.asInteger);
    EXPECT_EQ(ReadBool(ini, OptionId::ChickExtendedConMeny), c.asBoolean);
    EXPECT_EQ(ReadText(ini, OptionId::ChickThemeBuilding), c.asText);
}

// One character more than ReadText gives back: the text is cut to 2047, and the numeric readers
// fall back to their defaults.
const QString kLong(2048, QLatin1Char('x'));

// A number other than 0 reads as true, so -1 does too; 0x1F and $1F both give 1 * 16 + 15 = 31.
// The word abc does not parse and gives 20 and false, yet stays abc as text. An empty value
// differs from a missing key only as text: it reads as empty, not as "No theme".
INSTANTIATE_TEST_SUITE_P(
    Options, ValueEncodings,
    ::testing::Values(EncodingCase{"two", QStringLiteral("2"), 2, true, QStringLiteral("2")},
                      EncodingCase{"minus_one", QStringLiteral("-1"), -1, true, QStringLiteral("-1")},
                      EncodingCase{"hex_0x", QStringLiteral("0x1F"), 31, true, QStringLiteral("0x1F")},
                      EncodingCase{"hex_dollar", QStringLiteral("$1F"), 31, true, QStringLiteral("$1F")},
                      EncodingCase{"blanks", QStringLiteral(" 5 "), 5, true, QStringLiteral("5")},
                      EncodingCase{"word", QStringLiteral("abc"), 20, false, QStringLiteral("abc")},
                      EncodingCase{"present_empty", QString(), 20, false, QString()},
                      EncodingCase{"missing", std::nullopt, 20, false, QStringLiteral("No theme")},
                      EncodingCase{"long", kLong, 20, false, kLong.left(2047)}),
    [](const auto& info) { return std::string(info.param.name); });

// A default can depend on who reads: FontSize is 8 without a reader argument and 11 for
// SettingsDialog. For Left the caller passes the default itself, 89.
TEST(OptionsFile, MissingFileGivesEachReadersDefault) {
    const win::TIniFile ini = OpenOptions();
    EXPECT_EQ(ReadInt(ini, OptionId::ChickFontSize), 8);
    EXPECT_EQ(ReadInt(ini, OptionId::ChickFontSize, OptionReader::SettingsDialog), 11);
    EXPECT_FALSE(ReadBool(ini, OptionId::ChickLoadedMenuCompressStartFile));
    EXPECT_TRUE(ReadBool(ini, OptionId::ChickLoadedMenuCompressStartFile, OptionReader::LanguageChange));
    EXPECT_TRUE(ReadBool(ini, OptionId::ChickAvto));
    EXPECT_FALSE(ReadBool(ini, OptionId::ChickAvto, OptionReader::AutosaveGlyph));
    EXPECT_EQ(ReadInt(ini, OptionId::ChickTimesave), 6);
    EXPECT_EQ(ReadInt(ini, OptionId::ChickNemfon), 0);
    EXPECT_EQ(ReadInt(ini, OptionId::HotKey2Open1), 0);
    EXPECT_EQ(ReadText(ini, OptionId::ChickLangAll), QString());  // a default of blanks reads as empty
    EXPECT_EQ(ReadText(ini, OptionId::ChickUseSim4), QString::fromUtf8("Нет символа"));
    EXPECT_EQ(ReadInt(ini, OptionId::TMainFormLeft, 89), 89);
    EXPECT_FALSE(QFile::exists(OptionsFilePath()));  // reading never creates the file
}

TEST(OptionsFile, WrittenValuesReadBackAtOnce) {
    win::TIniFile ini = OpenOptions();
    WriteInt(ini, OptionId::ChickTimesave, 600000);
    WriteBool(ini, OptionId::ChickAvto, false);
    WriteText(ini, OptionId::ChickLangSetup, QString());
    // This value is only 15 above the smallest 32-bit integer, so sign and range must survive the
    // way through text.
    WriteInt(ini, OptionId::ColorSvetstatbar, -2147483633);
    // A second accessor sees the writes: nothing is cached.
    const win::TIniFile other = OpenOptions();
    EXPECT_EQ(ReadInt(other, OptionId::ChickTimesave), 600000);
    EXPECT_FALSE(ReadBool(other, OptionId::ChickAvto));
    // An empty read alone could also come from an empty default, so this checks that the key is
    // really in the file.
    EXPECT_TRUE(other.ValueExists(QStringLiteral("Chick"), QStringLiteral("LangSetup")));
    EXPECT_EQ(ReadText(other, OptionId::ChickLangSetup), QString());
    EXPECT_EQ(ReadInt(other, OptionId::ColorSvetstatbar), -2147483633);
}

TEST(OptionsCatalogue, KeysAreUniqueAndNumericDefaultsParse) {
    QSet<QString> seen;
    for (const OptionKey& k : OptionCatalogue()) {
        // Lookup ignores letter case, so two names that differ only in case would clash; lowering
        // them makes the set catch that.
        const QString name = (QLatin1String(k.section) + QLatin1Char('/') + QLatin1String(k.key)).toLower();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        // Compares addresses: Option must return the catalogue's own entry, and k must stay a
        // reference, as a copy would have another address.
        EXPECT_EQ(&Option(k.id), &k);
        const bool numeric = k.kind != OptionKind::Text && k.kind != OptionKind::ComponentState;
        // The readers are listed by hand, so one left out goes unchecked. A null default is
        // skipped, as there is no text to parse.
        for (OptionReader r : {OptionReader::MainWindow, OptionReader::SettingsDialog, OptionReader::LanguageChange,
                               OptionReader::AutosaveGlyph}) {
            const char* def = k.DefaultFor(r);
            int v = 0;
            if (numeric && def) {
                EXPECT_TRUE(win::StrToIntStrict(QString::fromLatin1(def), v)) << k.key;
            }
        }
    }
    EXPECT_EQ(FindOption(QStringLiteral("chick"), QStringLiteral("LANGALL")), &Option(OptionId::ChickLangAll));
    EXPECT_EQ(FindOption(QStringLiteral("Chick"), QStringLiteral("NoSuchKey")), nullptr);
}

} // namespace
