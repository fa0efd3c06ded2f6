#include "CompanionLibrary.h"

#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "win/Module.h"

#include <QSet>

win::TModule* CompanionLibraryHandle = nullptr;
TShowProc ShowKalk3Proc = nullptr, System_error_report_ShowProc = nullptr, ShowWabbr2Proc = nullptr,
          ShowWab2Proc = nullptr;
TFreeProc FreeForm_Kalk2Proc = nullptr, System_error_reportProc = nullptr, FreeForm_Web_browserProc = nullptr,
          FreeForm_WebProc = nullptr;
void* ScriptHTML1Proc = nullptr;
void* ScriptXHTML1Proc = nullptr;
void* ScriptPHP1Proc = nullptr;
void* FourthTemplateProc = nullptr;

namespace {
QSet<QString>& reportedMissing() {
    static QSet<QString> names;
    return names;
}

void clearBindings() {
    ShowKalk3Proc = System_error_report_ShowProc = ShowWabbr2Proc = ShowWab2Proc = nullptr;
    FreeForm_Kalk2Proc = System_error_reportProc = FreeForm_Web_browserProc = FreeForm_WebProc = nullptr;
    ScriptHTML1Proc = ScriptXHTML1Proc = ScriptPHP1Proc = FourthTemplateProc = nullptr;
}
} // namespace

void LoadCompanionLibrary() {
    if (CompanionLibraryHandle) return;
    auto* module = new win::TModule;
    if (!module->LoadFromProgramFolder(QStringLiteral("Vaskel.dll"))) {
        delete module;
        throw vcl::Exception(QStringLiteral("Error Loading Vaskel.dll"));
    }
    CompanionLibraryHandle = module;
    reportedMissing().clear();
    // Looked up in the system's order.
    ShowKalk3Proc = module->Function<TShowProc>("ShowKalk3");
    System_error_report_ShowProc = module->Function<TShowProc>("System_error_report_Show");
    FreeForm_Kalk2Proc = module->Function<TFreeProc>("FreeForm_Kalk2");
    System_error_reportProc = module->Function<TFreeProc>("System_error_report");
    ShowWabbr2Proc = module->Function<TShowProc>("ShowWabbr2");
    FreeForm_Web_browserProc = module->Function<TFreeProc>("FreeForm_Web_browser");
    ShowWab2Proc = module->Function<TShowProc>("ShowWab2");
    FreeForm_WebProc = module->Function<TFreeProc>("FreeForm_Web");
    ScriptHTML1Proc = module->Export("ScriptHTML1");
    ScriptXHTML1Proc = module->Export("ScriptXHTML1");
    ScriptPHP1Proc = module->Export("ScriptPHP1");
    FourthTemplateProc = module->Export("ScriptJAVA1");
}

void FreeCompanionLibrary() {
    clearBindings();
    delete CompanionLibraryHandle;
    CompanionLibraryHandle = nullptr;
}

QStringList MissingCompanionExports() {
    return CompanionLibraryHandle ? CompanionLibraryHandle->MissingExports() : QStringList();
}

bool RunCompanionWindow(TShowProc show, TFreeProc free, const char* showName, vcl::HWND application, vcl::HWND host,
                        std::int32_t* result) {
    if (!show || !free) {
        const QString name = QString::fromLatin1(showName);
        if (!reportedMissing().contains(name)) {
            reportedMissing().insert(name);
            const QString text = CompanionLibraryHandle
                                     ? QStringLiteral("Vaskel.dll has no export \"%1\"; the command is not available.").arg(name)
                                     : QStringLiteral("Vaskel.dll is not loaded; the command is not available.");
            vcl::MessageBox(text, QStringLiteral("Orvik.1"), vcl::MB_OK | vcl::MB_ICONWARNING);
        }
        return false;
    }
    const std::int32_t r = show(application, host);
    free();
    if (result) *result = r;
    return true;
}
