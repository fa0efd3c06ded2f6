/*
 * Builds the interface language chooser and carries out a language change, together with the
 * spelling language and thesaurus controls. Picking a language only marks a change as pending by
 * swapping Image3 for Image2; Button3Click then asks, applies all pages, reads the configuration
 * back and renews the texts. UnitState() carries the current file name and the flags that tell
 * other code a change is running. On opening, FormCreateLanguage fills the lists, and a timer
 * started by the first showing triggers a quieter refresh through Button2Click.
 */
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/language/LanguageChoice.h"

#include "main/options/OptionsFile.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "win/Paths.h"

#include <QApplication>
#include <QComboBox>
#include "vcl/CommonDialogs.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace settingsdlg;
using namespace langpage;

namespace {

// The parts are joined without a separator, so ProgramFolder() has to end with one.
QString currentLanguageFile() { return win::ProgramFolder() + UnitState().DlgLanguageFile; }

// Opens the options on each call, so a value written a moment ago by Apply is seen.
QString storedLanguageFile(const QString& fallback) {
    return options::OpenOptions().ReadString(QStringLiteral("Chick"), QStringLiteral("LangAll"), fallback);
}

// The end state of a language change, however the change ends.
class ChangeRestorer {
public:
    explicit ChangeRestorer(SettingsHost& host) : host_(host) {}
    // Runs on each way out of Button3Click once the change has begun: the early return, an
    // exception or the normal end. The two flags are reset before the host is called, so a failing
    // host cannot leave the dialog marked as busy.
    ~ChangeRestorer() {
        DialogUnitState& unit = UnitState();
        unit.DlgLanguageChangeRunning = false;
        unit.OptionsDialogReady = true;
        try {
            host_.SetChecked(QStringLiteral("CheckBox5"), false);
            host_.SetValue(QStringLiteral("LoadViewOptions"), 1000);
        } catch (...) {
            // Unwinding already: the first failure is the one reported.
        }
    }

private:
    SettingsHost& host_;
};

} // namespace

