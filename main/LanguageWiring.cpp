// The main window's side of the interface texts: reading them at start-up, the language
// check with its fallback notice and restart, and the action set's language.
#include "MainForm.h"

#include "LoadStart.h"

#include "main/language/LanguageFile.h"
#include "main/language/RichActionsLanguage.h"
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"
#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Shell.h"

#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>


void TMainForm::LanguageHost::ShowWarning(const QString& caption, const QString& text) {
    vcl::MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONWARNING);
}
void TMainForm::LanguageHost::ShowNoticePanel() {
    form_.Panel11->SetVisible(true);
    if (form_.Panel11->Widget()) form_.Panel11->Widget()->repaint();
}
bool TMainForm::LanguageHost::NoticePanelVisible() const { return form_.Panel11->Visible(); }
void TMainForm::LanguageHost::HideNoticePanel() { form_.Panel11->SetVisible(false); }
void TMainForm::LanguageHost::ClearWorkBuffer() { form_.Editor->clear(); }
void TMainForm::LanguageHost::StartRestartTimer(int intervalMs) {
    form_.Timer2->SetInterval(intervalMs);
    form_.Timer2->SetEnabled(true);
}
bool TMainForm::LanguageHost::CloseMainWindow() {
    form_.Close();
    return !form_.isVisible();
}
void TMainForm::LanguageHost::StartNewInstance() { win::Shell().RestartSelf(); }

namespace {
// The action set's language until the rich-text layer takes it over.
class ActionSetLanguage : public language::IRichActionsLocalizer {
public:
    const language::ActionPackLanguage& CurrentLanguage() const override {
        return current_ ? *current_ : language::ActionPackLanguages().front();
    }
    void SetLanguage(const language::ActionPackLanguage& language) override { current_ = &language; }
    void SetMainFontCharset(int) override {}
    void LocalizeActions() override {}
    void LocalizeRulers() override {}

private:
    const language::ActionPackLanguage* current_ = nullptr;
};
ActionSetLanguage& actionSetLanguage() {
    static ActionSetLanguage l;
    return l;
}
} // namespace

void TMainForm::createLanguageControls(QWidget* central) {
    languageHost_ = std::make_unique<LanguageHost>(*this);
    Button30->OnClick = [this](QObject* s) { Button30Click(s); };
    Button85->OnClick = [this](QObject* s) { Button85Click(s); };
    Button70 = new vcl::TButton(this, QStringLiteral("Button70"));
    Button70->SetCaption(QStringLiteral("Reserve. save"));
    Button70->OnClick = [this](QObject* s) { Button70Click(s); };
    Timer2->OnTimer = [this](QObject* s) { Timer2Timer(s); };

    Panel11 = new vcl::TPanel(this, QStringLiteral("Panel11"), true);
    auto* frame = static_cast<QFrame*>(Panel11->Widget());
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("QFrame#Panel11 { background-color: rgb(206, 0, 0); }"));
    auto* label = new QLabel(language::FallbackNoticeText(), frame);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-family: Tahoma; font-size: 8pt;"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label);
    static_cast<QVBoxLayout*>(central->layout())->insertWidget(0, frame);
    Panel11->SetVisible(false);
}

void TMainForm::Button70Click(QObject*) { options::ReserveSave(); }

// A fresh installation starts from the default options text; then the splash runs the first
// half of the start-up.
void TMainForm::ShowStartupSplash() {
    try {
        Button70->Click();
    } catch (const win::EIniFileException&) {
        // An options file that cannot be written: the splash tells the user and the start
        // goes on with the defaults.
    }
    {
        TLoad_Start splash(this);
        splash.ShowModal();
    }
    Edit9->SetText(OptLangAll);
    LanguageState.OptLangAll = OptLangAll;
}

// The creation handler's step: every text, hint and shortcut, the open dialog's filter.
void TMainForm::ApplyInterfaceTexts() {
    ApplyTextTable(TextPass::Full);
    ApplyShortCuts(ShortCutPass::Startup);
    ApplyOptionSettings(OptionsPass::Startup);
    ApplyOpenDialogFilter();
}

void TMainForm::Button30Click(QObject*) {
    LanguageState.OptLangAll = OptLangAll;
    const language::LanguageCheckResult result = language::Button30Click(*languageHost_, LanguageState);
    OptLangAll = LanguageState.OptLangAll;
    Edit9->SetText(OptLangAll);
    if (result == language::LanguageCheckResult::MainFileInvalid) vcl::Abort();
}

void TMainForm::Timer2Timer(QObject*) { language::Timer2Timer(*languageHost_); }

void TMainForm::Button85Click(QObject*) { language::Button85Click(OptLangAll, actionSetLanguage()); }
