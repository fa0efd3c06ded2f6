/*
 * Keeps control state in plain fields and mirrors it to a Qt widget when there is one, so the same
 * calls work with or without a widget. What the user does arrives by the event filter or a Qt
 * signal, updates the fields and then runs the handler through the dispatcher. Changes made from
 * code write the fields first, then the widget with its signals blocked where they would come back
 * as user input, and run handlers directly so that exceptions reach the caller. String lists share
 * one set of operations over a few primitives, which memo, list box and combo box each implement
 * on their widget or on a plain list.
 */
#include "Controls.h"

#include "Forms.h"
#include "text/Cp1251.h"

#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QFrame>

namespace vcl {
namespace {

// Packs Qt's modifiers and held buttons into one bit set: Ctrl with the left button down gives 4 +
// 8 = 12. On a release Qt no longer counts the released button as held, so its bit is absent then.
TShiftState shiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton buttonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return mbRight;
    if (b == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

} // namespace

TComponent::TComponent(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

// Only a widget passed in here gets its name and event filter from this constructor. A subclass
// that passes null and creates its widget later must do both itself, as TRadioButton and TComboBox
// do.
TControl::TControl(QObject* owner, const QString& name, QWidget* widget) : TComponent(owner, name), widget_(widget) {
    if (widget_) {
        widget_->setObjectName(name);
        widget_->installEventFilter(this);
        // The mouse of a list or an editor arrives on its viewport, not on the frame.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) area->viewport()->installEventFilter(this);
    }
}

// A widget that was never placed in a window belongs to its control alone.
TControl::~TControl() {
    // A widget with a parent is deleted by that parent. If that has already happened, the QPointer
    // reads null and nothing is deleted twice.
    if (widget_ && !widget_->parent()) delete widget_.data();
}

// Only stores the text; subclasses whose widget shows a caption override this to pass it on.
void TControl::SetCaption(const QString& caption) { caption_ = caption; }

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

void TControl::SetHint(const QString& hint) {
    hint_ = hint;
    if (widget_) {
        widget_->setToolTip(GetShortHint(hint));
        widget_->setStatusTip(GetLongHint(hint));
    }
}

// Called from code, handlers let their exceptions (the silent abort included) reach the
// caller, as the class library does; only what the user does through a widget is
// dispatched at the top.
void TControl::Click() {
    if (OnClick) OnClick(this);
}

// Takes over OnMouseUp, so a handler set there before is lost, and one set later ends the click
// behaviour. The event filter already dispatches OnMouseUp, so Click needs no dispatch of its own
// here.
void TControl::ClickOnLeftRelease() {
    OnMouseUp = [this](QObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbLeft) Click();
    };
}

void TControl::Changed() {
    if (OnChange) OnChange(this);
}

void TControl::UserAction(const std::function<void()>& action) { Dispatch(this, action); }

// Returns true only for a key that a handler consumed, which keeps it from the widget. Mouse,
// focus and hover events return false, so the widget still reacts to them as usual.
bool TControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) {
        auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
        // From the viewport only mouse events are taken; its other events stop here, so they are
        // not reported as the control's own.
        if (!area || watched != area->viewport()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;  // handled below as the control's own
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const TKeyEvent& handler = event->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
        bool consumed = false;
        if (handler) {
            // The handler gets key by reference, and 0 afterwards means it took the key. On a key
            // press this also holds back OnKeyPress below.
            int key = QtKeyToVirtualKey(Qt::Key(ke->key()), ke->modifiers().testFlag(Qt::KeypadModifier));
            Dispatch(this, [&] { handler(this, key, shiftOf(ke->modifiers())); });
            consumed = key == 0;
        }
        // Keys that produce no text, such as the arrows, never reach OnKeyPress. The handler
        // consumes the character by setting it to null.
        if (!consumed && event->type() == QEvent::KeyPress && OnKeyPress && !ke->text().isEmpty()) {
            QChar ch = ke->text().at(0);
            Dispatch(this, [&] { OnKeyPress(this, ch); });
            consumed = ch.isNull();
        }
        return consumed;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const TMouseEvent& handler = event->type() == QEvent::MouseButtonPress ? OnMouseDown : OnMouseUp;
        if (handler) {
            const QPoint p = me->position().toPoint();
            Dispatch(this, [&] { handler(this, buttonOf(me->button()), shiftOf(me->modifiers(), me->buttons()), p.x(), p.y()); });
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (OnDblClick) Dispatch(this, [this] { OnDblClick(this); });
        return false;
    case QEvent::MouseMove:
        if (OnMouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint p = me->position().toPoint();
            Dispatch(this, [&] { OnMouseMove(this, shiftOf(me->modifiers(), me->buttons()), p.x(), p.y()); });
        }
        return false;
    case QEvent::Enter:
        // A control without a hint leaves the application's hint alone, both on entry and on
        // leaving.
        if (!hint_.isEmpty()) Application().SetHint(hint_);
        return false;
    case QEvent::Leave:
        if (!hint_.isEmpty()) Application().SetHint(QString());
        return false;
    case QEvent::FocusIn:
        if (OnEnter) Dispatch(this, [this] { OnEnter(this); });
        return false;
    case QEvent::FocusOut:
        if (OnExit) Dispatch(this, [this] { OnExit(this); });
        return false;
    default:
        return false;
    }
}

// ---- TButton

TButton::TButton(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QPushButton : nullptr) {
    // The cast gives null for a missing widget, so a hidden button connects nothing and runs only
    // through Click.
    if (auto* b = qobject_cast<QPushButton*>(widget_.data())) {
        connect(b, &QPushButton::clicked, this, [this] {
            UserAction([this] { Click(); });
            // Read after the click handler, so the handler can still set ModalResult or clear it
            // to 0 to keep the form open. Click called from code does not pass the result to the
            // form.
            if (ModalResult != 0)
                if (auto* form = qobject_cast<TForm*>(widget_->window())) form->SetModalResult(ModalResult);
        });
    }
}

void TButton::SetCaption(const QString& caption) {
    TControl::SetCaption(caption);
    if (auto* b = qobject_cast<QPushButton*>(widget_.data())) b->setText(caption);
}

// ---- TCheckBox / TRadioButton

TCheckBox::TCheckBox(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QCheckBox : nullptr) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) {
        // clicked comes from the user and not from setChecked, so SetChecked does not end up here.
        // The field is updated first, so the handler already sees the new state.
        connect(b, &QAbstractButton::clicked, this, [this](bool on) {
            if (on != checked_) {
                checked_ = on;
                UserAction([this, on] { AfterCheckedChanged(on); });
            }
        });
    }
}

