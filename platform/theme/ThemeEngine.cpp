#include "theme/ThemeEngine.h"

#include "theme/ColorShift.h"
#include "win/Paths.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <algorithm>

namespace theme {

namespace {

// The built-in themes, written in the skin file format so that they go through the same reader.
constexpr const char kFlatText[] = R"([Skin]
Format=1
Name=Flat
[Palette]
Window=#f4f4f4
WindowText=#202020
Base=#ffffff
Text=#202020
Button=#ececec
ButtonText=#202020
Highlight=#3c7fb1
HighlightedText=#ffffff
AlternateBase=#f8f8f8
[Style]
QPushButton, QToolButton { border: 1px solid #b4b4b4; border-radius: 0px; background: #ececec; padding: 2px 8px; }
QPushButton:hover, QToolButton:hover { background: #dde8f2; border-color: #3c7fb1; }
QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: #c8d8e8; }
QToolBar { border: 0px; background: #f4f4f4; }
QMenuBar { background: #f4f4f4; }
QMenu { background: #ffffff; border: 1px solid #b4b4b4; }
QMenu::item:selected { background: #3c7fb1; color: #ffffff; }
)";

// A mistake in this text shows only when the theme is chosen, as a SkinFileError from the parser.
constexpr const char kOfficeXPText[] = R"([Skin]
Format=1
Name=OfficeXP
[Palette]
Window=#ece9d8
WindowText=#000000
Base=#ffffff
Text=#000000
Button=#ece9d8
ButtonText=#000000
Highlight=#316ac5
HighlightedText=#ffffff
AlternateBase=#f7f6f0
[Style]
QToolBar { background: #f0efe6; border: 0px; }
QToolButton { border: 1px solid transparent; padding: 2px; }
QToolButton:hover { background: #c1d2ee; border: 1px solid #316ac5; }
QToolButton:pressed, QToolButton:checked { background: #98b5e2; border: 1px solid #316ac5; }
QMenuBar { background: #ece9d8; }
QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }
QMenu { background: #fcfcf9; border: 1px solid #8a867a; }
QMenu::item:selected { background: #c1d2ee; color: #000000; border: 1px solid #316ac5; }
)";

} // namespace

QStringList BuiltInThemeNames() { return {kNoTheme, kFlat, kOfficeXP}; }

// "No theme" counts as built-in too, so true does not promise that BuiltInTheme() returns a skin.
bool IsBuiltInTheme(const QString& name) { return BuiltInThemeNames().contains(name); }

// Parses the text anew on each call. Names are compared exactly, case included.
std::optional<Skin> BuiltInTheme(const QString& name) {
    if (name == kNoTheme) return std::nullopt;
    if (name == kFlat) return ParseSkin(QByteArray(kFlatText), name);
    if (name == kOfficeXP) return ParseSkin(QByteArray(kOfficeXPText), name);
    throw SkinFileError(QStringLiteral("There is no built-in theme \"%1\".").arg(name.left(40)));
}

QString SkinFilePath(const QString& themeFile) {
    if (QDir::isAbsolutePath(win::NativePath(themeFile))) return win::NativePath(themeFile);
    return win::ResolveProgramPath(themeFile);
}

// ---- the shared properties

void TThemeSettings::SetThemeFile(const QString& file) {
    if (file.isEmpty()) {
        file_.clear();
        fileSkin_.reset();
    } else {
        // Read before any member changes, so a throw leaves the old skin in place. The same name
        // is not skipped: setting it again reads the file afresh.
        Skin skin = ReadSkinFile(SkinFilePath(file));
        file_ = file;
        fileSkin_ = std::move(skin);
        // The built-in skin is kept, only no longer preferred. If the file is dropped later,
        // current() falls back to it.
        buildingFirst_ = false;
    }
    changed();
}

void TThemeSettings::SetThemeBuilding(const QString& name) {
    // Parsed first, so an unknown name changes nothing. With a file loaded, "Flat" covers the file
    // skin; "No theme" then yields nullopt, clears buildingFirst_ and the file skin shows again.
    std::optional<Skin> skin = BuiltInTheme(name);  // throws for unknown names
    building_ = name;
    buildingSkin_ = std::move(skin);
    buildingFirst_ = buildingSkin_.has_value();
    changed();
}

void TThemeSettings::SetDeltaHue(int hue) {
    // An unchanged value ends here without changed(), which spares the windows a repaint.
    if (hue == hue_) return;
    hue_ = hue;
    changed();
}

void TThemeSettings::SetBrightness(int brightness) {
    if (brightness == brightness_) return;
    brightness_ = brightness;
    changed();
}

// The pointer leads into one of the two optionals, so it holds only until the next theme is set.
const Skin* TThemeSettings::current() const {
    if (buildingFirst_ && buildingSkin_) return &*buildingSkin_;
    if (fileSkin_) return &*fileSkin_;
    return buildingSkin_ ? &*buildingSkin_ : nullptr;
}

QString TThemeSettings::ThemeName() const {
    const Skin* skin = current();
    if (!skin) throw vcl::Exception(QStringLiteral("No theme is loaded."));
    return skin->name;
}

std::optional<QPalette> TThemeSettings::Palette() const {
    const Skin* skin = current();
    if (!skin) return std::nullopt;
    // The stored skin stays unshifted and each call starts from it, so repeated changes of hue or
    // brightness do not add up.
    return ShiftPalette(skin->Palette(), hue_, brightness_);
}

QString TThemeSettings::StyleSheet() const {
    const Skin* skin = current();
    return skin ? ShiftStyleSheet(skin->styleSheet, hue_, brightness_) : QString();
}

// ---- the engine

TThemeEngine::TThemeEngine(QObject* parent) : QObject(parent) {}

// The saved palette and sheet mean something only while applicationShown_ is set. qApp is null
// once the application object is gone.
TThemeEngine::~TThemeEngine() {
    // The application gets its own look back; the windows go with their owner.
    if (applicationShown_ && qApp) {
        QApplication::setPalette(applicationPalette_);
        qApp->setStyleSheet(applicationSheet_);
    }
}

void TThemeEngine::AddWindow(QWidget* window) {
    if (!window || Skins(window)) return;
    // With nothing recorded as shown, the window equals no look, so Repaint() paints it; windows
    // that already have the current look are skipped.
    windows_.push_back({window, std::nullopt});
    Repaint();
}

void TThemeEngine::RemoveWindow(QWidget* window) {
    const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TWindow& w) { return w.widget == window; });
    if (it == windows_.end()) return;
    // Copied because erasing ends the iterator. The window is off the list before it is painted,
    // and the empty look removes its sheet and palette.
    TWindow gone = *it;
    windows_.erase(it);
    paint(gone, TLook{});
}

bool TThemeEngine::Skins(const QWidget* window) const {
    return window && std::any_of(windows_.begin(), windows_.end(), [&](const TWindow& w) { return w.widget == window; });
}

void TThemeEngine::SetApplicationWide(bool on) {
    if (on == applicationWide_) return;
    applicationWide_ = on;
    Repaint();
}

void TThemeEngine::ResetHue() {
    TThemeSettings::SetDeltaHue(0);
    // Needed for a hue that is already 0, where the setter returns early. After a real change this
    // second pass finds equal looks and sets nothing.
    Repaint();
}

void TThemeEngine::ResetBrightness() {
    TThemeSettings::SetBrightness(0);
    Repaint();
}

TThemeEngine::TLook TThemeEngine::look() const {
    std::optional<QPalette> palette = Palette();
    // The palette decides whether there is a theme, since a skin may well have an empty sheet.
    return palette ? TLook{StyleSheet(), std::move(palette)} : TLook{};
}

void TThemeEngine::paint(TWindow& window, const TLook& look) {
    if (!window.widget || window.shown == look) return;
    // The sheet first: taking a sheet away puts back the palette it found, which must not win.
    window.widget->setStyleSheet(look.sheet);
    // A default QPalette sets no role of its own, so the window inherits its colours again.
    window.widget->setPalette(look.palette ? *look.palette : QPalette());
    window.shown = look;
}

TThemeEngine::TRepaintHold::~TRepaintHold() {
    if (--engine_.holds_ > 0 || !engine_.repaintHeld_) return;
    engine_.repaintHeld_ = false;
    engine_.Repaint();
}

void TThemeEngine::Repaint() {
    if (holds_ > 0) {
        repaintHeld_ = true;
        return;
    }
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const TWindow& w) { return !w.widget; }), windows_.end());
    const TLook now = look();
    // a sheet or palette given to the application restyles every window: they get theirs again
    bool restyled = false;
    if (qApp) {
        if (applicationWide_) {
            if (!applicationShown_) {
                applicationPalette_ = QApplication::palette();
                applicationSheet_ = qApp->styleSheet();
            }
            if (applicationShown_ != now) {
                QApplication::setPalette(now.palette ? *now.palette : applicationPalette_);
                qApp->setStyleSheet(now.palette ? now.sheet : applicationSheet_);
                applicationShown_ = now;
                restyled = true;
            }
        } else if (applicationShown_) {
            QApplication::setPalette(applicationPalette_);
            qApp->setStyleSheet(applicationSheet_);
            applicationShown_.reset();
            restyled = true;
        }
    }
    // While the application has the look, the windows take it from there: a copy of their own
    // would only restyle every control of theirs once more.
    const TLook own = applicationShown_ ? TLook{} : now;
    for (TWindow& w : windows_) {
        if (restyled) w.shown.reset();
        paint(w, own);
    }
}

// ---- the skinned frame

void TSkinForm::SetActive(bool on) {
    // Repeating a value changes nothing: the engine ignores a window it already has, and one it
    // does not have.
    active_ = on;
    if (on) engine_.AddWindow(window_);
    else engine_.RemoveWindow(window_);
}

TSkinForm::TWindowState TSkinForm::WindowState() const {
    if (!window_) return kwsNormal;
    // Tested first because Qt can keep the maximised flag on a minimised window. Full screen is
    // reported as normal.
    if (window_->windowState() & Qt::WindowMinimized) return kwsMinimized;
    if (window_->windowState() & Qt::WindowMaximized) return kwsMaximized;
    return kwsNormal;
}

void TSkinForm::SetWindowState(TWindowState state) {
    if (!window_) return;
    // Other flags, such as the active one, are carried over.
    const Qt::WindowStates keep = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (state) {
    case kwsMaximized: window_->setWindowState(keep | Qt::WindowMaximized); break;
    case kwsMinimized: window_->setWindowState(keep | Qt::WindowMinimized); break;
    case kwsNormal: window_->setWindowState(keep); break;
    }
}

void TSkinForm::Repaint() {
    if (active_) engine_.Repaint();
    if (window_) window_->update();
}

// Only the last part is searched: "[ FADE ] - SlideIn" gives "SlideIn" and slides, although the
// brackets say FADE. Without a dash the whole text is searched.
void ApplyMenuEffects(const TPopupOptions& options) {
    // "[ FADE ] - SlideIn": the kind of effect is the part after the dash.
    const QString effect = options.AnimationEffect.section(QStringLiteral(" - "), -1);
    const bool fade = options.Animation && effect.contains(QLatin1String("fade"), Qt::CaseInsensitive);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, fade);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, options.Animation && !fade);
}

} // namespace theme
