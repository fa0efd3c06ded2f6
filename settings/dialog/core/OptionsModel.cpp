/*
 * Moves the dialog's options between an ini file and a map from control name to text, with kFields
 * saying where and in what form each one is stored. ReadPageValues fills the map, FirstBadField
 * checks the typed numbers, CheckRestart compares the map with the file, and WritePageValues
 * stores it. CheckRestart needs the file as it was before the write, since afterwards old and new
 * values are the same. The remaining functions are small rules for the page: the autosave
 * interval, path shortening, the level bar and the protection status.
 */
#include "settings/dialog/core/OptionsModel.h"

#include "vcl/SysUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace settingsdlg {

namespace {

using K = FieldKind;
using S = WriteSource;

// Walk order of the reader; the page is the notebook page that shows the control.
constexpr std::array kFields{
    OptionField{"ComboBox1", 0, "Chick", "LangAll", K::Text, "", S::MainWindow},
    OptionField{"Edit20", 6, "Symbols", "Dopsymbol", K::Text, "", S::Control},
    OptionField{"Edit1", 1, "Chick", "Certificate", K::Text, "Нет", S::None},
    OptionField{"TeGroupBox1", 1, "Chick", "ThemeBuildingEnab", K::Bool, "0", S::Control},
    OptionField{"Edit39", 1, "Chick", "DeltaHue", K::Int, "0", S::Control},
    OptionField{"Edit58", 1, "Chick", "Brightness", K::Int, "0", S::Control},
    OptionField{"CheckBox22", 2, "Chick", "Panel_Anim_HT", K::Bool, "0", S::Control},
    OptionField{"Edit40", 2, "Chick", "MenuSadow", K::Int, "0", S::None},
    OptionField{"SeSkinCheckBox12", 8, "Chick", "Recent_files", K::Bool, "1", S::Control},
    OptionField{"TreeNode0", -1, "Chick", "showexp1", K::Bool, "0", S::Control},
    OptionField{"TreeNode3", -1, "Chick", "showexp2", K::Bool, "0", S::Control},
    OptionField{"FontSize", 0, "Chick", "font_size", K::Int, "11", S::Control},
    OptionField{"SeSkinCheckBox5", 0, "Chick", "Openfile1", K::Bool, "0", S::Control},
    OptionField{"txtfor", 0, "Chick", "Tolktxt", K::Bool, "0", S::Control},
    OptionField{"CheckBox24", 0, "Chick", "Lang_Save_Options", K::Bool, "0", S::Control},
    OptionField{"CheckBox33", 0, "Chick", "Saund_Info_Compress", K::Bool, "1", S::Control},
    OptionField{"CheckBox34", 12, "Chick", "Save_error_txt", K::Bool, "1", S::Control},
    OptionField{"CheckBox42", 12, "Chick", "DOC_save_what", K::Bool, "1", S::Control},
    OptionField{"CheckBox45", 0, "Chick", "Unicode_save_what", K::Bool, "1", S::Control},
    OptionField{"CheckBox43", 5, "Chick", "ecl_show_mes_save", K::Bool, "1", S::Control},
    OptionField{"CheckBox44", 5, "Chick", "tecl_show_mes_save", K::Bool, "1", S::Control},
    OptionField{"fontind", 0, "porametr", "fontind.ItemIndex", K::Int, "395", S::Control},
    OptionField{"fontind.Text", 0, "porametr", "fontind.Text", K::Text, "Arial", S::Control},
    OptionField{"SeSkinEdit14", 4, "porametr", "SeSkinEdit14.Text", K::Text, "Dictionary\\EngThesaurus.adt", S::Control},
    OptionField{"SeSkinCheckBox13", 0, "Chick", "PrintSearch", K::Bool, "0", S::Control},
    OptionField{"CheckBox28", 0, "Chick", "ShowProgrB_autosave", K::Bool, "0", S::Control},
    OptionField{"Edit70", 8, "porametr", "Time_Auto_Read_Ned_File", K::Int, "30000", S::Control},
    OptionField{"CheckBox19", 0, "Chick", "ExecFile", K::Bool, "1", S::Control},
    OptionField{"CheckBox16", 0, "Chick", "ExtendedConMeny", K::Bool, "0", S::Control},
    OptionField{"CheckBox35", 0, "Chick", "AutoConvert_to_win", K::Bool, "0", S::Control},
    OptionField{"CheckBox36", 0, "Chick", "Save_read_only_exit", K::Bool, "0", S::Control},
    OptionField{"CheckBox37", 0, "Chick", "Auto_read_only_file", K::Bool, "0", S::Control},
    OptionField{"CheckBox38", 0, "Chick", "Loaded_menu_compress_start_file", K::Bool, "1", S::Control},
    OptionField{"CheckBox39", 0, "Chick", "Restart_menu_new_load", K::Bool, "1", S::Control},
    OptionField{"CheckBox40", 0, "Chick", "LoadText_NEW_Engine", K::Bool, "0", S::Control},
    OptionField{"CheckBox41", 0, "Chick", "LoadText_NEW_Engine2", K::Bool, "1", S::Control},
    OptionField{"CheckBox26", 0, "Chick", "ListStyle_Fonts", K::Bool, "1", S::Control},
    OptionField{"CheckBox29", 0, "Chick", "Vis_Clock", K::Bool, "1", S::Control},
    OptionField{"SeSkinEdit16", 0, "porametr", "SeSkinEdit16.Text", K::Text, "6", S::Control},
    OptionField{"CheckBox27", 12, "Chick", "Save_res_fil", K::Bool, "1", S::Control},
    OptionField{"CheckBox17", 0, "Chick", "Delete_Temp_File", K::Bool, "1", S::Control},
    OptionField{"CheckBox18", 0, "TMainForm", "DragMode", K::Int, "2", S::Control},
    OptionField{"CheckBox20", 0, "Chick", "File_dir_open", K::Bool, "1", S::Control},
    OptionField{"CheckBox21", 0, "TMainForm", "FormActiveRes", K::Bool, "1", S::Control},
    OptionField{"CheckBox8", 0, "Chick", "ButTry", K::Bool, "0", S::Control},
    OptionField{"CheckBox9", 0, "Chick", "ButRoll", K::Bool, "0", S::Control},
    OptionField{"OvcColorComboBox1", 7, "WAB", "Color1", K::Colour, "0", S::Control},
    OptionField{"OvcColorComboBox2", 7, "WAB", "Color2", K::Colour, "0", S::Control},
    OptionField{"OvcColorComboBox3", 7, "WAB", "Color3", K::Colour, "0", S::Control},
    OptionField{"CheckBox3", 7, "WAB", "1", K::Bool, "1", S::Control},
    OptionField{"CheckBox4", 1, "Chick", "SkinMeny1", K::Bool, "1", S::Control},
    OptionField{"CheckBox5", 1, "Chick", "SkinMeny2", K::Bool, "1", S::Control},
    OptionField{"CheckBox15", 1, "Chick", "SkinMeny3", K::Bool, "1", S::Control},
    OptionField{"SeSkinCheckBox1", 0, "Chick", "Use_SSL2", K::Bool, "0", S::MainWindow},
    OptionField{"CheckBox30", 0, "Chick", "Snd_1", K::Bool, "1", S::Control},
    OptionField{"CheckBox31", 0, "Chick", "Snd_2", K::Bool, "1", S::Control},
    OptionField{"CheckBox32", 0, "Chick", "Snd_3", K::Bool, "1", S::Control},
    OptionField{"ComboBox3", 0, "Chick", "Snd_Syle", K::Int, nullptr, S::Control},
    OptionField{"SeSkinCheckBox4", 0, "Chick", "Use_SSL9", K::Bool, "1", S::MainWindow},
    OptionField{"SeSkinCheckBox3", 0, "Chick", "Use_SSL6", K::Bool, "1", S::MainWindow},
    OptionField{"SeSkinCheckBox2", 0, "Chick", "Use_SSL4", K::Bool, "1", S::MainWindow},
    OptionField{"CheckBox7", 12, "Chick", "Des_SekFile", K::Bool, "0", S::Control},
    OptionField{"CheckBox10", 12, "Chick", "Des_SekFile_MSOF", K::Bool, "0", S::Control},
    OptionField{"CheckBox11", 12, "Chick", "Des_SekFile_GRF", K::Bool, "0", S::Control},
    OptionField{"CheckBox12", 12, "Chick", "Des_SekFile_MED", K::Bool, "0", S::Control},
    OptionField{"CheckBox13", 12, "Chick", "Des_SekFile_SYS", K::Bool, "0", S::Control},
    OptionField{"CheckBox14", 12, "Chick", "Sek_Dir", K::Bool, "0", S::Control},
    OptionField{"SeSkinComboBox1", 4, "LangSpilling", "LangComb", K::Text, "Russian", S::Control},
    OptionField{"SeSkinEdit12", 4, "LangSpilling", "RVAddictSpell31.UILanguage", K::Text, "ltRussian", S::Control},
    OptionField{"SeSkinCheckBox8", 0, "Chick", "StandHint", K::Bool, "0", S::Control},
    OptionField{"SeSkinCheckBox98", 4, "Chick", "Use_SSL32", K::Bool, "1", S::Control},
    OptionField{"Proba1", 2, "Chick", "poupme", K::Bool, "1", S::Control},
    OptionField{"SeSkinCheckBox10", 0, "Chick", "OffSkin", K::Bool, "1", S::Control},
    OptionField{"SeSkinCheckBox9", 4, "Chick", "autorep", K::Bool, "0", S::Control},
    OptionField{"SeSkinRadioButton3", 2, "Chick", "MenyFade", K::Bool, "1", S::MainWindow},
    OptionField{"SeSkinRadioButton6", 2, "Chick", "MenyNone", K::Bool, "0", S::MainWindow},
    OptionField{"SeSkinRadioButton4", 2, "Chick", "MenySlide", K::Bool, "0", S::MainWindow},
    OptionField{"SeSkinRadioButton5", 2, "Chick", "MenyRect", K::Bool, "0", S::MainWindow},
    OptionField{"RadioButton1", 2, "Chick", "Vis_new1", K::Bool, "0", S::MainWindow},
    OptionField{"RadioButton2", 2, "Chick", "Vis_new2", K::Bool, "0", S::MainWindow},
    OptionField{"RadioButton3", 2, "Chick", "Vis_new3", K::Bool, "0", S::MainWindow},
    OptionField{"RadioButton4", 2, "Chick", "Vis_new4", K::Bool, "0", S::MainWindow},
    OptionField{"avt", 0, "Chick", "avto", K::Bool, "0", S::Control},
    OptionField{"AHMColorCombo1", 2, "Chick", "Nemfon", K::Colour, "0", S::Control},
    OptionField{"AHMColorCombo2", 2, "Color", "svetlin", K::Colour, "0", S::Control},
    OptionField{"AHMColorCombo3", 2, "Color", "svetstatbar", K::Colour, "0", S::Control},
    OptionField{"magnit", 0, "Chick", "magnit", K::Bool, "1", S::Control},
    OptionField{"SeSkinEdit11", 0, "Chick", "Magnitpix", K::Int, "20", S::Control},
    OptionField{"SeSkinEdit13", 0, "porametr", "SeSkinEdit13.Text", K::Int, "10", S::Control},
    OptionField{"SeSkinDBRadioGroup1", 5, "porametr", "SeSkinDBRadioGroup1.ItemIndex", K::Int, "0", S::Control},
    OptionField{"SeSkinCheckBox11", 0, "porametr", "SeSkinCheckBox11.Checked", K::Bool, "1", S::Control},
    OptionField{"CheckBox6", 0, "porametr", "CheckBox6.Checked", K::Bool, "1", S::Control},
    OptionField{"CheckBox23", 0, "porametr", "DragAcceptFiles", K::Bool, "1", S::Control},
    OptionField{"CheckBox25", 0, "porametr", "BringToFront", K::Bool, "1", S::Control},
};

QString text(const char* s) { return QString::fromUtf8(s); }

// Exact, case-sensitive comparison with the names in kAnimationButtons; ReadPageValues uses it to
// decide whether a box that is on must clear its group.
bool isAnimationButton(const QString& control) {
    for (const char* name : kAnimationButtons)
        if (control == QLatin1String(name)) return true;
    return false;
}

} // namespace

