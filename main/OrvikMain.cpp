// The main block: the application, the main window, the message loop.
#include "CompanionLibrary.h"
#include "MainForm.h"
#include "vcl/Dialogs.h"
#include "vcl/Messages.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int result = 0;
    try {
        vcl::Application().ProcessMessages();
        TMainForm form(arguments);
        vcl::Application().ProcessMessages();
        form.show();
        result = vcl::Application().Run();
        vcl::Application().ProcessMessages();
    } catch (const std::exception&) {
        vcl::MessageBox(QStringLiteral("Error Starting Orvik.1"), QStringLiteral("Error"),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION);
        RunCompanionWindow(System_error_report_ShowProc, System_error_reportProc, "System_error_report_Show", 0, 0);
        result = 1;
    }
    FreeCompanionLibrary();
    return result;
}