bool TCheckBox::Checked() const { return checked_; }

// Setting the state it already has runs nothing, which also ends the recursion when a click
// handler sets the same value again.
void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) {
        const QSignalBlocker block(b);
        b->setChecked(checked);
    }
    AfterCheckedChanged(checked);
}

// A check box clicks on both turning on and turning off; TRadioButton overrides this to click only
// on turning on.
void TCheckBox::AfterCheckedChanged(bool) { Click(); }

void TCheckBox::SetCaption(const QString& caption) {
    TControl::SetCaption(caption);
    if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) b->setText(caption);
}

// Passes false to the base so that no QCheckBox is made and the check box's own clicked slot is
// not connected. The widget is created here and set up as TControl would have done.
TRadioButton::TRadioButton(QObject* owner, const QString& name, bool withWidget) : TCheckBox(owner, name, false) {
    if (withWidget) {
        auto* b = new QRadioButton;
        // Qt's own exclusivity groups buttons by parent widget, while here the group is the
        // owner's children, which also covers radio buttons without a widget.
        b->setAutoExclusive(false);  // exclusivity is kept here, by owner
        widget_ = b;
        b->setObjectName(name);
        b->installEventFilter(this);
        // Qt has already toggled the button when clicked arrives. With auto-exclusion off, a click
        // on a checked button turns it off on screen, so it is set back while checked_ stays true
        // and no handler runs.
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            if (!checked_) UserAction([this] { SetChecked(true); });
            else b->setChecked(true);  // a click on a checked radio button keeps it on
        });
    }
}

// With B on among A, B and C, C.SetChecked(true) sets C, finds B in the loop and clears it, then
// runs C's click handler. B is cleared through its fields rather than SetChecked, so B's handlers
// stay silent. Without an owner there is no group and nothing else is cleared.
void TRadioButton::AfterCheckedChanged(bool checked) {
    if (!checked) return;
    if (parent()) {
        for (QObject* sibling : parent()->children()) {
            auto* radio = qobject_cast<TRadioButton*>(sibling);
            if (radio && radio != this && radio->checked_) {
                radio->checked_ = false;
                if (auto* b = qobject_cast<QAbstractButton*>(radio->widget_.data())) {
                    const QSignalBlocker block(b);
                    b->setChecked(false);
                }
            }
        }
    }
    // Runs after the siblings are off, so the handler finds this button as the only one on in its
    // group.
    Click();
}

