#pragma once
// The skinned window of the main window, when the theme area is built and made.
#include "main/MainForm.h"
#ifdef ORVIK_THEME_AREA
#include "main/theme/ThemeParts.h"
#endif

namespace layout {

enum class SkinnedState { Normal, Maximized, Minimized };

// Sets the skinned window's state; without a theme the window itself takes it.
inline void SetSkinnedWindowState(TMainForm& form, SkinnedState state) {
#ifdef ORVIK_THEME_AREA
    if (form.Theme) {
        form.Theme->SeForm1.SetWindowState(state == SkinnedState::Maximized   ? theme::TSkinForm::kwsMaximized
                                           : state == SkinnedState::Minimized ? theme::TSkinForm::kwsMinimized
                                                                              : theme::TSkinForm::kwsNormal);
        return;
    }
#endif
    const Qt::WindowStates keep = form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    form.setWindowState(state == SkinnedState::Maximized   ? keep | Qt::WindowMaximized
                        : state == SkinnedState::Minimized ? keep | Qt::WindowMinimized
                                                           : keep);
}

// Lets the skin engine paint the skinned window again.
inline void RepaintSkinnedWindow(TMainForm& form) {
#ifdef ORVIK_THEME_AREA
    if (form.Theme) {
        form.Theme->SeForm1.Repaint();
        return;
    }
#endif
    form.update();
}

} // namespace layout
