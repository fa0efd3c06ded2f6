#pragma once
// Menu items and actions. Shortcuts are the system's shortcut codes. Setting Checked on a
// menu item or action does not run its handler (only a click or Execute does).
#include "Controls.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace vcl {

class TAction;

class TMenuItem : public TComponent {
    Q_OBJECT
public:
    TMenuItem(QObject* owner, const QString& name = QString(), const QString& caption = QString());
    ~TMenuItem() override;

    QAction* Action() const { return action_; }
    // The submenu, created when the first item is added.
    QMenu* Menu();

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut code);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radio);
    int GroupIndex = 0;

    // Binds the item to an action: caption, checked state, enabled state, shortcut and
    // handler come from the action.
    void SetLinkedAction(TAction* action);
    TAction* LinkedAction() const { return linked_; }

    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Clear();  // deletes the child items
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    int IndexOf(const TMenuItem* item) const;

    void Click();
    TNotifyEvent OnClick;

private:
    void leaveKeyToLinkedAction();
    QAction* action_;
    QPointer<QMenu> menu_;
    std::vector<TMenuItem*> items_;
    QString caption_;
    QString hint_;
    TShortCut shortCut_ = 0;
    bool radioItem_ = false;
    TAction* linked_ = nullptr;
};

class TAction : public TComponent {
    Q_OBJECT
public:
    TAction(QObject* owner, const QString& name = QString(), const QString& caption = QString());
    QAction* Qt() const { return action_; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut code);

    // Makes the shortcut work inside the given window.
    void AttachTo(QWidget* window);

    // Runs the handler (its exceptions reach the caller; a shortcut or a click on a linked
    // item dispatches at the top); false when disabled.
    bool Execute();
    TNotifyEvent OnExecute;

private:
    QAction* action_;
    QString hint_;
    TShortCut shortCut_ = 0;
};

} // namespace vcl
