#pragma once
// Typed access to the options file through a short-lived ini accessor. Each call goes to
// the file; the defaults come from the key catalogue for the reader that asks.
#include "main/options/OptionsCatalogue.h"
#include "win/IniFile.h"

#include <QString>

namespace options {

inline constexpr char kOptionsFileName[] = "Options_Orvik.1.ini";

// Program folder + "Options_Orvik.1.ini"; while a session copy stands in for it, the copy.
QString OptionsFilePath();
// For an options file that cannot be written: the settings of this run live in a copy of it
// (the default text merged in when it lacks the "NewCreate" marker, as the reserve save
// does), so that every reader and writer goes on; the file itself stays as it is. False
// when no copy could be made.
bool UseSessionCopy();
void EndSessionCopy();
bool SessionCopyActive();
// A fresh accessor on the options file; keep it only for the routine that needs it.
win::TIniFile OpenOptions();

bool ReadBool(const win::TIniFile& ini, OptionId id, OptionReader reader = OptionReader::MainWindow);
// Integers, colours and shortcut codes.
int ReadInt(const win::TIniFile& ini, OptionId id, OptionReader reader = OptionReader::MainWindow);
// For keys whose default is the reader's own (a control's current value).
int ReadInt(const win::TIniFile& ini, OptionId id, int ownDefault);
QString ReadText(const win::TIniFile& ini, OptionId id, OptionReader reader = OptionReader::MainWindow);

void WriteBool(win::TIniFile& ini, OptionId id, bool value);
void WriteInt(win::TIniFile& ini, OptionId id, int value);
void WriteText(win::TIniFile& ini, OptionId id, const QString& value);

} // namespace options
