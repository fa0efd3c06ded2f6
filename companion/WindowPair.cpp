#include "WindowPair.h"

#include "LibraryApplication.h"

namespace vaskel {

std::int32_t TWindowPair::Show(vcl::HWND applicationWindow, vcl::HWND hostWindow) {
    TLibraryApplication& app = TLibraryApplication::Instance();
    app.SetHandle(applicationWindow);
    TLibraryForm* form = create_();
    app.Adopt(form);
    // A window an earlier Show left behind stays with the application object until unload.
    window_ = form;
    form->SetPosition(vcl::poDesktopCenter);
    form->HostWindow = hostWindow;
    QPointer<TLibraryForm> guard(form);
    const int result = form->ShowModal();
    if (guard && guard->FreeAfterShowing) delete guard.data();
    return result;
}

void TWindowPair::Free() {
    TLibraryForm* form = window_.data();
    window_ = nullptr;
    if (!form) return;
    // Deleting a window inside its own modal loop would pull the loop from under it.
    if (form->Modal()) form->FreeAfterShowing = true;
    else delete form;
}

std::int32_t ShowPair(TWindowPair& pair, vcl::HWND applicationWindow, vcl::HWND hostWindow) noexcept {
    std::int32_t result = vcl::mrCancel;
    vcl::Dispatch(nullptr, [&] { result = pair.Show(applicationWindow, hostWindow); });
    return result;
}

void FreePair(TWindowPair& pair) noexcept {
    vcl::Dispatch(nullptr, [&] { pair.Free(); });
}

} // namespace vaskel
