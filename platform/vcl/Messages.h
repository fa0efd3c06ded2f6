#pragma once
// Window handles and sent messages between the host program and the companion library.
// A handle is the native window id of a top-level widget (0 for none); a message is
// delivered synchronously as a WindowMessageEvent to the widget behind the handle.
#include <QEvent>
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>

namespace vcl {

using HWND = quintptr;
constexpr unsigned WM_USER = 0x0400;

class WindowMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 0x0400);
    WindowMessageEvent(unsigned msg, quintptr wParam, qintptr lParam)
        : QEvent(EventType), Msg(msg), WParam(wParam), LParam(lParam) {}
    unsigned Msg;
    quintptr WParam;
    qintptr LParam;
    qintptr Result = 0;
};

inline HWND Handle(QWidget* widget) { return widget ? static_cast<HWND>(widget->winId()) : 0; }
inline QWidget* FindWindow(HWND handle) { return handle ? QWidget::find(static_cast<WId>(handle)) : nullptr; }

// Sends the message and waits until it is handled; false when the handle names no window.
inline bool SendMessage(HWND handle, unsigned msg, quintptr wParam, qintptr lParam) {
    QWidget* target = FindWindow(handle);
    if (!target) return false;
    WindowMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return true;
}

} // namespace vcl
