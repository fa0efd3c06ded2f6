#pragma once
// The look of the program's windows: a skin file or a built-in theme, shifted in hue and
// brightness, given to windows as a Qt palette and style sheet.
//
// The window keeps two objects with the same properties: the theme link, which holds what
// the window's controls name (file as given, built-in theme, shifts), and the theme
// engine, which paints: it gives the look to the windows it skins, or to the whole
// application. Setting a file on either reads the file; a file that is no skin throws
// SkinFileError and leaves that object as it was.
#include "theme/SkinFile.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <QWidget>

namespace theme {

inline const QString kNoTheme = QStringLiteral("No theme");
inline const QString kFlat = QStringLiteral("Flat");
inline const QString kOfficeXP = QStringLiteral("OfficeXP");

// "No theme", "Flat", "OfficeXP".
QStringList BuiltInThemeNames();
bool IsBuiltInTheme(const QString& name);
// The look of a built-in theme; "No theme" has none (nullopt). Unknown names throw.
std::optional<Skin> BuiltInTheme(const QString& name);

// A skin file as the options store it ("Skins\cool 21.xskn") found in the program folder;
// an absolute path stays as it is.
QString SkinFilePath(const QString& themeFile);

class TThemeSettings {
public:
    virtual ~TThemeSettings() = default;

    QString ThemeFile() const { return file_; }
    // Reads the file; an empty name drops the skin file. Throws SkinFileError.
    void SetThemeFile(const QString& file);
    QString ThemeBuilding() const { return building_; }
    // A built-in theme other than "No theme" takes the place of the skin file until a file
    // is set again; "No theme" gives the skin file back. Unknown names throw SkinFileError.
    void SetThemeBuilding(const QString& name);
    int DeltaHue() const { return hue_; }
    void SetDeltaHue(int hue);
    int Brightness() const { return brightness_; }
    void SetBrightness(int brightness);

    // Name of the skin or built-in theme now shown; throws vcl::Exception when there is none.
    QString ThemeName() const;
    // The look with the shifts applied; nullopt when the windows keep their plain look.
    std::optional<QPalette> Palette() const;
    QString StyleSheet() const;

protected:
    virtual void changed() {}

private:
    const Skin* current() const;
    QString file_;
    std::optional<Skin> fileSkin_;
    QString building_ = kNoTheme;
    std::optional<Skin> buildingSkin_;
    bool buildingFirst_ = false;
    int hue_ = 0;
    int brightness_ = 0;
};

class TThemeLink : public TThemeSettings {};

class TThemeEngine : public QObject, public TThemeSettings {
    Q_OBJECT
public:
    explicit TThemeEngine(QObject* parent = nullptr);
    ~TThemeEngine() override;

    // Windows the engine skins; a window that is destroyed drops out by itself.
    void AddWindow(QWidget* window);
    void RemoveWindow(QWidget* window);
    bool Skins(const QWidget* window) const;
    // Whole application: every window, dialogs included, takes the look.
    void SetApplicationWide(bool on);
    bool ApplicationWide() const { return applicationWide_; }

    // Shift back to 0 and repaint every skinned window.
    void ResetHue();
    void ResetBrightness();
    // Gives the current look to every target again.
    void Repaint();

    // While one lives, changes repaint nothing; the last one to go repaints once if anything
    // changed. Every look given restyles every control, so a few changes in a row give one.
    class TRepaintHold {
    public:
        explicit TRepaintHold(TThemeEngine& engine) : engine_(engine) { ++engine_.holds_; }
        ~TRepaintHold();
        TRepaintHold(const TRepaintHold&) = delete;
        TRepaintHold& operator=(const TRepaintHold&) = delete;

    private:
        TThemeEngine& engine_;
    };

protected:
    void changed() override { Repaint(); }

private:
    // A look given to a window or to the application; giving the same again is skipped, as
    // each sheet set restyles every widget under it.
    struct TLook {
        QString sheet;
        std::optional<QPalette> palette;
        bool operator==(const TLook&) const = default;
    };
    struct TWindow {
        QPointer<QWidget> widget;
        std::optional<TLook> shown;  // what the window was given last
    };
    static void paint(TWindow& window, const TLook& look);
    TLook look() const;
    std::vector<TWindow> windows_;
    bool applicationWide_ = false;
    // what the application was given last; set while it has the engine's look instead of
    // its own, which is kept here
    std::optional<TLook> applicationShown_;
    QPalette applicationPalette_;
    QString applicationSheet_;
    int holds_ = 0;
    bool repaintHeld_ = false;
};

// The skinned frame of a window: whether it is on, its state, sticking to the screen edges
// and how it is dragged.
class TSkinForm {
public:
    enum TWindowState { kwsNormal, kwsMaximized, kwsMinimized };
    TSkinForm(QWidget* window, TThemeEngine& engine) : window_(window), engine_(engine) {}

    bool Active() const { return active_; }
    // On: the engine skins the window; off: the window keeps the standard look.
    void SetActive(bool on);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // Brings the window back from minimised.
    void Restore() { SetWindowState(kwsNormal); }
    void Repaint();

    int MagnetDistance = 10;
    bool Magnetic = false;
    int DragMode = 2;  // 1 shows contents, 0 the outline, 2 the skin's own

private:
    QPointer<QWidget> window_;
    TThemeEngine& engine_;
    bool active_ = false;
};

// Pop-up options of a menu: its shadow and its animation.
struct TPopupOptions {
    int ShadowSize = 0;
    bool Animation = false;
    QString AnimationEffect;  // "[ FADE ] - Fade", "[ FADE ] - SlideIn", ...
};
// The menu bar's pop-up options become the application's menu effects: a fading effect
// fades, the others slide, off switches both off.
void ApplyMenuEffects(const TPopupOptions& options);

} // namespace theme
