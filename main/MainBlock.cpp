/*
 * Builds and shows the main window behind one try block that also spans both message pumps. On a
 * std::exception the form is already destroyed by unwinding when ReportStartError runs, so its
 * messages appear without a main window.
 */
#include "MainBlock.h"

#include "CompanionLibrary.h"
#include "MainForm.h"
#include "vcl/Dialogs.h"

std::unique_ptr<TMainForm> StartMainWindow(const QStringList& arguments) {
    try {
        vcl::Application().ProcessMessages();
        auto form = std::make_unique<TMainForm>(arguments);
        vcl::Application().ProcessMessages();
        form->show();
        return form;
    } catch (const std::exception&) {
        ReportStartError();
        return nullptr;
    }
}

void ReportStartError() {
    vcl::MessageBox(QStringLiteral("Error Starting Orvik.1"), QStringLiteral("Error"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
    RunCompanionWindow(System_error_report_ShowProc, System_error_reportProc, "System_error_report_Show", 0, 0);
}
