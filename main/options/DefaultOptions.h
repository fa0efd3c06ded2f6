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

// `TMainForm.Button70Click`: when [Chick] "NewCreate" is missing, writes the default text
// as the options file. Returns true when it wrote.
bool ReserveSave();

} // namespace options
