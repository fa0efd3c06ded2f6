#pragma once
// What the settings dialog reaches of the main window, by the main window's control names.
// The base class only keeps state, so a window that lacks a control still answers; the
// main window overrides the names it has real controls for.
#include "theme/ThemeEngine.h"
#include "vcl/Controls.h"

#include <QString>
#include <QStringList>

#include <map>

namespace settingsdlg {

class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // Check boxes and radio buttons; setting one runs its click handler when it changes.
    virtual bool Checked(const QString& control) const { return state(checks_, control, false) == 1; }
    virtual void SetChecked(const QString& control, bool on) { checks_[control] = on ? 1 : 0; }
    // Panels and bars: "RzSizePanel1", "Panel3", "Panel6", "StatusBar", "Panel18", ...
    virtual bool Visible(const QString& control) const { return state(visible_, control, true) == 1; }
    virtual void SetVisible(const QString& control, bool on) { visible_[control] = on ? 1 : 0; }
    // Edits and other texts: "Edit9", "Edit21", "Edit23", "SeSkinEdit14", "Button46", ...;
    // also "ProtectedExtensions", "SupportedExtensions" and "SupportedTypesCount".
    virtual QString Text(const QString& control) const {
        const auto it = texts_.find(control);
        return it == texts_.end() ? QString() : it->second;
    }
    virtual void SetText(const QString& control, const QString& text) { texts_[control] = text; }
    // Numbers: in-memory option copies ("OptUseSSL2", ...), item indexes, colours, intervals,
    // "ProtectedTypesCount".
    virtual int Value(const QString& name) const { return state(values_, name, 0); }
    virtual void SetValue(const QString& name, int value) { values_[name] = value; }
    // "avto22", "Timer18", "Timer20"; null when the window has none.
    virtual vcl::TTimer* Timer(const QString&) { return nullptr; }

    virtual QStringList FontNames() const { return {}; }
    // The lines of the window's five protection lists (".ext", lower case).
    virtual QStringList ProtectionLines() const { return {}; }
    virtual int ClientWidth() const { return 0; }
    virtual int ClientHeight() const { return 0; }
    virtual QString Caption() const { return {}; }

    // Routines of the main window.
    virtual void EnabledAutosave() { texts_[QStringLiteral("AutosaveGlyph")] = QStringLiteral("E_AUTOSAVE"); }
    virtual void DesabledAutosave() { texts_[QStringLiteral("AutosaveGlyph")] = QStringLiteral("D_AUTOSAVE"); }
    virtual void SelectionChange() {}
    virtual void ShowProtectionGlyph(const QString& glyph, const QString& hint) {
        texts_[QStringLiteral("RzGlyphStatus")] = glyph;
        texts_[QStringLiteral("RzGlyphStatus.Hint")] = hint;
    }
    // Gives a shortcut code to the action or menu item of that name.
    virtual void SetShortCut(const QString& target, int code) { values_[QStringLiteral("ShortCut.") + target] = code; }
    // Full paths of the recent-file menu items, in list order (at most ten).
    virtual QStringList RecentFiles() const { return recent_; }
    // Empties the window's recent-file list, rebuilds its menu items and captions them "none".
    virtual void ClearRecentFiles() { recent_.clear(); }
    // Clicks a hidden button of the window: "Button52" (restart), "Button97" (takes the file
    // name in "Edit45"), ...; the base only counts the clicks.
    virtual void ClickButton(const QString& control) { ++values_[QStringLiteral("Clicked.") + control]; }
    virtual void RebuildSymbolsMenu() {}  // Button95
    virtual void SaveWindowOptions() {}   // Button2: the options kept in the window's own controls
    // Language change.
    virtual void SetCaption(const QString&) {}
    virtual void ReloadInterfaceTexts() {}   // Button3: texts, menus, hints and shortcuts from "LangAll"
    virtual void ShowProtectionPicture() {}  // Button26
    virtual void PlayQuestionSound() {}      // the sound file named by Edit29, without waiting

    // The window's theme link, theme engine and skinned form (TeThemeLink1, TeThemeEngine1,
    // SeForm1) and the pop-up options of its menus "TeMenuBar1", "SeSkinPopupMenu1" and
    // "TePopupMenu3". The base keeps its own, which skin no window.
    virtual theme::TThemeLink& ThemeLink() { return themeLink_; }
    virtual theme::TThemeEngine& ThemeEngine() { return themeEngine_; }
    virtual theme::TSkinForm& SkinForm() { return skinForm_; }
    virtual theme::TPopupOptions& PopupOptions(const QString& menu) { return popups_[menu]; }
    // Tool bars, font boxes and side panels paint themselves with the skin again.
    virtual void RefreshSkinnedControls() { ++values_[QStringLiteral("SkinRefreshes")]; }

protected:
    static int state(const std::map<QString, int>& m, const QString& k, int fallback) {
        const auto it = m.find(k);
        return it == m.end() ? fallback : it->second;
    }
    std::map<QString, int> checks_;
    std::map<QString, int> visible_;
    std::map<QString, QString> texts_;
    std::map<QString, int> values_;
    QStringList recent_;
    theme::TThemeLink themeLink_;
    theme::TThemeEngine themeEngine_;
    theme::TSkinForm skinForm_{nullptr, themeEngine_};
    std::map<QString, theme::TPopupOptions> popups_;
};

} // namespace settingsdlg
