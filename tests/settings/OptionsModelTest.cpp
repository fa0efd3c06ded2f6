/*
 * Drives the core of the settings dialog without opening a window. Most tests work on one INI file
 * in the test program folder: ReadPageValues turns it into a map from control name to text,
 * FirstBadField and CheckRestart judge such a map, and WritePageValues stores it again. The rest
 * check fixed tables (hot key rows, page nodes), text lookups with built-in fallbacks, and small
 * converters. Tests that expect defaults or missing keys rely on that INI file holding nothing
 * when they start, so values written by one test must not reach the next.
 */
#include "TestEnvironment.h"
#include "settings/dialog/core/DialogPages.h"
#include "settings/dialog/core/DialogTexts.h"
#include "settings/dialog/core/HotKeys.h"
#include "settings/dialog/core/OptionsModel.h"
#include "text/Cp1251.h"
#include "vcl/SysUtils.h"
#include "win/IniFile.h"

#include <gtest/gtest.h>

using namespace settingsdlg;

namespace {

QString path() { return testsupport::ProgramFolder() + QStringLiteral("Options_Orvik.1.ini"); }

QString stored(const char* section, const char* key) {
    return win::TIniFile(path()).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}

} // namespace

// With no file content and no earlier values passed in, what comes back is purely the built-in
// defaults. The font appears twice, as a list index (395) and as a name (Arial); CheckRestart
// later compares only the name.
TEST(SettingsOptionsModel, EmptyFileGivesTheDialogsDefaults) {
    const PageValues v = ReadPageValues(win::TIniFile(path()), {});
    struct Case { const char* control; const char* value; } cases[] = {
        {"avt", "0"},           {"SeSkinEdit16", "6"},      {"SeSkinCheckBox4", "1"},  {"SeSkinCheckBox3", "1"},
        {"SeSkinCheckBox2", "1"}, {"CheckBox29", "1"},      {"CheckBox15", "1"},       {"SeSkinRadioButton3", "1"},
        {"SeSkinRadioButton6", "0"}, {"SeSkinCheckBox98", "1"}, {"SeSkinCheckBox9", "0"}, {"SeSkinCheckBox1", "0"},
        {"SeSkinCheckBox12", "1"}, {"Edit70", "30000"},     {"SeSkinDBRadioGroup1", "0"}, {"fontind.Text", "Arial"},
        {"fontind", "395"},     {"FontSize", "11"},         {"SeSkinEdit14", "Dictionary\\EngThesaurus.adt"},
        {"CheckBox7", "0"},     {"CheckBox10", "0"},        {"CheckBox13", "0"},       {"Edit1", "Нет"},
        {"SeSkinEdit13", "10"}, {"SeSkinComboBox1", "Russian"}, {"SeSkinEdit12", "ltRussian"}, {"txtfor", "0"},
        {"SeSkinCheckBox10", "1"}, {"CheckBox18", "0"},
    };
    // at() throws for a control absent from the map, so a control dropped from the reader fails
    // here and is not taken for an empty text.
    for (const auto& c : cases) EXPECT_EQ(v.at(QString::fromLatin1(c.control)), QString::fromUtf8(c.value)) << c.control;
    EXPECT_EQ(v.count(QStringLiteral("ComboBox3")), 0u);  // the style is taken from the main window
}

// The second argument of ReadPageValues carries the values the controls had before. DragMode
// replaces the box only when it reads as 0 or 1; with 2, "x" or no key at all, the earlier state
// comes back.
TEST(SettingsOptionsModel, DragModeOtherThanZeroOrOneLeavesTheBox) {
    struct Case { const char* stored; const char* before; const char* after; } cases[] = {
        {"0", "1", "0"}, {"1", "0", "1"}, {"2", "1", "1"}, {"2", "0", "0"}, {nullptr, "1", "1"}, {"x", "1", "1"}};
    for (const auto& c : cases) {
        win::TIniFile ini(path());
        // The file outlives each pass, so the key is removed first. Otherwise the missing-key case
        // would read the "2" left by the case before it and pass without testing anything.
        ini.DeleteKey(QStringLiteral("TMainForm"), QStringLiteral("DragMode"));
        if (c.stored) ini.WriteString(QStringLiteral("TMainForm"), QStringLiteral("DragMode"), QString::fromLatin1(c.stored));
        const PageValues v = ReadPageValues(ini, {{QStringLiteral("CheckBox18"), QString::fromLatin1(c.before)}});
        EXPECT_EQ(v.at(QStringLiteral("CheckBox18")), QString::fromLatin1(c.after)) << (c.stored ? c.stored : "missing");
    }
}

