/*
 * Gives the main window its skin or built-in theme and keeps the text drawn over it readable. Skin
 * file, theme name, hue and brightness go to the link and then to the engine, so the two must be
 * changed as a pair. A new choice comes in through ApplySkin, the stored one through
 * ApplyStoredSkin and ApplyStoredSkinShifts. Changes of skin or theme end in ApplySkinColours,
 * which works from the palettes then in force. createThemeArea has to run first, since the other
 * theme methods use Theme unchecked.
 */
#include "main/theme/ThemeParts.h"

#include "main/options/OptionsFile.h"
#include "theme/ColorShift.h"

#include <QEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

// The parts object is a QObject child of the form, so the form deletes it.
void TMainForm::createThemeArea() { Theme = new ThemeParts(*this); }

// May throw theme::SkinFileError, which is not caught here. The applied path, hue and brightness
// are recorded last, so they describe a skin that went through.
void TMainForm::ApplySkin(const QString& skinFile, int deltaHue, int brightness) {
    // The link reads the file first: a file that is no skin throws here and changes nothing.
    Theme->TeThemeLink1.SetThemeFile(skinFile);
    Theme->TeThemeEngine1.SetThemeFile(skinFile);
    Theme->TeThemeEngine1.SetApplicationWide(OptSkinMeny3 == 1);
    Theme->SeForm1.SetActive(true);
    SetSkinShifts(deltaHue, brightness);
    Theme->SeForm1.Repaint();
    RefreshSkinnedControls();
    AppliedSkinPath = skinFile;
    CurrentDeltaHue = deltaHue;
    CurrentBrightness = brightness;
}

// Leaves CurrentDeltaHue and CurrentBrightness alone; a caller that wants the values remembered
// stores them itself, as ApplySkin does.
void TMainForm::SetSkinShifts(int deltaHue, int brightness) {
    Theme->TeThemeLink1.SetDeltaHue(deltaHue);
    Theme->TeThemeEngine1.SetDeltaHue(deltaHue);
    Theme->TeThemeLink1.SetBrightness(brightness);
    Theme->TeThemeEngine1.SetBrightness(brightness);
    ApplySkinColours();
}

void TMainForm::SetThemeBuilding(const QString& name) {
    // The link's name answers for the engine too. Setting only one of them elsewhere would make
    // this early return keep them apart.
    if (Theme->TeThemeLink1.ThemeBuilding() == name) return;
    Theme->TeThemeLink1.SetThemeBuilding(name);
    Theme->TeThemeEngine1.SetThemeBuilding(name);
    ApplySkinColours();
}

void TMainForm::ApplyStoredSkin() {
    const win::TIniFile ini = options::OpenOptions();
    // Asks the file and not OptSkinMeny3, so the result does not depend on the options reader
    // having filled that member.
    if (options::ReadInt(ini, options::OptionId::ChickSkinMeny3) != 1) return;
    {
        // Only the stored look is given: each one on the way would restyle every control.
        const theme::TThemeEngine::TRepaintHold hold(Theme->TeThemeEngine1);
        Theme->SeForm1.SetActive(true);
        Theme->TeThemeEngine1.SetApplicationWide(true);
        // The stored name is outside data: one that is no built-in theme leaves "No theme".
        QString building = options::ReadText(ini, options::OptionId::ChickThemeBuilding);
        if (!theme::IsBuiltInTheme(building)) building = theme::kNoTheme;
        if (options::ReadBool(ini, options::OptionId::ChickThemeBuildingEnab)) {
            Theme->SeForm1.SetActive(false);
            Theme->TeThemeEngine1.SetApplicationWide(false);
            // Qt hides a visible window when its flags change, so after a call on a shown window
            // it must be shown again.
            setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
        } else {
            const QString file = options::ReadText(ini, options::OptionId::ChickCertificate);
            try {
                Theme->TeThemeLink1.SetThemeFile(file);
                // The engine takes the name the link holds after accepting the file. If the link
                // throws, the engine's file and AppliedSkinPath stay untouched.
                Theme->TeThemeEngine1.SetThemeFile(Theme->TeThemeLink1.ThemeFile());
                if (!file.isEmpty()) AppliedSkinPath = theme::SkinFilePath(file);
            } catch (const theme::SkinFileError&) {
                // A stored skin that is gone or broken: the window starts with its plain look.
            }
            Theme->TeThemeLink1.SetThemeBuilding(building);
            Theme->TeThemeEngine1.SetThemeBuilding(building);
        }
        Theme->TeThemeLink1.SetThemeBuilding(building);
        Theme->TeThemeEngine1.SetThemeBuilding(building);
    }
    // Stands outside the block so that the repaint hold is gone before the palettes are read.
    ApplySkinColours();
}

