#pragma once
// The theme objects of the main window, reached through TMainForm::Theme.
#include "main/MainForm.h"
#include "theme/ThemeEngine.h"

#include <QObject>

struct TMainForm::ThemeParts : QObject {
    explicit ThemeParts(TMainForm& form) : QObject(&form), TeThemeEngine1(this), SeForm1(&form, TeThemeEngine1) {}
    theme::TThemeLink TeThemeLink1;
    theme::TThemeEngine TeThemeEngine1;
    theme::TSkinForm SeForm1;
    // Pop-up options of the menu bar and of the context menus of the two editors.
    theme::TPopupOptions TeMenuBar1;
    theme::TPopupOptions SeSkinPopupMenu1;
    theme::TPopupOptions TePopupMenu3;
};
