#pragma once
// The settings dialog's options without a window: which control shows which key of the
// options file, how a page is read from the file and written back, and the small rules
// (autosave minutes, protection state, restart marks) that the dialog applies.
#include "win/IniFile.h"

#include <QString>

#include <map>
#include <optional>
#include <span>

namespace settingsdlg {

enum class FieldKind { Bool, Int, Colour, Text };

// Where Apply takes a key's value from.
enum class WriteSource {
    Control,   // the dialog's control
    MainWindow,  // the main window's own control or copy, put into the values before writing
    None,      // read only (written elsewhere or never)
};

struct OptionField {
    const char* control;
    int page;  // notebook page, 0 to 12
    const char* section;
    const char* key;
    FieldKind kind;
    const char* readDefault;
    WriteSource source;
};

// Every control-bound option in the order the reader walks them.
std::span<const OptionField> OptionFields();
const OptionField* FindField(const QString& control);

// Control name -> value text: booleans "1"/"0", numbers as decimal text, texts as they stand.
using PageValues = std::map<QString, QString>;

inline bool IsOn(const PageValues& values, const QString& control) {
    const auto it = values.find(control);
    return it != values.end() && it->second == QLatin1String("1");
}

// The eight animation radio buttons of the Visualization page, in reading order.
inline constexpr const char* kAnimationButtons[] = {"SeSkinRadioButton3", "SeSkinRadioButton6", "SeSkinRadioButton4",
                                                    "SeSkinRadioButton5", "RadioButton1",       "RadioButton2",
                                                    "RadioButton3",       "RadioButton4"};

// Reads every field. `current` holds the controls' present values: a value the file leaves
// to the control ("TMainForm" "DragMode" other than 0 or 1) keeps it. Of the eight
// animation buttons only the last one stored as 1 ends up on.
PageValues ReadPageValues(const win::TIniFile& ini, const PageValues& current);

// Writes the fields whose source is not None, in table order. A number field holding no
// integer stops the write there with vcl::Exception; the keys before it stay written.
void WritePageValues(win::TIniFile& ini, const PageValues& values);

// A number field and the values it takes.
struct FieldRange {
    const char* control;
    int low;
    int high;
};
std::span<const FieldRange> FieldRanges();
// The first number field (in FieldRanges order) whose text is no whole number within its
// range; null when every one is good.
const FieldRange* FirstBadField(const PageValues& values);

// The class library's strict integer conversion: optional sign, decimal or "$"/"0x" hex.
int StrToInt(const QString& text);

// "1" to "10" exactly give minutes * 60000; anything else leaves `current`.
int AutosaveIntervalFromMinutes(const QString& minutesText, int current);

// The compression page's level bar: colour (TColor) and height in pixels; none outside 0 to 8.
struct LevelBar {
    unsigned colour;
    int height;
};
std::optional<LevelBar> LevelBarFor(int index);

// A recent-file path fitted to its label: whole up to 60 characters, else the start of the
// folder, "...\" and the file name, or the first 57 characters and "..." for a long name.
QString ShortenPath(const QString& path);

struct ProtectionStatus {
    QString textKey;  // "Security" key of the status line
    QString hintKey;  // "Security" key of the glyph's hint
    QString glyph;    // bitmap resource
    unsigned rgb;     // colour of the status line
};
ProtectionStatus ProtectionStatusFor(bool checkOff, bool office, bool graphic, bool media, bool system);

// What Apply compares before writing, to mark a restart (Button15) and a font or thesaurus
// change (Button16). The font is compared by name: its index depends on the fonts installed.
struct RestartInputs {
    bool dragAcceptBefore = true;     // the main window's copy from the previous reading
    bool skinsEverywhere = true;      // the dialog's variable from the previous reading
};
struct RestartMarks {
    bool restart = false;
    bool fontOrThesaurus = false;
};
// Reads the stored values Apply compares with; call before WritePageValues.
RestartMarks CheckRestart(const win::TIniFile& ini, const PageValues& values, const RestartInputs& inputs);

} // namespace settingsdlg
