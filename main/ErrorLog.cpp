// The application's exception event: the error log line, the screenshot, the message and
// the companion library's error report.
#include "MainForm.h"

#include "CompanionLibrary.h"
#include "vcl/Dialogs.h"
#include "vcl/Jpeg.h"
#include "vcl/Messages.h"
#include "text/Cp1251.h"
#include "win/Paths.h"

#include <QApplication>
#include <QLabel>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QWidget>

namespace {
// Short date and long time; the time part is left out at exactly midnight.
QString logTimestamp(const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    if (now.time() != QTime(0, 0)) text += QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}
} // namespace

void TMainForm::LogException(QObject*, const std::exception& e) {
    const QString message = vcl::ExceptionMessage(e);
    // The log line first: it must be written whatever happens to the screenshot.
    QFile log(win::ProgramFolder() + QStringLiteral("OrvikError_log.log"));
    const bool logOpen = log.open(QIODevice::WriteOnly | QIODevice::Append);
    DoGenerateScreenshot();
    if (logOpen) {
        log.write(text::ToCp1251(logTimestamp(QDateTime::currentDateTime()) + QStringLiteral(": ") + message) + "\r\n");
        log.close();
    }
    vcl::MessageBox(message, vcl::Application().Title, vcl::MB_OK | vcl::MB_ICONERROR);
    OtchetClick(this);
}

void TMainForm::DoGenerateScreenshot() {
    QWidget* active = QApplication::activeWindow();
    if (!active) return;  // nothing to take; the log line is written anyway
    const QImage shot = active->grab().toImage();
    vcl::SaveJpeg(shot, win::ProgramFolder() + QStringLiteral("OrvikError_screen.jpg"), 100);
}

void TMainForm::ShowHint(const QString& hint) {
    if (vcl::Application().Hint().isEmpty()) RzStatusPane8->clear();
    else if (SeSkinCheckBox10->Checked()) RzStatusPane8->setText(hint);
}

void TMainForm::OtchetClick(QObject*) {
    RunCompanionWindow(System_error_report_ShowProc, System_error_reportProc, "System_error_report_Show",
                       vcl::Handle(this), vcl::Handle(this));
}
