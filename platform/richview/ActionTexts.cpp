/*
 * Looks up the pack's interface texts and records on Qt objects which text each one shows.
 * SetPackLanguage points one file-wide pointer at a row of the language table, and PackText reads
 * that row to choose between Russian wording and the English passed in. SetPackSource stores the
 * English key, not the shown wording, as dynamic properties; a caller can therefore read the key
 * back after a language change and translate it again. Changing the language does not touch marked
 * objects by itself.
 */
#include "ActionTexts.h"

#include <QObject>
#include <QVariant>

#include <cstring>

namespace richview {
namespace {

// The English text is the lookup key and must match a caller's string byte for byte, including
// "&", dots and letter case: "Left Indent" and "Left indent" are separate rows.
struct Translation {
    const char* english;
    const char* russian;
};

// Ukrainian shares the Russian wording only where it is the same; the others fall back to
// English, which keeps every shown text in one language.
constexpr Translation kTexts[] = {
    {"&Bold", "&Полужирный"},
    {"&Italic", "&Курсив"},
    {"&Underline", "&Подчёркнутый"},
    {"&Strikeout", "&Зачёркнутый"},
    {"Subscript", "Подстрочный"},
    {"Superscript", "Надстрочный"},
    {"Grow Font", "Увеличить шрифт"},
    {"Shrink Font", "Уменьшить шрифт"},
    {"Text &Color...", "&Цвет текста..."},
    {"Text &Background Color...", "Цвет &фона текста..."},
    {"&Increase Indent", "&Увеличить отступ"},
    {"&Decrease Indent", "У&меньшить отступ"},
    {"&Bullets", "&Маркеры"},
    {"Show &Special Characters", "Показать &непечатаемые знаки"},
    {"&Hyperlink...", "&Гиперссылка..."},
    {"Insert &Table...", "Вставить &таблицу..."},
    {"&Paragraph...", "&Абзац..."},
    {"&Font...", "&Шрифт..."},
    {"Insert &Picture...", "Вставить &рисунок..."},
    {"Insert Page &Break", "Вставить &разрыв страницы"},
    {"&Remove Page Break", "&Удалить разрыв страницы"},
    {"Align &Left", "По &левому краю"},
    {"&Center", "По &центру"},
    {"Align &Right", "По &правому краю"},
    {"&Justify", "По &ширине"},
    {"Cu&t", "&Вырезать"},
    {"&Copy", "&Копировать"},
    {"&Paste", "Вст&авить"},
    {"&Delete", "&Удалить"},
    {"&Undo", "&Отменить"},
    {"Select &All", "Выделить &всё"},
    // what the undo and redo captions name
    {"removing", "удаление"},
    {"inserting", "вставка"},
    {"paragraph modification", "изменение абзаца"},
    {"editing", "правка"},
    {"page break", "разрыв страницы"},
    {"removing page break", "удаление разрыва страницы"},
    {"typing", "ввод"},
    {"tag modification", "изменение тега"},
    {"changing text style", "изменение стиля текста"},
    {"inserting checkpoint", "вставка контрольной точки"},
    {"removing checkpoint", "удаление контрольной точки"},
    {"editing checkpoint", "правка контрольной точки"},
    {"modifying", "изменение"},
    {"bullets", "маркеры"},
    // view modes, navigation, browse window
    {"Normal", "Обычный"},
    {"Web", "Веб-документ"},
    {"Break Pages", "Разметка страницы"},
    {"Up", "Вверх"},
    {"Select", "Выбор объекта перехода"},
    {"Down", "Вниз"},
    {"Pages", "Страницы"},
    {"Tables", "Таблицы"},
    {"Pictures", "Рисунки"},
    {"Headlines", "Заголовки"},
    {"Hyperlinks", "Гиперссылки"},
    {"Corrections", "Исправления"},
    {"Find", "Найти"},
    {"Go to", "Перейти"},
    {"Cancel", "Отмена"},
    {"Zoom", "Масштаб"},
    // rulers
    {"Left Margin", "Левое поле"},
    {"Right Margin", "Правое поле"},
    {"Top Margin", "Верхнее поле"},
    {"Bottom Margin", "Нижнее поле"},
    {"First Line Indent", "Отступ первой строки"},
    {"Left Indent", "Отступ слева"},
    {"Right Indent", "Отступ справа"},
    {"Tab", "Позиция табуляции"},
    // dialogs of the actions
    {"Paragraph", "Абзац"},
    {"Left indent", "Отступ слева"},
    {"Right indent", "Отступ справа"},
    {"First line", "Первая строка"},
    {"Space before", "Интервал перед"},
    {"Space after", "Интервал после"},
    {"Hyperlink", "Гиперссылка"},
    {"Target:", "Адрес:"},
    {"Insert Picture", "Вставить рисунок"},
    {"Pictures (*.png *.jpg *.jpeg *.bmp)", "Рисунки (*.png *.jpg *.jpeg *.bmp)"},
};

struct Language {
    const char* name;
    // False leaves every text in English, so the language can be selected and reported by name
    // without having translations.
    bool russianTexts;
};

// Row 0 is both the language at start and the one the plain name "English" selects, so it has to
// stay first.
constexpr Language kLanguages[] = {
    {"English (US)", false}, {"Russian", true}, {"Ukrainian", false}, {"German", false}, {"Polish", false},
};

const Language* current = &kLanguages[0];

constexpr const char* kSourceProperty = "orvikPackText";
constexpr const char* kHintProperty = "orvikPackHintOnly";

} // namespace

bool SetPackLanguage(const QString& name) {
    for (const Language& l : kLanguages)
        if (name == QLatin1String(l.name)) {
            current = &l;
            return true;
        }
    // A second accepted name for row 0; PackLanguage then reports "English (US)", not "English".
    if (name == QLatin1String("English")) {
        current = &kLanguages[0];
        return true;
    }
    return false;
}

QStringList PackSources() {
    QStringList out;
    for (const Translation& t : kTexts) out << QString::fromUtf8(t.english);
    return out;
}

QString PackLanguage() { return QString::fromLatin1(current->name); }

// Scans the table from the top, so the first matching row wins. A text without a row comes back
// unchanged, which also makes it safe to pass untabled wording. The key must not be null, since
// strcmp reads it.
QString PackText(const char* english) {
    if (current->russianTexts)
        for (const Translation& t : kTexts)
            if (std::strcmp(t.english, english) == 0) return QString::fromUtf8(t.russian);
    return QString::fromUtf8(english);
}

QString PackHint(const QString& caption) {
    QString hint = caption;
    // Only three separate dots at the very end are cut: "Text &Color..." ends up as "Text Color".
    if (hint.endsWith(QStringLiteral("..."))) hint.chop(3);
    // A doubled "&" stands for a literal one, so it is parked as \x01 before single markers are
    // removed; otherwise both characters would vanish. "A && &B" becomes "A & B".
    hint.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    hint.remove(QLatin1Char('&'));
    hint.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return hint;
}

// The QByteArray holds its own copy of the text, so the caller's buffer need not outlive the call.
// Marking an object again replaces both values.
void SetPackSource(QObject* object, const char* english, bool hintOnly) {
    object->setProperty(kSourceProperty, QByteArray(english));
    object->setProperty(kHintProperty, hintOnly);
}

QByteArray PackSource(const QObject* object) { return object->property(kSourceProperty).toByteArray(); }

// An object never marked has no such property, and the invalid QVariant converts to false; use
// PackSource to tell whether it is marked.
bool PackSourceIsHint(const QObject* object) { return object->property(kHintProperty).toBool(); }

} // namespace richview
