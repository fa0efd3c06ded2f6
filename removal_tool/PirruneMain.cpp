#include "RemovalForm.h"
#include <QApplication>
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TRemovalForm form;
    form.show();
    return app.exec();
}
