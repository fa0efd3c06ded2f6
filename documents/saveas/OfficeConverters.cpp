/*
 * Turns the converters' filter text into a list of lines, finds the line for each of six formats,
 * and moves the resulting indexes between the options file and the main window's values. Detection
 * fetches the text, splits it, searches it and writes the six keys. Reading the keys back and
 * storing them in memory are separate calls that detection does not make itself.
 */
#include "OfficeConverters.h"

#include "main/options/OptionsFile.h"

#include <optional>

namespace documents {

namespace {
const TNoOfficeConverters kNone;
// Never null, since the setter swaps nullptr for kNone, so it is used without a check. It does not
// own its target: a substituted object must outlive its use here.
const IOfficeConverters* installed = &kNone;
// The optional tells "not read yet" from an empty text, which is a valid answer and is kept like
// any other.
std::optional<QString> keptFilterText;

bool lineHas(const QString& line, const QString& text) { return line.toLower().contains(text.toLower()); }
} // namespace

QString ImportFilterText() {
    if (!keptFilterText) keptFilterText = installed->ImportFilterText();
    return *keptFilterText;
}

void SetOfficeConvertersForTesting(const IOfficeConverters* converters) {
    installed = converters ? converters : &kNone;
    keptFilterText.reset();
}

// Bars alternate between ending a name and ending its masks, which open tracks. "Word
// 97|*.doc|Write|*.wri" becomes the lines "Word 97 (*.doc)" and "Write (*.wri"; the last bracket
// would need a closing bar.
QStringList BuildConverterList(const QString& importFilterText) {
    QString text = importFilterText;
    bool open = false;
    // Positions count in the text as it changes; a line break is one character.
    for (qsizetype i = 0; i <= 600 && i < text.size(); ++i) {
        if (text[i] != QLatin1Char('|')) continue;
        // Each replacement is one character longer than the bar. A bar first at position 600 with
        // one bar before it has moved to 601, beyond the limit, and stays as it is.
        text.replace(i, 1, open ? QStringLiteral(")\n") : QStringLiteral(" ("));
        open = !open;
    }
    return text.split(QLatin1Char('\n'));
}

int FirstLineContaining(const QStringList& lines, const QString& mask) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lineHas(lines[i], mask)) return static_cast<int>(i);
    return -1;
}

int LastLineContaining(const QStringList& lines, const QString& mask, const QString& word) {
    // The signed index lets the loop end below zero; an empty list starts at -1 and skips it.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lineHas(lines[i], mask) && lineHas(lines[i], word)) return static_cast<int>(i);
    return -1;
}

// For the lines "Word 97 (*.doc)" and "Write (*.wri)", docNormal is 0, wri is 1 and the other four
// are -1.
ConverterIndexSet DetectConverterIndexes(const QStringList& lines) {
    ConverterIndexSet found;
    found.allTextOpen = FirstLineContaining(lines, QStringLiteral("*.*"));
    found.docx = FirstLineContaining(lines, QStringLiteral("*.docx"));
    found.docm = FirstLineContaining(lines, QStringLiteral("*.docm"));
    found.wri = FirstLineContaining(lines, QStringLiteral("*.wri"));
    found.docNormal = LastLineContaining(lines, QStringLiteral("*.doc"), QStringLiteral("word 97"));
    found.doc95 = LastLineContaining(lines, QStringLiteral("*.doc"), QStringLiteral("word 6"));
    return found;
}

ConverterIndexSet RunConverterDetection() {
    const ConverterIndexSet found = DetectConverterIndexes(BuildConverterList(ImportFilterText()));
    using options::OptionId;
    win::TIniFile ini = options::OpenOptions();
    // A result of -1 is written too, so it replaces an index left by an earlier run.
    options::WriteInt(ini, OptionId::CodingTextOfficeImportAllTextOpen, found.allTextOpen);
    options::WriteInt(ini, OptionId::CodingTextOfficeImportDocx, found.docx);
    options::WriteInt(ini, OptionId::CodingTextOfficeImportDocm, found.docm);
    options::WriteInt(ini, OptionId::CodingTextOfficeImportWri, found.wri);
    options::WriteInt(ini, OptionId::CodingTextOfficeImportDocNormal, found.docNormal);
    options::WriteInt(ini, OptionId::CodingTextOfficeImportDoc95, found.doc95);
    return found;
}

ConverterIndexSet ReadConverterIndexes() {
    using options::OptionId;
    const win::TIniFile ini = options::OpenOptions();
    ConverterIndexSet read;
    // The last argument applies when the key is absent; a stored -1 is returned as it is. Before
    // any detection has written its key, allTextOpen thus reads as 5 and does not count as
    // missing.
    read.docNormal = options::ReadInt(ini, OptionId::CodingTextOfficeImportDocNormal, 3);
    read.doc95 = options::ReadInt(ini, OptionId::CodingTextOfficeImportDoc95, 2);
    read.wri = options::ReadInt(ini, OptionId::CodingTextOfficeImportWri, 1);
    read.allTextOpen = options::ReadInt(ini, OptionId::CodingTextOfficeImportAllTextOpen, 5);
    read.docx = options::ReadInt(ini, OptionId::CodingTextOfficeImportDocx, 7);
    read.docm = options::ReadInt(ini, OptionId::CodingTextOfficeImportDocm, 1);
    return read;
}

} // namespace documents

#include "documents/DocumentGlobals.h"

namespace documents {
void StoreConverterIndexes(const ConverterIndexSet& indexes) {
    OptCodingTextOfficeImportDocNormal = indexes.docNormal;
    OptCodingTextOfficeImportDoc95 = indexes.doc95;
    OptCodingTextOfficeImportWri = indexes.wri;
    OptCodingTextOfficeImportAllTextOpen = indexes.allTextOpen;
    OptCodingTextOfficeImportDocx = indexes.docx;
    OptCodingTextOfficeImportDocm = indexes.docm;
}
} // namespace documents
