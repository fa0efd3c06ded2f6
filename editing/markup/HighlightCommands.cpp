// Colouring commands on the work buffer: markup, links, program keywords.
#include "main/MainForm.h"

#include "Highlighting.h"
#include "main/options/OptionsFile.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

#include <QApplication>
#include <QPalette>
#include <QTextEdit>

void TMainForm::createColouringCommands() {
    Button32 = new vcl::TButton(this, QStringLiteral("Button32"));
    Button32->OnClick = [this](QObject* s) { Button32Click(s); };
    Timer16->OnTimer = [this](QObject* s) { Timer16Timer(s); };

    CustomItem46 = new vcl::TMenuItem(this, QStringLiteral("CustomItem46"), QStringLiteral("Highlighting"));
    // Makes one entry of the submenu. The routine is copied into the handler, so it outlives this
    // call, and the entry is returned for the form's field.
    const auto item = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* m = new vcl::TMenuItem(CustomItem46, QString::fromLatin1(name), QString::fromLatin1(caption));
        m->OnClick = [run](QObject*) { run(); };
        CustomItem46->Add(m);
        return m;
    };
    // This entry only starts Timer16. The work follows on its tick: Timer16Timer presses Button32,
    // whose handler does the colouring. Action27 below takes the same way.
    CustomItem47 = item("CustomItem47", "HTML", [this] { Timer16->SetEnabled(true); });
    CustomItem43 = item("CustomItem43", "URL", [this] { CustomItem43Click(CustomItem43); });
    CustomItem55 = item("CustomItem55", "Code", [this] { CustomItem55Click(CustomItem55); });
    FormatMenu->Add(CustomItem46);
    CustomItem46->SetVisible(false);  // reached through the hot keys
    Action27 = new vcl::TAction(this, QStringLiteral("Action27"), QStringLiteral("HTML"));
    Action27->OnExecute = [this](QObject*) { Timer16->SetEnabled(true); };
    // The hot key is read once, while the commands are created.
    Action27->SetShortCut(options::ReadInt(options::OpenOptions(), options::OptionId::HotKeySvethtml));
    Action27->AttachTo(this);
}

// Any answer but Yes counts as a refusal, so the callers then leave the text as it is.
bool TMainForm::colouringConfirmed() {
    const int answer = vcl::MessageBox(LngSecurity3, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION,
                                       options::ReadBool(options::OpenOptions(), options::OptionId::PorametrBringToFront));
    return answer == vcl::IDYES;
}

// Frame shared by the colouring commands: it loads the colours, shows the wait panel, runs the
// given routine and cleans up. The colours must be read before the routine is called, because the
// routines take them from the OptWABColor fields when they run, not when they are made.
void TMainForm::runColouring(bool markActive, const std::function<void()>& colour) {
    const win::TIniFile ini = options::OpenOptions();
    OptWABColor1 = options::ReadInt(ini, options::OptionId::WABColor1);
    OptWABColor2 = options::ReadInt(ini, options::OptionId::WABColor2);
    OptWABColor3 = options::ReadInt(ini, options::OptionId::WABColor3);
#ifdef ORVIK_EDITING_AREA
    if (markActive) HighlightingActive = true;
#endif
    setNamedText("Panel5", LngMenu137);
    setNamedVisible("Panel5", true);
    if (OptSaundInfoCompress) PlayWaveResource(QStringLiteral("INFO_COMPR"));
    // Whatever happens, the flag and the wait panel do not outlive the run.
    struct Restore {
        TMainForm* form;
        bool markActive;
        ~Restore() {
            form->setNamedVisible("Panel5", false);
#ifdef ORVIK_EDITING_AREA
            if (markActive) form->HighlightingActive = false;
#endif
            form->Editor->setTextColor(Qt::black);
        }
    } restore{this, markActive};
    // Repainting stays off while many ranges are formatted. Locals are destroyed in reverse order,
    // so updates are switched on again first, and then the panel is hidden and the flag and text
    // colour are reset.
    Editor->setUpdatesEnabled(false);
    struct Resume {
        QTextEdit* editor;
        ~Resume() { editor->setUpdatesEnabled(true); }
    } resume{Editor};
    colour();
    // The selection has to go before the guard sets the text colour to black: setTextColor applies
    // to selected text, and would paint over the fresh colours there.
    QTextCursor c = Editor->textCursor();
    c.clearSelection();
    Editor->setTextCursor(c);
}

void TMainForm::Timer16Timer(QObject*) {
    // Stopping the timer first makes it fire once per request; otherwise the colouring would start
    // again at each interval.
    Timer16->SetEnabled(false);
    Button32->Click();
}

void TMainForm::Button32Click(QObject*) {
    // The question is asked only when the WAB1 option is on; the URL and keyword commands ask
    // regardless of it.
    if (options::ReadBool(options::OpenOptions(), options::OptionId::WAB1) && !colouringConfirmed()) return;
    runColouring(true, [this] {
        markup::HighlightMarkup(*Editor->document(), vcl::ColorToQColor(OptWABColor1), vcl::ColorToQColor(OptWABColor2),
                                vcl::ColorToQColor(OptWABColor3));
    });
}

void TMainForm::CustomItem43Click(QObject*) {
    if (!colouringConfirmed()) return;
    runColouring(true, [this] {
        markup::HighlightUrls(*Editor->document(), vcl::ColorToQColor(OptWABColor1),
                              QApplication::palette().color(QPalette::WindowText));
    });
}

void TMainForm::CustomItem55Click(QObject*) {
    if (!colouringConfirmed()) return;
    // Passing false leaves HighlightingActive as it was, unlike the other two colourings.
    runColouring(false, [this] { markup::HighlightKeywords(*Editor->document()); });
}
