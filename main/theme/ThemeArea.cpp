#include "main/MainForm.h"

#include <QFileInfo>

void TMainForm::createThemeArea() {}

void TMainForm::ApplySkin(const QString& skinFile, int deltaHue, int brightness) {
    if (!QFileInfo::exists(skinFile)) throw vcl::Exception(QStringLiteral("Skin file not found: %1").arg(skinFile));
    AppliedSkinPath = skinFile;
    CurrentDeltaHue = deltaHue;
    CurrentBrightness = brightness;
}
