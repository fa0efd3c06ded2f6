#pragma once
// Base of the library's windows shown by the Show exports: keeps the host window to
// notify and sends it the close notification.
#include "vcl/Forms.h"
#include "vcl/Messages.h"

namespace vaskel {

class TLibraryForm : public vcl::TForm {
public:
    explicit TLibraryForm(const QString& name);

    // The host main window that gets WM_USER when this window closes; 0 for none.
    vcl::HWND HostWindow = 0;

    // Set when the window's FreeForm export ran while it was still shown modally: the
    // window is then freed as soon as that showing ends.
    bool FreeAfterShowing = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vaskel