void TOptions_editor::createLanguagePage(QWidget* firstTab) {
    // Never placed in a layout: it holds the folder's language files, and its index follows the
    // current or chosen one.
    FileListBox2 = new vcl::TListBox(this, QStringLiteral("FileListBox2"));
    // The option walk made a value-only chooser; the page shows a real one in its place.
    if (const auto it = controls_.find(QStringLiteral("ComboBox1")); it != controls_.end()) delete it->second;
    ComboBox1 = new vcl::TComboBox(this, QStringLiteral("ComboBox1"), true);
    // The map still points to the chooser just deleted, so its entry must be replaced before
    // anything looks up "ComboBox1".
    controls_[QStringLiteral("ComboBox1")] = ComboBox1;
    if (auto* combo = qobject_cast<QComboBox*>(ComboBox1->Widget())) combo->setEditable(false);
    ComboBox1->OnClick = [this](QObject* s) { ComboBox1AllowChange(s); };
    ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };

    QStyle* style = QApplication::style();
    Image2 = new vcl::TButton(this, QStringLiteral("Image2"), true);
    if (auto* b = qobject_cast<QPushButton*>(Image2->Widget())) {
        b->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
        b->setFlat(true);
    }
    Image2->OnClick = [this](QObject* s) { Button3Click(s); };
    Image2->OnMouseDown = [this](QObject* s, vcl::TMouseButton, vcl::TShiftState, int, int) { Image2MouseDown(s); };
    Image2->OnMouseUp = [this](QObject* s, vcl::TMouseButton, vcl::TShiftState, int, int) { Image2MouseUp(s); };
    Image3 = new vcl::TLabel(this, QStringLiteral("Image3"), true);
    if (auto* l = qobject_cast<QLabel*>(Image3->Widget())) l->setPixmap(style->standardIcon(QStyle::SP_DialogYesButton).pixmap(16, 16));
    // The pressed look is the apply button's own; Image4 keeps the state.
    Image4 = new vcl::TLabel(this, QStringLiteral("Image4"));
    Image4->OnClick = [this](QObject* s) { Button3Click(s); };
    // The starting state is "nothing pending": Image3 alone is visible, which is what
    // LanguageChangePending tests.
    Image2->SetVisible(false);
    Image4->SetVisible(false);

    auto* row = new QWidget(firstTab);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ComboBox1->Widget(), 1);
    layout->addWidget(Image2->Widget());
    layout->addWidget(Image3->Widget());
    auto* tabLayout = static_cast<QVBoxLayout*>(firstTab->layout());
    // The row goes directly below the Lang control, or to the top of the tab when that control has
    // no widget.
    tabLayout->insertWidget(Lang && Lang->Widget() ? tabLayout->indexOf(Lang->Widget()) + 1 : 0, row);

    Button2 = new vcl::TButton(this, QStringLiteral("Button2"));
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button4 = new vcl::TButton(this, QStringLiteral("Button4"));
    Button5 = new vcl::TButton(this, QStringLiteral("Button5"));
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Button4->OnClick = [this](QObject* s) { Button2Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    Button5->OnClick = [this](QObject* s) { Button5Click(s); };
    // Stays off until the dialog is shown; see FormCreateLanguage.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 2, false);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };

    // Spelling page: the language list, and the thesaurus file's two buttons.
    if (auto* spelling = static_cast<vcl::TComboBox*>(Control(QStringLiteral("SeSkinComboBox1")))) {
        spelling->Items().Assign(SpellingLanguageNames());
        // Typing is ruled out, so a name picked here is one that SpellingIdentifierFor can
        // resolve.
        if (auto* combo = qobject_cast<QComboBox*>(spelling->Widget())) combo->setEditable(false);
        spelling->SetCaption(QStringLiteral("Russian"));
        spelling->OnChange = [this](QObject* s) { SeSkinComboBox1Change(s); };
    }
    SpeedButton2 = new vcl::TButton(this, QStringLiteral("SpeedButton2"), true);
    SpeedButton3 = new vcl::TButton(this, QStringLiteral("SpeedButton3"), true);
    SpeedButton2->SetCaption(QStringLiteral("..."));
    SpeedButton3->SetCaption(QStringLiteral("X"));
    SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
    if (vcl::TControl* thesaurus = Control(QStringLiteral("SeSkinEdit14")); thesaurus && thesaurus->Widget())
        if (QWidget* parentRow = thesaurus->Widget()->parentWidget())
            if (auto* rowLayout = qobject_cast<QHBoxLayout*>(parentRow->layout())) {
                rowLayout->addWidget(SpeedButton2->Widget());
                rowLayout->addWidget(SpeedButton3->Widget());
            }
    // The second argument is ignored, as the pattern is already part of the filter. A cancelled
    // dialog gives an empty string, which SpeedButton2Click takes as no choice.
    ChooseThesaurusFile = [this](const QString& filter, const QString&) {
        // "Name|*.ext" as the file dialog spells it.
        const QStringList parts = filter.split(QLatin1Char('|'));
        // Qt wants the pattern in parentheses: "Name|*.adt" becomes "Name (*.adt)". A filter that
        // does not split into exactly two parts is passed on unchanged.
        const QString qtFilter = parts.size() == 2 ? parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')') : filter;
        return vcl::GetOpenFileName(this, QString(), win::ProgramFolder(), qtFilter).value_or(QString());
    };
}

void TOptions_editor::FormCreateLanguage() {
    PointFileListBox2(UnitState().DlgLanguageFile);
    Button5->Click();
    // The text refresh counts from the showing: before it the user has set nothing that its
    // Apply could store.
    OnShow = [this, shown = OnShow](QObject* s) {
        if (shown) shown(s);
        Timer1->SetEnabled(true);
    };
}

