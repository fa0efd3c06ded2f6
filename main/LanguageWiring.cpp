// The main window's side of the interface texts: reading them at start-up, the language
// check with its fallback notice and restart, and the action set's language.
#include "MainForm.h"

#include "LoadStart.h"

#include "editing/richedit/RichActionSet.h"
#include "main/interface/InterfaceTexts.h"
#include "main/language/LanguageFile.h"
#include "main/language/RichActionsLanguage.h"
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"
#include "vcl/Dialogs.h"
#include "richview/ActionTexts.h"
#include "richview/Rulers.h"
#include "win/IniFile.h"
#include "win/Shell.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>


void TMainForm::LanguageHost::ShowWarning(const QString& caption, const QString& text) {
    vcl::MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONWARNING);
}
void TMainForm::LanguageHost::ShowNoticePanel() {
    // Repainted at once and not by a later paint event, so the notice is on screen even if the
    // caller keeps the thread busy.
    form_.Panel11->SetVisible(true);
    if (form_.Panel11->Widget()) form_.Panel11->Widget()->repaint();
}
bool TMainForm::LanguageHost::NoticePanelVisible() const { return form_.Panel11->Visible(); }
void TMainForm::LanguageHost::HideNoticePanel() { form_.Panel11->SetVisible(false); }
void TMainForm::LanguageHost::ClearWorkBuffer() { form_.Editor->clear(); }
void TMainForm::LanguageHost::StartRestartTimer(int intervalMs) {
    // The interval is set before the timer is switched on, so the first tick already follows it.
    form_.Timer2->SetInterval(intervalMs);
    form_.Timer2->SetEnabled(true);
}
bool TMainForm::LanguageHost::CloseMainWindow() {
    // The answer is taken from the window itself: still visible after Close means that it stayed
    // open, and the caller gets false.
    form_.Close();
    return !form_.isVisible();
}
void TMainForm::LanguageHost::StartNewInstance() { win::Shell().RestartSelf(); }

