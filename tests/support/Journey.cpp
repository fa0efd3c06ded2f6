/*
 * Drives the real main window inside the test process the way a user would, with menu commands,
 * clicks, keys and typed text, pumping the event loop after each step. A constructed journey first
 * gets a fresh copy of the program and a home of its own; Start must then come before the steps
 * that act on the window. Commands and controls are found by object name but used only if the user
 * could reach them on screen. Problems are mostly recorded as non-fatal test failures, so a
 * journey goes on after one. Alongside, a repeating timer looks for new top-level windows and
 * passes them to handlers registered beforehand, which also works while a modal dialog blocks the
 * calling step.
 */
#include "Journey.h"

#include "main/CompanionLibrary.h"
#include "main/MainBlock.h"
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "editing/markup/SynEditor.h"
#include "vcl/Menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {
namespace {

// Copies files only, so an empty folder in the source does not arrive. The target path is plain
// concatenation, so `to` must end with a separator.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        if (relative == QLatin1String("orvik")) continue;  // the tests are the program
        // A fresh install: nothing a run of the program left in the built folder.
        if (relative == QLatin1String("Options_Orvik.1.ini") || relative.startsWith(QLatin1String("OrvikError_")))
            continue;
        const QString target = to + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so a file left at the target has to go first.
        QFile::remove(target);
        if (!QFile::copy(source, target)) ADD_FAILURE() << "cannot copy " << source.toStdString();
    }
}

// An invisible entry hides its whole submenu. A disabled entry is still collected, though its
// submenu is not entered: this lets reachableAction tell "disabled" apart from "cannot be
// reached".
void collectMenu(QMenu* menu, QSet<QAction*>& out) {
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        out.insert(a);
        if (a->menu() && a->isEnabled()) collectMenu(a->menu(), out);
    }
}

} // namespace

// The environment is redirected before any window exists, so settings looked up through these
// variables at start land in the temporary home and not in the tester's own.
Journey::Journey() {
    folder = ProgramFolder();
    home = root_.path() + QStringLiteral("/home");
    for (const char* sub : {"", "/.config", "/.local/share", "/.cache", "/.local/state", "/Documents"})
        QDir().mkpath(home + QString::fromLatin1(sub));
    const std::pair<const char*, QString> env[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", home + QStringLiteral("/.local/state")},
    };
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The destructor relies on that difference to unset the first and restore the second.
    for (const auto& [name, value] : env) {
        savedEnv_.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    copyTree(BuiltProgramFolder(), folder);

    watchTimer_ = new QTimer;
    watchTimer_->setInterval(20);
    watchClock_.start();
    QObject::connect(watchTimer_, &QTimer::timeout, [this] { watch(); });
    watchTimer_->start();
}

// The window goes before the companion library is freed, the same order as in Close. A watcher
// whose window never appeared fails the test here, so an expected dialog cannot be missed
// silently.
Journey::~Journey() {
    form_.reset();
    FreeCompanionLibrary();
    delete watchTimer_;
    for (const Watcher& w : watchers_)
        if (!w.done) ADD_FAILURE() << "no window \"" << w.name.toStdString() << "\" appeared";
    for (const auto& [name, value] : savedEnv_) {
        if (value.isNull()) qunsetenv(name.constData());
        else qputenv(name.constData(), value);
    }
}

QString Journey::Documents() const { return home + QStringLiteral("/Documents/"); }

void Journey::Start(const QStringList& commandLine) { Start(commandLine, [] {}); }

// `meanwhile` runs after the window is made but before settle, so a test can act while the delayed
// start stage is still pending. It is not called when the start fails.
void Journey::Start(const QStringList& commandLine, const std::function<void()>& meanwhile) {
    if (form_) {
        ADD_FAILURE() << "the window is already running";
        return;
    }
    form_ = StartMainWindow(commandLine);
    ASSERT_NE(form_, nullptr) << "the main window did not start";
    meanwhile();
    settle();
}

// Until the delayed start stage ran (it waits a second when the screen changed).
void Journey::settle() {
    // The first short idle gives the start timers a chance to be switched on before they are
    // polled. After five seconds the wait ends without a failure.
    QElapsedTimer clock;
    clock.start();
    Idle(20);
    while (form_ && (form_->Timer27->Enabled() || form_->Timer6->Enabled()) && clock.elapsed() < 5000) Idle(20);
    Idle(50);
    if (form_) activate();
}

bool Journey::Close() {
    if (!form_) return true;
    // The window system's close request, as the title-bar button sends it.
    if (QWindow* handle = form_->windowHandle(); handle && handle->handle()) handle->close();
    else form_->close();
    Idle();
    // A window still visible has refused to close. It and the library are kept, so the journey can
    // continue with it.
    if (form_->isVisible()) return false;
    form_.reset();
    FreeCompanionLibrary();
    Idle(10);
    return true;
}

void Journey::Exit() {
    if (!Close()) ADD_FAILURE() << "the window did not close";
}

void Journey::Restart(const QStringList& commandLine) {
    Exit();
    // Exit has already reported the refused close; going on would only add a second failure from
    // Start.
    if (form_) return;
    Start(commandLine);
}

TMainForm& Journey::Window() const {
    if (!form_) throw std::logic_error("the main window is not running");
    return *form_;
}

// The time is a minimum: a handler that blocks makes the call longer, and even 0 ms gives one full
// pass over the events.
void Journey::Idle(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    } while (clock.elapsed() < ms);
}

