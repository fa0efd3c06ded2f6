// A stand-in companion library: the wizard and browser exports call back into the test,
// which plays the library's side of the options hand-over.
#include "companion/VaskelApi.h"

#include <cstdint>

// C linkage keeps each name unmangled, so the test can look a function up by its plain string.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using Hook = void (*)();
Hook wizardHook = nullptr;
Hook browserHook = nullptr;
// Both Show functions raise this one count, as both FreeForm functions with a counter share
// freeCalls, so the numbers alone do not tell a wizard call from a browser call.
int showCalls = 0;
int freeCalls = 0;
} // namespace

EXPORT void FakeSetHooks(Hook wizard, Hook browser) {
    wizardHook = wizard;
    browserHook = browser;
}
EXPORT int FakeShowCalls() { return showCalls; }
EXPORT int FakeFreeCalls() { return freeCalls; }

EXPORT std::int32_t ShowWab2(std::uintptr_t, std::uintptr_t) {
    ++showCalls;
    // The hook runs inside the call, after the count has gone up; with no hook set the function
    // just returns 2.
    if (wizardHook) wizardHook();
    return 2;
}
EXPORT void FreeForm_Web() { ++freeCalls; }
EXPORT std::int32_t ShowWabbr2(std::uintptr_t, std::uintptr_t) {
    ++showCalls;
    if (browserHook) browserHook();
    return 2;
}
EXPORT void FreeForm_Web_browser() { ++freeCalls; }
EXPORT std::int32_t ShowKalk3(std::uintptr_t, std::uintptr_t) { return 2; }
EXPORT void FreeForm_Kalk2() {}
EXPORT std::int32_t System_error_report_Show(std::uintptr_t, std::uintptr_t) { return 2; }
EXPORT void System_error_report() {}
EXPORT void ScriptHTML1(VaskelTextVar*) {}
EXPORT void ScriptXHTML1(VaskelTextVar*) {}
EXPORT void ScriptPHP1(VaskelTextVar*) {}
EXPORT void ScriptJAVA1(VaskelTextVar*) {}