// ---- TEdit

TEdit::TEdit(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QLineEdit : nullptr) {
    // textEdited is emitted for the user's typing but not for setText, so a caption set from code
    // is not dispatched as a user action.
    if (auto* e = qobject_cast<QLineEdit*>(widget_.data()))
        connect(e, &QLineEdit::textEdited, this, [this](const QString& t) {
            caption_ = t;
            UserAction([this] { Changed(); });
        });
}

QString TEdit::Caption() const { return caption_; }

void TEdit::SetCaption(const QString& caption) {
    // The cut comes before the comparison: with MaxLength 3, "report" becomes "rep", and if the
    // caption is already "rep" nothing changes and OnChange does not run. The comparison also lets
    // an OnChange handler write the same text back without looping.
    const QString value = MaxLength > 0 ? caption.left(MaxLength) : caption;
    if (value == caption_) return;
    caption_ = value;
    if (auto* e = qobject_cast<QLineEdit*>(widget_.data())) {
        const QSignalBlocker block(e);
        e->setText(value);
    }
    Changed();
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (auto* e = qobject_cast<QLineEdit*>(widget_.data())) e->setReadOnly(readOnly);
}

// ---- TLabel, TPanel

TLabel::TLabel(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QLabel : nullptr) {}

void TLabel::SetCaption(const QString& caption) {
    TControl::SetCaption(caption);
    if (auto* l = qobject_cast<QLabel*>(widget_.data())) l->setText(caption);
}

TPanel::TPanel(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QFrame : nullptr) {}

// ---- TStrings

int TStrings::IndexOf(const QString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (text::AnsiCompareText(Get(i), s) == 0) return i;
    return -1;
}

// An empty list gives an empty string while a single empty item gives one CR LF, so SetText can
// tell the two apart when it reads the text back.
QString TStrings::Text() const {
    QString out;
    for (int i = 0; i < Count(); ++i) out += Get(i) + QStringLiteral("\r\n");
    return out;
}

QStringList TStrings::ToStringList() const {
    QStringList list;
    for (int i = 0; i < Count(); ++i) list << Get(i);
    return list;
}

// Goes through Clear and Add, so each step has the side effects of the concrete list: in a memo,
// assigning two lines runs OnChange three times.
void TStrings::Assign(const QStringList& list) {
    Clear();
    for (const QString& s : list) Add(s);
}

void TStrings::SetText(const QString& text) {
    QString t = text;
    // CR LF is replaced before a lone CR; the other way round, each CR LF would become two breaks
    // and add a blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    QStringList lines = t.split('\n');
    // The break that ends the last line leaves one empty part after the split, and only that one
    // is dropped: "a\r\nb\r\n" gives a and b, while "a\n\n" gives a and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    Assign(lines);
}

bool TStrings::LoadFromFile(const QString& fileName) {
    // Cleared before opening, so a failed open does not leave the previous content behind.
    Clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    SetText(text::FromCp1251(f.readAll()));
    return true;
}

// ---- TMemo

class TMemo::MemoLines : public TStrings {
public:
    // Keeps no copy of the lines: each call reads them from the editor, or from plain_ without
    // one, and a change rebuilds the whole text through set.
    explicit MemoLines(TMemo& memo) : memo_(memo) {}
    QStringList lines() const {
        if (auto* e = qobject_cast<QPlainTextEdit*>(memo_.widget_.data())) {
            // Splitting the text of an empty document would give one empty line instead of none.
            if (e->document()->isEmpty()) return {};
            return e->toPlainText().split('\n');
        }
        return memo_.plain_;
    }
    void set(const QStringList& l) {
        if (auto* e = qobject_cast<QPlainTextEdit*>(memo_.widget_.data())) {
            // setPlainText emits textChanged, which would run Changed through the dispatcher in
            // addition to the direct call below.
            const QSignalBlocker block(e);
            e->setPlainText(l.join('\n'));
        } else {
            memo_.plain_ = l;
        }
        memo_.Changed();
    }
    int Count() const override { return lines().size(); }
    // An index out of range gives an empty string.
    QString Get(int i) const override { return lines().value(i); }
    void Put(int i, const QString& s) override {
        QStringList l = lines();
        if (i < 0 || i >= l.size()) return;
        l[i] = s;
        set(l);
    }
    void Insert(int i, const QString& s) override {
        QStringList l = lines();
        // The position is clamped: inserting at 99 in a memo of two lines appends at 2.
        l.insert(qBound(0, i, int(l.size())), s);
        set(l);
    }
    void Delete(int i) override {
        QStringList l = lines();
        if (i < 0 || i >= l.size()) return;
        l.removeAt(i);
        set(l);
    }
    void Clear() override { set({}); }

private:
    TMemo& memo_;
};

