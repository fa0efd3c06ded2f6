// Routines of the areas that plug into the start-up frame. Each stays a no-op until its
// area is built.
#include "MainForm.h"

#include <QTextEdit>

void TMainForm::AutoConvertToWin1251() {
#ifdef ORVIK_TEXTTOOLS_AREA
    ConvertLoadedFileToWin1251();
#endif
}
bool TMainForm::event(QEvent* e) {
    return vcl::TForm::event(e);  // the library's close notification needs no action
}
