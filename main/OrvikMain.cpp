// The main block: the application, the main window, the message loop.
#include "CompanionLibrary.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "vcl/Application.h"

#include <QApplication>

// Runs the main window's message loop and returns its result, or 1 when no window came up or an
// exception got out. The window is destroyed before the companion library is freed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int result = 1;
    try {
        if (std::unique_ptr<TMainForm> form = StartMainWindow(arguments)) {
            result = vcl::Application().Run();
            vcl::Application().ProcessMessages();
        }
    } catch (const std::exception&) {
        ReportStartError();
        result = 1;
    }
    FreeCompanionLibrary();
    return result;
}
