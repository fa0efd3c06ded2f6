#include "main/MainForm.h"

void TMainForm::createViewOptionsArea() {}

void TMainForm::ReadConfiguration335() {}

void TMainForm::SeSkinPanel4444Click(QObject*) {}
