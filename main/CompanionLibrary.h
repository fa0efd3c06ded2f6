#pragma once
// Binding of the companion library: loaded once, by absolute path from the program folder,
// its exports looked up by name. A command whose export is missing says so once and does
// nothing; nothing ever calls an empty procedure variable.
#include "vcl/Messages.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace win {
class TModule;
}

using TShowProc = std::int32_t (*)(vcl::HWND applicationWindow, vcl::HWND hostWindow);
using TFreeProc = void (*)();

extern win::TModule* CompanionLibraryHandle;
extern TShowProc ShowKalk3Proc, System_error_report_ShowProc, ShowWabbr2Proc, ShowWab2Proc;
extern TFreeProc FreeForm_Kalk2Proc, System_error_reportProc, FreeForm_Web_browserProc, FreeForm_WebProc;
extern void* ScriptHTML1Proc;
extern void* ScriptXHTML1Proc;
extern void* ScriptPHP1Proc;
extern void* FourthTemplateProc;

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
