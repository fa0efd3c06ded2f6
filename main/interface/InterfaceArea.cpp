#include "main/MainForm.h"

void TMainForm::createInterfaceArea() {}
