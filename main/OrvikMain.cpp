// The main block: the application, the main window, the message loop.
#include "CompanionLibrary.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "vcl/Application.h"
#include "win/Module.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {
// What the start loads in any case, in the order it needs them: the print support plugin,
// asked for the default printer while the window is built, and the companion library.
QStringList startLibraries() {
    QStringList files;
    const QDir printSupport(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/printsupport"));
    for (const QString& name : printSupport.entryList({QStringLiteral("*.so")}, QDir::Files))
        files << printSupport.absoluteFilePath(name);
    files << win::TModule::ProgramModulePath(QStringLiteral("Vaskel.dll"));
    return files;
}
} // namespace

int main(int argc, char** argv) {
    // Loaded beside the application's own start-up instead of in the middle of the window's.
    win::TPreload preload(startLibraries());
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int result = 1;
    try {
        std::unique_ptr<TMainForm> form = StartMainWindow(arguments);
        preload.Release();
        if (form) {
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
