// Routines of the areas that plug into the start-up frame. Each stays a no-op until its
// area is built.
#include "MainForm.h"

#include <QFileInfo>
#include <QTextEdit>

void TMainForm::ReadConfiguration335() {}

void TMainForm::AutoConvertToWin1251() {
#ifdef ORVIK_TEXTTOOLS_AREA
    ConvertLoadedFileToWin1251();
#endif
}
void TMainForm::SeSkinPanel4444Click(QObject*) {}

void TMainForm::ApplySkin(const QString& skinFile, int deltaHue, int brightness) {
    if (!QFileInfo::exists(skinFile)) throw vcl::Exception(QStringLiteral("Skin file not found: %1").arg(skinFile));
    AppliedSkinPath = skinFile;
    CurrentDeltaHue = deltaHue;
    CurrentBrightness = brightness;
}

bool TMainForm::event(QEvent* e) {
    return vcl::TForm::event(e);  // the library's close notification needs no action
}
