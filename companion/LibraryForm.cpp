#include "LibraryForm.h"

#include <QCloseEvent>

namespace vaskel {

TLibraryForm::TLibraryForm(const QString& name) : vcl::TForm(nullptr, name) {}

void TLibraryForm::closeEvent(QCloseEvent* event) {
    vcl::TForm::closeEvent(event);
    if (!event->isAccepted() || HostWindow == 0) return;
    // Sent, not posted: the host's handler runs before the window has finished closing.
    vcl::Dispatch(this, [this] { vcl::SendMessage(HostWindow, vcl::WM_USER, 0, 0); });
}

} // namespace vaskel