// Button3Click clears OptionsDialogReady while it works, so this cannot start a second change
// inside a running one.
void TOptions_editor::ApplyPendingLanguage() {
    if (UnitState().OptionsDialogReady && LanguageChangePending()) Button3->Click();
}

// The visibility of Image3 is itself the pending flag. Before the page is built Image3 is null and
// nothing is pending.
bool TOptions_editor::LanguageChangePending() const { return Image3 && !Image3->Visible(); }

// The folder is read again each time, so files added or removed since show up. A name that is not
// in the list leaves nothing selected.
void TOptions_editor::PointFileListBox2(const QString& fileName) {
    FileListBox2->Items().Assign(ListLanguageFiles(win::ProgramFolder()));
    FileListBox2->SetItemIndex(FileListBox2->Items().IndexOf(fileName));
}

void TOptions_editor::Button5Click(QObject*) {
    ComboBox1->Items().Assign(FileListBox2->Items().ToStringList());
    // A single blank stands in for a missing entry, so the chooser then looks empty.
    const QString stored = storedLanguageFile(QStringLiteral(" "));
    ComboBox1->SetCaption(stored);
    FileListBox2->SetItemIndex(FileListBox2->Items().IndexOf(stored));
}

void TOptions_editor::ComboBox1AllowChange(QObject*) {
    Image2->SetVisible(true);
    Image3->SetVisible(false);
}

// Passes the choice to the main window's Edit9 and stores nothing in the options file itself; that
// is left to the apply step.
void TOptions_editor::ComboBox1Change(QObject*) {
    const QString chosen = ComboBox1->Caption();
    FileListBox2->SetItemIndex(FileListBox2->Items().IndexOf(chosen));
    host_.SetText(QStringLiteral("Edit9"), chosen);
}

void TOptions_editor::Image2MouseDown(QObject*) { Image4->SetVisible(true); }

void TOptions_editor::Image2MouseUp(QObject*) { Image4->SetVisible(false); }

