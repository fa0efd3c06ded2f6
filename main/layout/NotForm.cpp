/*
 * Runs a transparent, frameless form that closes itself: creation starts Timer1, whose first tick
 * stops the timer and closes the form. Button1 closes it as well.
 */
#include "main/layout/NotForm.h"

TNot_Form::TNot_Form(QWidget* owner) : vcl::TForm(owner, QStringLiteral("Not_Form")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowOpacity(0.0);
    setGeometry(9997, 0, 124, 96);
    SetClosesItself(true);
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 2, false);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
    Button1 = new vcl::TButton(this, QStringLiteral("Button1"));
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    // Set before Create(), and after Timer1 exists, because FormCreate uses the timer.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    Create();
}

TNot_Form::~TNot_Form() { Destroy(); }

void TNot_Form::FormCreate(QObject*) { Timer1->SetEnabled(true); }

void TNot_Form::Timer1Timer(QObject*) {
    Timer1->SetEnabled(false);
    Close();
}

void TNot_Form::Button1Click(QObject*) { Close(); }
