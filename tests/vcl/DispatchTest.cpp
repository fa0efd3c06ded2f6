/*
 * Checks how exceptions from handlers reach the application's exception event, and how timers,
 * modal windows and message boxes behave when a script plays the user. Dispatch runs a callable
 * and passes what it throws to the handler set with SetOnException, apart from the silent abort.
 * That handler is shared by the whole application, so a test that sets one has to remove it before
 * its locals go away.
 */
#include "ScriptedMessageBoxes.h"
#include "vcl/Forms.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vcl;

namespace {
// Collects the messages of reported exceptions for as long as it lives. The handler captures this,
// so the destructor must unhook it; otherwise a later exception would write into a dead object.
struct ExceptionLog {
    QStringList messages;
    ExceptionLog() {
        Application().SetOnException([this](QObject*, const std::exception& e) { messages << ExceptionMessage(e); });
    }
    ~ExceptionLog() { Application().SetOnException(nullptr); }
};

// Timers fire only while an event loop runs, so this spins a local one and leaves it after ms
// milliseconds.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

TEST(Dispatch, SilentAbortIsDroppedOtherExceptionsReachTheEventOnce) {
    ExceptionLog log;
    bool after = false;
    Dispatch(nullptr, [] { Abort(); });
    Dispatch(nullptr, [] { throw Exception(QStringLiteral("Unable to write to x")); });
    Dispatch(nullptr, [] { throw std::runtime_error("plain"); });
    // A plain call after three throwing ones shows that Dispatch came back normally each time.
    Dispatch(nullptr, [&] { after = true; });
    EXPECT_EQ(log.messages, (QStringList{QStringLiteral("Unable to write to x"), QStringLiteral("plain")}));
    EXPECT_TRUE(after);
}

TEST(Dispatch, ExceptionInsideTheEventDoesNotRecurse) {
    int calls = 0;
    Application().SetOnException([&](QObject*, const std::exception&) {
        ++calls;
        // An exception from the handler itself must not be reported to the same handler again, or
        // the calls would nest without end; calls stays at 1.
        throw Exception(QStringLiteral("second"));
    });
    Dispatch(nullptr, [] { throw Exception(QStringLiteral("first")); });
    EXPECT_EQ(calls, 1);
    // The handler refers to the local calls, so it has to go before the test returns.
    Application().SetOnException(nullptr);
}

TEST(Dispatch, FromTimerHandlers) {
    ExceptionLog log;
    TTimer timer(nullptr, QStringLiteral("Timer1"), 1, true);
    int fired = 0;
    timer.OnTimer = [&](QObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++fired;
        // Stopping the timer before the throw keeps the 1 ms interval from firing again within the
        // 50 ms below.
        timer.SetEnabled(false);
        if (fired == 1) throw Exception(QStringLiteral("from timer"));
    };
    runEventsFor(50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("from timer")});
}

TEST(Dispatch, TimerIntervalAndEnabled) {
    TTimer off(nullptr, QStringLiteral("T"), 1, false);
    int fired = 0;
    off.OnTimer = [&](QObject*) { ++fired; };
    runEventsFor(20);
    EXPECT_EQ(fired, 0);
    off.SetEnabled(true);
    // No event loop runs between enabling and this call, so the enabled timer has no chance to
    // fire first.
    off.SetInterval(0);  // interval 0 stops it
    runEventsFor(20);
    EXPECT_EQ(fired, 0);
    // The timer is still enabled; a non-zero interval alone starts it again.
    off.SetInterval(1);
    runEventsFor(30);
    EXPECT_GT(fired, 0);
}

TEST(Forms, ModalResultAndExceptionFromModalWindow) {
    ExceptionLog log;
    // Put back at the end, so that a modal window without a script fails the test that opens it.
    const auto previousHook = [](TForm& f) { ADD_FAILURE() << "unexpected modal window " << f.objectName().toStdString(); };
    testsupport::ModalScript script;
    TForm form;
    TButton ok(&form, QStringLiteral("Button1"), true);
    ok.OnClick = [](QObject*) { throw Exception(QStringLiteral("inside modal")); };
    script.Then([&](TForm& f) {
        EXPECT_EQ(&f, &form);
        EXPECT_TRUE(f.Modal());
        static_cast<QPushButton*>(ok.Widget())->click();  // the user's click: dispatched
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("inside modal")});
    // no action left: the form is reported and closes with Cancel instead of blocking
    int unscripted = 0;
    ModalDriver::SetUnscripted([&](TForm& f) {
        EXPECT_EQ(&f, &form);
        ++unscripted;
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(unscripted, 1);
    ModalDriver::SetUnscripted(previousHook);
}

TEST(Forms, CloseQueryCanRefuseAndCloseEndsModalWithCancel) {
    testsupport::ModalScript script;
    TForm form;
    int queries = 0;
    // The first query gives 1 > 1, a refusal; the second gives 2 > 1 and lets the window close.
    form.OnCloseQuery = [&](QObject*, bool& canClose) { canClose = ++queries > 1; };
    script.Then([&](TForm& f) {
        f.Close();
        EXPECT_TRUE(f.isVisible());  // refused
        f.Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
}

TEST(MessageBoxes, ScriptedAnswersAndRecord) {
    testsupport::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    EXPECT_EQ(MessageBox(QStringLiteral("Save?"), QStringLiteral("Orvik.1"), MB_YESNOCANCEL | MB_ICONQUESTION, true), IDNO);
    // Only one answer was queued and the first box used it up, so this box falls back to OK.
    EXPECT_EQ(MessageBox(QStringLiteral("Done"), QStringLiteral("Info"), MB_OK), IDOK);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The flags were passed as one value; Buttons and Icon each pick out their own part.
    EXPECT_EQ(boxes.shown[0].Buttons(), unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.shown[0].Icon(), unsigned(MB_ICONQUESTION));
    EXPECT_TRUE(boxes.shown[0].bringToFront);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Info"));
}
