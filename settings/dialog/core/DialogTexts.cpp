/*
 * Supplies the settings dialog's wording in the chosen language. One table ties each control to a
 * section and key of the language file and to a built-in default. ReadDialogTexts turns the table
 * and a file into a map, from which TextOf picks single texts for messages and titles.
 * ControlCaptions goes a step further and yields finished captions by control name, adding ranges,
 * units and joined values. Nothing is kept between calls, so a change in the file or in its path
 * shows at the next read.
 */
#include "settings/dialog/core/DialogTexts.h"

#include "win/IniFile.h"

#include <array>

namespace settingsdlg {

namespace {

// Each row gives the control name, the section, the key, the default text and a suffix. A row with
// an empty control name is a text for messages or for joining, reachable through TextOf alone. Two
// controls may share one entry, as GroupBox6 and SeSkinCheckBox1 do with "ozwuch"; their defaults
// must then agree, because the map holds a single text for the pair and the later row would
// decide. The number in "Tree0" to "Tree12" is the notebook page of the node, so "Tree8" names the
// recent-files page.
constexpr std::array kTexts{
    // Tree nodes 0 to 12 and the caption strips.
    TextField{"Tree0", "Param", "men_inter", "Interface", ""},
    TextField{"Tree1", "Another", "23", "Skins", ""},
    TextField{"Tree2", "Param", "men_viz", "Visualization", ""},
    TextField{"Tree3", "Param", "men_redak", "Editor", ""},
    TextField{"Tree4", "Param", "naz_orf2", "Spelling", ""},
    TextField{"Tree5", "spelling", "46", "Compression of the text", ""},
    TextField{"Tree6", "Another", "24", "Symbols", ""},
    TextField{"Tree7", "Parameters", "28", "Illumination HTML of a code", ""},
    TextField{"Tree8", "Param", "1", "Recent files", ""},
    TextField{"Tree9", "Param", "men_gork", "Shortcuts", ""},
    TextField{"Tree10", "Param", "men_tipfiles", "Types of files", ""},
    TextField{"Tree11", "Parameters", "38", "Information", ""},
    TextField{"Tree12", "Parameters", "46", "Система защиты", ""},
    TextField{"Caption", "Another", "3", "Adjustments", ""},
    TextField{"SeSkinButton6", "Param", "knop_soh", "Apply", ""},
    TextField{"SeSkinButton5", "Menu", "95", "Cancel", ""},
    // Interface page, tab Editor.
    TextField{"TKsCustomTabSheet1", "spelling", "67", "Editor", ""},
    TextField{"SeSkinLabel10", "spelling", "58", "Interface language", ""},
    TextField{"TeGroupBox2", "spelling", "111", "Translation information", ""},
    TextField{"Label7Font", "Parameters", "93", "Editor font:", ""},
    TextField{"SeSkinLabel18", "Parameters", "11", "Font size:", ""},
    TextField{"CheckBox6", "Another", "42", "Change the spelling language with the interface language", ""},
    TextField{"CheckBox24", "Another", "43", "Не предупреждать перед применением языка", ""},
    TextField{"SeSkinCheckBox11", "Another", "33", "Do not remind me to close the open file", ""},
    TextField{"CheckBox45", "spelling", "115", "Сохранять в Unicode без вопроса", ""},
    // Tab Part 1.
    TextField{"SeSkinLabel3", "Param", "dop_men2", "Side panel", ""},
    TextField{"SeSkinCheckBox2", "Param", "dopol_m", "Additional menu", ""},
    TextField{"SeSkinCheckBox3", "Param", "lin_a", "Ruler", ""},
    TextField{"SeSkinCheckBox4", "Param", "strok_sost", "Status bar", ""},
    TextField{"avt", "Param", "avto_soh", "Autosave", ""},
    TextField{"Label16Autosave", "Parameters", "94", "Autosave interval:", ""},
    TextField{"SeSkinLabel20", "spelling", "57", "minutes", ""},  // shown after " - "
    TextField{"SeSkinLabel12", "spelling", "70", "pixels", ""},   // shown after " - "
    TextField{"SeSkinLabel5", "Parameters", "10", "Distance:", ""},
    TextField{"Label13Spaces", "Parameters", "92", "Number of spaces:", ""},
    TextField{"magnit", "spelling", "43", "Stick the window to the screen edges", ""},
    TextField{"txtfor", "spelling", "44", "Load documents as plain text", ""},
    TextField{"SeSkinCheckBox8", "Parameters", "7", "Standard pop-up hints", ""},
    TextField{"SeSkinCheckBox10", "Parameters", "8", "Hints in the status line", ""},
    TextField{"SeSkinCheckBox13", "spelling", "69", "Ask before printing", ""},
    TextField{"SeSkinCheckBox5", "Another", "32", "Open files in use by another program", ""},
    TextField{"CheckBox19", "spelling", "77", "Open the file named on the command line", ""},
    TextField{"CheckBox8", "Parameters", "36", "Remove the minimize-to-tray button", ""},
    TextField{"CheckBox9", "Parameters", "37", "Remove the minimize button", ""},
    TextField{"CheckBox28", "Parameters", "64", "Не показывать ход автосохранения", ""},
    // Tab Part 2.
    TextField{"CheckBox16", "spelling", "78", "Расширенное контекстное меню", ""},
    TextField{"CheckBox17", "spelling", "79", "Удалять временные файлы HTML", ""},
    TextField{"CheckBox18", "spelling", "80", "Показывать содержимое окна при перетаскивании", ""},
    TextField{"CheckBox20", "spelling", "81", "Открывать папку последнего файла", ""},
    TextField{"CheckBox21", "spelling", "82", "Запоминать положение окна", ""},
    TextField{"CheckBox23", "spelling", "83", "Принимать перетаскиваемые файлы", ""},
    TextField{"CheckBox25", "Another", "44", "Мигать при событиях", ""},
    TextField{"CheckBox26", "Parameters", "65", "Показывать начертания шрифтов", ""},
    TextField{"CheckBox29", "Parameters", "66", "Часы в дополнительном меню", ""},
    TextField{"GroupBox6", "Param", "ozwuch", "Key sounds", ""},
    TextField{"SeSkinCheckBox1", "Param", "ozwuch", "Key sounds", ""},
    TextField{"CheckBox32", "Parameters", "68", "Звук нажатия клавиш", ""},
    TextField{"CheckBox31", "Parameters", "69", "Звук новой строки", ""},
    TextField{"CheckBox30", "Parameters", "70", "Звук удаления букв", ""},
    // Tab Part 3.
    TextField{"CheckBox35", "Parameters", "73", "Определять кодировку и переводить в Windows-1251", ""},
    TextField{"CheckBox36", "Parameters", "74", "Сохранять режим только чтения при выходе", ""},
    TextField{"CheckBox37", "Parameters", "75", "Только чтение по атрибуту файла", ""},
    TextField{"CheckBox38", "Parameters", "76", "Показывать настройки сжатия при открытии архива", ""},
    TextField{"CheckBox39", "Parameters", "77", "Восстанавливать дополнительное меню", ""},
    TextField{"CheckBox40", "Parameters", "78", "Более точное открытие файлов", ""},
    TextField{"CheckBox41", "Parameters", "79", "Более точное открытие несовместимых файлов", ""},
    TextField{"CheckBox43", "Parameters", "80", "Сведения о сжатии после сохранения .ecl", ""},
    TextField{"CheckBox44", "Parameters", "81", "Сведения о сжатии после сохранения .tecl", ""},
    TextField{"CheckBox42", "Parameters", "82", "Спрашивать перед сохранением в DOC", ""},
    TextField{"CheckBox33", "Another", "45", "Звук при появлении информационной панели", ""},
    TextField{"CheckBox34", "Another", "46", "Сохранять файлы неизвестного типа без форматирования", ""},
    TextField{"CheckBox27", "Parameters", "71", "Резервная копия при сохранении", ""},
    // Skins page.
    TextField{"Label41", "Another", "34", "Shade (0..250)", " (0..250)"},
    TextField{"Label66", "Parameters", "57", "Brightness (0..250)", ""},
    TextField{"Label36", "Another", "35", "Skin file:", ""},
    TextField{"CheckBox15", "Parameters", "54", "Skin on the whole window", ""},
    TextField{"CheckBox4", "Parameters", "34", "Skin on pop-up menus", ""},
    TextField{"CheckBox5", "Parameters", "35", "Skin on the main menu", ""},
    TextField{"Button20", "Parameters", "96", "Update the list", ""},
    TextField{"SpeedButton1", "Parameters", "97", "Skin file...", ""},
    TextField{"Label89", "Parameters", "100", "Applying...", ""},
    // Visualization page.
    TextField{"Label42", "Another", "39", "Shadow of the menu (0..20)", " (0..20)"},
    TextField{"SeSkinLabel15", "Wab", "Color1", "Colours", ""},
    TextField{"SeSkinLabel22", "spelling", "39", "Background colour of the editor", ""},
    TextField{"SeSkinLabel2", "spelling", "40", "Colour of the rulers", ""},
    TextField{"SeSkinLabel11", "Parameters", "1", "Menu animation", ""},
    TextField{"SeSkinRadioButton6", "Parameters", "2", "None", ""},
    TextField{"SeSkinRadioButton4", "Parameters", "3", "Slide", ""},
    TextField{"SeSkinRadioButton3", "Parameters", "4", "Fading", ""},
    TextField{"SeSkinCheckBox7", "Parameters", "5", "Menu", ""},
    TextField{"Proba1", "Parameters", "6", "Context menu", ""},
    TextField{"Label83", "Parameters", "85", "Animation type:", ""},
    TextField{"SeSkinRadioButton5", "Parameters", "86", "Плазма", ""},
    TextField{"RadioButton2", "Parameters", "87", "Плавная диагональ", ""},
    TextField{"RadioButton4", "Parameters", "88", "Внутренняя анимация", ""},
    TextField{"RadioButton1", "Parameters", "89", "Разная", ""},
    TextField{"RadioButton3", "Parameters", "90", "Анимированные точки", ""},
    TextField{"Label85", "Parameters", "91", "Effects", ""},
    TextField{"CheckBox22", "Parameters", "63", "Animation of buttons and of the HTML panel", ""},
    // Editor subcategory page.
    TextField{"SeSkinLabel1", "Another", "38", "Choose a subcategory", ""},
    // Spelling page.
    TextField{"SeSkinLabel17", "spelling", "42", "Spelling language", ""},
    TextField{"SeSkinLabel21", "spelling", "45", "Thesaurus file", ""},
    TextField{"SeSkinCheckBox98", "Param", "vkl_orf2", "Spelling on", ""},
    TextField{"SeSkinCheckBox9", "Parameters", "9", "Automatic replacement of text", ""},
    // Compression and symbols pages.
    TextField{"SeSkinLabel16", "spelling", "47", "Compression level", ""},
    TextField{"Label1", "Symbols", "Chastoisp", "Frequently used symbols", ""},
    // Markup page.
    TextField{"GroupBox1", "Menu", "40", "Preview", ""},
    TextField{"Button18", "Parameters", "29", "Значения по умолчанию", ""},
    TextField{"SeSkinLabel33", "Parameters", "30", "Plain text", ""},
    TextField{"SeSkinLabel34", "Parameters", "31", "Scripts", ""},
    TextField{"SeSkinLabel35", "Parameters", "32", "Markers", ""},
    TextField{"CheckBox3", "Parameters", "33", "Ask before highlighting code", ""},
    // Recent-files page.
    TextField{"SeSkinLabel13", "spelling", "71", "Recent files", ""},
    TextField{"SeSkinCheckBox12", "spelling", "72", "Keep no list of recent files", ""},
    TextField{"SeSkinGroupBox1Caption", "spelling", "73", "Просмотр недавних файлов", ""},
    TextField{"SeSkinButton10", "spelling", "74", "Отчистить список", ""},
    TextField{"Label82", "Parameters", "83", "Check interval of recent files", ""},
    TextField{"Label81", "Parameters", "84", "Entries whose files are gone are removed", ""},
    // Shortcuts page (the command names: HotKeys).
    TextField{"Label46", "Another", "30", "Choose action and specify a shortcut", ""},
    TextField{"Label47", "Another", "31", "Press a window and enter a shortcut", ""},
    TextField{"Button7", "spelling", "7", "Сохранить", ""},
    // Types-of-files page.
    TextField{"SeSkinButton8", "Parameters", "24", "Регистрационные данные", ""},
    TextField{"Label32", "Parameters", "25", "Extension", ""},
    TextField{"Label33", "Parameters", "26", "Program", ""},
    TextField{"Label34", "Parameters", "27", "State", ""},
    TextField{"GroupBox5", "Parameters", "58", "Стандартные форматы", ""},
    TextField{"GroupBox4", "Parameters", "59", "Пользовательские форматы", ""},
    TextField{"Label78", "Parameters", "60", "New type:", ""},
    TextField{"Button26", "Parameters", "61", "Применить", ""},
    TextField{"Button27", "Parameters", "62", "Удалить", ""},
    TextField{"Button19", "Parameters", "95", "Удалить все связанные типы файлов", ""},
    TextField{"Label62", "Parameters", "44", "Папка программы:", ""},
    TextField{"Label63", "Parameters", "99", "Путь с завершающей косой чертой", ""},
    // Information page.
    TextField{"GroupBox2", "Parameters", "42", "Информация", ""},
    TextField{"Label60", "Parameters", "43", "Поддерживаемые типы файлов:", ""},
    TextField{"Label61", "Parameters", "45", "Защищенные типы файлов:", ""},
    TextField{"Button17", "Parameters", "98", "Проверить базу данных", ""},
    // Protection page.
    TextField{"GroupBox3", "Parameters", "47", "File protection", ""},
    TextField{"CheckBox10", "Parameters", "48", "Защищать форматы MS Office", ""},
    TextField{"CheckBox11", "Parameters", "49", "Защищать графические форматы", ""},
    TextField{"CheckBox12", "Parameters", "50", "Защищать медиа форматы", ""},
    TextField{"CheckBox13", "Parameters", "51", "Защищать системные форматы", ""},
    TextField{"CheckBox7", "Parameters", "52", "Отключить проверку защищённых файлов", ""},
    TextField{"CheckBox14", "Parameters", "53", "Сохранять папку программы автоматически", ""},
    // Held texts used by messages and labels.
    TextField{"", "General", "Lang", "Russian", ""},
    TextField{"Lang", "Param", "lang_naz1", "Language:", ""},
    TextField{"", "Menu", "92", "Подтверждение", ""},
    TextField{"", "Security", "1",
              "Some changes demand reboot the editor. Close open files (if are open) and restart the editor.", ""},
    TextField{"", "Security", "2", "You are confident that want to remove links of recent files. To continue?", ""},
    TextField{"", "Security", "28", "Внимание: У вас отключена вся защита файлов рекомендуется включить ее!", ""},
    TextField{"", "Security", "29", "Защита файлов включена частично, необходимо зайти в настройки а включить все|", ""},
    TextField{"", "Security", "30", "Защита файлов включена|", ""},
    TextField{"", "Security", "31",
              "У вас защита файлов изменена рекомендуется настроить защиту файлов по умолчанию!", ""},
    TextField{"", "Security", "32",
              "У вас включена вся защита, которая является оптимальной для текстового редактора.", ""},
    TextField{"", "General", "For_Version", "Unknown", ""},
    TextField{"", "General", "Data", "Unknown", ""},
    TextField{"", "General", "Autour", "Unknown", ""},
    TextField{"TeLabel2", "spelling", "112", "Перевод для версии:", ""},
    TextField{"TeLabel3", "spelling", "113", "Дата изменения:", ""},
    TextField{"TeLabel1", "spelling", "114", "Автор перевода файла:", ""},
    TextField{"", "spelling", "76", "Часть", ""},
    TextField{"", "Parameters", "72", "Примерное число: %s формат(ов)", ""},
    // The nine compression levels.
    TextField{"", "spelling", "48", "ZLIB - Минимальное сжатие и большая скорость", ""},
    TextField{"", "spelling", "49", "ZLIB - Среднее сжатие и средняя скорость", ""},
    TextField{"", "spelling", "50", "ZLIB - Максимальное сжатие и маленькая скорость", ""},
    TextField{"", "spelling", "51", "BZIP - Минимальное сжатие и большая скорость", ""},
    TextField{"", "spelling", "52", "BZIP - Среднее сжатие и средняя скорость", ""},
    TextField{"", "spelling", "53", "BZIP - Максимальное сжатие и маленькая скорость", ""},
    TextField{"", "spelling", "54", "PPM - Минимальное сжатие и большая скорость", ""},
    TextField{"", "spelling", "55", "PPM - Среднее сжатие и средняя скорость", ""},
    TextField{"", "spelling", "56", "PPM - Максимальное сжатие и маленькая скорость", ""},
    TextField{"", "Another", "29",
              "At reading the information on an arrangement of the editor function has not found a directory of the editor, "
              "this mistake has been automatically corrected. It is necessary reboot the editor?",
              ""},
    TextField{"", "Parameters", "67", "Стиль", ""},
    TextField{"", "Security", "49", "Ошибка", ""},
    TextField{"", "Another", "28", "Invalid value of number.", ""},
};

// Builds the map key from section and key, for example "Param/men_inter". TextOf joins its
// arguments in the same way; a different separator in one of the two would make each lookup miss.
// The section has to be part of the key because names repeat between sections: "28" stands under
// Another, Parameters and Security with three different texts.
QString keyOf(const TextField& f) {
    return QString::fromUtf8(f.section) + QLatin1Char('/') + QString::fromUtf8(f.key);
}

} // namespace

// Hands out a view of the constant table, which lives as long as the program, so callers may keep
// it without copying.
std::span<const TextField> TextFields() { return kTexts; }

// Looks a text up in a map made by ReadDialogTexts. The map knows only the pairs listed in the
// table, so a text wanted for a new message needs a row there first, even if the language file
// already has it.
QString TextOf(const DialogTexts& texts, const char* section, const char* key) {
    const auto it = texts.find(QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(key));
    // An unlisted pair gives an empty string instead of an exception. A mistyped section or key
    // therefore shows up as a blank title or message, not as an error.
    return it == texts.end() ? QString() : it->second;
}

// Reads the whole table in one pass. The result has an entry for each row whether or not the file
// has the key, since the default fills the gap; a partly translated file thus gives a mixture of
// its own texts and the built-in ones. Callers that need several texts should read once and pass
// the map on, because each call opens the file anew.
DialogTexts ReadDialogTexts(const QString& languageFilePath) {
    const win::TIniFile ini(languageFilePath);
    DialogTexts texts;
    // Goes through the table and not through the file, so keys in the file that no row names are
    // ignored. Where two rows share a section and key, the second assignment replaces the first
    // with the same file text. The literals are converted as UTF-8 because many defaults are
    // Russian; a Latin-1 conversion would garble them.
    for (const TextField& f : kTexts)
        texts[keyOf(f)] = ini.ReadString(QString::fromUtf8(f.section), QString::fromUtf8(f.key), QString::fromUtf8(f.defaultText));
    return texts;
}

// Makes the captions in two passes. The first gives each named control its plain text, with a
// range added where the row asks for one. The second overwrites the controls whose caption is put
// together from several texts, and adds the three part titles, which have no rows of their own.
// The order matters: run the other way round, the plain texts would replace the joined ones.
std::map<QString, QString> ControlCaptions(const QString& languageFilePath) {
    // Opened here in addition to the read inside ReadDialogTexts, because the map cannot tell a
    // text that came from the file from a default. The suffix test below needs that difference.
    const win::TIniFile ini(languageFilePath);
    const DialogTexts texts = ReadDialogTexts(languageFilePath);
    std::map<QString, QString> captions;
    for (const TextField& f : kTexts) {
        // The first character of an empty name is the terminating zero, so this skips the rows
        // kept for messages; they would otherwise all land under one empty control name.
        if (!*f.control) continue;
        // at() cannot fail here: the map was filled from the same table, so each row's key is
        // present. The caption is a copy, so adding a suffix leaves the stored text untouched. For
        // Label41, a file text "Tint" becomes "Tint (0..250)", while without the key the default
        // "Shade (0..250)" is used as it stands and does not get the range twice.
        QString caption = texts.at(keyOf(f));
        // The range is added to a text from the file only; the default already has it.
        if (*f.suffix && ini.ValueExists(QString::fromUtf8(f.section), QString::fromUtf8(f.key)))
            caption += QString::fromUtf8(f.suffix);
        // If two rows named the same control, the later one would win, as assignment replaces an
        // earlier caption.
        captions[QString::fromUtf8(f.control)] = caption;
    }
    // A shorthand over the texts already read, so the joined captions below need no further access
    // to the file. A pair missing from the table would come back empty and leave just the fixed
    // part of the caption.
    const auto held = [&](const char* s, const char* k) { return TextOf(texts, s, k); };
    // The units after the autosave minutes and the sticking distance.
    captions[QStringLiteral("SeSkinLabel20")] = QStringLiteral(" - ") + held("spelling", "57");
    // Replaces the plain unit set in the loop. With the default text the caption reads " -
    // pixels", ready to stand behind the number it belongs to.
    captions[QStringLiteral("SeSkinLabel12")] = QStringLiteral(" - ") + held("spelling", "70");
    // The row's own text is just the first half. With the defaults, "Language:" and "Russian" are
    // joined with a space to "Language: Russian"; the colon belongs to the translated text and is
    // not added here.
    captions[QStringLiteral("Lang")] = held("Param", "lang_naz1") + QLatin1Char(' ') + held("General", "Lang");
    // The three translation details are built alike, a translated label followed by a value the
    // file states about itself. A file without such an entry shows "Unknown" after the label, so
    // the line is not left half empty.
    captions[QStringLiteral("TeLabel2")] = held("spelling", "112") + QLatin1Char(' ') + held("General", "For_Version");
    captions[QStringLiteral("TeLabel3")] = held("spelling", "113") + QLatin1Char(' ') + held("General", "Data");
    captions[QStringLiteral("TeLabel1")] = held("spelling", "114") + QLatin1Char(' ') + held("General", "Autour");
    // The tab titles share one translated word and differ in the number: with the default, "Part1"
    // gets "Часть 1" and "Part3" gets "Часть 3". The map keys stay the same in each language, so
    // controls can be found by them whatever the caption says. A further tab needs a higher limit
    // here, not a new row in the table.
    for (int part = 1; part <= 3; ++part)
        captions[QStringLiteral("Part%1").arg(part)] = held("spelling", "76") + QStringLiteral(" %1").arg(part);
    // The map may name controls that a given page does not have, such as "Part1" or the tree
    // entries, so whoever applies it has to match the names to real controls.
    return captions;
}

} // namespace settingsdlg
