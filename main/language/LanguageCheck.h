#pragma once
// The language check: a language file without "General" "Lang" counts as missing; the
// program then falls back to the main file and restarts itself four seconds later.
#include <QString>

namespace language {

// What the check needs of the main window.
class ILanguageCheckHost {
public:
    virtual ~ILanguageCheckHost() = default;
    // A message box with a warning icon and an OK button.
    virtual void ShowWarning(const QString& caption, const QString& text) = 0;
    // The notice panel `Panel11`: shown and repainted at once.
    virtual void ShowNoticePanel() = 0;
    virtual bool NoticePanelVisible() const = 0;
    virtual void HideNoticePanel() = 0;
    // Empties the work buffer `Editor` (not the document).
    virtual void ClearWorkBuffer() = 0;
    // Switches `Timer2` on with this interval.
    virtual void StartRestartTimer(int intervalMs) = 0;
    // The main window's normal close path, save question included; false when the user
    // kept the window open.
    virtual bool CloseMainWindow() = 0;
    // Starts the program's own file again, detached.
    virtual void StartNewInstance() = 0;
};

inline constexpr int kRestartDelayMs = 4000;
inline constexpr char kMissingMainFileCaption[] = "Внимание/Warning";

// The warning shown when the main file itself is missing or invalid.
QString MissingMainFileText();
// The label text of the notice panel `Panel11`.
QString FallbackNoticeText();

struct LanguageCheckState {
    QString OptLangAll;      // the current language file's bare name
    QString LangCheckValue;  // "General" "Lang" of that file as last read
};

enum class LanguageCheckResult {
    Valid,            // the file names a language
    FellBack,         // the options now name the main file; the restart timer runs
    MainFileInvalid,  // warning shown; the caller ends its handler with the silent abort
};

// `TMainForm.Button62Click`: "General" "Lang" of the current file (default empty).
void Button62Click(LanguageCheckState& state);
// `TMainForm.Button61Click`: the check with fallback. The writes go to the options file and
// may throw win::EIniFileException.
LanguageCheckResult Button61Click(ILanguageCheckHost& host, LanguageCheckState& state);
// `TMainForm.Button30Click`: Button62Click, then Button61Click.
LanguageCheckResult Button30Click(ILanguageCheckHost& host, LanguageCheckState& state);
// `TMainForm.Timer2Timer`: one tick of the restart timer. Nothing happens while the
// notice panel is hidden, so only the first tick after the fallback restarts.
void Timer2Timer(ILanguageCheckHost& host);

} // namespace language