// Entries come in the order in which ReadPageValues and WritePageValues walk them. The table is
// constant, so the span and pointers into it stay valid for the whole run.
std::span<const OptionField> OptionFields() { return kFields; }

// Linear search by exact control name; the result is null for a name without an option. Names such
// as "fontind" and "fontind.Text" are separate entries, so the full name has to be passed.
const OptionField* FindField(const QString& control) {
    for (const OptionField& f : kFields)
        if (control == QLatin1String(f.control)) return &f;
    return nullptr;
}

// Returns a new map and leaves the one passed in unchanged. Every field with a default gets a
// value from the file or that default, apart from the special case of CheckBox18.
PageValues ReadPageValues(const win::TIniFile& ini, const PageValues& current) {
    // Starting from the current values keeps what the loop does not set: ComboBox3, which has no
    // default, and any names outside the table.
    PageValues values = current;
    for (const OptionField& f : kFields) {
        // A null default marks such a field. The test has to come before the switch, which turns
        // the default into a string or a number.
        if (!f.readDefault) continue;  // not read from the file
        const QString section = text(f.section), key = text(f.key), control = text(f.control);
        switch (f.kind) {
        case K::Bool: {
            // Defaults are held as text for every kind, so for a Bool "1" means on and anything
            // else means off.
            bool on = ini.ReadBool(section, key, QString::fromLatin1(f.readDefault) == QLatin1String("1"));
            // The component-state store keeps its check boxes as "True" and "False".
            const QString word = ini.ReadString(section, key, QString());
            // The stored word overrides what ReadBool returned. For CheckBox6 the default is "1",
            // yet a stored "False" turns it off here. An absent key gives an empty word, which
            // matches neither test and leaves the default in force.
            if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) on = true;
            if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) on = false;
            // Radio buttons of one group: a button read as on clears the others.
            if (on && isAnimationButton(control))
                for (const char* other : kAnimationButtons) values[text(other)] = QStringLiteral("0");
            // Has to follow the clearing loop, which sets the whole group to "0", this button
            // included. If the file has two buttons of the group on, the one later in kFields
            // wins, because it clears the earlier one.
            values[control] = on ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
        case K::Int:
        case K::Colour: {
            // Colours are stored as plain integers, so they share this path with Int. The map
            // holds the number as decimal text.
            const int n = ini.ReadInteger(section, key, QString::fromLatin1(f.readDefault).toInt());
            // Its table default is 2, so a missing key also counts as "no answer": the box keeps
            // its current value, or gets "0" if the map has none yet.
            if (control == QLatin1String("CheckBox18")) {
                // Only 0 and 1 say something; other values leave the box as it is.
                if (n == 0 || n == 1) values[control] = QString::number(n);
                else if (!values.count(control)) values[control] = QStringLiteral("0");
            } else {
                values[control] = QString::number(n);
            }
            break;
        }
        case K::Text:
            values[control] = ini.ReadString(section, key, text(f.readDefault));
            break;
        }
    }
    return values;
}

