#pragma once
// A journey: the real main window on a real program folder, started as the program's main
// block starts it, driven only as a user can drive it, restarted on the same folder.
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "main/MainForm.h"

#include <QElapsedTimer>
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTimer;
class QWidget;
class TMainForm;

namespace testsupport {

class Journey {
public:
    // Lays out a fresh install: the built companion library, language files, type lists,
    // skins and tools, no options file; HOME and the XDG folders of its own.
    Journey();
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    void Start(const QStringList& commandLine = {});
    // The same; meanwhile() runs once the window is built, before its start goes on from
    // the event loop (what happens on disk while the program starts).
    void Start(const QStringList& commandLine, const std::function<void()>& meanwhile);
    // Closes as the title-bar button does; fails the test when the window stays.
    void Exit();
    // Closes; true when the window went (the close query let it).
    bool Close();
    void Restart(const QStringList& commandLine = {});
    bool Running() const { return form_ != nullptr; }

    // A menu item or action by object name, triggered as a click does. Fails the test when
    // it is disabled, hidden or not reachable from the window's menus and tool bars.
    void Menu(const QString& objectName);
    // Whether the user finds a menu item, action or control enabled: a menu item or action
    // reachable from the window's menus and tool bars, or a visible widget, by object name.
    // Fails the test when there is no such thing to see.
    bool Enabled(const QString& objectName) const;
    // A visible, enabled widget by object name, clicked with the mouse.
    void Click(const QString& objectName);
    void DoubleClick(const QString& objectName);
    void Key(const QKeySequence& keys);
    // Typed into the visible editor.
    void Type(const QString& text);
    // Typed into a visible, enabled field of the window or its dialogs, by object name.
    void TypeInto(const QString& objectName, const QString& text);
    // Pumps events for at least ms milliseconds.
    void Idle(int ms = 50);
    // File > Open with the open dialog answered by path.
    void Open(const QString& path);

    // What the user sees.
    QString Text() const;       // the visible editor's text
    QString Caption() const;
    bool MarkupVisible() const;
    QWidget* VisibleEditor() const;
    // The visible widget of that name (null when there is none or it is hidden).
    QWidget* Widget(const QString& objectName) const;
    TMainForm& Window() const;

    // Drives the next top-level window whose object name or class is `name` when it shows
    // (a window of the companion library, a message box or file dialog inside it).
    void WhenWindow(const QString& name, std::function<void(QWidget*)> act);

    QString File(const QString& relativePath) const { return folder + relativePath; }
    QString Documents() const;  // a folder for the user's own files

    QString folder;  // the program folder, ends with '/'
    QString home;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs files;
    ModalScript modals;

private:
    void settle();
    // The visible, enabled widget of that name; fails the test and answers null otherwise.
    QWidget* usable(const QString& objectName) const;
    void activate();
    // The action a click on objectName triggers; null (and the test failed) when it cannot
    // be reached, or is disabled while `enabled` is asked for.
    QAction* reachableAction(const QString& objectName, bool enabled = true) const;
    void watch();
    QTemporaryDir root_;
    std::unique_ptr<TMainForm> form_;
    struct Watcher {
        QString name;
        std::function<void(QWidget*)> act;
        bool done = false;
    };
    std::vector<Watcher> watchers_;
    QTimer* watchTimer_ = nullptr;
    QHash<QWidget*, qint64> unansweredSince_;  // modal dialogs nobody has answered yet
    QElapsedTimer watchClock_;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnv_;
};

} // namespace testsupport
