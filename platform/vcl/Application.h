#pragma once
// The application object: message loop, the exception event and the one dispatcher
// through which every handler, timer and slot runs.
#include "SysUtils.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace vcl {

class TApplication {
public:
    using ExceptionEvent = std::function<void(QObject* sender, const std::exception& e)>;
    using HintEvent = std::function<void(const QString& hint)>;

    // Runs a handler: the silent abort is dropped, any other exception goes to the
    // exception event exactly once (or to the default handler when none is set).
    void Dispatch(QObject* sender, const std::function<void()>& handler);
    void HandleException(QObject* sender, const std::exception& e);

    void SetOnException(ExceptionEvent handler) { onException_ = std::move(handler); }
    const ExceptionEvent& OnException() const { return onException_; }

    // The application's hint: set by controls under the mouse; the hint event gets the long part.
    void SetOnHint(HintEvent handler) { onHint_ = std::move(handler); }
    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

    void ProcessMessages();
    int Run();  // the message loop until the main window closes
    void Terminate();
    void BringToFront();

    QWidget* MainForm() const { return mainForm_; }
    void SetMainForm(QWidget* form) { mainForm_ = form; }
    QString ExeName() const;
    QString Title = QStringLiteral("Orvik.1");

private:
    ExceptionEvent onException_;
    HintEvent onHint_;
    QString hint_;
    QWidget* mainForm_ = nullptr;
    bool inHandler_ = false;
};

TApplication& Application();

// Short form used by the controls.
inline void Dispatch(QObject* sender, const std::function<void()>& handler) { Application().Dispatch(sender, handler); }

} // namespace vcl
