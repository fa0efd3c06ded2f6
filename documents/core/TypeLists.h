#pragma once
// Classification of a file by its extension against the three type lists (plain text,
// rich text, markup), the user file types kept in the registry, and the open filter.
#include <QString>
#include <QStringList>

namespace documents {

// The lower-cased extension with its dot; empty when the name has none.
QString LowerExtension(const QString& path);

// Kinds read by an Office converter, or as RTF when it fails (ext as LowerExtension gives it).
bool IsConvertedKind(const QString& ext);

// The entry the dispatch stores when no list claims the file.
inline constexpr char kNoTypeEntry[] = "0no_fil_911";

enum class DocumentKind { Plain, Rich, Markup, Unknown };

struct TypeMatch {
    DocumentKind kind = DocumentKind::Unknown;
    QString matchedEntry = QString::fromLatin1(kNoTypeEntry);  // ext + ";", or ";" for no extension
};

// The dispatch's search: ext + ";" as a substring of the entries joined by ";" with ";;"
// appended. Entries are taken verbatim; only the extension is lower-cased by the caller.
bool TypeListMatches(const QStringList& entries, const QString& ext);

// Plain list first, then rich (where ".ecl" always counts), then markup.
TypeMatch DispatchByExtension(const QString& ext, const QStringList& plain, const QStringList& rich,
                              const QStringList& markup);

// Save As: the extension in the case typed, searched as a plain substring of each list's
// entries joined by ";" (an empty extension is found in every list).
TypeMatch SaveAsKindByExtension(const QString& ext, const QStringList& plain, const QStringList& rich,
                                const QStringList& markup);

// The user file types of the settings dialog: "*." + each non-empty value "Type1".."Type100"
// of HKEY_CURRENT_USER "Software\Orvik.1\tupefile" (the key is created when missing).
QStringList ReadUserFileTypes();
// Appends the user types that the list lacks.
void AppendUserFileTypes(QStringList& plainList, const QStringList& userTypes);

// `Edit39`: "; " + line for every non-empty line of the markup, rich and plain list files,
// in that order; empty when any of the three cannot be read.
QString JoinedFilterExtensions(const QString& markupFile, const QString& richFile, const QString& plainFile);

struct FilterTexts {
    QString allDocuments;  // [spelling] 59
    QString textTxt;       // [spelling] 60
    QString allFiles;      // [spelling] 61
    QString rtfFile;       // [spelling] 62
};
struct FilterPair {
    QString description;
    QString patterns;
};
// The four pairs of the open filter; barForm gives the descriptions of the "|" filter.
QList<FilterPair> OpenFilterPairs(const FilterTexts& texts, const QString& joinedExtensions, bool barForm);
// "desc|patterns|desc|patterns"
QString BarFilter(const QList<FilterPair>& pairs);

} // namespace documents
