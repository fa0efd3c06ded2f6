/*
 * Runs the event loop and gathers the exceptions of handlers in one place. Dispatch calls a
 * handler and passes what it throws to HandleException, which calls onException_ or, without one,
 * shows a message box. EAbort is the exception that ends a handler without any message.
 */
#include "Application.h"

#include "Dialogs.h"

#include <QApplication>
#include <QWidget>

namespace vcl {

QString ExceptionMessage(const std::exception& e) {
    if (auto* ve = dynamic_cast<const Exception*>(&e)) return ve->Message();
    return QString::fromUtf8(e.what());
}

// "Open|Opens a file" gives "Open" here and "Opens a file" in GetLongHint; without a bar both
// return the whole text.
QString GetShortHint(const QString& hint) {
    const int bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint) {
    const int bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

TApplication& Application() {
    static TApplication app;
    return app;
}

void TApplication::Dispatch(QObject* sender, const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const EAbort&) {
        // silent by design
    } catch (const std::exception& e) {
        HandleException(sender, e);
    } catch (...) {
        HandleException(sender, Exception(QStringLiteral("Unknown exception")));
    }
}

void TApplication::HandleException(QObject* sender, const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e)) return;
    // An exception inside the exception event itself must not recurse.
    if (inHandler_) return;
    inHandler_ = true;
    try {
        if (onException_) onException_(sender, e);
        else MessageDlg(ExceptionMessage(e), QString(), mtError, MB_OK);
    } catch (...) {
    }
    // Reached even when the handler throws, because everything is caught above. Left set, the flag
    // would silence all later exceptions.
    inHandler_ = false;
}

void TApplication::SetHint(const QString& hint) {
    hint_ = hint;
    // The handler gets the long part only, while hint_ keeps the whole text.
    if (onHint_) Dispatch(nullptr, [&] { onHint_(GetLongHint(hint)); });
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int TApplication::Run() {
    if (!mainForm_) return 0;
    return QApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::BringToFront() {
    if (mainForm_) {
        mainForm_->raise();
        mainForm_->activateWindow();
    }
}

QString TApplication::ExeName() const { return QCoreApplication::applicationFilePath(); }

} // namespace vcl
