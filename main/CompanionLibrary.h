#pragma once
// Binding of the companion library: loaded once, by absolute path from the program folder,
// its exports looked up by name. A command whose export is missing says so once and does
// nothing; nothing ever calls an empty procedure variable.
#include "companion/VaskelApi.h"
#include "vcl/Messages.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace win {
class TModule;
}

using TShowProc = VaskelShowProc;
using TFreeProc = VaskelFreeProc;
using TTextProc = VaskelTextProc;

extern win::TModule* CompanionLibraryHandle;
extern TShowProc ShowKalk3Proc, System_error_report_ShowProc, ShowWabbr2Proc, ShowWab2Proc;
extern TFreeProc FreeForm_Kalk2Proc, System_error_reportProc, FreeForm_Web_browserProc, FreeForm_WebProc;
extern TTextProc ScriptHTML1Proc, ScriptXHTML1Proc, ScriptPHP1Proc, FourthTemplateProc;

// Raises "Error Loading Vaskel.dll" when the library cannot be loaded; does nothing when
// it is loaded already.
void LoadCompanionLibrary();
void FreeCompanionLibrary();
// Export names the loaded library lacks.
QStringList MissingCompanionExports();

// Runs a window pair (Show, then Free); false when the library or an export is missing,
// after telling the user once per export.
bool RunCompanionWindow(TShowProc show, TFreeProc free, const char* showName, vcl::HWND application, vcl::HWND host,
                        std::int32_t* result = nullptr);
// Runs a text export into a text of our own; false (and an empty text) when it is missing.
bool RunCompanionText(TTextProc proc, const char* name, QString& text);
