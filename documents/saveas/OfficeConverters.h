#pragma once
// The Office text converters: what is installed, the converter list built from it, and the
// six converter indexes kept in the options file.
#include <QString>
#include <QStringList>

namespace documents {

// The installed import converters, as the converter component reports them.
class IOfficeConverters {
public:
    virtual ~IOfficeConverters() = default;
    // For each converter its display name, "|" and its masks ("*.doc;*.dot"), converters
    // separated by "|"; empty when none is installed.
    virtual QString ImportFilterText() const = 0;
};

// This platform has no Office text converters.
class TNoOfficeConverters : public IOfficeConverters {
public:
    QString ImportFilterText() const override { return QString(); }
};

// The import filter text, read from the converters once per run (at the first use) and kept.
QString ImportFilterText();
// Tests substitute the installed converters (nullptr restores none); the kept text is dropped.
void SetOfficeConvertersForTesting(const IOfficeConverters* converters);

// One converter per line: "name (masks)". Only positions 0 to 600 of the text are turned
// into lines; converters beyond stay joined on the last line.
QStringList BuildConverterList(const QString& importFilterText);
// Index of the first line containing mask (letter case ignored), or -1.
int FirstLineContaining(const QStringList& lines, const QString& mask);
// Index of the last line containing both mask and word (letter case ignored), or -1.
int LastLineContaining(const QStringList& lines, const QString& mask, const QString& word);

// The six indexes; -1: no converter for that format.
struct ConverterIndexSet {
    int docNormal = -1, doc95 = -1, wri = -1, allTextOpen = -1, docx = -1, docm = -1;
    bool operator==(const ConverterIndexSet&) const = default;
};
ConverterIndexSet DetectConverterIndexes(const QStringList& lines);

// The start-up detection: builds the list and writes the six keys of [Coding_Text_Office],
// each at once (a failing write ends it, keys already written stay).
ConverterIndexSet RunConverterDetection();
// The six keys with their defaults, as the main window and the information dialog read them.
ConverterIndexSet ReadConverterIndexes();

} // namespace documents

namespace documents {
// Puts the six indexes into the main window's in-memory values.
void StoreConverterIndexes(const ConverterIndexSet& indexes);
} // namespace documents
