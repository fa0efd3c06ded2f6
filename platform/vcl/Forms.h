#pragma once
// Forms: top-level windows shown modeless (Show) or modal (ShowModal returns the modal
// result). A test can act inside a modal form through the modal driver.
#include "Application.h"
#include "Controls.h"
#include "Dialogs.h"

#include <QMainWindow>
#include <deque>
#include <optional>
#include <functional>

class QEventLoop;

namespace vcl {

class TForm;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

using TCloseQueryEvent = std::function<void(QObject* sender, bool& canClose)>;
using TCloseEvent = std::function<void(QObject* sender, TCloseAction& action)>;

class TForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr, const QString& name = QString());
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int Tag = 0;

    void Show();
    // Shows the form modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();
    bool Modal() const { return loop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a modal showing.
    void SetModalResult(int result);
    // Asks to close: runs the close query and close events.
    void Close();
    void SetPosition(TPosition position) { position_ = position; }
    // A modal form that ends itself (a splash) needs no scripted action in tests.
    void SetClosesItself(bool closesItself) { closesItself_ = closesItself; }

    // Runs OnCreate through the dispatcher; a form's constructor ends with it.
    void Create();
    // Runs OnDestroy once. A derived form calls it first thing in its destructor, while the
    // handlers' object is still whole; the base destructor covers plain forms.
    void Destroy();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeOnScreen();
    QEventLoop* loop_ = nullptr;
    int modalResult_ = 0;
    TPosition position_ = poDesigned;
    bool destroyed_ = false;
    bool closesItself_ = false;
};

// Tests act inside modal forms: each ShowModal takes the next driver from the queue and
// runs it inside the form's loop. A driver sets a modal result (or closes the form).
class ModalDriver {
public:
    using Action = std::function<void(TForm& form)>;
    static void Push(Action action);
    static bool Active();  // true while drivers are installed (tests)
    static void Install(bool on);
    static int Pending();
    static std::optional<Action> Take();
    // Called for a modal form that finds no action (tests report it); the form then closes
    // with mrCancel.
    static void SetUnscripted(Action hook);
    static void Unscripted(TForm& form);
};

} // namespace vcl