// Depends on OptSkinMeny3, so the options must be read first. Zero or negative values are skipped:
// a stored hue of 40 with brightness 0 sets the hue and leaves brightness and CurrentBrightness as
// they were.
void TMainForm::ApplyStoredSkinShifts() {
    if (OptSkinMeny3 != 1) return;
    const win::TIniFile ini = options::OpenOptions();
    const int hue = options::ReadInt(ini, options::OptionId::ChickDeltaHue);
    const int brightness = options::ReadInt(ini, options::OptionId::ChickBrightness);
    if (hue > 0) {
        Theme->TeThemeLink1.SetDeltaHue(hue);
        Theme->TeThemeEngine1.SetDeltaHue(hue);
        CurrentDeltaHue = hue;
    }
    if (brightness > 0) {
        Theme->TeThemeLink1.SetBrightness(brightness);
        Theme->TeThemeEngine1.SetBrightness(brightness);
        CurrentBrightness = brightness;
    }
}

namespace {
// Keeps a tool button still under the mouse: it never learns that the mouse entered.
class StillUnderMouse : public QObject {
public:
    using QObject::QObject;
    // Returning true ends delivery before the button handles the event. Presses, releases and
    // painting take the default branch, so clicks still work.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove: return true;
        default: return false;
        }
    }
};
} // namespace

// One filter, found again by its object name, serves all tool buttons. Repeated calls are
// harmless: Qt does not run the same filter twice for one object and ignores removing one that is
// not installed. Buttons created later stay uncovered until the next call.
void TMainForm::ApplyButtonAnimation() {
    auto* still = findChild<QObject*>(QStringLiteral("StillUnderMouse"), Qt::FindDirectChildrenOnly);
    if (!still) {
        still = new StillUnderMouse(this);
        still->setObjectName(QStringLiteral("StillUnderMouse"));
    }
    for (QToolButton* b : findChildren<QToolButton*>()) {
        if (ButtonAnimation) b->removeEventFilter(still);
        else b->installEventFilter(still);
        b->update();
    }
}

void TMainForm::ShowIndicator(QWidget* pane, bool on) {
    if (!pane) return;
    // The state is kept on the pane itself, where ApplySkinColours finds it and calls back here
    // after a skin change.
    pane->setProperty("indicatorOn", on);
    const QPalette p = pane->palette();
    const QColor background = p.color(QPalette::Window), text = p.color(QPalette::WindowText);
    // Off is halfway between text and background: black on white gives a mid grey of roughly 4:1
    // contrast, below kReadable, hence the pass through ReadableOn.
    const QColor off = QColor::fromRgbF((text.redF() + background.redF()) / 2, (text.greenF() + background.greenF()) / 2,
                                        (text.blueF() + background.blueF()) / 2);
    // A margin over 4.5:1, since thin letters of a small pane never show their full ink.
    constexpr double kReadable = 5.5;
    pane->setStyleSheet(QStringLiteral("color: %1;").arg(
        (on ? theme::ReadableOn(background, text, kReadable) : theme::ReadableOn(background, off, kReadable)).name()));
}

void TMainForm::RefreshSkinnedControls() {
    // Entries may be null for controls that do not exist, and the loop below skips them;
    // FontName_ch must exist.
    std::vector<QWidget*> widgets{FontName_ch->Widget()};
#ifdef ORVIK_EDITING_AREA
    widgets.insert(widgets.end(), {TeToolBar2, FontSize ? FontSize->Widget() : nullptr, TeToolBar1});
#endif
    const auto panel = [&](vcl::TPanel* p) { widgets.push_back(p ? p->Widget() : nullptr); };
#ifdef ORVIK_ARCHIVE_AREA
    panel(SeSkinPanel1);
    panel(SeSkinPanel4);
#endif
#ifdef ORVIK_LAYOUT_AREA
    panel(SeSkinPanel2);
    panel(SeSkinPanel3);
#endif
    (void)panel;
    for (QWidget* w : widgets)
        if (w) w->update();
    ApplySkinColours();
    update();
}

// What a skin change must redraw by hand: command pictures in the new text colour, mode
// panes, and fixed text colours of controls that the new background would swallow.
void TMainForm::ApplySkinColours() {
    ApplyCommandIcons();
    for (QWidget* w : findChildren<QWidget*>()) {
        // Indicator panes carry a colour sheet of their own that the pattern below would match, so
        // they are recomputed from their state instead.
        if (w->property("indicatorOn").isValid()) {
            ShowIndicator(w, w->property("indicatorOn").toBool());
            continue;
        }
        // The character required before "color:" keeps "background-color:" out: in
        // "background-color: #ffffff; color: #202020" the capture is #202020. Named colours and
        // three-digit forms do not match.
        static const QRegularExpression fixedInk(QStringLiteral("(^|;|\\s)color:\\s*(#[0-9a-fA-F]{6})"));
        const QString sheet = w->styleSheet();
        const QRegularExpressionMatch m = fixedInk.match(sheet);
        if (!m.hasMatch() || !w->parentWidget()) continue;
        const QColor background = w->parentWidget()->palette().color(QPalette::Window);
        const QColor ink(m.captured(2));
        const QColor readable = theme::ReadableOn(background, ink);
        // Replaces just the seven characters of "#rrggbb", so the rest of the sheet survives. Ink
        // that is already readable is not written back, which spares the widget a needless
        // restyle.
        if (readable != ink) w->setStyleSheet(QString(sheet).replace(m.capturedStart(2), 7, readable.name()));
    }
}