// Resolves the name to its QAction, gathers everything the user can reach, then looks for the
// command there. The result may be a linked menu item's action instead of the command's own. With
// `enabled` false a disabled command is returned without a failure, which Enabled needs.
QAction* Journey::reachableAction(const QString& objectName, bool enabled) const {
    QObject* o = form_->findChild<QObject*>(objectName);
    if (!o) {
        ADD_FAILURE() << "no command named " << objectName.toStdString() << " in the window";
        return nullptr;
    }
    QAction* own = nullptr;
    vcl::TAction* asAction = qobject_cast<vcl::TAction*>(o);
    if (auto* item = qobject_cast<vcl::TMenuItem*>(o)) own = item->Action();
    else if (asAction) own = asAction->Qt();
    else own = qobject_cast<QAction*>(o);
    if (!own) {
        ADD_FAILURE() << objectName.toStdString() << " is not a menu item or action";
        return nullptr;
    }

    QSet<QAction*> reachable;
    for (QAction* a : form_->menuBar()->actions()) {
        if (!a->isVisible()) continue;
        reachable.insert(a);
        if (a->menu() && a->isEnabled()) collectMenu(a->menu(), reachable);
    }
    for (QToolBar* bar : form_->findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions()) reachable.insert(a);
    for (QAbstractButton* b : form_->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled())
            for (QAction* a : b->actions()) reachable.insert(a);
    // The pop-up menu of a tool button (a button with a drop-down arrow).
    for (QToolButton* b : form_->findChildren<QToolButton*>())
        if (b->isVisible() && b->isEnabled() && b->menu()) collectMenu(b->menu(), reachable);
    // Actions added to the window itself can answer to their shortcuts without being in a menu, so
    // they count as reachable.
    for (QAction* a : form_->actions()) reachable.insert(a);

    QAction* chosen = nullptr;
    if (reachable.contains(own)) chosen = own;
    else if (asAction) {
        // An action reached through a menu item linked to it.
        for (QAction* a : reachable)
            if (auto* item = qobject_cast<vcl::TMenuItem*>(a->parent()); item && item->LinkedAction() == asAction) {
                chosen = a;
                break;
            }
    }
    if (!chosen) {
        ADD_FAILURE() << objectName.toStdString() << " (\"" << own->text().toStdString()
                      << "\") cannot be reached from the window's menus or tool bars";
        return nullptr;
    }
    // A linked item and the action behind it keep separate enabled states, so both are checked.
    if (enabled && (!chosen->isEnabled() || (asAction && !asAction->Enabled()))) {
        ADD_FAILURE() << objectName.toStdString() << " (\"" << own->text().toStdString() << "\") is disabled";
        return nullptr;
    }
    return chosen;
}

// trigger() runs the command at once. If that opens a modal dialog, this call returns only after
// the dialog closes, so WhenWindow must be called beforehand.
void Journey::Menu(const QString& objectName) {
    if (!form_) return ADD_FAILURE() << "the window is not running";
    if (QAction* a = reachableAction(objectName)) {
        a->trigger();
        Idle();
    }
}

bool Journey::Enabled(const QString& objectName) const {
    if (!form_) {
        ADD_FAILURE() << "the window is not running";
        return false;
    }
    QObject* o = form_->findChild<QObject*>(objectName);
    if (qobject_cast<vcl::TMenuItem*>(o) || qobject_cast<vcl::TAction*>(o) || qobject_cast<QAction*>(o)) {
        QAction* a = reachableAction(objectName, false);
        return a && a->isEnabled();
    }
    QWidget* w = Widget(objectName);
    if (!w) ADD_FAILURE() << "no visible control named " << objectName.toStdString();
    return w && w->isEnabled();
}

// Several widgets may share a name, so the first visible one is taken. Finding none gives null
// without a failure; usable adds the report.
QWidget* Journey::Widget(const QString& objectName) const {
    if (!form_) return nullptr;
    for (QWidget* w : form_->findChildren<QWidget*>(objectName))
        if (w->isVisible()) return w;
    return nullptr;
}

