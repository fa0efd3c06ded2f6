/*
 * Ties each shortcut row to the option key that stores its code, to the language text that names
 * it and to the names that receive the code. One constant table sets the row order, and the row
 * number is the shared link: texts, codes read and codes written are matched to rows by position
 * alone. Codes go from the options file into a vector through ReadHotKeys and back through
 * WriteHotKeys, while HotKeyRowTexts builds the captions from a separate language file.
 */
#include "settings/dialog/core/HotKeys.h"

#include <array>

namespace settingsdlg {

namespace {

// The position of an entry is its row number, so inserting or moving one also means renumbering
// kRowTexts and the fixed indexes in HotKeyRowTexts. Section and key are what finds a stored code
// again; changing them loses the user's shortcut. The numbers in control and key names do not run
// together (HotKey38 is stored under Hot37), so neither can be derived from the other.
constexpr std::array kRows{
    HotKeyRow{"New text", "HotKey2", "hot_key", "text1", "n2 TxtSaveFile1"},
    HotKeyRow{"New Rtf a format", "HotKey3", "hot_key", "rtf1", "n1 RTFNEWFIL"},
    HotKeyRow{"New HTML", "HotKey29", "hot_key", "newhtml", "Action19 CustomItem48"},
    HotKeyRow{"Open", "HotKey4", "hot_key_2", "open1", "FileOpenCmd"},
    HotKeyRow{"Save", "HotKey5", "hot_key_2", "save1", "FileSaveCmd"},
    HotKeyRow{"Save archival", "HotKey30", "hot_key", "savecompr", "Action18 CustomItem27"},
    HotKeyRow{"Print", "HotKey6", "hot_key_2", "print1", "FilePrintCmd"},
    HotKeyRow{"Exit", "HotKey7", "hot_key_2", "exit1", "FileExitCmd"},
    HotKeyRow{"Find", "HotKey8", "hot_key_2", "undo1", "Action3"},
    HotKeyRow{"Replace", "HotKey11", "hot_key_2", "paste3", "Action4"},
    HotKeyRow{"Check up spelling", "HotKey12", "hot_key_2", "rep1", "prover"},
    HotKeyRow{"Thesaurus", "HotKey28", "hot_key", "tethar", "Action20 CustomItem44 CustomItem42"},
    HotKeyRow{"Parameters of spelling ", "HotKey13", "hot_key_2", "peror1", "paror"},
    HotKeyRow{"Carry by words", "HotKey15", "hot_key", "perenosposlov", "perenos pere"},
    HotKeyRow{"Only reading", "HotKey14", "hot_key", "tolcht", "tolchten CustomItem4"},
    HotKeyRow{"Time", "HotKey21", "hot_key", "timest", "Action23 CustomItem8"},
    HotKeyRow{"Date", "HotKey22", "hot_key", "datast", "Action24 CustomItem6"},
    HotKeyRow{"Time and date", "HotKey23", "hot_key", "timadatst", "Action25 CustomItem7"},
    HotKeyRow{"File", "HotKey38", "hot_key", "Hot37", "pasteFile"},
    HotKeyRow{"Table of symbols", "HotKey24", "hot_key", "tablsimb", "Action26 CustomItem34"},
    HotKeyRow{"Cipher", "HotKey20", "hot_key", "Hot20", "ActionHotKey20 CustomItem21"},
    HotKeyRow{"Decode", "HotKey31", "hot_key", "Hot21", "ActionHotKey21 CustomItem22"},
    HotKeyRow{"Master of encryption with the password", "HotKey32", "hot_key", "Hot32", "ActionHotKey32 mastershif CustomItem26"},
    HotKeyRow{"TOP REGISTER", "HotKey27", "hot_key", "verhreg", "Action21 CustomItem24 CustomItem52"},
    HotKeyRow{"bottom register", "HotKey26", "hot_key", "nejreg", "Action22 CustomItem25 CustomItem53"},
    HotKeyRow{"WIN-1251-> DOS 866", "HotKey33", "hot_key", "Hot33", "ActionHotKey33 wintodos CustomItem62"},
    HotKeyRow{"WIN-1251-> KOI8-R", "HotKey34", "hot_key", "Hot34", "ActionHotKey34 wintokoi CustomItem63"},
    HotKeyRow{"WIN-1251-> ISO", "HotKey39", "hot_key", "Hot38", "WIN_ISO1 CustomItem72"},
    HotKeyRow{"WIN-1251-> MAC", "HotKey45", "hot_key", "Hot44", "WIN_MAC1"},
    HotKeyRow{"WIN-1251-> KOI8-U", "HotKey46", "hot_key", "Hot45", "CustomItem105"},
    HotKeyRow{"DOS 866-> WIN-1251", "HotKey35", "hot_key", "Hot35", "ActionHotKey35 dostowin CustomItem77"},
    HotKeyRow{"KOI8-R-> WIN-1251", "HotKey36", "hot_key", "Hot36", "ActionHotKey36 koitowin CustomItem78"},
    HotKeyRow{"ISO-> WIN-1251", "HotKey40", "hot_key", "Hot39", "ISO_WIN1 CustomItem79"},
    HotKeyRow{"MAC -> WIN-1251", "HotKey47", "hot_key", "Hot46", "MAC_WIN1"},
    HotKeyRow{"KOI8-U -> WIN-1251", "HotKey48", "hot_key", "Hot47", "CustomItem107"},
    HotKeyRow{"1-> one_eng", "HotKey49", "hot_key", "Hot48", "CustomItem104"},
    HotKeyRow{"1-> one", "HotKey44", "hot_key", "Hot43", "CustomItem56 CustomItem82 CustomItem103"},
    HotKeyRow{"Translit", "HotKey19", "hot_key", "tra", "translit CustomItem38 CustomItem84"},
    HotKeyRow{"rtf (txt)-> txt (txt)", "HotKey18", "hot_key", "kon", "konver CustomItem37 CustomItem86"},
    HotKeyRow{"Rus <-> Eng", "HotKey17", "hot_key", "ruseng", "RusEng CustomItem39"},
    HotKeyRow{"Illumination HTML of a code", "HotKey25", "hot_key", "svethtml", "Action27 CustomItem47"},
    HotKeyRow{"Illumination of code Delphi", "HotKey41", "hot_key", "Hot40", "CustomItem55"},
    HotKeyRow{"Подсветить ссылки", "HotKey53", "hot_key", "Hot52", "CustomItem43"},
    HotKeyRow{"Calendar", "HotKey9", "hot_key_2", "cut3", "Action1"},
    HotKeyRow{"Calculator", "HotKey10", "hot_key_2", "copy3", "Action2"},
    HotKeyRow{"Буфер обмена", "HotKey50", "hot_key", "Hot49", "CustomItem93"},
    HotKeyRow{"Выполнить", "HotKey51", "hot_key", "Hot50", "CustomItem152"},
    HotKeyRow{"Send on Email", "HotKey42", "hot_key", "Hot41", "toemail"},
    HotKeyRow{"To arrange under the sanction of the screen", "HotKey43", "hot_key", "Hot42", "CustomItem57"},
    HotKeyRow{"Adjustment", "HotKey16", "hot_key", "nastr", "param1 CustomItem512"},
    HotKeyRow{"Information", "HotKey1", "hot_key", "help", "Spr CustomItem66"},
    HotKeyRow{"Главная + Интернет", "HotKey52", "hot_key", "Hot51", "CustomItem18"},
    HotKeyRow{"Настройки сжатия", "HotKey54", "hot_key", "Hot53", "CustomItem33"},
};

// Row -> language text of its command.
struct RowText {
    // Zero-based position in kRows; it has to stay below the table's size, because it indexes the
    // text list without a check.
    int row;
    const char* section;
    const char* key;
};
// Rows left out here either get a composed text in HotKeyRowTexts (18, 35, 36 and 51) or keep the
// built-in one, such as 25 to 34. For example, {7, "Menu", "42"} gives the Exit row, the eighth
// entry of kRows, the text stored under key 42 of section Menu.
constexpr RowText kRowTexts[] = {
    {0, "spelling", "5"},   {1, "spelling", "6"},   {2, "spelling", "32"},  {3, "spelling", "4"},   {4, "spelling", "7"},
    {5, "spelling", "31"},  {6, "spelling", "8"},   {7, "Menu", "42"},      {8, "Menu", "51"},      {9, "Menu", "52"},
    {10, "Menu", "53"},     {11, "spelling", "35"}, {12, "Menu", "54"},     {13, "Another", "4"},   {14, "spelling", "28"},
    {15, "Menu", "7"},      {16, "Menu", "5"},      {17, "Menu", "6"},      {19, "Menu", "15"},     {20, "Another", "14"},
    {21, "Another", "15"},  {22, "Menu", "58"},     {23, "Another", "16"},  {24, "Another", "17"},  {40, "spelling", "33"},
    {41, "Menu", "135"},    {42, "Menu", "131"},    {43, "Another", "1"},   {44, "Another", "2"},   {45, "Menu", "132"},
    {48, "Menu", "134"},    {49, "Another", "3"},   {50, "Menu", "55"},     {52, "Menu", "96"},
};

} // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it
// or pointers to its rows.
std::span<const HotKeyRow> HotKeyRows() { return kRows; }

// Works in three passes over one list: built-in texts, then single language texts, then composed
// ones. The result has one text per entry of kRows in the same order, so it lines up with the
// vector from ReadHotKeys.
QStringList HotKeyRowTexts(const win::TIniFile& lng) {
    QStringList texts;
    // This pass has to come first: it creates the slots the later passes index, and its texts
    // serve as their defaults. The table holds Cyrillic texts too, hence UTF-8 here and Latin-1
    // for the plain key names.
    for (const HotKeyRow& r : kRows) texts << QString::fromUtf8(r.text);
    for (const RowText& t : kRowTexts)
        texts[t.row] = lng.ReadString(QString::fromLatin1(t.section), QString::fromLatin1(t.key), texts[t.row]);
    // Composed rows need a default for each part, since the row's built-in text covers only the
    // whole caption.
    const auto read = [&](const char* section, const char* key, const char* fallback) {
        return lng.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    // Each part falls back on its own, so a language file with just one of the two keys gives a
    // caption mixed from both sources. With neither key the row reads "Вставить Файл".
    texts[18] = read("Menu", "48", "Вставить") + QLatin1Char(' ') + read("Menu", "9", "Файл");
    texts[35] = QStringLiteral("1-> one_") + read("Menu", "139", "Русский");
    texts[36] = QStringLiteral("1-> one_") + read("Menu", "140", "Английский");
    // With both keys missing this gives "Главное + Интернет", which replaces the slightly
    // different built-in text of the row.
    texts[51] = read("spelling", "26", "Главное") + QStringLiteral(" + ") + read("spelling", "27", "Интернет");
    return texts;
}

// One shortcut can drive several objects: "n2 TxtSaveFile1" gives two names, "prover" gives one.
// Skipping empty parts keeps doubled spaces or an empty string from producing blank names.
QStringList HotKeyTargets(const HotKeyRow& row) {
    return QString::fromLatin1(row.targets).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Walks kRows from start to end, so codes[i] belongs to row i and the vector is always as long as
// the table.
std::vector<int> ReadHotKeys(const win::TIniFile& ini) {
    std::vector<int> codes;
    for (const HotKeyRow& r : kRows) codes.push_back(ini.ReadInteger(QString::fromLatin1(r.section), QString::fromLatin1(r.key), 0));
    return codes;
}

// Expects the codes in the order ReadHotKeys returns them. The loop stops at the shorter of the
// two lengths: a short vector leaves the remaining keys in the file untouched, and surplus codes
// are ignored. A code of 0 is written like any other, which is how a removed shortcut replaces the
// old one.
void WriteHotKeys(win::TIniFile& ini, const std::vector<int>& codes) {
    for (size_t i = 0; i < kRows.size() && i < codes.size(); ++i)
        ini.WriteInteger(QString::fromLatin1(kRows[i].section), QString::fromLatin1(kRows[i].key), codes[i]);
}

} // namespace settingsdlg
