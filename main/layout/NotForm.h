#pragma once
// An invisible window shown modally for a moment: it takes the focus from the main window
// and gives it back, which makes the window manager settle the re-tuned main window.
#include "vcl/Controls.h"
#include "vcl/Forms.h"

class TNot_Form : public vcl::TForm {
    Q_OBJECT
public:
    explicit TNot_Form(QWidget* owner);
    ~TNot_Form() override;

    void FormCreate(QObject* sender);
    void Timer1Timer(QObject* sender);
    void Button1Click(QObject* sender);  // closes the window

    vcl::TTimer* Timer1;
    vcl::TButton* Button1;
};
