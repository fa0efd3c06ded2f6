#pragma once
// The library's application object. Its window handle is the host application window that
// the last Show export passed in: library windows are owned by that window. The object also
// owns every library window it has seen, so that unloading the library frees the windows
// the host never freed.
#include "vcl/Messages.h"

#include <QPointer>
#include <vector>

namespace vcl {
class TForm;
}

namespace vaskel {

class TLibraryApplication {
public:
    static TLibraryApplication& Instance();
    ~TLibraryApplication();

    vcl::HWND Handle() const { return handle_; }
    // Adopts the host application window (0 leaves later windows without an owner).
    void SetHandle(vcl::HWND handle) { handle_ = handle; }

    // Takes ownership of a new window and makes the current handle its owner window.
    void Adopt(vcl::TForm* form);
    // Frees every window still alive (the unloading of the library).
    void FreeWindows();

private:
    TLibraryApplication() = default;
    vcl::HWND handle_ = 0;
    std::vector<QPointer<vcl::TForm>> windows_;
};

} // namespace vaskel
