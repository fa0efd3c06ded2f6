/*
 * Starts the Qt application and runs TForm1 as its main window until it ends.
 */
#include "RemovalForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::Application().Title = QStringLiteral("Pirrune");
    TForm1 form;
    vcl::Application().SetMainForm(&form);
    form.Show();
    return vcl::Application().Run();
}
