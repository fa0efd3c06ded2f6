/*
 * Binds the exports of Vaskel.dll to procedure variables and runs them for the program's commands.
 * Loading fills the variables from one module object, and freeing empties them and deletes it. The
 * two Run functions test a variable before calling through it, so a missing export ends in a
 * message and a false result. Both share one set of names already reported, which starts empty
 * again after each successful load.
 */
#include "CompanionLibrary.h"

#include "text/Cp1251.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "win/Module.h"

#include <QSet>

win::TModule* CompanionLibraryHandle = nullptr;
TShowProc ShowKalk3Proc = nullptr, System_error_report_ShowProc = nullptr, ShowWabbr2Proc = nullptr,
          ShowWab2Proc = nullptr;
TFreeProc FreeForm_Kalk2Proc = nullptr, System_error_reportProc = nullptr, FreeForm_Web_browserProc = nullptr,
          FreeForm_WebProc = nullptr;
TTextProc ScriptHTML1Proc = nullptr, ScriptXHTML1Proc = nullptr, ScriptPHP1Proc = nullptr, FourthTemplateProc = nullptr;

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
    // Set only after the file has loaded, so a failed attempt leaves the handle null and the next
    // call tries again.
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
    ScriptHTML1Proc = module->Function<TTextProc>("ScriptHTML1");
    ScriptXHTML1Proc = module->Function<TTextProc>("ScriptXHTML1");
    ScriptPHP1Proc = module->Function<TTextProc>("ScriptPHP1");
    // The one variable not named after its export.
    FourthTemplateProc = module->Function<TTextProc>("ScriptJAVA1");
}

void FreeCompanionLibrary() {
    // The variables go first, so none outlives the module they came from; after that both Run
    // functions take the missing-export path.
    clearBindings();
    delete CompanionLibraryHandle;
    CompanionLibraryHandle = nullptr;
}

QStringList MissingCompanionExports() {
    return CompanionLibraryHandle ? CompanionLibraryHandle->MissingExports() : QStringList();
}

namespace {
void tellMissing(const char* exportName) {
    const QString name = QString::fromLatin1(exportName);
    // Keyed by name: a second "ShowWab2" stays silent until the library is freed and loaded again.
    if (reportedMissing().contains(name)) return;
    reportedMissing().insert(name);
    const QString text = CompanionLibraryHandle
                             ? QStringLiteral("Vaskel.dll has no export \"%1\"; the command is not available.").arg(name)
                             : QStringLiteral("Vaskel.dll is not loaded; the command is not available.");
    vcl::MessageBox(text, QStringLiteral("Orvik.1"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

// The callback receives only the base pointer and casts it back to reach value, so it must be
// paired with a HostText.
struct HostText : VaskelTextVar {
    QByteArray value;
};
} // namespace

bool RunCompanionText(TTextProc proc, const char* name, QString& text) {
    text.clear();
    if (!proc) {
        tellMissing(name);
        return false;
    }
    HostText var;
    var.assign = [](VaskelTextVar* self, const char* bytes, size_t length) {
        // Copies the bytes, so the library's buffer need not outlive the call. A second assign
        // replaces the first.
        static_cast<HostText*>(self)->value = QByteArray(bytes, static_cast<qsizetype>(length));
    };
    proc(&var);
    text = text::FromCp1251(var.value);
    return true;
}

bool RunCompanionWindow(TShowProc show, TFreeProc free, const char* showName, vcl::HWND application, vcl::HWND host,
                        std::int32_t* result) {
    // Both halves are needed before either runs, so no window is shown without its Free to follow.
    // The report is keyed by the Show name whichever half is missing.
    if (!show || !free) {
        tellMissing(showName);
        return false;
    }
    const std::int32_t r = show(application, host);
    free();
    if (result) *result = r;
    return true;
}
