#include "RemovalForm.h"
TRemovalForm::TRemovalForm(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Pirrune")); }
