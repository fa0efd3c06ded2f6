// The Skins and Visualization pages of the settings dialog: skin list, built-in themes, hue
// and brightness, skin scope, menu shadow and animation, colours. Most choices act on the
// main window at once as a preview; Apply stores them.
#include "settings/dialog/OptionsEditor.h"

#include "main/options/OptionsFile.h"
#include "settings/dialog/core/OptionsModel.h"
#include "vcl/CommonDialogs.h"
#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settingsdlg;

namespace {

// The leading asterisk cannot occur in a Windows file name, so these two entries cannot collide
// with a skin file in the list. Button20Click appends them and FileListBox1MouseUp compares the
// chosen text with the same constants, so the wording may change here without touching either
// method.
const QString kFlatEntry = QStringLiteral("*Default (Flat)");
const QString kOfficeXPEntry = QStringLiteral("*Default (Office XP)");
// QDir matches these masks without regard to case unless told otherwise, so SAMPLE.XSKN is listed
// too.
const QStringList kSkinMasks = {QStringLiteral("*.xskn"), QStringLiteral("*.uskn"), QStringLiteral("*.kskn"),
                                QStringLiteral("*.myskin"), QStringLiteral("*.mskn"), QStringLiteral("*.theme")};

// Dialog button -> the main window's button of the same effect (the two windows give
// "none" and "slide" each other's names).
struct AnimationPair {
    const char* dialog;
    const char* mainWindow;
};
constexpr AnimationPair kAnimationPairs[] = {
    {"SeSkinRadioButton6", "SeSkinRadioButton4"}, {"SeSkinRadioButton4", "SeSkinRadioButton6"},
    {"SeSkinRadioButton3", "SeSkinRadioButton3"}, {"SeSkinRadioButton5", "SeSkinRadioButton5"},
    {"RadioButton1", "RadioButton1"},             {"RadioButton2", "RadioButton2"},
    {"RadioButton3", "RadioButton3"},             {"RadioButton4", "RadioButton4"},
};

// Looks a message up in the language file that is current at the moment of the call and falls back
// to builtIn when the key is absent. The file name is joined straight onto ProgramFolder(), which
// therefore has to end with a separator. Section and key are ASCII, but builtIn may hold Cyrillic
// text and so is decoded as UTF-8.
QString languageText(const char* section, const char* key, const char* builtIn) {
    const win::TIniFile lang(win::ProgramFolder() + UnitState().DlgLanguageFile);
    return lang.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

// Returns the layout inside a page's scroll area, or null when any link of the chain is absent: no
// such page, a page that is not a QScrollArea, no inner widget, or a layout that is not a
// QVBoxLayout. qobject_cast passes a null pointer through, so the caller needs a single test.
QVBoxLayout* pageLayout(QStackedWidget* notebook, int page) {
    auto* scroll = qobject_cast<QScrollArea*>(notebook->widget(page));
    return scroll && scroll->widget() ? qobject_cast<QVBoxLayout*>(scroll->widget()->layout()) : nullptr;
}

} // namespace

// Creates the controls that these two pages need beyond those already found through Control(),
// places them and connects the handlers. It has to run before FormCreateSkins, which uses the
// list, the label and the theme buttons without testing them.
void TOptions_editor::createSkinsPages() {
    // FileListBox1 doubles as the "already built" mark. It is assigned after both page layouts
    // have been found, so a call that came too early leaves nothing behind and can be repeated.
    if (FileListBox1) return;  // built once
    QVBoxLayout* skins = pageLayout(notebook_, 1);
    QVBoxLayout* visual = pageLayout(notebook_, 2);
    if (!skins || !visual) return;

    Label67 = new vcl::TLabel(this, QStringLiteral("Label67"), true);
    FileListBox1 = new vcl::TListBox(this, QStringLiteral("FileListBox1"), true);
    Edit28 = new vcl::TEdit(this, QStringLiteral("Edit28"));
    Button20 = new vcl::TButton(this, QStringLiteral("Button20"), true);
    Button20->SetCaption(QStringLiteral("Update the list"));
    Label89 = new vcl::TLabel(this, QStringLiteral("Label89"), true);
    Label89->SetCaption(QStringLiteral("Автоприменение..."));
    Label89->SetVisible(false);
    // The label and the list go to the top of whatever the page already holds. The stretch factor
    // of 1 gives the list the spare height, and the button row follows at position 2.
    skins->insertWidget(0, Label67->Widget());
    skins->insertWidget(1, FileListBox1->Widget(), 1);
    SpeedButton1 = new vcl::TButton(this, QStringLiteral("SpeedButton1"), true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button20->Widget());
    buttons->addWidget(SpeedButton1->Widget());
    buttons->addWidget(Label89->Widget());
    buttons->addStretch(1);
    skins->insertLayout(2, buttons);
    // The stored skin file is a value, not something to edit.
    if (vcl::TControl* edit1 = Control(QStringLiteral("Edit1")); edit1 && edit1->Widget()) {
        // Edit1 must go on existing while hidden: the list and the file dialog both write the
        // chosen skin path into it. The whole row is hidden when the parent has a horizontal
        // layout, which takes the label along; with another kind of parent only the box is hidden,
        // so that the rest of the page stays visible.
        QWidget* row = edit1->Widget()->parentWidget();
        // A labelled box sits in a row of its own with its label.
        if (row && row->layout() && qobject_cast<QHBoxLayout*>(row->layout())) row->hide();
        else edit1->Widget()->hide();
    }

    // A spin button beside a number box: steps the number within its range.
    const auto spin = [this](const QString& name, const QString& editName, int low, int high) {
        auto* panel = new vcl::TPanel(this, name, true);
        auto* layout = new QHBoxLayout(panel->Widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const int step : {1, -1}) {
            auto* arrow = new QToolButton(panel->Widget());
            arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            // The arrow outlives this call, so everything the handler needs is captured by value,
            // and the edit is looked up by name at each click. Text that is not a whole number
            // becomes low. With the range 0 to 250, a click up at 250 gives 251, which is clamped
            // back to 250, and a click down at 0 stays at 0.
            QObject::connect(arrow, &QToolButton::clicked, this, [this, editName, step, low, high] {
                vcl::TControl* edit = Control(editName);
                bool ok = false;
                const int n = edit->Caption().trimmed().toInt(&ok);
                edit->SetCaption(QString::number(std::clamp(ok ? n + step : low, low, high)));
            });
            layout->addWidget(arrow);
        }
        // The panel joins the row that holds the edit and its label. An edit that is not in a
        // horizontal row gets no arrows beside it.
        if (vcl::TControl* edit = Control(editName); edit && edit->Widget() && edit->Widget()->parentWidget())
            if (auto* row = qobject_cast<QHBoxLayout*>(edit->Widget()->parentWidget()->layout())) row->addWidget(panel->Widget());
        return panel;
    };
    TeEffectSpinButton2 = spin(QStringLiteral("TeEffectSpinButton2"), QStringLiteral("Edit39"), 0, 250);
    TeEffectSpinButton4 = spin(QStringLiteral("TeEffectSpinButton4"), QStringLiteral("Edit58"), 0, 250);
    // The upper limit of 20 must agree with the check in Edit40Change, which ignores larger sizes;
    // raising one alone would let the arrows show a number that is not stored.
    TeEffectSpinButton3 = spin(QStringLiteral("TeEffectSpinButton3"), QStringLiteral("Edit40"), 0, 20);
    // Hue and brightness take effect through these buttons, not while the number is typed. The
    // menu shadow in Edit40 has no such button because Edit40Change acts on each valid text.
    const auto applyButton = [this](const QString& name, const QString& editName) {
        auto* button = new vcl::TButton(this, name, true);
        button->SetCaption(QStringLiteral("OK"));
        if (vcl::TControl* edit = Control(editName); edit && edit->Widget() && edit->Widget()->parentWidget())
            if (auto* row = qobject_cast<QHBoxLayout*>(edit->Widget()->parentWidget()->layout())) row->addWidget(button->Widget());
        return button;
    };
    TeEffectSpeedButton1 = applyButton(QStringLiteral("TeEffectSpeedButton1"), QStringLiteral("Edit39"));
    TeEffectSpeedButton2 = applyButton(QStringLiteral("TeEffectSpeedButton2"), QStringLiteral("Edit58"));

    // The built-in themes: a hidden group, its buttons disabled at design.
    // Their own owner: they are a group apart from the animation buttons.
    auto* group = new vcl::TPanel(this, QStringLiteral("TeGroupBox1Buttons"));
    TeRadioButton1 = new vcl::TRadioButton(group, QStringLiteral("TeRadioButton1"));
    TeRadioButton2 = new vcl::TRadioButton(group, QStringLiteral("TeRadioButton2"));
    TeRadioButton3 = new vcl::TRadioButton(group, QStringLiteral("TeRadioButton3"));
    TeRadioButton1->SetCaption(QStringLiteral("Выкл."));
    TeRadioButton2->SetCaption(QStringLiteral("Flat"));
    TeRadioButton3->SetCaption(QStringLiteral("OfficeXP"));
    // Disabling the buttons does not cut off the themes: FileListBox1MouseUp calls the click
    // handlers of Flat and OfficeXP directly.
    for (vcl::TRadioButton* r : {TeRadioButton1, TeRadioButton2, TeRadioButton3}) r->SetEnabled(false);

    Timer9 = new vcl::TTimer(this, QStringLiteral("Timer9"), 2500, true);

    // Handlers.
    Button20->OnClick = [this](QObject* s) { Button20Click(s); };
    SpeedButton1->OnClick = [this](QObject* s) { SeSkinButton2Click(s); };
    FileListBox1->OnMouseUp = [this](QObject* s, vcl::TMouseButton, vcl::TShiftState, int, int) { FileListBox1MouseUp(s); };
    TeEffectSpeedButton1->OnClick = [this](QObject* s) { SeSkinButton9Click(s); };
    TeEffectSpeedButton2->OnClick = [this](QObject* s) { TeEffectSpeedButton2Click(s); };
    TeRadioButton1->OnClick = [this](QObject* s) { TeRadioButton1Click(s); };
    TeRadioButton2->OnClick = [this](QObject* s) { TeRadioButton2Click(s); };
    TeRadioButton3->OnClick = [this](QObject* s) { TeRadioButton3Click(s); };
    Timer9->OnTimer = [this](QObject* s) { Timer9Timer(s); };
    // The controls from here on belong to the dialog already and are fetched by name; one that is
    // not found is passed over without its handler.
    if (vcl::TControl* c = Control(QStringLiteral("TeGroupBox1"))) c->OnClick = [this](QObject* s) { TeGroupBox1CheckBoxClick(s); };
    if (vcl::TControl* c = Control(QStringLiteral("CheckBox15"))) {
        c->OnClick = [this](QObject* s) { CheckBox15Click(s); };
        c->OnKeyUp = [this](QObject* s, int&, vcl::TShiftState) { CheckBox15KeyUp(s); };
        c->OnMouseUp = [this](QObject* s, vcl::TMouseButton, vcl::TShiftState, int, int) { CheckBox15MouseUp(s); };
    }
    if (vcl::TControl* c = Control(QStringLiteral("Edit40"))) c->OnChange = [this](QObject* s) { Edit40Change(s); };
    // The three number boxes share one key filter, although Edit40 also reacts to each change.
    for (const char* name : {"Edit39", "Edit58", "Edit40"})
        if (vcl::TControl* c = Control(QString::fromLatin1(name))) c->OnKeyPress = [this](QObject* s, QChar& k) { Edit39KeyPress(s, k); };
    for (const AnimationPair& pair : kAnimationPairs) {
        // The name is copied into the handler because the local string is gone after each round of
        // the loop. AnimationButtonClick uses it to find the row of the table again.
        const QString name = QString::fromLatin1(pair.dialog);
        if (vcl::TControl* c = Control(name)) c->OnClick = [this, name](QObject*) { AnimationButtonClick(name); };
    }
    if (vcl::TControl* c = Control(QStringLiteral("Proba1"))) c->OnClick = [this](QObject* s) { Proba1Click(s); };
    if (vcl::TControl* c = Control(QStringLiteral("CheckBox22"))) c->OnClick = [this](QObject* s) { CheckBox22Click(s); };
    if (vcl::TControl* c = Control(QStringLiteral("AHMColorCombo1"))) c->OnChange = [this](QObject* s) { AHMColorCombo1Change(s); };
    if (vcl::TControl* c = Control(QStringLiteral("AHMColorCombo2"))) c->OnChange = [this](QObject* s) { AHMColorCombo2Change(s); };
}

// Brings the new controls in line with the current state: fills the list, marks the theme in use,
// shows the skin name and then sets what is enabled. Any building name other than Flat or Office
// XP is shown as "off".
void TOptions_editor::FormCreateSkins() {
    Button20Click(this);
    const QString building = host_.ThemeLink().ThemeBuilding();
    if (building == theme::kFlat) TeRadioButton2->SetChecked(true);
    else if (building == theme::kOfficeXP) TeRadioButton3->SetChecked(true);
    else TeRadioButton1->SetChecked(true);
    ShowAppliedSkinName();
    // The reader sets the switches before these controls follow them.
    TeGroupBox1CheckBoxClick(this);
    CheckBox15Click(this);
}

void TOptions_editor::ShowAppliedSkinName() {
    try {
        // The whole text is put together before SetCaption runs, so an exception from ThemeName
        // leaves the previous caption untouched rather than half changed.
        Label67->SetCaption(QStringLiteral("Skin - << ") + host_.ThemeLink().ThemeName() + QStringLiteral(" >>"));
    } catch (const std::exception&) {
        // No theme loaded: the label keeps its text.
    }
}

// Rebuilds the list from the disk. File names are sorted without regard to case and the two
// built-in entries are appended after the sorting, so they stand last. If the Skins folder is
// absent, entryList returns nothing and the list holds just those two.
void TOptions_editor::Button20Click(QObject*) {
    const QDir folder(win::ProgramFolder() + QStringLiteral("Skins"));
    QStringList files = folder.entryList(kSkinMasks, QDir::Files, QDir::Name | QDir::IgnoreCase);
    files << kFlatEntry << kOfficeXPEntry;
    FileListBox1->Items().Assign(files);
}

// Applies the clicked entry to the main window as a preview. Built-in themes go through the radio
// button handlers and return early; skin files are loaded into both link and engine, after which
// the hue and brightness shifts are zeroed or brought back from the options file.
void TOptions_editor::FileListBox1MouseUp(QObject*) {
    const int index = FileListBox1->ItemIndex();
    // A click below the last entry or in an empty list can leave no selection, and the index must
    // be valid before Items() is read.
    if (index < 0 || index >= FileListBox1->Items().Count()) return;
    DialogUnitState& unit = UnitState();
    // While this switch is off the list has no effect at all; even Edit28 keeps its text.
    if (!unit.DlgSkinsEverywhere) return;
    const QString selected = FileListBox1->Items()[index];
    Edit28->SetCaption(selected);
    QString storedThemeFile;
    {
        // The stored skin and its shifts are read afresh on each click, so the comparison further
        // down uses what the options file holds now. The block ends the ini object before any skin
        // is loaded.
        const win::TIniFile ini = options::OpenOptions();
        storedThemeFile = ini.ReadString(QStringLiteral("Chick"), QStringLiteral("Certificate"), QString());
        unit.DlgDeltaHue = ini.ReadInteger(QStringLiteral("Chick"), QStringLiteral("DeltaHue"), 0);
        unit.DlgDeltaBrightness = ini.ReadInteger(QStringLiteral("Chick"), QStringLiteral("Brightness"), 0);
    }
    if (selected == kFlatEntry || selected == kOfficeXPEntry) {
        if (selected == kFlatEntry) TeRadioButton2Click(this);
        else TeRadioButton3Click(this);
        ShowAppliedSkinName();
        return;
    }
    theme::TThemeLink& link = host_.ThemeLink();
    theme::TThemeEngine& engine = host_.ThemeEngine();
    // The list shows bare file names, while the link and the options file hold paths relative to
    // the program folder. The prefix must be written exactly so, because the strings are compared
    // directly here and with the stored value.
    const QString file = QStringLiteral("Skins\\") + selected;
    // Clicking the skin already in use must stop here, or the code below would set its current
    // shifts back to 0.
    if (link.ThemeFile() == file) return;

    vcl::TControl* hue = Control(QStringLiteral("Edit39"));
    vcl::TControl* brightness = Control(QStringLiteral("Edit58"));
    // The boxes have to read 0 before restore runs: it recognises an untouched box by comparing
    // its number with the link's shift, which is also set to 0 below.
    hue->SetCaption(QStringLiteral("0"));
    brightness->SetCaption(QStringLiteral("0"));
    Control(QStringLiteral("Edit1"))->SetCaption(file);
    try {
        host_.SkinForm().SetWindowState(theme::TSkinForm::kwsNormal);
        activateWindow();
        host_.SkinForm().SetActive(true);
        link.SetThemeFile(file);
        engine.SetThemeFile(file);
        host_.SkinForm().Repaint();
        host_.RefreshSkinnedControls();
        ShowAppliedSkinName();
    } catch (const std::exception&) {
        vcl::MessageBox(languageText("Security", "39", "Ошибка при чтении и загрузки скина."),
                        languageText("Security", "49", "Ошибка"), vcl::MB_OK | vcl::MB_ICONERROR,
                        host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
    }
    // Link and engine each keep their own shifts, so every change is made to both. Zeroing them
    // also stops the previous skin's shifts from carrying over to the new one.
    link.SetDeltaHue(0);
    engine.SetDeltaHue(0);
    link.SetBrightness(0);
    engine.SetBrightness(0);

    // The stored skin chosen again brings back its stored shifts; another one starts at 0.
    const bool stored = link.ThemeFile() == storedThemeFile;
    // Handles one shift; the member pointers let hue and brightness share the steps. Say the file
    // stores a hue of 40. For the stored skin, box and link are both 0, so the box becomes 40,
    // dialogValue stays 40, and link and engine receive 40. For another skin the box stays at 0
    // and dialogValue drops from 40 to 0, so the dialog no longer remembers a shift that belongs
    // to a different skin.
    const auto restore = [&](vcl::TControl* edit, int& dialogValue, int (theme::TThemeSettings::*get)() const,
                             void (theme::TThemeSettings::*set)(int)) {
        const int n = edit->Caption().trimmed().toInt();
        if (stored && n == (link.*get)()) edit->SetCaption(QString::number(dialogValue));
        else if (stored) {
            (link.*set)(n);
            (engine.*set)(n);
        }
        dialogValue = edit->Caption().trimmed().toInt();
        if (stored) {
            (link.*set)(dialogValue);
            (engine.*set)(dialogValue);
        }
    };
    restore(hue, unit.DlgDeltaHue, &theme::TThemeSettings::DeltaHue, &theme::TThemeSettings::SetDeltaHue);
    restore(brightness, unit.DlgDeltaBrightness, &theme::TThemeSettings::Brightness, &theme::TThemeSettings::SetBrightness);
}

// Loads a skin picked in the file dialog. Cancelling returns before anything is touched.
void TOptions_editor::SeSkinButton2Click(QObject*) {
    vcl::TControl* edit1 = Control(QStringLiteral("Edit1"));
    const std::optional<QString> chosen =
        vcl::GetOpenFileName(this, QString(), win::ProgramFolder() + edit1->Caption(), QStringLiteral("Skins (*.xskn)"));
    if (!chosen) return;
    // A skin of the program's own folder is kept as the list keeps it.
    QString file = *chosen;
    const QString skins = QDir::cleanPath(win::ProgramFolder() + QStringLiteral("Skins"));
    // A file directly in Skins becomes "Skins\name.xskn", the same form that FileListBox1MouseUp
    // builds, so the two ways of choosing compare equal. A file in a subfolder or elsewhere has a
    // different absolutePath and keeps its full path.
    if (QFileInfo(file).absolutePath() == skins) file = QStringLiteral("Skins\\") + QFileInfo(file).fileName();
    theme::TThemeLink& link = host_.ThemeLink();
    try {
        link.SetThemeFile(file);
        host_.ThemeEngine().SetThemeFile(file);
    } catch (const std::exception&) {
        vcl::MessageBox(languageText("Security", "39", "Ошибка при чтении и загрузки скина."),
                        languageText("Security", "49", "Ошибка"), vcl::MB_OK | vcl::MB_ICONERROR,
                        host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
        return;
    }
    ShowAppliedSkinName();
    // Edit1 is written after both loads have succeeded, so the return in the handler above leaves
    // the earlier path in the box.
    edit1->SetCaption(file);
    // A newly opened skin starts without shifts: the loop runs once for hue and once for
    // brightness, each time on link and engine, and the main window's NgTrackBar1 is then set to 0
    // as well.
    for (auto set : {&theme::TThemeSettings::SetDeltaHue, &theme::TThemeSettings::SetBrightness}) {
        (link.*set)(0);
        (host_.ThemeEngine().*set)(0);
    }
    host_.SetValue(QStringLiteral("NgTrackBar1"), 0);
    host_.RefreshSkinnedControls();
}

namespace {

// Applies the number in a shift box to link and engine, or shows the "Invalid value of
// number." box and the stored value again; a shift of 0 makes the engine reset it.
void applyShift(settingsdlg::SettingsHost& host, vcl::TControl* edit, int storedValue,
                void (theme::TThemeSettings::*set)(int), int (theme::TThemeSettings::*get)() const,
                void (theme::TThemeEngine::*reset)()) {
    int n = 0;
    try {
        // StrToInt throws when the text is not a number, and this happens before link or engine is
        // touched. With 40 stored and "abc" typed, the user sees the message, the box returns to
        // 40 and the skin stays as it was.
        n = settingsdlg::StrToInt(edit->Caption());
    } catch (const std::exception&) {
        vcl::MessageBox(languageText("Another", "28", "Invalid value of number."), languageText("Security", "49", "Ошибка"),
                        vcl::MB_OK | vcl::MB_ICONERROR, host.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
        edit->SetCaption(QString::number(storedValue));
        return;
    }
    (host.ThemeLink().*set)(n);
    (host.ThemeEngine().*set)(n);
    host.RefreshSkinnedControls();
    // The test comes after the setters and reads the value back from the link. Entering 0
    // therefore sets the shift to 0 in both objects, refreshes the controls and then calls the
    // engine's reset.
    if ((host.ThemeLink().*get)() == 0) (host.ThemeEngine().*reset)();
}

} // namespace

// Hue and brightness differ just in the box, the stored value and the member pointers passed on;
// the three pointers must name the same property.
void TOptions_editor::SeSkinButton9Click(QObject*) {
    applyShift(host_, Control(QStringLiteral("Edit39")), UnitState().DlgDeltaHue, &theme::TThemeSettings::SetDeltaHue,
               &theme::TThemeSettings::DeltaHue, &theme::TThemeEngine::ResetHue);
}

void TOptions_editor::TeEffectSpeedButton2Click(QObject*) {
    applyShift(host_, Control(QStringLiteral("Edit58")), UnitState().DlgDeltaBrightness, &theme::TThemeSettings::SetBrightness,
               &theme::TThemeSettings::Brightness, &theme::TThemeEngine::ResetBrightness);
}

namespace {
void setBuilding(settingsdlg::SettingsHost& host, const QString& name) {
    // The link alone is asked for the current name, which works because both objects are set
    // together below. Choosing the theme already in use changes nothing, so the handlers can be
    // called repeatedly.
    if (host.ThemeLink().ThemeBuilding() == name) return;
    host.ThemeLink().SetThemeBuilding(name);
    host.ThemeEngine().SetThemeBuilding(name);
}
} // namespace

void TOptions_editor::TeRadioButton1Click(QObject*) { setBuilding(host_, theme::kNoTheme); }
void TOptions_editor::TeRadioButton2Click(QObject*) { setBuilding(host_, theme::kFlat); }
void TOptions_editor::TeRadioButton3Click(QObject*) { setBuilding(host_, theme::kOfficeXP); }

// With the built-in group checked, the skin list, its update button and CheckBox15 are greyed out;
// unchecking it makes them usable again.
void TOptions_editor::TeGroupBox1CheckBoxClick(QObject*) {
    const bool builtIn = Box(QStringLiteral("TeGroupBox1"))->Checked();
    FileListBox1->SetEnabled(!builtIn);
    Button20->SetEnabled(!builtIn);
    Control(QStringLiteral("CheckBox15"))->SetEnabled(!builtIn);
}

// The boxes and buttons for hue and brightness follow CheckBox15. Edit40 and its arrows are left
// out on purpose of the lists, so the menu shadow can be set either way. The created controls are
// tested for null because they exist only after createSkinsPages has run.
void TOptions_editor::CheckBox15Click(QObject*) {
    const bool on = Box(QStringLiteral("CheckBox15"))->Checked();
    for (const char* name : {"CheckBox4", "CheckBox5", "Edit39", "Edit58", "CheckBox8", "CheckBox9"})
        if (vcl::TControl* c = Control(QString::fromLatin1(name))) c->SetEnabled(on);
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{TeEffectSpinButton2, TeEffectSpeedButton1, TeEffectSpinButton4,
                                                                 TeEffectSpeedButton2})
        if (c) c->SetEnabled(on);
}

void TOptions_editor::CheckBox15KeyUp(QObject* sender) { CheckBox15MouseUp(sender); }

// Releasing the mouse or a key on CheckBox15 applies the settings at once through
// SeSkinButton1Click. The label announcing this is shown first, and Timer9 hides it again.
void TOptions_editor::CheckBox15MouseUp(QObject*) {
    Timer9->SetEnabled(true);
    Label89->SetVisible(true);
    SeSkinButton1Click(this);
}

void TOptions_editor::Timer9Timer(QObject*) {
    // The timer is switched off in its own handler, so it fires once for each start;
    // CheckBox15MouseUp starts it again.
    Timer9->SetEnabled(false);
    Label89->SetVisible(false);
}

void TOptions_editor::Edit40Change(QObject*) {
    // Only a size within the spin range is shown and stored; while the user is still typing
    // (an empty box, a number out of range) nothing happens, and Apply names the field.
    bool ok = false;
    const QString text = Control(QStringLiteral("Edit40"))->Caption();
    const int n = text.toInt(&ok);
    // toInt skips surrounding blanks, so " 5" would pass as 5; the comparison with the trimmed
    // text rejects it. Typing 15 goes through 1, so 1 is stored first and then 15. Text such as
    // "21" or "-1" leaves the last accepted size in force.
    if (!ok || text.trimmed() != text || n < 0 || n > 20) return;
    UnitState().DlgMenuShadow = n;
    {
        win::TIniFile ini = options::OpenOptions();
        ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("MenuSadow"), n);
    }
    host_.PopupOptions(QStringLiteral("TeMenuBar1")).ShadowSize = n;
    // The menu bar takes the new size in every case, the two popup menus just while
    // SeSkinCheckBox8 is on in the main window; Proba1Click is what sets that box from this
    // dialog.
    if (host_.Checked(QStringLiteral("SeSkinCheckBox8"))) {
        host_.PopupOptions(QStringLiteral("SeSkinPopupMenu1")).ShadowSize = n;
        host_.PopupOptions(QStringLiteral("TePopupMenu3")).ShadowSize = n;
    }
}

void TOptions_editor::Edit39KeyPress(QObject*, QChar& key) {
    // Backspace, Delete and the control keys (Ctrl+A, Ctrl+V...) edit as usual.
    if (key.unicode() < 0x20 || key == QChar(0x7f)) return;
    // The key is changed through the reference: a refused character becomes the null character.
    // The separator comes from the current locale, so where that is a comma, "," passes and "."
    // does not. A minus sign is refused as well.
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && QString(key) != QLocale().decimalPoint()) key = QChar();
}

void TOptions_editor::AnimationButtonClick(const QString& dialogButton) {
    QString counterpart;
    for (const AnimationPair& pair : kAnimationPairs)
        if (dialogButton == QLatin1String(pair.dialog)) counterpart = QString::fromLatin1(pair.mainWindow);
    // A name outside the table must not reach the loop below, which would then turn off every
    // button of the main window's group.
    if (counterpart.isEmpty()) return;
    // The chosen button is turned on before the rest are turned off, so the group is not left
    // without a choice in between. For example, SeSkinRadioButton6 in the dialog turns on
    // SeSkinRadioButton4 and then clears the seven others.
    host_.SetChecked(counterpart, true);
    // The main window's buttons are one group: turning one on turns the others off.
    for (const AnimationPair& pair : kAnimationPairs)
        if (counterpart != QLatin1String(pair.mainWindow)) host_.SetChecked(QString::fromLatin1(pair.mainWindow), false);
}

void TOptions_editor::Proba1Click(QObject*) {
    // Opposite first, so that the main window's handler runs whatever its state was.
    const bool on = Box(QStringLiteral("Proba1"))->Checked();
    host_.SetChecked(QStringLiteral("SeSkinCheckBox8"), !on);
    host_.SetChecked(QStringLiteral("SeSkinCheckBox8"), on);
}

void TOptions_editor::CheckBox22Click(QObject*) {
    // The two boxes have opposite meanings: checking CheckBox22 clears TeCheckBox1, and clearing
    // it checks TeCheckBox1.
    host_.SetChecked(QStringLiteral("TeCheckBox1"), !Box(QStringLiteral("CheckBox22"))->Checked());
}

void TOptions_editor::AHMColorCombo1Change(QObject*) {
    bool ok = false;
    // The combo's caption carries the colour as a decimal number. Text that does not convert is
    // ignored and the editor keeps its colour; ok is needed because toInt returns 0 on failure,
    // which is also a valid number.
    const int colour = Control(QStringLiteral("AHMColorCombo1"))->Caption().toInt(&ok);
    if (ok) host_.SetValue(QStringLiteral("Editor.Color"), colour);
}

void TOptions_editor::AHMColorCombo2Change(QObject*) {
    bool ok = false;
    const int colour = Control(QStringLiteral("AHMColorCombo2"))->Caption().toInt(&ok);
    // As with the editor colour, the value goes to the main window unchanged, and the ruler keeps
    // its colour when the text is not a number.
    if (ok) host_.SetValue(QStringLiteral("Ruler.Color"), colour);
}