TMemo::TMemo(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QPlainTextEdit : nullptr), lines_(std::make_unique<MemoLines>(*this)) {
    // Unlike textEdited of a line edit, textChanged also reports changes made from code, so code
    // that sets the text must block signals, as MemoLines::set does.
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget_.data()))
        connect(e, &QPlainTextEdit::textChanged, this, [this] { UserAction([this] { Changed(); }); });
}

// The text lives in the lines and not in caption_. Each line is ended on reading, so setting "a"
// reads back as "a" with a CR LF.
QString TMemo::Caption() const { return lines_->Text(); }
void TMemo::SetCaption(const QString& caption) { lines_->SetText(caption); }

// ---- TListBox

class TListBox::ListItems : public TStrings {
public:
    // Works on the list widget when there is one and on plain_ otherwise. Changing items from here
    // does not run the box's OnClick or OnChange.
    explicit ListItems(TListBox& box) : box_(box) {}
    QListWidget* w() const { return qobject_cast<QListWidget*>(box_.widget_.data()); }
    int Count() const override { return w() ? w()->count() : box_.plain_.size(); }
    QString Get(int i) const override {
        if (i < 0 || i >= Count()) return {};
        return w() ? w()->item(i)->text() : box_.plain_.at(i);
    }
    void Put(int i, const QString& s) override {
        if (i < 0 || i >= Count()) return;
        if (w()) w()->item(i)->setText(s);
        else box_.plain_[i] = s;
    }
    void Insert(int i, const QString& s) override {
        i = qBound(0, i, Count());
        if (w()) w()->insertItem(i, s);
        else box_.plain_.insert(i, s);
    }
    void Delete(int i) override {
        if (i < 0 || i >= Count()) return;
        // takeItem removes the item from the widget and hands over its ownership, so it must be
        // deleted here.
        if (w()) delete w()->takeItem(i);
        else box_.plain_.removeAt(i);
        // With three items and index 2, a deletion leaves two, so 2 is out of range and the
        // selection is dropped.
        if (box_.itemIndex_ >= Count()) box_.itemIndex_ = -1;
    }
    void Clear() override {
        if (w()) w()->clear();
        box_.plain_.clear();
        box_.itemIndex_ = -1;
    }

private:
    TListBox& box_;
};

