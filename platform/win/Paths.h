#pragma once
// Where the program's files live, and how the system's Windows-style names map to ours.
#include <QString>

namespace win {

// Folder of the running executable (from /proc/self/exe), with a trailing '/'.
// The companion library, loaded into the host, gets the host's folder this way too.
QString ProgramFolder();
// Tests point the program folder at a temporary folder; an empty path restores the default.
void SetProgramFolderForTesting(const QString& folder);
// A library loaded from the program folder takes its own folder as the program folder, so
// it finds the same options and language files as its host.
void SetProgramFolderFromModule(const void* addressInModule);

// A relative path as the system spells it ("Skins\cool 21.xskn", "Bases\File_txt.dat"),
// resolved inside the program folder: backslashes become '/', and a file not found as
// spelled is looked up case-insensitively, part by part. Absolute paths are returned
// with separators converted.
QString ResolveProgramPath(const QString& windowsPath);
// Separators only, no lookup.
QString NativePath(const QString& windowsPath);

// "Vaskel.dll" -> "libvaskel.so", "Pirrune.exe" -> "pirrune", "orvik.exe" -> "orvik";
// other names are returned unchanged.
QString ModuleFileName(const QString& systemName);

} // namespace win
