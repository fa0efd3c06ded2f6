#pragma once
// Acting inside a modal window of the companion library. The library has its own copy of
// the control layer, so the test's modal driver does not reach its windows; Qt is shared,
// so the test finds the window as the active modal widget once it is shown.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Runs the action on the next library window shown modally, then closes that window.
// Call before the Show export; the action runs inside the window's modal loop.
inline void WhenLibraryWindowShown(std::function<void(QWidget& window)> action = {}) {
    auto* poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QPointer<QWidget> guard(window);
        if (action) action(*window);
        if (guard && guard->isVisible()) guard->close();
    });
    poll->start();
}

} // namespace testsupport
