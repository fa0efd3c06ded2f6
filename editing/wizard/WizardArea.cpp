#include "main/MainForm.h"

void TMainForm::createWizardArea() {}