// Carries out the pending change. Up to the confirmation an Abort leaves everything untouched;
// after it the restorer resets the flags however the method ends.
void TOptions_editor::Button3Click(QObject*) {
    // The change applies every page: a refused field stops it before anything is asked.
    if (!CheckNumberFields()) vcl::Abort();
    DialogUnitState& unit = UnitState();
    const bool front = host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0;
    // Read while the old language is still current: the questions must appear in it, and the
    // untitled caption must be built from the old name to match the window's.
    const ChangeTexts before = ReadChangeTexts(currentLanguageFile());
    if (!Box(QStringLiteral("CheckBox24"))->Checked() &&
        vcl::MessageBox(before.confirm, before.caption, vcl::MB_YESNO | vcl::MB_ICONINFORMATION, front) != vcl::IDYES)
        vcl::Abort();

    unit.OptionsDialogReady = false;
    unit.DlgLanguageChangeRunning = true;
    // Must live to the end of the method, since its destructor is what ends the running state. It
    // is built right after the flags are set, so no exit in between can miss it.
    const ChangeRestorer restorer(host_);
    host_.SetChecked(QStringLiteral("CheckBox5"), true);

    switch (OpenDocumentStepFor(host_.Caption(), UntitledCaptionFor(before.untitledName),
                                Box(QStringLiteral("SeSkinCheckBox11"))->Checked())) {
    case OpenDocumentStep::Untitled:
        // Kept so that the end of the method can recognise the untitled window and rename it in
        // the new language.
        UntitledCaption() = host_.Caption();
        break;
    case OpenDocumentStep::Ask:
        host_.PlayQuestionSound();
        // Here No means carry on: the text offers Yes to leave and No to ignore the open document.
        // Any answer but No ends the change, with the restorer resetting the flags and the choice
        // still marked as pending.
        if (vcl::MessageBox(before.openDocument, before.caption, vcl::MB_YESNO | vcl::MB_ICONINFORMATION, front) != vcl::IDNO)
            return;
        break;
    case OpenDocumentStep::GoOn:
        break;
    }

    // "1" in this caption is the mark that a restart is needed.
    Button15->SetCaption(QStringLiteral("1"));
    host_.SetValue(QStringLiteral("LoadViewOptions"), 0);
    // The order matters: the pages are written first, then the configuration is read back. Only
    // after that can currentLanguageFile() name the new file, which the second ReadChangeTexts
    // relies on.
    SeSkinButton1Click(this);
    ReadConfiguration223();
    ReadConfigurationla();
    const ChangeTexts after = ReadChangeTexts(currentLanguageFile());
    LngGeneralLang = after.lang;

    if (Box(QStringLiteral("CheckBox6"))->Checked()) {
        vcl::TControl* name = Control(QStringLiteral("SeSkinComboBox1"));
        vcl::TControl* identifier = Control(QStringLiteral("SeSkinEdit12"));
        // With "Deutsch" as the new language, Russian/ltRussian becomes German/ltGerman; a
        // language without a spelling counterpart keeps the name shown. The controls and the
        // options file get the same pair.
        const SpellingChoice choice = SpellingChoiceAfterChange(LngGeneralLang, {name->Caption(), identifier->Caption()});
        name->SetCaption(choice.name);
        identifier->SetCaption(choice.identifier);
        win::TIniFile ini = options::OpenOptions();
        WriteSpellingLanguage(ini, choice);
    }

    ApplyDialogTexts(true);

    host_.ShowProtectionPicture();
    {
        // Opened only now, so it sees what the apply step and the spelling choice have written. A
        // missing hot key reads as 0, a missing protection entry as off.
        const win::TIniFile ini = options::OpenOptions();
        const std::pair<const char*, const char*> hotKeys[] = {
            {"timest", "OptHotKeyTimest"}, {"datast", "OptHotKeyDatast"}, {"timadatst", "OptHotKeyTimadatst"},
            {"tablsimb", "OptHotKeyTablsimb"}, {"svethtml", "OptHotKeySvethtml"}};
        for (const auto& [key, copy] : hotKeys)
            host_.SetValue(QString::fromLatin1(copy), ini.ReadInteger(QStringLiteral("hot_key"), QString::fromLatin1(key), 0));
        const std::pair<const char*, const char*> protection[] = {
            {"CheckBox14", "Sek_Dir"},          {"CheckBox7", "Des_SekFile"},      {"CheckBox10", "Des_SekFile_MSOF"},
            {"CheckBox11", "Des_SekFile_GRF"}, {"CheckBox12", "Des_SekFile_MED"}, {"CheckBox13", "Des_SekFile_SYS"}};
        for (const auto& [box, key] : protection)
            if (vcl::TCheckBox* b = Box(QString::fromLatin1(box)))
                b->SetChecked(ini.ReadBool(QStringLiteral("Chick"), QString::fromLatin1(key), false));
    }
    ShowProtectionStatus();

    PointFileListBox2(storedLanguageFile(QString()));
    // Captions the built-in file type buttons again, as their texts come from the language file
    // too.
    if (auto* button6 = findChild<vcl::TButton*>(QStringLiteral("Button6"))) button6->Click();
    // Renames only a window that still bears the kept caption: with the name going from "Document"
    // to "Dokument", just that part changes and the suffix stays. The application title is set
    // afterwards because it copies the result.
    if (host_.Caption() == UntitledCaption()) host_.SetCaption(UntitledCaptionFor(after.untitledName));
    vcl::Application().Title = host_.Caption();
}

