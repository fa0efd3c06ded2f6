/*
 * Builds menu items and shared actions on top of QAction. A click travels from the triggered
 * signal through Dispatch to Click, which runs either the linked action or the item's own OnClick.
 * A linked item copies its action's state whenever that action's QAction emits changed, so an
 * action needs no list of its items. Check marks are set with signals blocked, which is why code
 * that must reach linked items emits changed by hand.
 */
#include "Menus.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace vcl {

TMenuItem::TMenuItem(QObject* owner, const QString& name, const QString& caption)
    : TComponent(owner, name), action_(new QAction(this)) {
    SetCaption(caption);
    connect(action_, &QAction::triggered, this, [this] {
        // A click leaves the check mark to the handler: Qt has already flipped a checkable
        // item, so it is put back first.
        if (action_->isCheckable() && !radioItem_) {
            const QSignalBlocker block(action_);
            action_->setChecked(!action_->isChecked());
        }
        Dispatch(this, [this] { Click(); });
    });
}

// The submenu is created without a parent, so the item owns it. The QPointer turns null if
// something else deletes the menu first, and this then does nothing.
TMenuItem::~TMenuItem() { delete menu_; }

// The first call makes the item a submenu even if it has no children, so use Count() to merely
// look.
QMenu* TMenuItem::Menu() {
    if (!menu_) {
        menu_ = new QMenu;
        menu_->setTitle(caption_);
        action_->setMenu(menu_);
    }
    return menu_;
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    // A caption of a single hyphen makes the item a separator line; any other caption turns it
    // back.
    action_->setSeparator(caption == QLatin1String("-"));
    action_->setText(caption);
    if (menu_) menu_->setTitle(caption);
}

bool TMenuItem::Checked() const { return action_->isChecked(); }

void TMenuItem::SetChecked(bool checked) {
    // Qt shows a check only on a checkable action, so this comes first. Unchecking does not take
    // the ability away again.
    action_->setCheckable(checked || radioItem_ || action_->isCheckable());
    const QSignalBlocker block(action_);
    action_->setChecked(checked);
    // Only checking clears siblings; unchecking leaves them alone. With two radio items in group 1
    // and one in group 2, checking the first clears the second and leaves the third as it is.
    if (checked && radioItem_ && parent()) {
        // radio items of one group in one menu exclude each other
        if (auto* owner = qobject_cast<TMenuItem*>(parent())) {
            for (TMenuItem* sibling : owner->items_)
                if (sibling != this && sibling->radioItem_ && sibling->GroupIndex == GroupIndex) {
                    const QSignalBlocker b(sibling->action_);
                    sibling->action_->setChecked(false);
                }
        }
    }
}

