// A stand-in companion library with counters, built whole or with one export left out.
#include "companion/VaskelApi.h"

#include <cstdint>

// C linkage keeps the plain names that the loader looks up as strings, and default visibility
// keeps them exported even in a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Both counters are shared by all show and free functions below.
int showCalls = 0;
int freeCalls = 0;
}

EXPORT int FakeShowCalls() { return showCalls; }
EXPORT int FakeFreeCalls() { return freeCalls; }

#ifndef FAKE_WITHOUT_SHOWKALK3
EXPORT std::int32_t ShowKalk3(std::uintptr_t, std::uintptr_t) { ++showCalls; return 1; }
#endif
EXPORT void FreeForm_Kalk2() { ++freeCalls; }
EXPORT std::int32_t System_error_report_Show(std::uintptr_t, std::uintptr_t) { ++showCalls; return 2; }
EXPORT void System_error_report() { ++freeCalls; }
EXPORT std::int32_t ShowWabbr2(std::uintptr_t, std::uintptr_t) { ++showCalls; return 2; }
EXPORT void FreeForm_Web_browser() { ++freeCalls; }
EXPORT std::int32_t ShowWab2(std::uintptr_t, std::uintptr_t) { ++showCalls; return 2; }
EXPORT void FreeForm_Web() { ++freeCalls; }
// Hands over three Windows-1251 bytes with their explicit length through the caller's own assign
// function; the binding test expects "При" back.
EXPORT void ScriptHTML1(VaskelTextVar* v) { v->assign(v, "\xCF\xF0\xE8", 3); }
EXPORT void ScriptXHTML1(VaskelTextVar*) {}
EXPORT void ScriptPHP1(VaskelTextVar*) {}
EXPORT void ScriptJAVA1(VaskelTextVar*) {}