namespace {

// Qt's own texts (standard message-box buttons, file and colour choosers) by pack language.
const char* qtTranslationOf(const QString& packLanguage) {
    if (packLanguage == QLatin1String("Russian")) return "qtbase_ru";
    if (packLanguage == QLatin1String("Ukrainian")) return "qtbase_uk";
    if (packLanguage == QLatin1String("German")) return "qtbase_de";
    if (packLanguage == QLatin1String("Polish")) return "qtbase_pl";
    // A language without a file here leaves Qt with its built-in English texts.
    return nullptr;
}

// Windows character-set numbers as the writing systems a font must cover.
QFontDatabase::WritingSystem writingSystemOf(int charset) {
    switch (charset) {
    case 204: return QFontDatabase::Cyrillic;
    case 161: return QFontDatabase::Greek;
    case 177: return QFontDatabase::Hebrew;
    case 178: return QFontDatabase::Arabic;
    // Any number not listed asks only for a font that covers Latin.
    default: return QFontDatabase::Latin;
    }
}

// The rich-text action set's language, put on the window: its actions, every control that
// shows a pack text, the rulers, Qt's standard texts and the window font's script.
class ActionSetLanguage : public language::IRichActionsLocalizer {
public:
    explicit ActionSetLanguage(TMainForm& form) : form_(form) {}
    const language::ActionPackLanguage& CurrentLanguage() const override {
        // An unknown pack name falls back to the first language in the list, so that list must not
        // be empty.
        const language::ActionPackLanguage* l = language::FindActionPackLanguage(richview::PackLanguage());
        return l ? *l : language::ActionPackLanguages().front();
    }
    void SetLanguage(const language::ActionPackLanguage& language) override {
        richview::SetPackLanguage(QString::fromLatin1(language.name));
        // Static because Button85Click makes a new ActionSetLanguage for each click, while the
        // installed translator has to outlive it and be found again at the next change.
        static QTranslator* qtTexts = nullptr;
        // The old translator is removed before a new one is tried. Going from "German" to a name
        // outside the table removes qtbase_de and installs nothing, so no German button texts
        // linger; a file that fails to load ends the same way.
        if (qtTexts) {
            QCoreApplication::removeTranslator(qtTexts);
            delete qtTexts;
            qtTexts = nullptr;
        }
        if (const char* file = qtTranslationOf(richview::PackLanguage())) {
            auto* t = new QTranslator;
            if (t->load(QString::fromLatin1(file), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(t);
                qtTexts = t;
            } else {
                delete t;
            }
        }
    }
    void SetMainFontCharset(int charset) override {
        const QFontDatabase::WritingSystem ws = writingSystemOf(charset);
        QFont font = form_.font();
        // A font that already covers the script is kept. Otherwise only the family changes, to the
        // first one that covers it, and size and weight stay. With no such family installed the
        // font is left alone.
        if (QFontDatabase::writingSystems(font.family()).contains(ws)) return;
        const QStringList families = QFontDatabase::families(ws);
        if (families.isEmpty()) return;
        font.setFamily(families.front());
        form_.setFont(font);
    }
    void LocalizeActions() override {
        if (form_.rvActions) form_.rvActions->Localize();
        for (QObject* o : form_.findChildren<QObject*>()) {
            const QByteArray source = richview::PackSource(o);
            // Objects without a pack source are passed over. Actions owned by rvActions are
            // skipped too, since they belong to its own Localize call above.
            if (source.isEmpty() || (qobject_cast<QAction*>(o) && o->parent() == form_.rvActions)) continue;
            const QString text = richview::PackText(source.constData());
            // An object has one source text, marked as either hint or caption; the mark decides
            // which property is written, and the other is not touched.
            if (richview::PackSourceIsHint(o)) uitexts::SetText(o, uitexts::Property::Hint, richview::PackHint(text));
            else uitexts::SetText(o, uitexts::Property::Caption, text);
        }
    }
    void LocalizeRulers() override {
        for (richview::TRulerBase* ruler : form_.findChildren<richview::TRulerBase*>()) ruler->Localize();
    }

private:
    TMainForm& form_;
};

} // namespace

// Button30, Button85 and Timer2 must exist before this runs, because they are only wired here;
// Button70 and Panel11 are created here. The central widget's layout must be a QVBoxLayout, as the
// cast below does not check it.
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
    // The selector is tied to the name Panel11 because QLabel is a QFrame too: a plain QFrame rule
    // would also style the label inside.
    frame->setStyleSheet(QStringLiteral("QFrame#Panel11 { background-color: rgb(206, 0, 0); }"));
    auto* label = new QLabel(language::FallbackNoticeText(), frame);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-family: Tahoma; font-size: 8pt;"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label);
    // Index 0 puts the notice above everything else in the window. While hidden it takes up no
    // room in the layout.
    static_cast<QVBoxLayout*>(central->layout())->insertWidget(0, frame);
    Panel11->SetVisible(false);
}

void TMainForm::Button70Click(QObject*) { options::ReserveSave(); }

// A fresh installation starts from the default options text; then the splash runs the first
// half of the start-up.
void TMainForm::ShowStartupSplash() {
    // Only the ini-file exception is absorbed; any other one leaves this method before the splash
    // is made.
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
    // ShowModal has returned, so the splash has already read OptLangAll from the options. Copying
    // it any earlier would hand on the value from before the start-up.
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
    // The check works on LanguageState, so the name goes in before the call and comes back after
    // it, perhaps changed by a fallback. The copies are made before the result is tested because
    // Abort leaves by an exception, and the field and the variable would otherwise disagree with
    // the state.
    LanguageState.OptLangAll = OptLangAll;
    const language::LanguageCheckResult result = language::Button30Click(*languageHost_, LanguageState);
    OptLangAll = LanguageState.OptLangAll;
    Edit9->SetText(OptLangAll);
    if (result == language::LanguageCheckResult::MainFileInvalid) vcl::Abort();
}

// StartRestartTimer arms this timer; its tick hands control back to the language code, which is
// given the form only as the host.
void TMainForm::Timer2Timer(QObject*) { language::Timer2Timer(*languageHost_); }

void TMainForm::Button85Click(QObject*) {
    // Lives for this one call. What has to last, the Qt translator and the texts set on the form,
    // is kept outside it.
    ActionSetLanguage localizer(*this);
    language::Button85Click(OptLangAll, localizer);
}