namespace {
// Both bounds are allowed values: FontSize accepts 1 and 1638 but not 0 or 1639. The names must
// match those in kFields, because they are looked up in the same map.
constexpr FieldRange kRanges[] = {
    {"FontSize", 1, 1638},       {"SeSkinEdit11", 0, 20}, {"SeSkinEdit16", 1, 10}, {"SeSkinEdit13", 0, 100},
    {"Edit39", 0, 250},          {"Edit58", 0, 250},      {"Edit40", 0, 20},       {"Edit70", 10000, 150000},
};
} // namespace

std::span<const FieldRange> FieldRanges() { return kRanges; }

// Returns the first failing field in the order of kRanges, or null when all pass, so the caller
// can point at one control at a time. The pointer refers to the constant table and needs no
// release.
const FieldRange* FirstBadField(const PageValues& values) {
    for (const FieldRange& r : kRanges) {
        const auto it = values.find(QString::fromLatin1(r.control));
        // A control missing from the map is not an error; only values that are present get
        // checked.
        if (it == values.end()) continue;
        // Plain decimal digits as typed; the field's own later uses compare the text.
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
        // Empty text, spaces, a plus sign and hexadecimal forms all fail here. The limit of nine
        // digits keeps the number within int, so toInt below cannot overflow: the largest match is
        // 999999999.
        if (!digits.match(it->second).hasMatch()) return &r;
        const int n = it->second.toInt();
        if (n < r.low || n > r.high) return &r;
    }
    return nullptr;
}

