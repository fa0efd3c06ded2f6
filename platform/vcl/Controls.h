#pragma once
// Controls with the class library's properties and events. A control may have a widget or
// none: invisible controls that the program uses as routines (a hidden button whose click
// runs a routine) or as values (a hidden edit holding a file name) keep their state here.
#include "Application.h"
#include "ShortCuts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QTimer;

namespace vcl {

class TControl;
using TNotifyEvent = std::function<void(QObject* sender)>;

// Shift state bits of key and mouse events.
enum TShiftFlag : int { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = int;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Handlers get the virtual-key code; setting it to 0 consumes the key.
using TKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
using TMouseEvent = std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(QObject* sender, TShiftState shift, int x, int y)>;

class TComponent : public QObject {
    Q_OBJECT
public:
    explicit TComponent(QObject* owner = nullptr, const QString& name = QString());
    QString Name() const { return objectName(); }
    int Tag = 0;
};

class TControl : public TComponent {
    Q_OBJECT
public:
    // widget may be null: the control then has no widget and only keeps its state.
    TControl(QObject* owner, const QString& name, QWidget* widget);
    ~TControl() override;

    QWidget* Widget() const { return widget_; }

    virtual QString Caption() const { return caption_; }
    virtual void SetCaption(const QString& caption);
    // Text and Caption are one property, as in the class library.
    QString Text() const { return Caption(); }
    void SetText(const QString& text) { SetCaption(text); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);

    // Runs the click handler. From code its exceptions reach the caller; a click on the
    // widget runs it through the dispatcher.
    virtual void Click();
    // For a widget with no click of its own (a label, a panel): a left button released on
    // it runs Click.
    void ClickOnLeftRelease();

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void Changed();  // runs OnChange
    // Something the user did through the widget: dispatched at the top.
    void UserAction(const std::function<void()>& action);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> widget_;
    QString caption_;
    bool enabled_ = true;
    bool visible_ = true;
    QString hint_;
};

// Push button, or a hidden button whose click runs a routine.
class TButton : public TControl {
    Q_OBJECT
public:
    TButton(QObject* owner, const QString& name, bool withWidget = false);
    void SetCaption(const QString& caption) override;
    int ModalResult = 0;  // closes the owning modal form with this result when clicked
};

// Setting Checked from code runs the click handler when the state changes.
class TCheckBox : public TControl {
    Q_OBJECT
public:
    TCheckBox(QObject* owner, const QString& name, bool withWidget = false);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetCaption(const QString& caption) override;

protected:
    virtual void AfterCheckedChanged(bool checked);
    bool checked_ = false;
};

// A radio button: its click handler runs only when it turns on; turning on unchecks the
// other radio buttons of the same owner.
class TRadioButton : public TCheckBox {
    Q_OBJECT
public:
    TRadioButton(QObject* owner, const QString& name, bool withWidget = false);

protected:
    void AfterCheckedChanged(bool checked) override;
};

class TEdit : public TControl {
    Q_OBJECT
public:
    TEdit(QObject* owner, const QString& name, bool withWidget = false);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    int MaxLength = 0;

private:
    bool readOnly_ = false;
};

class TLabel : public TControl {
    Q_OBJECT
public:
    TLabel(QObject* owner, const QString& name, bool withWidget = false);
    void SetCaption(const QString& caption) override;
};

// Panels and group boxes: a caption and children.
class TPanel : public TControl {
    Q_OBJECT
public:
    TPanel(QObject* owner, const QString& name, bool withWidget = false);
};

// A list of strings with the class library's operations.
class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s) = 0;
    virtual void Insert(int index, const QString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    int Add(const QString& s) { Insert(Count(), s); return Count() - 1; }
    int IndexOf(const QString& s) const;  // case-insensitive, as the class library
    QString Text() const;                 // items joined with CR LF, each ended by it
    void SetText(const QString& text);    // split on CR LF, LF or CR
    QStringList ToStringList() const;
    void Assign(const QStringList& list);
    // A missing or unreadable file leaves the list empty and returns false.
    bool LoadFromFile(const QString& fileName);
    QString operator[](int index) const { return Get(index); }
};

class TMemo : public TControl {
    Q_OBJECT
public:
    TMemo(QObject* owner, const QString& name, bool withWidget = false);
    TStrings& Lines() { return *lines_; }
    QString Caption() const override;
    void SetCaption(const QString& caption) override;

private:
    class MemoLines;
    friend class MemoLines;
    std::unique_ptr<TStrings> lines_;
    QStringList plain_;  // used when there is no widget
};

class TListBox : public TControl {
    Q_OBJECT
public:
    TListBox(QObject* owner, const QString& name, bool withWidget = false);
    ~TListBox() override;
    TStrings& Items() { return *items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    class ListItems;
    friend class ListItems;
    std::unique_ptr<TStrings> items_;
    QStringList plain_;
    int itemIndex_ = -1;
};

class TComboBox : public TControl {
    Q_OBJECT
public:
    TComboBox(QObject* owner, const QString& name, bool withWidget = false);
    ~TComboBox() override;
    TStrings& Items() { return *items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;

private:
    class ComboItems;
    friend class ComboItems;
    std::unique_ptr<TStrings> items_;
    QStringList plain_;
    int itemIndex_ = -1;
};

// A timer of the window: its handler runs on the main thread through the dispatcher.
// Interval 0 or Enabled false stops it; changing either restarts the count.
class TTimer : public TComponent {
    Q_OBJECT
public:
    TTimer(QObject* owner, const QString& name, int interval = 1000, bool enabled = true);
    int Interval() const { return interval_; }
    void SetInterval(int interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Runs the handler now, as the timer firing would.
    void Fire();
    TNotifyEvent OnTimer;

private:
    void update();
    QTimer* timer_;
    int interval_;
    bool enabled_;
};

} // namespace vcl
