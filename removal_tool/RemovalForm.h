#pragma once
// The removal tool's one window: a few labels and a progress bar while the timers do the
// work of TRemovalCore; it closes itself when the work is done.
#include "RemovalCore.h"

#include "vcl/Forms.h"

class QProgressBar;

class TForm1 : public vcl::TForm {
    Q_OBJECT
public:
    explicit TForm1(std::function<bool()> isAdministrator = pirrune::IsAdministrator, QWidget* parent = nullptr);
    ~TForm1() override;

    pirrune::TRemovalCore& Core() { return core_; }

    vcl::TLabel* Label2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TLabel* Label5;
    QProgressBar* ProgressBar1;
    vcl::TButton* Button25;  // start the read loop
    vcl::TButton* Button27;  // start a removal cycle
    vcl::TButton* Button3;   // built-in pass
    vcl::TTimer* Timer7;
    vcl::TTimer* Timer8;
    vcl::TTimer* Timer1;
    vcl::TTimer* Timer3;
    vcl::TTimer* Timer4;

private:
    void FormCreate(QObject* sender);
    void Button25Click(QObject* sender);
    void Timer7Timer(QObject* sender);
    void Timer1Timer(QObject* sender);
    void Button27Click(QObject* sender);
    void Timer8Timer(QObject* sender);
    void Timer3Timer(QObject* sender);
    void Button3Click(QObject* sender);
    void Timer4Timer(QObject* sender);
    void stopWork();
    // The loop timers run exactly while the core's loops do.
    void syncLoops();

    pirrune::TRemovalCore core_;
    int label3Room_ = 0;
};
