#pragma once
// Every test runs with a fresh program folder and registry folder of its own.
#include <QString>

namespace testsupport {

// The current test's program folder (ends with '/').
QString ProgramFolder();
// The folder holding the built program (executables, library, shipped data).
QString BuiltProgramFolder();
// Whole-file reads and writes for fixtures; a missing file reads as empty, a failed write
// fails the test.
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);
// Writes bytes to a file under the current program folder, creating folders.
void WriteProgramFile(const QString& relativePath, const QByteArray& bytes);
QByteArray ReadProgramFile(const QString& relativePath);
// Copies the shipped language files from the built program folder into the test's.
void InstallLanguageFiles();
// Puts a built library into the test's program folder as the companion library.
bool InstallCompanionLibrary(const QString& builtLibrary);

} // namespace testsupport
