#pragma once
// The save-as dialog's rules on names, types and the format of the open document.
#include <QString>

namespace documents::saveas {

constexpr int kTypeCount = 8;
constexpr int kTypeRtf = 0, kTypeTxt = 1, kTypeDoc = 2, kTypeHtm = 3, kTypeAllFiles = 7;
constexpr int kEncodingAnsi = 0, kEncodingUnicode = 1, kEncodingUtf8 = 2;

// The extension of a type (".rtf"); empty for all files and for no type (-1).
QString TypeExtension(int type);
// The list's file filter for an extension: "*" + extension, every file for none.
QString FilterFor(const QString& extension);

// Separators of a typed name: both slashes, so a Windows-style path types as one.
QString FolderPart(const QString& text);  // up to and including the last separator
QString NamePart(const QString& text);    // after the last separator
QString ExtensionOf(const QString& name); // from the last dot of the name part, or empty

// The name box after the type changed to newExtension: the old extension goes, the new one
// is added; an empty box stays empty.
QString NameAfterTypeChange(const QString& boxText, const QString& newExtension);

// The full target name for Save, or an empty text when the box names no file (empty, or a
// folder only). A folder typed in the box is not used; the type's extension is added when
// the name has none of its own.
QString TargetFileName(const QString& folder, const QString& boxText, int type);

// What the dialog preselects from the format pane of the main window.
struct Preselection {
    int type = -1;      // -1: no type
    int encoding = -1;  // -1: keep the list's selection
};
Preselection PreselectFor(const QString& formatPane, const QString& proposedName);

// The encoding list is usable only for a chosen type other than RTF and DOC.
bool EncodingChoosable(int type);

// What Save hands back: SaveAsEncoding (-1 Unicode, 0 ANSI, 2 UTF-8) and SaveAsUnicode.
struct EncodingResult {
    int saveAsEncoding = -1;
    int saveAsUnicode = 0;
};
EncodingResult EncodingFor(int encodingItem);

} // namespace documents::saveas
