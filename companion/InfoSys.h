#pragma once
// The error report window (System_error_report_Show / System_error_report): builds and
// saves the system report, then opens the report mail editor and closes after it.
#include "LibraryForm.h"

#include "report/SystemReport.h"

#include <QString>
#include <memory>

class QLabel;
class QProgressBar;

namespace vaskel {

class TInfoSys : public TLibraryForm {
    Q_OBJECT
public:
    TInfoSys();
    ~TInfoSys() override;

    QLabel* Label1;  // the error description, bold
    QLabel* Label2;  // "please wait"
    QProgressBar* ProgressBar1;
    vcl::TMemo* Memo1;  // the report as it is built
    vcl::TMemo* Memo2;  // the finished copy that is saved
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TButton* Button6;
    vcl::TTimer* Timer1;

    QString LngCaption, LngDescription, LngNotSent;

    void FormCreate(QObject* sender);
    void ReadConfiguration();
    void Timer1Timer(QObject* sender);
    void Button3Click(QObject* sender);  // ReportSaveAndMail
    void Button6Click(QObject* sender);  // BuildSystemReport
    void Button4Click(QObject* sender);

    // Tests answer the probes themselves; the machine's own answers otherwise.
    static void SetProbesForTesting(report::ISystemProbes* probes);

private:
    void FormClose(QObject* sender, vcl::TCloseAction& action);
};

} // namespace vaskel
