// The exports of libvaskel.so. They are the only symbols the library makes visible.
#include "LibraryExports.h"

#include "Calc_Orvik.h"
#include "InfoSys.h"
#include "TemplateTexts.h"
#include "Web.h"
#include "Web_browser.h"
#include "WindowPair.h"
#include "win/Paths.h"

using vaskel::FreePair;
using vaskel::ShowPair;
using vaskel::TemplateText;
using vaskel::TWindowPair;

namespace {

// Loaded from the program folder: the library reads the options and language files there.
void ModuleAnchor() {}
// The constant exists to run this call while the library is being loaded, before the host can look
// up an export. The address of a function inside the library identifies the module whose folder is
// wanted.
const bool programFolderKnown = [] {
    win::SetProgramFolderFromModule(reinterpret_cast<const void*>(&ModuleAnchor));
    return true;
}();

// Each form class gets its own pair, created on first use and kept until unloading. A Show export
// and its FreeForm export meet in the same pair only because both name the same class here.
template <class Form>
TWindowPair& Pair() {
    static TWindowPair pair([] { return new Form; });
    return pair;
}

// The texts are refilled before the variable is checked, so even a null variable refreshes sdf.
// The host's assign must not call another text export before it has copied the bytes: that call
// would refill the texts and could release them. An exception that got past Dispatch would end the
// process, as noexcept keeps it from unwinding into the host.
void StoreText(VaskelTextVar* var, TemplateText which) noexcept {
    vcl::Dispatch(nullptr, [&] {
        vaskel::InitTemplateTexts();
        if (!var || !var->assign) return;
        const QByteArray& text = vaskel::Template(which);
        var->assign(var, text.constData(), static_cast<size_t>(text.size()));
    });
}

} // namespace

extern "C" {

// Starts as a valid empty text, so a host may read it before any text export has run.
VaskelText sdf = {"", 0};

int32_t ShowKalk3(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow) {
    return ShowPair(Pair<vaskel::TOrvik_Calc_Enginer>(), applicationWindow, mainWindow);
}
void FreeForm_Kalk2(void) { FreePair(Pair<vaskel::TOrvik_Calc_Enginer>()); }

int32_t ShowWab2(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow) {
    return ShowPair(Pair<vaskel::TWeb>(), applicationWindow, mainWindow);
}
void FreeForm_Web(void) { FreePair(Pair<vaskel::TWeb>()); }

int32_t ShowWabbr2(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow) {
    return ShowPair(Pair<vaskel::TWeb_browser>(), applicationWindow, mainWindow);
}
void FreeForm_Web_browser(void) { FreePair(Pair<vaskel::TWeb_browser>()); }

int32_t System_error_report_Show(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow) {
    return ShowPair(Pair<vaskel::TInfoSys>(), applicationWindow, mainWindow);
}
void System_error_report(void) { FreePair(Pair<vaskel::TInfoSys>()); }

void ScriptHTML1(VaskelTextVar* text) { StoreText(text, TemplateText::Html); }
void ScriptXHTML1(VaskelTextVar* text) { StoreText(text, TemplateText::Xhtml); }
void ScriptPHP1(VaskelTextVar* text) { StoreText(text, TemplateText::Php); }
void ScriptJAVA1(VaskelTextVar* text) { StoreText(text, TemplateText::Java); }
void ded2(VaskelTextVar* text) { StoreText(text, TemplateText::Test); }
void StartDLL(VaskelTextVar* text) { StoreText(text, TemplateText::Start); }

} // extern "C"