// The quiet counterpart of Button3Click: no question, no restart mark and no change flags.
// FirstBadField gives null when all numbers are good, and only then are the pages applied; the
// configuration is read back either way.
void TOptions_editor::Button2Click(QObject*) {
    // The refresh after opening asks nothing: a stored number out of range waits for the
    // user's own Apply, which names it.
    if (!FirstBadField(CurrentValues())) SeSkinButton1Click(this);
    ReadConfiguration223();
    ReadConfigurationla();
    ApplyDialogTexts(false);
    if (auto* button6 = findChild<vcl::TButton*>(QStringLiteral("Button6"))) button6->Click();
}

void TOptions_editor::Timer1Timer(QObject*) {
    // Switched off first, which makes the timer fire once per showing even if the refresh takes
    // longer than its interval.
    Timer1->SetEnabled(false);
    // Closed again before the refresh came due: nothing may be stored any more.
    if (!isVisible()) return;
    Button4->Click();
}

// Brings the dialog and the main window in line with the values in UnitState(). Only a real
// language change passes true, which also makes the main window reload its texts.
void TOptions_editor::ApplyDialogTexts(bool languageChange) {
    DialogUnitState& unit = UnitState();
    PointFileListBox2(unit.DlgLanguageFile);
    if (vcl::TControl* edit1 = Control(QStringLiteral("Edit1"))) edit1->SetCaption(unit.DlgThemeFile);
    applyTexts();
    host_.SetValue(QStringLiteral("Editor.Color"), unit.DlgBackgroundColour);
    host_.SetValue(QStringLiteral("Ruler.Color"), unit.DlgRulerColour);
    const std::pair<const char*, int> colours[] = {
        {"AHMColorCombo1", unit.DlgBackgroundColour}, {"AHMColorCombo2", unit.DlgRulerColour}, {"AHMColorCombo3", unit.DlgStatusBarColour}};
    // The colour controls carry their value as the decimal text of the colour number.
    for (const auto& [combo, colour] : colours)
        if (vcl::TControl* c = Control(QString::fromLatin1(combo))) c->SetCaption(QString::number(colour));
    host_.SetText(QStringLiteral("Edit9"), storedLanguageFile(QStringLiteral(" ")));
    if (languageChange) {
        host_.ReloadInterfaceTexts();
        // The window's re-read reaches children of the same names; the dialog's keep theirs.
        applyTexts();
    }
    Image2->SetVisible(false);
    Image4->SetVisible(false);
    // With Image3 visible again LanguageChangePending() turns false, so ApplyPendingLanguage does
    // not repeat the change.
    Image3->SetVisible(true);
    host_.SetValue(QStringLiteral("SeForm1.MagnetDistance"), unit.DlgMagnetDistance);
    if (vcl::TControl* magnet = Control(QStringLiteral("SeSkinEdit11"))) magnet->SetCaption(QString::number(unit.DlgMagnetDistance));
    PointFileListBox2(unit.DlgLanguageFile);
}

// The identifier follows the chosen name; a name outside the list leaves the previous identifier
// in place.
void TOptions_editor::SeSkinComboBox1Change(QObject*) {
    if (const auto id = SpellingIdentifierFor(Control(QStringLiteral("SeSkinComboBox1"))->Caption()))
        Control(QStringLiteral("SeSkinEdit12"))->SetCaption(*id);
}

void TOptions_editor::SpeedButton2Click(QObject*) {
    const QString chosen = ChooseThesaurusFile(QStringLiteral("Словарь Тезауруса|*.adt"), QStringLiteral("*.adt"));
    // A cancelled choice changes nothing. Otherwise dialog and main window both get the path, and
    // a restart is marked.
    if (chosen.isEmpty()) return;
    Control(QStringLiteral("SeSkinEdit14"))->SetCaption(chosen);
    host_.SetText(QStringLiteral("SeSkinEdit14"), chosen);
    Button15->SetCaption(QStringLiteral("1"));
}

void TOptions_editor::SpeedButton3Click(QObject*) { Control(QStringLiteral("SeSkinEdit14"))->SetCaption(QString()); }