bool TMenuItem::Enabled() const { return action_->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool TMenuItem::Visible() const { return action_->isVisible(); }
void TMenuItem::SetVisible(bool visible) { action_->setVisible(visible); }

void TMenuItem::SetHint(const QString& hint) {
    hint_ = hint;
    action_->setToolTip(GetShortHint(hint));
    action_->setStatusTip(GetLongHint(hint));
}

void TMenuItem::SetShortCut(TShortCut code) {
    shortCut_ = code;
    action_->setShortcut(ShortCutToKeySequence(code));
}

void TMenuItem::SetRadioItem(bool radio) {
    radioItem_ = radio;
    if (radio) action_->setCheckable(true);
}

void TMenuItem::SetLinkedAction(TAction* action) {
    linked_ = action;
    // Unlinking leaves the caption, key and states last copied from the action in place.
    if (!action) return;
    SetCaption(action->Caption());
    SetShortCut(action->ShortCut());
    // Must follow SetShortCut, since it compares the item's key with the action's.
    leaveKeyToLinkedAction();
    SetHint(action->Hint());
    action_->setEnabled(action->Enabled());
    action_->setCheckable(action->Qt()->isCheckable());
    action_->setChecked(action->Checked());
    connect(action->Qt(), &QAction::changed, this, [this] {
        // The connection outlives an unlinking, so the signal can arrive when there is no action
        // to copy from.
        if (!linked_) return;
        if (linked_->Caption() != caption_) SetCaption(linked_->Caption());
        if (linked_->ShortCut() != shortCut_) SetShortCut(linked_->ShortCut());  // the key text follows
        action_->setEnabled(linked_->Enabled());
        action_->setVisible(linked_->Visible());
        action_->setCheckable(linked_->Qt()->isCheckable());
        const QSignalBlocker block(action_);
        action_->setChecked(linked_->Checked());
        leaveKeyToLinkedAction();
    });
}

// The item shows its action's key. When the action sits in a window it takes the key
// itself: two live holders of one key make it ambiguous, and then neither runs.
void TMenuItem::leaveKeyToLinkedAction() {
    // The context narrows only when both hold the same key and the action has been added to some
    // widget. Until then the item's own shortcut is the one that works. WidgetShortcut keeps the
    // key text visible in the menu.
    if (linked_ && shortCut_ != 0 && linked_->ShortCut() == shortCut_ && !linked_->Qt()->associatedObjects().isEmpty())
        action_->setShortcutContext(Qt::WidgetShortcut);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Takes ownership of the item through setParent. The index is clamped: with three children, -1
// becomes 0 and 9 becomes 3. An item that sits in another menu must be removed there first, as the
// old parent's list is not touched here.
void TMenuItem::Insert(int index, TMenuItem* item) {
    index = std::clamp(index, 0, Count());
    item->setParent(this);
    QMenu* m = Menu();
    // Looked up before items_ changes: inserting at 1 into A, B puts the new action before B's.
    // Null makes Qt append.
    QAction* before = index < Count() ? items_[index]->action_ : nullptr;
    m->insertAction(before, item->action_);
    items_.insert(items_.begin() + index, item);
}

// Takes the item out of the list and the menu without deleting it. It remains a child object of
// this item, and so is deleted with it unless given another parent. An unknown item is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (menu_) menu_->removeAction(item->action_);
    items_.erase(it);
}

void TMenuItem::Clear() {
    std::vector<TMenuItem*> old;
    // The list is emptied before any deletion, so code that runs while the items are destroyed
    // finds no dangling pointers in it.
    old.swap(items_);
    for (TMenuItem* item : old) {
        if (menu_) menu_->removeAction(item->action_);
        delete item;
    }
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// A linked action takes precedence, and OnClick is then not called. When Click is called directly,
// no Dispatch stands around it, so exceptions from the handler reach the caller.
void TMenuItem::Click() {
    if (linked_) {
        linked_->Execute();
        return;
    }
    if (OnClick) OnClick(this);
}

// ---- TAction

TAction::TAction(QObject* owner, const QString& name, const QString& caption)
    : TComponent(owner, name), action_(new QAction(this)) {
    action_->setText(caption);
    // The key works in windows that hold the action, which is what AttachTo arranges.
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::triggered, this, [this] { Dispatch(this, [this] { Execute(); }); });
}

QString TAction::Caption() const { return action_->text(); }
void TAction::SetCaption(const QString& caption) { action_->setText(caption); }
bool TAction::Checked() const { return action_->isChecked(); }
void TAction::SetChecked(bool checked) {
    action_->setCheckable(true);
    const QSignalBlocker block(action_);
    action_->setChecked(checked);
    // The blocker also swallowed changed, which linked items rely on to copy the new check mark.
    // It is still in force here only for action_'s own signals.
    emit action_->changed();
}
bool TAction::Enabled() const { return action_->isEnabled(); }
void TAction::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool TAction::Visible() const { return action_->isVisible(); }
void TAction::SetVisible(bool visible) { action_->setVisible(visible); }

void TAction::SetHint(const QString& hint) {
    hint_ = hint;
    action_->setToolTip(GetShortHint(hint));
    action_->setStatusTip(GetLongHint(hint));
}

void TAction::SetShortCut(TShortCut code) {
    shortCut_ = code;
    action_->setShortcut(ShortCutToKeySequence(code));
}

void TAction::AttachTo(QWidget* window) {
    if (!window) return;
    window->addAction(action_);
    emit action_->changed();  // linked menu items now leave the key to the action
}

// True means that the action was enabled, even if no handler is set.
bool TAction::Execute() {
    if (!action_->isEnabled()) return false;
    if (OnExecute) OnExecute(this);
    return true;
}

} // namespace vcl
