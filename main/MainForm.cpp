#include "MainForm.h"
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) { setWindowTitle(QStringLiteral("Orvik.1")); }
