#pragma once
// One Show/FreeForm export pair: the window that the pair's last Show created, and the
// steps of showing and freeing it.
#include "LibraryForm.h"

#include <QPointer>
#include <cstdint>
#include <functional>

namespace vaskel {

class TWindowPair {
public:
    using Factory = std::function<TLibraryForm*()>;
    explicit TWindowPair(Factory create) : create_(std::move(create)) {}

    // Adopts the host application window, creates the window centred on the desktop,
    // keeps the host window to notify, shows it modally and returns its modal result.
    std::int32_t Show(vcl::HWND applicationWindow, vcl::HWND hostWindow);
    // Frees the window of the last Show; nothing without one.
    void Free();

    TLibraryForm* Window() const { return window_.data(); }

private:
    Factory create_;
    QPointer<TLibraryForm> window_;
};

// The ways into a pair from the exports: no exception leaves the library.
std::int32_t ShowPair(TWindowPair& pair, vcl::HWND applicationWindow, vcl::HWND hostWindow) noexcept;
void FreePair(TWindowPair& pair) noexcept;

} // namespace vaskel
