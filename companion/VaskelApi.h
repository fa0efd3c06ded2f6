#pragma once
/* The exports of the companion library libvaskel.so ("Vaskel.dll"), as the host binds them
 * by name (dlsym). Plain C so that the ABI does not depend on C++ layouts.
 *
 * Window pairs: a Show export shows its window modally and returns its modal result once it
 * has closed; the host then calls the matching FreeForm export once.
 *   int32_t r = ShowWab2(applicationWindow, mainWindow);
 *   FreeForm_Web();
 * applicationWindow becomes the owner of the library window (0: no owner); mainWindow gets
 * WM_USER (0x0400) with wParam 0 and lParam 0, sent synchronously, when the window closes
 * (0: nothing is sent). Handles are vcl::HWND values (native window ids of top-level widgets).
 * A FreeForm export without a Show before it does nothing.
 *
 * Text exports: the caller owns its text variable, a VaskelTextVar whose assign callback
 * the library calls exactly once per export with the text's Windows-1251 bytes. The bytes
 * belong to the library and are valid only during the call: assign copies them into memory
 * of the caller, replacing what the variable held. So each side frees only what it allocated.
 *   struct HostText : VaskelTextVar { QByteArray value; };
 *   HostText t; t.assign = [](VaskelTextVar* v, const char* b, size_t n) {
 *       static_cast<HostText*>(v)->value = QByteArray(b, qsizetype(n)); };
 *   ScriptHTML1(&t);
 * A null variable, or one without assign, receives nothing.
 *
 * sdf: exported data, the library's test text. Read-only for the host; data is never null
 * (an empty text is "" with length 0) and stays valid until the next text export call or
 * the unloading of the library; a host that keeps it copies it.
 *   const VaskelText* sdf = (const VaskelText*)dlsym(handle, "sdf");
 * All exports are called on the host's GUI thread.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t VaskelWindowHandle;

typedef struct VaskelTextVar VaskelTextVar;
struct VaskelTextVar {
    void (*assign)(VaskelTextVar* self, const char* bytes, size_t length);
};

typedef struct VaskelText {
    const char* data; /* NUL-terminated as well, but the length counts */
    size_t length;
} VaskelText;

typedef int32_t (*VaskelShowProc)(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow);
typedef void (*VaskelFreeProc)(void);
typedef void (*VaskelTextProc)(VaskelTextVar* text);

#ifndef VASKEL_EXPORT
#define VASKEL_EXPORT
#endif

/* Window pairs. */
VASKEL_EXPORT int32_t ShowKalk3(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow);
VASKEL_EXPORT void FreeForm_Kalk2(void);
VASKEL_EXPORT int32_t ShowWab2(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow);
VASKEL_EXPORT void FreeForm_Web(void);
VASKEL_EXPORT int32_t ShowWabbr2(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow);
VASKEL_EXPORT void FreeForm_Web_browser(void);
VASKEL_EXPORT int32_t System_error_report_Show(VaskelWindowHandle applicationWindow, VaskelWindowHandle mainWindow);
VASKEL_EXPORT void System_error_report(void);

/* Text exports. */
VASKEL_EXPORT void ScriptHTML1(VaskelTextVar* text);
VASKEL_EXPORT void ScriptXHTML1(VaskelTextVar* text);
VASKEL_EXPORT void ScriptPHP1(VaskelTextVar* text);
VASKEL_EXPORT void ScriptJAVA1(VaskelTextVar* text);
VASKEL_EXPORT void ded2(VaskelTextVar* text);
VASKEL_EXPORT void StartDLL(VaskelTextVar* text);

/* The test text. */
VASKEL_EXPORT extern VaskelText sdf;

#ifdef __cplusplus
}
#endif