// The animation choice is spread over several keys, one per button, so a file can hold more than
// one of them as 1. The reader has to settle on a single button even then, because the buttons
// exclude each other.
TEST(SettingsOptionsModel, LastAnimationKeyReadAsOneDecides) {
    win::TIniFile ini(path());
    ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("MenyNone"), 1);
    ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("Vis_new2"), 1);
    const PageValues v = ReadPageValues(ini, {});
    int on = 0;
    // Adds one for each button that is on, so a sum of 1 rules out both two choices and none.
    for (const char* b : kAnimationButtons) on += IsOn(v, QString::fromLatin1(b));
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(IsOn(v, QStringLiteral("RadioButton2")));
}

TEST(SettingsOptionsModel, WriteStoresEachKeyInItsEncoding) {
    win::TIniFile ini(path());
    // Starts from a complete map, so every control the writer looks up has a value, and only the
    // six changed below differ from the defaults.
    PageValues v = ReadPageValues(ini, {});
    v[QStringLiteral("avt")] = QStringLiteral("1");
    v[QStringLiteral("Edit70")] = QStringLiteral("45000");
    // Fifteen is above what FirstBadField accepts for this field (11 is refused in the range
    // test). It is still stored as 15, so the range check is a separate step from the write.
    v[QStringLiteral("SeSkinEdit16")] = QStringLiteral("15");
    // A negative colour number has to come back as the same signed decimal text, not as an
    // unsigned or hexadecimal one.
    v[QStringLiteral("AHMColorCombo1")] = QStringLiteral("-16777211");
    v[QStringLiteral("CheckBox18")] = QStringLiteral("1");
    v[QStringLiteral("Edit20")] = QStringLiteral("§©");
    WritePageValues(ini, v);
    struct Case { const char* section; const char* key; const char* value; } cases[] = {
        {"Chick", "avto", "1"},         {"porametr", "Time_Auto_Read_Ned_File", "45000"},
        {"porametr", "SeSkinEdit16.Text", "15"}, {"Chick", "Nemfon", "-16777211"},
        {"TMainForm", "DragMode", "1"}, {"Symbols", "Dopsymbol", "§©"},
        {"Chick", "MenuSadow", "<none>"},  // written by its own page at once, not by Apply
        {"Chick", "Certificate", "<none>"},
        {"Chick", "MenyFade", "1"}, {"Chick", "MenyNone", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored(c.section, c.key), QString::fromUtf8(c.value)) << c.key;
}

// The write converts and stores key by key and does not roll back. DeltaHue is already in the file
// as 12 when the empty Edit58 raises the exception; Brightness and the later avto are not written.
TEST(SettingsOptionsModel, NonNumberStopsTheWriteAtItsKey) {
    win::TIniFile ini(path());
    PageValues v = ReadPageValues(ini, {});
    v[QStringLiteral("Edit39")] = QStringLiteral("12");
    v[QStringLiteral("Edit58")] = QStringLiteral("");  // brightness comes after the hue
    v[QStringLiteral("avt")] = QStringLiteral("1");
    EXPECT_THROW(WritePageValues(ini, v), vcl::Exception);
    EXPECT_EQ(stored("Chick", "DeltaHue"), QStringLiteral("12"));
    EXPECT_EQ(stored("Chick", "Brightness"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("Chick", "avto"), QStringLiteral("<none>"));
}

// Accepts a sign and two hexadecimal prefixes: $1F is 1*16+15 = 31 and 0x10 is 16. Blanks on
// either side, fractions, an empty text and a number too large for int all raise vcl::Exception.
TEST(SettingsOptionsModel, StrToIntIsStrict) {
    EXPECT_EQ(StrToInt(QStringLiteral("-12")), -12);
    EXPECT_EQ(StrToInt(QStringLiteral("$1F")), 31);
    EXPECT_EQ(StrToInt(QStringLiteral("0x10")), 16);
    for (const char* bad : {"", " 5", "5 ", "1.5", "abc", "99999999999"})
        EXPECT_THROW(StrToInt(QString::fromLatin1(bad)), vcl::Exception) << bad;
}

// The result is minutes times 60000, so "6" gives 360000 ms. The text must match exactly: "05" and
// " 5" are refused although they would convert to 5. Refused texts return the second argument, and
// 777 is used because no whole number of minutes yields it.
TEST(SettingsOptionsModel, AutosaveMinutesTakeOneToTenExactly) {
    struct Case { const char* text; int expected; } cases[] = {
        {"1", 60000}, {"6", 360000}, {"10", 600000}, {" 5", 777}, {"11", 777}, {"", 777}, {"05", 777}, {"0", 777}};
    for (const auto& c : cases) EXPECT_EQ(AutosaveIntervalFromMinutes(QString::fromLatin1(c.text), 777), c.expected) << c.text;
}

// The first flag outranks the other four: with it set, SECMAX results even when all four are on.
// Without it, all four on give SECNORM, while one or more off give SECWAR.
TEST(SettingsOptionsModel, ProtectionStatusByTheFiveBoxes) {
    struct Case { bool off, a, b, c, d; const char* text; const char* hint; const char* glyph; unsigned rgb; } cases[] = {
        {true, true, true, true, true, "28", "28", "SECMAX", 0xFF2D2D},
        {false, true, true, false, true, "31", "29", "SECWAR", 0xFF8000},
        {false, false, false, false, false, "31", "29", "SECWAR", 0xFF8000},
        {false, true, true, true, true, "32", "30", "SECNORM", 0x007100},
    };
    for (const auto& c : cases) {
        const ProtectionStatus s = ProtectionStatusFor(c.off, c.a, c.b, c.c, c.d);
        EXPECT_EQ(s.textKey, QString::fromLatin1(c.text));
        EXPECT_EQ(s.hintKey, QString::fromLatin1(c.hint));
        EXPECT_EQ(s.glyph, QString::fromLatin1(c.glyph));
        EXPECT_EQ(s.rgb, c.rgb);
    }
}

TEST(SettingsOptionsModel, RestartMarks) {
    win::TIniFile ini(path());
    // Stored before the baseline is read, so the map and the file agree on this key and the first
    // comparison starts without a difference.
    ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("Sek_Dir"), 0);
    const PageValues unchanged = ReadPageValues(ini, {});
    const RestartInputs inputs{true, true};
    RestartMarks m = CheckRestart(ini, unchanged, inputs);
    EXPECT_FALSE(m.restart);
    EXPECT_FALSE(m.fontOrThesaurus);

    struct Case { const char* control; const char* value; bool restart; bool font; } cases[] = {
        {"CheckBox8", "1", true, false},  {"CheckBox9", "1", true, false},  {"CheckBox4", "0", true, false},
        {"CheckBox5", "0", true, false},  {"CheckBox15", "0", true, false}, {"CheckBox14", "1", true, false},
        {"CheckBox23", "0", true, false}, {"TeGroupBox1", "1", true, false},
        {"fontind", "12", false, false},  // the index alone says nothing: it follows the installed fonts
        {"fontind.Text", "Courier", true, true}, {"SeSkinEdit14", "Dictionary\\Other.adt", true, true},
        {"avt", "1", false, false},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one difference at a time. The file is not written in
        // the loop, so every comparison is against the same stored state.
        PageValues v = unchanged;
        v[QString::fromLatin1(c.control)] = QString::fromLatin1(c.value);
        m = CheckRestart(ini, v, inputs);
        EXPECT_EQ(m.restart, c.restart) << c.control;
        // The font mark is narrower than the restart mark: of the changes listed, only the font
        // name and the thesaurus path set it, and both set restart too.
        EXPECT_EQ(m.fontOrThesaurus, c.font) << c.control;
    }
}

// CheckRestart has to assume the same defaults for missing keys as ReadPageValues does. If the two
// drifted apart, a user with an empty file would be told to restart without having changed
// anything.
TEST(SettingsOptionsModel, AnEmptyFileReadAndComparedMarksNothing) {
    const win::TIniFile ini(path());
    PageValues v = ReadPageValues(ini, {});
    v[QStringLiteral("fontind")] = QStringLiteral("-1");  // "Arial" not installed
    const RestartMarks m = CheckRestart(ini, v, {true, true});
    EXPECT_FALSE(m.restart);
    EXPECT_FALSE(m.fontOrThesaurus);
}

// FirstBadField returns null when every number field is acceptable, otherwise the entry of the
// first offending one. Text that is no number and text outside the limits are reported alike. It
// is stricter than StrToInt about notation: "$10" is refused here.
TEST(SettingsOptionsModel, NumberFieldsOutsideTheirRangeAreFound) {
    const win::TIniFile ini(path());
    const PageValues good = ReadPageValues(ini, {});
    EXPECT_EQ(FirstBadField(good), nullptr);
    struct Case { const char* control; const char* text; } cases[] = {
        {"Edit70", "abc"}, {"Edit70", "99999999999"}, {"Edit70", "9999"}, {"Edit70", "150001"},
        {"SeSkinEdit11", "-100"}, {"SeSkinEdit11", "21"}, {"Edit40", ""}, {"Edit40", "41212"},
        {"Edit39", "251"}, {"Edit58", " 5"}, {"SeSkinEdit16", "11"}, {"SeSkinEdit16", "0"}, {"FontSize", "x"},
        {"SeSkinEdit13", "$10"},
    };
    for (const Case& c : cases) {
        // Only one field differs from the accepted values, so the first bad field must be the one
        // just changed.
        PageValues v = good;
        v[QString::fromLatin1(c.control)] = QString::fromLatin1(c.text);
        const FieldRange* bad = FirstBadField(v);
        // Has to be an ASSERT, since the next line reads through the pointer.
        ASSERT_NE(bad, nullptr) << c.control << " " << c.text;
        EXPECT_STREQ(bad->control, c.control);
    }
    // The limits themselves are allowed: 10000 passes where 9999 failed, and 10 passes where 11
    // failed.
    PageValues edges = good;
    edges[QStringLiteral("Edit70")] = QStringLiteral("10000");
    edges[QStringLiteral("SeSkinEdit16")] = QStringLiteral("10");
    edges[QStringLiteral("Edit40")] = QStringLiteral("0");
    EXPECT_EQ(FirstBadField(edges), nullptr);
}

// Without a language file every caption still has a text. The built-in texts mix English and
// Russian, so the expected strings are to be kept exactly as they are and not translated into one
// language.
TEST(SettingsDialogTexts, MissingLanguageFileGivesTheBuiltInTexts) {
    const auto captions = ControlCaptions(testsupport::ProgramFolder() + QStringLiteral("none.lng"));
    EXPECT_EQ(captions.at(QStringLiteral("Lang")), QStringLiteral("Language: Russian"));
    for (const char* label : {"TeLabel1", "TeLabel2", "TeLabel3"})
        EXPECT_TRUE(captions.at(QString::fromLatin1(label)).endsWith(QStringLiteral(" Unknown"))) << label;
    EXPECT_EQ(captions.at(QStringLiteral("Label41")), QStringLiteral("Shade (0..250)"));
    EXPECT_EQ(captions.at(QStringLiteral("Label42")), QStringLiteral("Shadow of the menu (0..20)"));
    EXPECT_EQ(captions.at(QStringLiteral("Part2")), QStringLiteral("Часть 2"));
    EXPECT_EQ(TextOf(ReadDialogTexts(QStringLiteral("/nonexistent.lng")), "Menu", "92"), QStringLiteral("Подтверждение"));
}

TEST(SettingsDialogTexts, RangesFollowTextsFromTheFile) {
    // The language file is written as Windows-1251 bytes with CRLF line ends, so the Cyrillic
    // captions below also prove the decoding.
    testsupport::WriteProgramFile(QStringLiteral("T.lng"),
                                  text::ToCp1251(QStringLiteral("[Another]\r\n34=Оттенок\r\n39=Тень\r\n[Param]\r\nmen_inter=Вид\r\n")));
    const auto captions = ControlCaptions(testsupport::ProgramFolder() + QStringLiteral("T.lng"));
    // The file holds only the word; "(0..250)" is appended by the code. A translation therefore
    // cannot change or lose the limits shown to the user.
    EXPECT_EQ(captions.at(QStringLiteral("Label41")), QStringLiteral("Оттенок (0..250)"));
    EXPECT_EQ(captions.at(QStringLiteral("Label42")), QStringLiteral("Тень (0..20)"));
    EXPECT_EQ(captions.at(QStringLiteral("Tree0")), QStringLiteral("Вид"));
}

// The key names do not follow the row numbers: row 36 is stored under Hot43 and row 48 under
// Hot42. Deriving a key from its row would attach users' stored shortcuts to other commands.
TEST(SettingsHotKeys, TableKeysFollowTheCommandsNotTheRows) {
    const auto rows = settingsdlg::HotKeyRows();
    ASSERT_EQ(rows.size(), 53u);
    struct Case { size_t row; const char* section; const char* key; const char* firstTarget; } cases[] = {
        {0, "hot_key", "text1", "n2"}, {36, "hot_key", "Hot43", "CustomItem56"}, {43, "hot_key_2", "cut3", "Action1"},
        {44, "hot_key_2", "copy3", "Action2"}, {48, "hot_key", "Hot42", "CustomItem57"}, {49, "hot_key", "nastr", "param1"},
        {52, "hot_key", "Hot53", "CustomItem33"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(rows[c.row].section, c.section) << c.row;
        EXPECT_STREQ(rows[c.row].key, c.key) << c.row;
        // value(0) yields an empty string for a row without targets, so such a row fails the
        // comparison and does not read past the list.
        EXPECT_EQ(settingsdlg::HotKeyTargets(rows[c.row]).value(0), QString::fromLatin1(c.firstTarget)) << c.row;
    }
    int second = 0;
    for (const auto& r : rows) second += QString::fromLatin1(r.section) == QLatin1String("hot_key_2");
    EXPECT_EQ(second, 10);
}

// A code of 0 means no shortcut, which is also what missing sections give for all 53 rows. Codes
// are kept by row in memory and reach their section and key through the table, so row 43 lands in
// hot_key_2.
TEST(SettingsHotKeys, MissingSectionsGiveNoShortcutsAndCodesRoundTrip) {
    win::TIniFile ini(path());
    std::vector<int> codes = settingsdlg::ReadHotKeys(ini);
    EXPECT_EQ(codes, std::vector<int>(53, 0));
    codes[43] = 16462;
    codes[36] = 24659;
    settingsdlg::WriteHotKeys(ini, codes);
    EXPECT_EQ(stored("hot_key_2", "cut3"), QStringLiteral("16462"));
    EXPECT_EQ(stored("hot_key", "Hot43"), QStringLiteral("24659"));
    EXPECT_EQ(settingsdlg::ReadHotKeys(ini), codes);
}

// A path of up to 60 characters stays as it is. A longer one keeps its file name with the
// separator and gives up its middle: for a tail of 11 characters the head is 58-11 = 47, and
// 47+3+11 makes 61.
TEST(SettingsOptionsModel, RecentPathsAreFittedToSixtyCharacters) {
    const QString sixty = QStringLiteral("C:\\") + QString(51, QLatin1Char('a')) + QStringLiteral("\\b.txt");
    ASSERT_EQ(sixty.size(), 60);
    EXPECT_EQ(ShortenPath(sixty), sixty);
    const QString hundred = QStringLiteral("C:\\") + QString(86, QLatin1Char('d')) + QStringLiteral("\\name56.txt");
    ASSERT_EQ(hundred.size(), 100);
    EXPECT_EQ(ShortenPath(hundred), hundred.left(47) + QStringLiteral("...\\name56.txt"));
    EXPECT_EQ(ShortenPath(hundred).size(), 61);
    // The name with its separator takes 59 characters, which leaves no room for a head. The path
    // is then cut at its end, and 57+3 gives exactly 60.
    const QString longName = QStringLiteral("C:\\x\\") + QString(58, QLatin1Char('n'));
    EXPECT_EQ(ShortenPath(longName), longName.left(57) + QStringLiteral("..."));    // A path of ours keeps its file name behind its own separator.
    const QString native = QStringLiteral("/home/") + QString(70, QLatin1Char('u')) + QStringLiteral("/notes.txt");
    EXPECT_EQ(ShortenPath(native), native.left(48) + QStringLiteral(".../notes.txt"));
}

// A state index identifies a tree node and is unrelated to its page number: state 11 is page 0,
// state 3 is page 9. A parent of -1 marks a top-level node; state 66 is page 7 beneath page 3.
TEST(SettingsPages, StateIndexesPickThePages) {
    struct Case { int state; int page; int parent; } cases[] = {{11, 0, -1}, {61, 1, 0}, {4, 2, 0}, {2, 3, -1}, {66, 7, 3},
                                                                {65, 8, -1}, {3, 9, -1}, {5, 10, -1}, {68, 12, -1}};
    for (const Case& c : cases) {
        const settingsdlg::PageNode* node = settingsdlg::NodeForStateIndex(c.state);
        ASSERT_NE(node, nullptr) << c.state;
        EXPECT_EQ(node->page, c.page) << c.state;
        EXPECT_EQ(node->parentPage, c.parent) << c.state;
    }
    for (int unknown : {0, 1, 6, 60, 69}) EXPECT_EQ(settingsdlg::NodeForStateIndex(unknown), nullptr) << unknown;
    // Tree order is page order.
    int page = 0;
    // Also proves that page numbers run from 0 without gaps.
    for (const settingsdlg::PageNode& n : settingsdlg::PageNodes()) EXPECT_EQ(n.page, page++);
}

TEST(SettingsHotKeys, RowTextsFromTheLanguageFileOrBuiltIn) {
    {
        // The INI file poses as a language file here. The inner scope destroys this object before
        // the reader below opens the same path.
        win::TIniFile lng(path());
        lng.WriteString(QStringLiteral("Another"), QStringLiteral("1"), QStringLiteral("Calendar!"));
        lng.WriteString(QStringLiteral("Menu"), QStringLiteral("48"), QStringLiteral("Insert"));
        lng.WriteString(QStringLiteral("Menu"), QStringLiteral("9"), QStringLiteral("file"));
        lng.WriteString(QStringLiteral("spelling"), QStringLiteral("26"), QStringLiteral("Home"));
    }
    const QStringList texts = settingsdlg::HotKeyRowTexts(win::TIniFile(path()));
    ASSERT_EQ(texts.size(), 53);
    EXPECT_EQ(texts[43], QStringLiteral("Calendar!"));
    EXPECT_EQ(texts[18], QStringLiteral("Insert file"));
    // Composed rows fall back part by part: spelling/26 comes from the file, while the absent
    // second part keeps its built-in word.
    EXPECT_EQ(texts[51], QStringLiteral("Home + Интернет"));
    EXPECT_EQ(texts[36], QStringLiteral("1-> one_Английский"));
    EXPECT_EQ(texts[44], QStringLiteral("Calculator"));  // key missing: the built-in text
    EXPECT_EQ(texts[29], QStringLiteral("WIN-1251-> KOI8-U"));
}