TListBox::TListBox(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, withWidget ? new QListWidget : nullptr), items_(std::make_unique<ListItems>(*this)) {
    // itemClicked needs a mouse click on an item, so SetItemIndex does not run the click handler.
    if (auto* w = qobject_cast<QListWidget*>(widget_.data()))
        connect(w, &QListWidget::itemClicked, this, [this] { UserAction([this] { Click(); }); });
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const {
    // Asks the widget because the user can move the current row without itemIndex_ being updated.
    if (auto* w = qobject_cast<QListWidget*>(widget_.data())) return w->currentRow();
    return itemIndex_;
}

void TListBox::SetItemIndex(int index) {
    // An index out of range selects nothing instead of failing.
    if (index < -1 || index >= items_->Count()) index = -1;
    itemIndex_ = index;
    if (auto* w = qobject_cast<QListWidget*>(widget_.data())) w->setCurrentRow(index);
}

// ---- TComboBox

class TComboBox::ComboItems : public TStrings {
public:
    explicit ComboItems(TComboBox& box) : box_(box) {}
    QComboBox* w() const { return qobject_cast<QComboBox*>(box_.widget_.data()); }
    int Count() const override { return w() ? w()->count() : box_.plain_.size(); }
    QString Get(int i) const override {
        if (i < 0 || i >= Count()) return {};
        return w() ? w()->itemText(i) : box_.plain_.at(i);
    }
    void Put(int i, const QString& s) override {
        if (i < 0 || i >= Count()) return;
        if (w()) w()->setItemText(i, s);
        else box_.plain_[i] = s;
    }
    void Insert(int i, const QString& s) override {
        i = qBound(0, i, Count());
        if (w()) {
            const QSignalBlocker block(w());
            w()->insertItem(i, s);
            // Qt makes the first item inserted into an empty combo box current. With nothing
            // selected here, that is undone, and the blocker keeps both steps from reaching the
            // editTextChanged slot.
            if (box_.itemIndex_ < 0) w()->setCurrentIndex(-1);
        } else {
            box_.plain_.insert(i, s);
        }
    }
    void Delete(int i) override {
        if (i < 0 || i >= Count()) return;
        if (w()) w()->removeItem(i);
        else box_.plain_.removeAt(i);
    }
    void Clear() override {
        if (w()) {
            // Without the blocker, the emptied edit text would come back through editTextChanged
            // as if the user had typed it.
            const QSignalBlocker block(w());
            w()->clear();
        }
        box_.plain_.clear();
        box_.itemIndex_ = -1;
    }

private:
    TComboBox& box_;
};

TComboBox::TComboBox(QObject* owner, const QString& name, bool withWidget)
    : TControl(owner, name, nullptr), items_(std::make_unique<ComboItems>(*this)) {
    if (withWidget) {
        auto* w = new QComboBox;
        w->setEditable(true);
        widget_ = w;
        w->setObjectName(name);
        w->installEventFilter(this);
        // activated reports only the user's choice, even of the item already selected. Index and
        // caption are set before the handlers run. Both handlers share one action, so an exception
        // in Click skips Changed.
        connect(w, &QComboBox::activated, this, [this](int i) {
            itemIndex_ = i;
            caption_ = items_->Get(i);
            UserAction([this] {
                Click();
                Changed();
            });
        });
        connect(w, &QComboBox::editTextChanged, this, [this](const QString& t) {
            // Text equal to caption_ is no news, so OnChange does not run for it.
            if (t != caption_) {
                caption_ = t;
                UserAction([this] { Changed(); });
            }
        });
    }
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const { return itemIndex_; }

// Runs no handler. Index -1, or one out of range, also empties the caption.
void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_->Count()) index = -1;
    itemIndex_ = index;
    caption_ = index >= 0 ? items_->Get(index) : QString();
    if (auto* w = qobject_cast<QComboBox*>(widget_.data())) {
        const QSignalBlocker block(w);
        w->setCurrentIndex(index);
        w->setEditText(caption_);
    }
}

QString TComboBox::Caption() const { return caption_; }

void TComboBox::SetCaption(const QString& caption) {
    caption_ = caption;
    // This lookup is case-sensitive, unlike TStrings::IndexOf: with an item "Red", the caption
    // "red" is kept but selects nothing.
    itemIndex_ = items_->ToStringList().indexOf(caption);
    if (auto* w = qobject_cast<QComboBox*>(widget_.data())) {
        // For a caption not in the list, setCurrentIndex(-1) first clears the edit text.
        // Unblocked, that would overwrite caption_ with an empty string and run OnChange. The text
        // must be set after the index for the same reason.
        const QSignalBlocker block(w);
        w->setCurrentIndex(itemIndex_);
        w->setEditText(caption);
    }
}

// ---- TTimer

TTimer::TTimer(QObject* owner, const QString& name, int interval, bool enabled)
    : TComponent(owner, name), timer_(new QTimer(this)), interval_(interval), enabled_(enabled) {
    connect(timer_, &QTimer::timeout, this, &TTimer::Fire);
    update();
}

void TTimer::SetInterval(int interval) {
    // Setting the same interval does not restart the running count.
    if (interval == interval_) return;
    interval_ = interval;
    update();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
}

void TTimer::update() {
    timer_->stop();
    // The test for 0 is needed because a QTimer with interval 0 would fire on each pass of the
    // event loop.
    if (enabled_ && interval_ > 0) timer_->start(interval_);
}

// Calling this from code leaves the running count as it is. Exceptions go to the dispatcher here
// too, unlike with TControl::Click.
void TTimer::Fire() { Dispatch(this, [this] { if (OnTimer) OnTimer(this); }); }

} // namespace vcl
