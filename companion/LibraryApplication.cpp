#include "LibraryApplication.h"

#include "vcl/Forms.h"

#include <QCoreApplication>
#include <QWindow>
#include <algorithm>

namespace vaskel {

TLibraryApplication& TLibraryApplication::Instance() {
    static TLibraryApplication app;
    return app;
}

TLibraryApplication::~TLibraryApplication() {
    // At process exit the host's QApplication may be gone already; widgets cannot be
    // deleted then, and the process takes them with it.
    if (QCoreApplication::instance()) FreeWindows();
}

void TLibraryApplication::Adopt(vcl::TForm* form) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), nullptr), windows_.end());
    windows_.emplace_back(form);
    // Ownership in the window-system sense only: the host must never delete library
    // objects, so the owner becomes the transient parent, not the Qt parent.
    QWidget* owner = vcl::FindWindow(handle_);
    if (!owner) return;
    form->winId();
    if (QWindow* ownerWindow = owner->window()->windowHandle()) form->windowHandle()->setTransientParent(ownerWindow);
}

void TLibraryApplication::FreeWindows() {
    std::vector<QPointer<vcl::TForm>> windows;
    windows.swap(windows_);
    for (const QPointer<vcl::TForm>& form : windows) delete form.data();
}

} // namespace vaskel