QWidget* Journey::usable(const QString& objectName) const {
    QWidget* w = Widget(objectName);
    if (!w) ADD_FAILURE() << "no visible control named " << objectName.toStdString();
    else if (!w->isEnabled()) ADD_FAILURE() << objectName.toStdString() << " is disabled";
    return w && w->isEnabled() ? w : nullptr;
}

void Journey::Click(const QString& objectName) {
    if (QWidget* w = usable(objectName)) QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Idle();
}

void Journey::DoubleClick(const QString& objectName) {
    if (QWidget* w = usable(objectName)) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Idle();
}

// Keys reach a window the way the desktop gives them: to the active window.
void Journey::activate() {
    if (QApplication::activeWindow() == form_.get()) return;
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get(), 2000)) ADD_FAILURE() << "the main window did not become active";
}

void Journey::Key(const QKeySequence& keys) {
    if (!form_) return ADD_FAILURE() << "the window is not running";
    activate();
    QWidget* target = QApplication::focusWidget();
    // Focus may be nowhere or in another top-level window; the keys then go to the visible editor,
    // or failing that to the main window.
    if (!target || target->window() != form_.get()) target = VisibleEditor();
    if (!target) target = form_.get();
    QTest::keySequence(target, keys);
    Idle();
}

bool Journey::MarkupVisible() const {
    return form_ && form_->SynEditor1 && form_->SynEditor1->isVisible();
}

QWidget* Journey::VisibleEditor() const {
    if (!form_) return nullptr;
    if (MarkupVisible()) return form_->SynEditor1;
    return form_->rve_2 && form_->rve_2->isVisible() ? form_->rve_2 : nullptr;
}

void Journey::Type(const QString& text) {
    QWidget* editor = VisibleEditor();
    if (!editor) return ADD_FAILURE() << "no visible editor";
    activate();
    editor->setFocus();
    // Key codes exist for ASCII only; other characters arrive as the text of a key event,
    // as an input method delivers them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClicks(editor, QString(c));
            continue;
        }
        // A character beyond the 16-bit range takes two QChars: U+1F600 is D83D followed by DE00.
        // Both go in one key event, and the index moves past the second half.
        QString one(c);
        if (c.isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, one, Qt::NoModifier);
    }
    Idle();
}

// Existing content is not cleared first. The text goes through key codes alone, without the
// non-ASCII path of Type, so it should be ASCII.
void Journey::TypeInto(const QString& objectName, const QString& text) {
    QWidget* w = usable(objectName);
    if (!w) return;
    w->setFocus();
    QTest::keyClicks(w, text);
    Idle();
}

void Journey::Open(const QString& path) {
    // The answer must be in place first, because the file dialog is asked for while the command
    // runs.
    files.Answer(path);
    Menu(QStringLiteral("FileOpenCmd"));
}

QString Journey::Text() const {
    if (!form_) return QString();
    if (MarkupVisible()) return form_->SynEditor1->text();
    return form_->rve_2->RichDocument()->Document()->toPlainText();
}

QString Journey::Caption() const { return form_ ? form_->windowTitle() : QString(); }

// The name may be an object name or a class name, base classes included. Each watcher serves one
// window, and earlier registrations are matched first.
void Journey::WhenWindow(const QString& name, std::function<void(QWidget*)> act) {
    watchers_.push_back({name, std::move(act), false});
}

// Runs inside whatever loop is running (modal windows included): hands each new top-level
// window to its watcher, and fails a journey that leaves a dialog of the companion library
// open with nobody to answer it.
void Journey::watch() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == form_.get()) continue;
        bool handled = false;
        for (Watcher& watcher : watchers_) {
            if (watcher.done) continue;
            if (w->objectName() == watcher.name || w->inherits(watcher.name.toLatin1().constData())) {
                watcher.done = true;
                handled = true;
                auto act = watcher.act;
                // The handler runs from the event loop, after the walk over the watchers is
                // finished, so it may register further ones. With the window as context, the call
                // is dropped if the window is destroyed first.
                QTimer::singleShot(0, w, [act, w] { act(w); });
                break;
            }
        }
        if (handled) continue;
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isModal()) {
            // A dialog first seen at 1200 ms is still tolerated at 6200 and fails at the next
            // tick. A dialog already handed to a watcher is timed as well if it stays open.
            // Rejecting it lets the blocked step return.
            const qint64 now = watchClock_.elapsed();
            const qint64 seen = unansweredSince_.value(w, -1);
            if (seen < 0) unansweredSince_.insert(w, now);
            else if (now - seen > 5000) {
                ADD_FAILURE() << "a dialog nobody answers: " << w->metaObject()->className() << " \""
                              << w->windowTitle().toStdString() << "\"";
                unansweredSince_.remove(w);
                dialog->reject();
            }
        }
    }
}

} // namespace testsupport
