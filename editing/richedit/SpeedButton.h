#pragma once
// A tool-bar button with a pressed state that only code changes: a click runs the
// handler, and the handler (or the action the button follows) decides what shows pressed.
#include "vcl/Controls.h"

#include <QAction>
#include <QToolButton>

class TSpeedButton : public vcl::TControl {
    Q_OBJECT
public:
    TSpeedButton(QObject* owner, const QString& name, const QString& text) : vcl::TControl(owner, name, new QToolButton) {
        auto* b = button();
        b->setText(text);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this] {
            button()->setChecked(down_);
            UserAction([this] { Click(); });
        });
    }
    bool Down() const { return down_; }
    void SetDown(bool down) {
        down_ = down;
        button()->setChecked(down);
    }
    void SetCaption(const QString& caption) override {
        vcl::TControl::SetCaption(caption);
        button()->setText(caption);
    }
    // Runs the action on a click; the pressed state follows its checked state.
    void Follow(QAction* action) {
        OnClick = [action](QObject*) { action->trigger(); };
        if (!action->isCheckable()) return;
        SetDown(action->isChecked());
        connect(action, &QAction::changed, this, [this, action] { SetDown(action->isChecked()); });
    }
    QToolButton* button() const { return static_cast<QToolButton*>(Widget()); }

private:
    bool down_ = false;
};
