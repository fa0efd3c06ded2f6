#include "main/MainForm.h"

void TMainForm::createLayoutArea() {}
