#pragma once
// The built-in default options text (the lines of the main window's memo `Memo4`) and the
// reserve save that writes it as the options file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace options {

// The marker value of "NewCreate" in a file made from the default text.
inline constexpr char kNewCreateMarker[] = "10220044";

QStringList DefaultOptionsLines();
// The lines in Windows-1251, each ended by CR LF.
QByteArray DefaultOptionsBytes();

// Replaces the file atomically (temporary file in the same folder, then rename); throws
// win::EIniFileException "Unable to write to <path>" when the file or folder refuses it.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The default text merged into an options file's content: every key the file lacks is added
// with its default (into the first section of its name, or a new section at the end); no
// value present is changed, but for the "NewCreate" marker. Empty content gives the text.
QByteArray MergeDefaultOptions(const QByteArray& existing);

// `TMainForm.Button70Click`: when [Chick] "NewCreate" is missing, merges the default text
// into the options file (see above). Returns true when it wrote.
bool ReserveSave();

} // namespace options
