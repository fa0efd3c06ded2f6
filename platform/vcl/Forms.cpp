/*
 * Gives Qt main windows form events and a modal mode, with the handlers run through Dispatch.
 * ShowModal spins a local event loop, and its address in loop_ marks the form as modal.
 * SetModalResult, Close and the window's own close button all arrive at closeEvent, which asks the
 * handlers and then quits that loop. For tests, ModalDriver queues actions, and ShowModal takes
 * the next one to run inside the form's loop.
 */
#include "Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVariant>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace vcl {
namespace {
// Install(false) empties the queue but keeps the unscripted hook, which stays until SetUnscripted
// replaces it.
struct DriverState {
    bool installed = false;
    std::deque<ModalDriver::Action> queue;
    ModalDriver::Action unscripted;
};
// Kept on the application object, which host and companion library share, so that a test
// in the host also drives the modal windows of the library's own copy of this layer.
DriverState& drivers() {
    static DriverState local;
    QCoreApplication* app = QCoreApplication::instance();
    // Actions pushed before the application object exists stay in this local state; they are not
    // moved to the shared one later.
    if (!app) return local;
    QVariant v = app->property("vcl.modalDrivers");
    if (!v.isValid()) {
        // Lives as long as the process: whichever copy creates it may be unloaded first.
        static DriverState* shared = nullptr;  // a global reference: not a leak
        shared = new DriverState;
        // The property holds a bare pointer, so each copy of this layer that reads it must agree
        // on the layout of DriverState.
        app->setProperty("vcl.modalDrivers", QVariant::fromValue(static_cast<void*>(shared)));
        return *shared;
    }
    return *static_cast<DriverState*>(v.value<void*>());
}
} // namespace

void ModalDriver::Push(Action action) { drivers().queue.push_back(std::move(action)); }
bool ModalDriver::Active() { return drivers().installed; }
void ModalDriver::Install(bool on) {
    drivers().installed = on;
    if (!on) drivers().queue.clear();
}
void ModalDriver::SetUnscripted(Action hook) { drivers().unscripted = std::move(hook); }
void ModalDriver::Unscripted(TForm& form) {
    if (drivers().unscripted) drivers().unscripted(form);
}
int ModalDriver::Pending() { return static_cast<int>(drivers().queue.size()); }
std::optional<ModalDriver::Action> ModalDriver::Take() {
    if (drivers().queue.empty()) return std::nullopt;
    Action a = std::move(drivers().queue.front());
    drivers().queue.pop_front();
    return a;
}

TForm::TForm(QWidget* owner, const QString& name) : QMainWindow(owner) {
    setObjectName(name);
    if (owner) setWindowFlag(Qt::Window);
}

TForm::~TForm() { Destroy(); }

void TForm::Destroy() {
    if (destroyed_) return;
    // Set before the handler runs, so that the base destructor's call after a derived form's, or a
    // call from the handler itself, does nothing.
    destroyed_ = true;
    if (OnDestroy) Dispatch(this, [this] { OnDestroy(this); });
    OnDestroy = nullptr;
}

void TForm::Create() {
    if (OnCreate) Dispatch(this, [this] { OnCreate(this); });
}

// Centres the frame on the owner's window or on the free area of the primary screen; an owner
// position without a parent falls back to the screen. A 400x300 frame in a 1920x1040 area at the
// origin has its centre moved to (959, 519) and its corner to (760, 370).
void TForm::placeOnScreen() {
    if (position_ == poDesigned) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    if ((position_ == poMainFormCenter || position_ == poOwnerFormCenter) && parentWidget())
        area = parentWidget()->window()->frameGeometry();
    // Take the final size first: an unsized window shrinks to its contents when shown.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    move(r.topLeft());
}

void TForm::Show() {
    placeOnScreen();
    show();
    raise();
}

int TForm::ShowModal() {
    if (loop_) return mrCancel;  // already modal
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    placeOnScreen();
    show();
    // loop_ is still null at this point, so SetModalResult in OnShow only stored the number and
    // ran no close events.
    if (modalResult_ != mrNone) {  // the show handler may already end it
        hide();
        return modalResult_;
    }
    QEventLoop loop;
    loop_ = &loop;
    if (ModalDriver::Active() && !closesItself_) {
        // Taken before the loop starts, so a form that this action opens modally gets the next one
        // in the queue. The zero timer delays the run until the loop below is turning.
        auto action = ModalDriver::Take();
        QTimer::singleShot(0, this, [this, action] {
            if (action) Dispatch(this, [&] { (*action)(*this); });
            else ModalDriver::Unscripted(*this);
            if (loop_ && modalResult_ == mrNone) SetModalResult(mrCancel);  // never leave a test hanging
        });
    }
    loop.exec(QEventLoop::DialogExec);
    // The loop is a local variable, so the pointer must not outlive this call; Modal() is false
    // from here on.
    loop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // Outside a modal run the number is only stored. Inside one, the close handlers can still
    // refuse, which puts the result back to mrNone.
    if (result != mrNone && loop_) Close();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    if (OnCloseQuery) {
        // Stays true unless the handler returns normally. canClose alone cannot tell, as it is
        // still true when the handler throws before changing it.
        bool raised = true;
        Dispatch(this, [&] {
            OnCloseQuery(this, canClose);
            raised = false;
        });
        if (raised) canClose = false;  // an exception in the query keeps the window
    }
    if (!canClose) {
        // Forgets the refused result. Otherwise, after a refused mrOk, a later click on the
        // window's close button would return mrOk instead of mrCancel.
        if (loop_) modalResult_ = mrNone;
        event->ignore();
        return;
    }
    TCloseAction action = loop_ ? caHide : caHide;
    if (OnClose) Dispatch(this, [&] { OnClose(this, action); });
    if (action == caNone) {
        if (loop_) modalResult_ = mrNone;
        event->ignore();
        return;
    }
    if (action == caMinimize) {
        event->ignore();
        showMinimized();
        return;
    }
    event->accept();
    if (loop_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        loop_->quit();
    }
    // The form is still inside its own event handler, so the deletion is left to the event loop.
    if (action == caFree) deleteLater();
}

void TForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing, and
    // do not count as OnShow.
    if (OnShow && !event->spontaneous()) Dispatch(this, [this] { OnShow(this); });
}

void TForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event on both gaining and losing activation; the isActiveWindow test keeps
    // only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate)
        Dispatch(this, [this] { OnActivate(this); });
}

} // namespace vcl