// Stricter than QString::toInt in that failure is an exception, not a zero that could pass for a
// real value. Accepts decimal text and hexadecimal with a "$" or "0x" prefix: "$1F" and "0x1F"
// both give 31.
int StrToInt(const QString& s) {
    bool ok = false;
    int n = 0;
    const QString t = s;
    // Each branch sets ok through toInt. Empty text, or decimal text with a space at either end,
    // enters no branch, so ok stays false and the exception follows.
    if (t.startsWith(QLatin1Char('$'))) n = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = t.mid(2).toInt(&ok, 16);
    else if (!t.isEmpty() && !t.front().isSpace() && !t.back().isSpace()) n = t.toInt(&ok, 10);
    if (!ok) throw vcl::Exception(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return n;
}

// Counterpart of ReadPageValues, using the same table, so a field is stored under the key it is
// read from. Nothing is range-checked here; FirstBadField has to run beforehand for that.
void WritePageValues(win::TIniFile& ini, const PageValues& values) {
    for (const OptionField& f : kFields) {
        // Such fields, Edit1 and Edit40, are read but not stored. The other sources are treated
        // alike: whatever their origin, their values must already be in the map.
        if (f.source == S::None) continue;
        const auto it = values.find(text(f.control));
        if (it == values.end()) continue;  // the caller had nothing to write for it
        const QString section = text(f.section), key = text(f.key);
        switch (f.kind) {
        // Keys ending in ".Checked" keep the words True and False, the form ReadPageValues
        // recognises, while the rest go through WriteBool. Any text other than "1" is stored as
        // off.
        case K::Bool:
            if (key.endsWith(QLatin1String(".Checked")))
                ini.WriteString(section, key, it->second == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False"));
            else
                ini.WriteBool(section, key, it->second == QLatin1String("1"));
            break;
        case K::Int:
        // StrToInt throws on text that is not an integer, empty text included. That ends the walk
        // at this field: the fields before it have been written, those after it have not.
        case K::Colour: ini.WriteInteger(section, key, StrToInt(it->second)); break;
        case K::Text: ini.WriteString(section, key, it->second); break;
        }
    }
}

// Gives the interval in milliseconds: "6" becomes 6 * 60000 = 360000. Only the exact texts "1" to
// "10" count; "0", "11", "06" or empty text return the current interval unchanged.
int AutosaveIntervalFromMinutes(const QString& minutesText, int current) {
    for (int m = 1; m <= 10; ++m)
        if (minutesText == QString::number(m)) return m * 60000;
    return current;
}

// Keeps the start of the path and the whole file name where it can, replacing the middle with
// dots. The result is for display, as it no longer names a real file.
QString ShortenPath(const QString& path) {
    // Paths of up to 60 characters come back as they are, so the cuts below can rely on at least
    // 61.
    if (path.size() <= 60) return path;
    // Our paths use '/', the system's '\\'; the shortened form keeps the path's own.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(cut + 1);
    const QChar separator = cut >= 0 ? path[cut] : QLatin1Char('\\');
    // For a name of 10 characters this takes 47 from the start, then the dots, the separator and
    // the name: 47 + 3 + 1 + 10 = 61. The kept start always ends inside the folder part, so no
    // piece of the name appears twice.
    if (name.size() <= 57) return path.left(57 - name.size()) + QStringLiteral("...") + separator + name;
    // A name of 58 characters or more leaves no room for folders, so the path is simply cut after
    // 57 characters and the end of the name is lost.
    return path.left(57) + QStringLiteral("...");
}

// Index 0 gives the first entry, with 3 as its second value, and index 8 the last, with 151; that
// value grows with each step.
std::optional<LevelBar> LevelBarFor(int index) {
    static constexpr LevelBar kBars[] = {{0x00FF26, 3},   {0x00FF9F, 10}, {0x01FEC5, 29}, {0x00FFE6, 49}, {0x00FFFF, 77},
                                         {0x00DFFF, 92}, {0x009FFF, 109}, {0x0066FF, 135}, {0x0000FF, 151}};
    // The bound 8 is the last index of kBars, so it has to change together with the number of
    // entries. Anything outside gives an empty result instead of a read past the array.
    if (index < 0 || index > 8) return std::nullopt;
    return kBars[index];
}

// The tests run from the most to the least serious state, and the first match decides. With
// checkOff set, the other four flags have no influence.
ProtectionStatus ProtectionStatusFor(bool checkOff, bool office, bool graphic, bool media, bool system) {
    if (checkOff) return {QStringLiteral("28"), QStringLiteral("28"), QStringLiteral("SECMAX"), 0xFF2D2D};
    // One missing kind is enough: with office, graphic and system on but media off, the result is
    // the SECWAR status.
    if (!office || !graphic || !media || !system)
        return {QStringLiteral("31"), QStringLiteral("29"), QStringLiteral("SECWAR"), 0xFF8000};
    return {QStringLiteral("32"), QStringLiteral("30"), QStringLiteral("SECNORM"), 0x007100};
}

// Reports which changes need a restart by comparing the file with the new values; it writes
// nothing. The defaults passed to the reads repeat those in kFields and must stay equal to them,
// otherwise a key missing from the file would look like a change. Marks are only ever set, so the
// order of most checks does not matter.
RestartMarks CheckRestart(const win::TIniFile& ini, const PageValues& values, const RestartInputs& inputs) {
    RestartMarks marks;
    const auto on = [&](const char* c) { return IsOn(values, text(c)); };
    // A control missing from the map yields empty text, which then differs from a stored font or
    // thesaurus name and counts as a change.
    const auto value = [&](const char* c) {
        const auto it = values.find(text(c));
        return it == values.end() ? QString() : it->second;
    };
    const QString chick = QStringLiteral("Chick");
    // The earlier state comes from the caller here, not from the file, as it does for CheckBox15
    // below.
    if (on("CheckBox23") != inputs.dragAcceptBefore) marks.restart = true;
    if (ini.ReadString(QStringLiteral("porametr"), QStringLiteral("fontind.Text"), QStringLiteral("Arial")) !=
        value("fontind.Text"))
        marks.fontOrThesaurus = true;
    // The control is named SeSkinEdit14 while its key is SeSkinEdit14.Text; for the font above,
    // both names are the same.
    if (ini.ReadString(QStringLiteral("porametr"), QStringLiteral("SeSkinEdit14.Text"), QStringLiteral("Dictionary\\EngThesaurus.adt")) !=
        value("SeSkinEdit14"))
        marks.fontOrThesaurus = true;
    if (ini.ReadBool(chick, QStringLiteral("ThemeBuildingEnab"), false) != on("TeGroupBox1")) marks.restart = true;
    // Both are read at start-up only.
    if (marks.fontOrThesaurus) marks.restart = true;
    // From here on each difference in either direction, switched on or off, asks for a restart.
    if (ini.ReadBool(chick, QStringLiteral("ButTry"), false) != on("CheckBox8")) marks.restart = true;
    if (ini.ReadBool(chick, QStringLiteral("ButRoll"), false) != on("CheckBox9")) marks.restart = true;
    if (ini.ReadBool(chick, QStringLiteral("SkinMeny1"), true) != on("CheckBox4")) marks.restart = true;
    if (ini.ReadBool(chick, QStringLiteral("SkinMeny2"), true) != on("CheckBox5")) marks.restart = true;
    if (on("CheckBox15") != inputs.skinsEverywhere) marks.restart = true;
    if (ini.ReadBool(chick, QStringLiteral("Sek_Dir"), false) != on("CheckBox14")) marks.restart = true;
    return marks;
}

} // namespace settingsdlg
