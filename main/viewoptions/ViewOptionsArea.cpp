// The main window's options readers, view toggles, animation commands and exit store.
#include "main/MainForm.h"

#include "main/LoadStart.h"
#include "main/layout/LayoutCore.h"
#include "main/options/OptionsFile.h"
#include "main/theme/ThemeParts.h"
#include "main/viewoptions/ViewOptionsCore.h"
#include "richview/PageEditor.h"
#include "richview/Rulers.h"
#include "vcl/Graphics.h"
#include "win/Paths.h"

#ifdef ORVIK_DOCUMENTS_AREA
#include "documents/DocumentGlobals.h"
#include "documents/StatusGlyph.h"
#endif
#ifdef ORVIK_PRINT_AREA
#include "editing/print/PrintWindows.h"
#endif

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

using options::OptionId;

const char kRandomEffect[] = "[ RANDOM ] - Random selection";
// Effects of the eight animation radio buttons, in the order of the animation keys.
const char* const kAnimationEffects[8] = {
    "[ FADE ] - Fade",     "",                          "[ FADE ] - SlideIn",     "[ FADE ] - Plasma",
    kRandomEffect,         "[ FADE ] - SmoothDiagonal", "[ FADE ] - Pixel fade", "[ FADE ] - SmoothRectOut",
};

// Controls of other areas, reached by name so that neither area waits for the other.
template <typename T>
T* named(const QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// ---- creation

void TMainForm::createViewOptionsArea() {
    Panel4 = new vcl::TPanel(this, QStringLiteral("Panel4"));
    const auto box = [this](const char* name, bool designChecked) {
        auto* b = new vcl::TCheckBox(Panel4, QString::fromLatin1(name));
        b->SetChecked(designChecked);
        return b;
    };
    SeSkinCheckBox1 = box("SeSkinCheckBox1", true);
    SeSkinCheckBox2 = box("SeSkinCheckBox2", true);
    SeSkinCheckBox4 = box("SeSkinCheckBox4", true);
    SeSkinCheckBox8 = box("SeSkinCheckBox8", false);
    SeSkinCheckBox9 = box("SeSkinCheckBox9", false);
    SeSkinCheckBox11 = box("SeSkinCheckBox11", false);
    magnit = box("magnit", true);
    CheckBox4 = box("CheckBox4", false);
    TeCheckBox1 = box("TeCheckBox1", false);
    // Design values of the boxes the window itself made: ruler and backup checked.
    SeSkinCheckBox3->SetChecked(true);
    CheckBox8->SetChecked(true);
    // The skinned form sticks to the screen edges as designed, in step with its box.
    Theme->SeForm1.Magnetic = magnit->Checked();

    const auto radio = [this](const char* name) { return new vcl::TRadioButton(Panel4, QString::fromLatin1(name)); };
    SeSkinRadioButton3 = radio("SeSkinRadioButton3");
    SeSkinRadioButton4 = radio("SeSkinRadioButton4");
    SeSkinRadioButton6 = radio("SeSkinRadioButton6");
    SeSkinRadioButton5 = radio("SeSkinRadioButton5");
    RadioButton1 = radio("RadioButton1");
    RadioButton2 = radio("RadioButton2");
    RadioButton3 = radio("RadioButton3");
    RadioButton4 = radio("RadioButton4");
    SeSkinRadioButton4->SetChecked(true);  // "No" at design

    const auto edit = [this](const char* name) { return new vcl::TEdit(Panel4, QString::fromLatin1(name)); };
    Edit8 = edit("Edit8");
    SeSkinEdit8 = edit("SeSkinEdit8");
    SeSkinEdit9 = edit("SeSkinEdit9");
    SeSkinEdit10 = edit("SeSkinEdit10");
    Edit21 = edit("Edit21");
    Edit23 = edit("Edit23");
    Edit24 = edit("Edit24");
    Edit29 = edit("Edit29");
    Edit33 = edit("Edit33");

    const auto button = [this](const char* name) { return new vcl::TButton(this, QString::fromLatin1(name)); };
    chten = button("chten");
    Button48 = button("Button48");
    Button2 = button("Button2");
    Button12 = button("Button12");

    // Handlers go on after the design values, so these set nothing off.
    SeSkinCheckBox1->OnClick = [this](QObject* s) { Gfhfvtnhs1Click(s); };
    SeSkinCheckBox2->OnClick = [this](QObject* s) { men1Click(s); };
    SeSkinCheckBox3->OnClick = [this](QObject* s) { SeSkinCheckBox3Click(s); };
    SeSkinCheckBox4->OnClick = [this](QObject* s) { Strokasost2Click(s); };
    SeSkinCheckBox8->OnClick = [this](QObject* s) { SeSkinCheckBox8Click(s); };
    SeSkinCheckBox9->OnClick = [this](QObject* s) { SeSkinCheckBox9Click(s); };
    SeSkinCheckBox11->OnClick = [this](QObject* s) { SeSkinCheckBox11Click(s); };
    magnit->OnClick = [this](QObject* s) { magnitClick(s); };
    txtfor->OnClick = [this](QObject* s) { txtforClick(s); };
    TeCheckBox1->OnClick = [this](QObject* s) { TeCheckBox1Click(s); };
    SeSkinRadioButton3->OnClick = [this](QObject* s) { SeSkinRadioButton3Click(s); };
    SeSkinRadioButton4->OnClick = [this](QObject* s) { SeSkinRadioButton4Click(s); };
    SeSkinRadioButton6->OnClick = [this](QObject* s) { SeSkinRadioButton6Click(s); };
    SeSkinRadioButton5->OnClick = [this](QObject* s) { SeSkinRadioButton5Click(s); };
    RadioButton1->OnClick = [this](QObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](QObject* s) { RadioButton2Click(s); };
    RadioButton3->OnClick = [this](QObject* s) { RadioButton3Click(s); };
    RadioButton4->OnClick = [this](QObject* s) { RadioButton4Click(s); };

    chten->OnClick = [this](QObject* s) { chtenClick(s); };
    Button48->OnClick = [this](QObject* s) { Button48Click(s); };
    qqqqretr->OnClick = [this](QObject* s) { qqqqretrClick(s); };
    Button2->OnClick = [this](QObject* s) { SeSkinPanel4444Click(s); };
    Button12->OnClick = [this](QObject* s) { SeSkinPanel4444Click(s); };

    CustomItem209 = new vcl::TMenuItem(ViewMenu, QStringLiteral("CustomItem209"), QStringLiteral("Status bar"));
    CustomItem210 = new vcl::TMenuItem(ViewMenu, QStringLiteral("CustomItem210"), QStringLiteral("Ruler"));
    for (vcl::TMenuItem* item : {CustomItem210, CustomItem209}) {
        item->SetChecked(true);
        ViewMenu->Add(item);
    }
    CustomItem209->OnClick = [this](QObject* s) { CustomItem209Click(s); };
    CustomItem210->OnClick = [this](QObject* s) { CustomItem210Click(s); };
}

int TMainForm::StoredShortCut(int optionId) const {
    const auto it = OptShortCuts.find(optionId);
    return it == OptShortCuts.end() ? 0 : it->second;
}

// ---- parts the toggles switch

void TMainForm::toggleBox(vcl::TCheckBox* box, bool partState, const std::function<void(bool)>& setPart) {
    // From the part's own state: a click and a change by a reader both switch the part over;
    // setting the box again runs this once more, which then finds nothing left to change.
    box->SetChecked(!partState);
    setPart(box->Checked());
}

void TMainForm::showRulerPanel(bool on) {
    Panel3->SetVisible(on);
    RVRuler1_s->setVisible(on);
    rulVertical_s->setVisible(on);  // the vertical ruler follows the ruler panel
}

void TMainForm::showStatusBar(bool on) { statusBar()->setVisible(on); }

std::array<vcl::TRadioButton*, 8> TMainForm::animationRadios() const {
    // In the order of the animation keys.
    return {SeSkinRadioButton3, SeSkinRadioButton4, SeSkinRadioButton6, SeSkinRadioButton5,
            RadioButton1,       RadioButton2,       RadioButton3,       RadioButton4};
}

bool TMainForm::sidePanelVisible() const { return RzSizePanel1->Visible(); }

void TMainForm::showSidePanel(bool on) { RzSizePanel1->SetVisible(on); }

void TMainForm::setMenuAnimation(const QString& effect) {
    // The random choice first, then the button's own effect; "No" keeps the first and
    // switches the animation off.
    const auto set = [&effect](theme::TPopupOptions& menu) {
        menu.AnimationEffect = QString::fromLatin1(kRandomEffect);
        if (!effect.isEmpty()) menu.AnimationEffect = effect;
        menu.Animation = !effect.isEmpty();
    };
    set(Theme->TeMenuBar1);
    theme::ApplyMenuEffects(Theme->TeMenuBar1);
    if (SeSkinCheckBox8->Checked()) {
        set(Theme->SeSkinPopupMenu1);
        set(Theme->TePopupMenu3);
    }
}

// ---- toggles

void TMainForm::Gfhfvtnhs1Click(QObject*) {
    toggleBox(SeSkinCheckBox1, OptUseSSL2, [this](bool on) { OptUseSSL2 = on; });
}

void TMainForm::men1Click(QObject*) {
    bool stored = true;
    {
        const win::TIniFile ini = options::OpenOptions();
        stored = options::ReadBool(ini, OptionId::ChickUseSSL4);
    }
    CustomItem18->SetEnabled(stored);
    CustomItem189->SetEnabled(stored);
    toggleBox(SeSkinCheckBox2, sidePanelVisible(), [this](bool on) { showSidePanel(on); });
    SelectionChange();  // the indent markers of the ruler are placed again
    if (!SidePanelSectionVisible() || sidePanelVisible()) CustomItem18Click(CustomItem18);
}

void TMainForm::SeSkinCheckBox3Click(QObject*) {
    toggleBox(SeSkinCheckBox3, Panel3->Visible(), [this](bool on) { showRulerPanel(on); });
}

void TMainForm::Strokasost2Click(QObject*) {
    toggleBox(SeSkinCheckBox4, !statusBar()->isHidden(), [this](bool on) { showStatusBar(on); });
}

void TMainForm::magnitClick(QObject*) {
    toggleBox(magnit, Theme->SeForm1.Magnetic, [this](bool on) { Theme->SeForm1.Magnetic = on; });
}

void TMainForm::SeSkinCheckBox9Click(QObject*) {
    // Checked means the balloons are off.
    toggleBox(SeSkinCheckBox9, !BalloonHints, [this](bool on) { BalloonHints = !on; });
}

void TMainForm::SeSkinCheckBox11Click(QObject*) {
    toggleBox(SeSkinCheckBox11, SpellAutoReplace, [this](bool on) { SpellAutoReplace = on; });
}

void TMainForm::txtforClick(QObject*) {
#ifdef ORVIK_DOCUMENTS_AREA
    vcl::TAction* newPlain = Filen2;
#else
    vcl::TAction* newPlain = nullptr;
#endif
    bool ran = false;
    if (newPlain && newPlain->Enabled()) {
        newPlain->Execute();
        ran = true;
    }
    txtfor->SetChecked(ran);
    if (newPlain) newPlain->SetEnabled(!txtfor->Checked());
}

void TMainForm::viewMenuToggle(vcl::TMenuItem* item, int shownKey, int alsoKey, vcl::TCheckBox* box,
                               const std::function<void(bool)>& show) {
    item->SetChecked(!item->Checked());
    win::TIniFile ini = options::OpenOptions();
    options::WriteBool(ini, OptionId(shownKey), item->Checked());
    options::WriteBool(ini, OptionId(alsoKey), item->Checked());
    item->SetChecked(options::ReadBool(ini, OptionId(shownKey)));
    box->SetChecked(item->Checked());
    show(item->Checked());
}

void TMainForm::CustomItem209Click(QObject*) {
    viewMenuToggle(CustomItem209, int(OptionId::ChickUseSSL9), int(OptionId::ChickUseSSL8), SeSkinCheckBox4,
                   [this](bool on) { showStatusBar(on); });
}

void TMainForm::CustomItem210Click(QObject*) {
    viewMenuToggle(CustomItem210, int(OptionId::ChickUseSSL6), int(OptionId::ChickUseSSL5), SeSkinCheckBox3,
                   [this](bool on) { showRulerPanel(on); });
}

// ---- animation

void TMainForm::SeSkinRadioButton3Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[0])); }
void TMainForm::SeSkinRadioButton4Click(QObject*) { setMenuAnimation(QString()); }
void TMainForm::SeSkinRadioButton6Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[2])); }
void TMainForm::SeSkinRadioButton5Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[3])); }
void TMainForm::RadioButton1Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[4])); }
void TMainForm::RadioButton2Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[5])); }
void TMainForm::RadioButton3Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[6])); }
void TMainForm::RadioButton4Click(QObject*) { setMenuAnimation(QString::fromLatin1(kAnimationEffects[7])); }

void TMainForm::SeSkinCheckBox8Click(QObject*) {
    const auto radios = animationRadios();
    {
        const win::TIniFile ini = options::OpenOptions();
        SeSkinRadioButton4->SetChecked(true);
        for (std::size_t k = 0; k < viewoptions::kAnimationKeys.size(); ++k)
            radios[k]->SetChecked(options::ReadBool(ini, viewoptions::kAnimationKeys[k]));
    }
    if (!SeSkinCheckBox8->Checked()) {
        Theme->SeSkinPopupMenu1.Animation = false;
        Theme->TePopupMenu3.Animation = false;
    }
}

void TMainForm::TeCheckBox1Click(QObject*) {
    ButtonAnimation = !TeCheckBox1->Checked();
    ApplyButtonAnimation();
}

// ---- start-up chain

void TMainForm::Button28Click(QObject*) {
    try {
        Edit23->SetText(QString::number(OptPorametrSeSkinEdit13Text));
        chten->Click();
        Button48->Click();
    } catch (...) {
        // The start goes on with what was read so far.
    }
}

void TMainForm::chtenClick(QObject*) {
    readViewOptions(true);
    StartupOptionsRead = true;  // a reader that failed half-way leaves design values to store
}

void TMainForm::ReadOptionsFile() { readViewOptions(false); }

void TMainForm::readViewOptions(bool startup) {
    const bool full = LoadViewOptions == 1000;
    const win::TIniFile ini = options::OpenOptions();

    viewoptions::TViewOptions o;
    // What a language change leaves as it was.
    o.serverPort = NgTrackBar1Position;
    o.useSSL9 = SeSkinCheckBox4->Checked();
    o.butTry = OptButTry;
    o.butRoll = OptButRoll;
#ifdef ORVIK_ARCHIVE_AREA
    o.compressionLevel = OptPorametrSeSkinDBRadioGroup1ItemIndex;
#endif
    viewoptions::ReadViewOptions(ini, startup ? viewoptions::ReaderPass::Startup : viewoptions::ReaderPass::LanguageChange,
                                 full, o);

    // Favourite symbols (the start-up reader takes them near its end).
    const auto symbols = [&] {
#ifdef ORVIK_FIND_AREA
        OptSymbolsDopsymbol = o.dopsymbol;
        OptSymbolsDopsymbol2 = o.dopsymbol;
        Button95->Click();
#endif
    };
    if (!startup) symbols();
    // Protection and file roads.
    OptFileDirOpen = o.fileDirOpen;
    OptDesSekFile = o.desSekFile;
    OptPorametrBringToFront = o.bringToFront;
#ifdef ORVIK_DOCUMENTS_AREA
    OptDesSekFileMSOF = o.desSekFileMSOF;
    OptDesSekFileGRF = o.desSekFileGRF;
    OptDesSekFileMED = o.desSekFileMED;
    OptDesSekFileSYS = o.desSekFileSYS;
    // The protection menu (not at start-up: the splash has set it).
    if (!startup) {
        N19->SetChecked(o.desSekFileMSOF);
        N21->SetChecked(o.desSekFileGRF);
        N31->SetChecked(o.desSekFileMED);
        N41->SetChecked(o.desSekFileSYS);
        N110->SetChecked(o.desSekFile);
        for (vcl::TMenuItem* item : {N19, N21, N31, N41}) item->SetEnabled(!N110->Checked());
    }
#endif
    // Skin values, applied by the theme.
    OptDeltaHue = o.deltaHue;
    OptBrightness = o.brightness;
    OptSkinMeny1 = o.skinMeny1;
    OptSkinMeny2 = o.skinMeny2;
    OptSkinMeny3 = o.skinMeny3;
    OptMenuSadow = o.menuSadow;
    // State boxes and copies.
    CheckBox4->SetChecked(o.openfile1);
    CheckBox6->SetChecked(o.recentFiles);
    OptSaundInfoCompress = o.saundInfoCompress;
    OptSaveErrorTxt = o.saveErrorTxt;
#ifdef ORVIK_DOCUMENTS_AREA
    OptDOCSaveWhat = o.docSaveWhat;
    OptUnicodeSaveWhat = o.unicodeSaveWhat;
#endif
    OptEclShowMesSave = o.eclShowMesSave;
    OptTeclShowMesSave = o.teclShowMesSave;
    SeSkinCheckBox11->SetChecked(o.autorep);
    SeSkinCheckBox10->SetChecked(o.offSkin);
    // A missing size (0) keeps the window as it is instead of leaving no editing area.
    if (o.editorHeight > 0) SetClientHeight(o.editorHeight);
    OptMagnitpix = o.magnitpix;
    magnit->SetChecked(o.magnit);
    txtfor->SetChecked(o.tolktxt);
#ifdef ORVIK_PRINT_AREA
    SeSkinCheckBox13->SetChecked(o.printSearch);
#endif
    OptExtendedConMeny = o.extendedConMeny;
    OptDeleteTempFile = o.deleteTempFile;
    OptAutoConvertToWin = o.autoConvertToWin;
    OptSaveReadOnlyExit = o.saveReadOnlyExit;
    OptLoadedMenuCompressStartFile = o.loadedMenuCompressStartFile;
    OptLoadTextNEWEngine = o.loadTextNewEngine;
    OptLoadTextNEWEngine2 = o.loadTextNewEngine2;
#ifdef ORVIK_DOCUMENTS_AREA
    OptShowProgrBAutosave = o.showProgrBAutosave;
    OptAutoReadOnlyFile = o.autoReadOnlyFile;
    OptRestartMenuNewLoad = o.restartMenuNewLoad;
#endif
#ifdef ORVIK_PRINT_AREA
    // The print margins, at start-up only: read here, after a fresh installation has written
    // its defaults, they are what the options file holds.
    if (startup && RVPrint1) RVPrint1->MarginsMm = QMarginsF(o.marginsLeft, o.marginsTop, o.marginsRight, o.marginsBottom);
#endif
    // Font list, clock, backup, dragging, context menu.
    FontListInOwnFace = o.listStyleFonts;
    AHMClock3->SetVisible(o.visClock);
    if (QWidget* clock = AHMClock3->Widget()) clock->setVisible(o.visClock);
    CheckBox8->SetChecked(o.saveResFil);
    if (o.dragMode == 0 || o.dragMode == 1) Theme->SeForm1.DragMode = o.dragMode;
    ExtendedContextMenu = o.extendedConMeny;
    // The language check after a language change.
    if (!startup) Button30->Click();
    // The current language file.
    OptLangAll = o.langAll;
    Edit9->SetText(o.langAll);
    // The start-up document: plain-text-only mode has made its plain document already.
#ifdef ORVIK_DOCUMENTS_AREA
    if (startup && !CheckBox5->Checked() && !txtfor->Checked()) FileNewCmd->Execute();
#endif
    // Key sounds.
    OptUseSSL2 = o.useSSL2;
    OptSnd1 = o.snd1;
    OptSnd2 = o.snd2;
    OptSnd3 = o.snd3;
    OptSndSyle = o.sndSyle;
    // Side panel.
    OptUseSSL4 = o.useSSL4;
    SeSkinCheckBox2->SetChecked(o.useSSL4);
    showSidePanel(o.useSSL4);
    CustomItem18->SetEnabled(SeSkinCheckBox2->Checked());
    CustomItem189->SetEnabled(SeSkinCheckBox2->Checked());
    if (!SidePanelSectionVisible()) CustomItem18Click(CustomItem18);
    // Encryption password shown or masked.
#ifdef ORVIK_ARCHIVE_AREA
    TeCheckBox2->SetChecked(o.passWSh);
    TeCheckBox2Click(TeCheckBox2);
#endif
    // Ruler and menu shadow.
    SeSkinCheckBox3->SetChecked(o.useSSL6);
    showRulerPanel(o.useSSL6);
    MenuShadow = o.useSSL99;
    // Kept through a language change: port and status bar.
    if (full) {
        NgTrackBar1Position = o.serverPort;
        SeSkinCheckBox4->SetChecked(o.useSSL9);
        showStatusBar(o.useSSL9);
    }
    // Shortcut codes, autosave period, compression level.
    for (const auto& [id, code] : o.shortCuts) OptShortCuts[static_cast<int>(id)] = code;
#ifdef ORVIK_DOCUMENTS_AREA
    OptTimesave = o.timesave;
    // The start-up document was made with the period known before this read.
    avto22->SetInterval(OptTimesave);
    OptPorametrSeSkinEdit16Text = o.seSkinEdit16;
#endif
#ifdef ORVIK_ARCHIVE_AREA
    OptPorametrSeSkinDBRadioGroup1ItemIndex = o.compressionLevel;
#endif
    // Caption buttons.
    OptButTry = o.butTry;
    OptButRoll = o.butRoll;
    CaptionButtons = {QStringLiteral("close"), QStringLiteral("system"), QStringLiteral("minimize"),
                      QStringLiteral("maximize")};
    if (OptButTry) CaptionButtons << QStringLiteral("rollup");
    else if (OptButRoll) CaptionButtons << QStringLiteral("tray");
    // Live-spelling marks, quick symbol, animation and hints.
#ifdef ORVIK_SPELLING_AREA
    SeSkinCheckBox98->SetChecked(o.useSSL32);
#endif
#ifdef ORVIK_FIND_AREA
    CheckBox1->SetChecked(o.useSim1);
#endif
    SeSkinCheckBox8->SetChecked(o.poupme);
    SeSkinCheckBox9->SetChecked(o.standHint);
    {
        const auto radios = animationRadios();
        for (std::size_t k = 0; k < radios.size(); ++k) radios[k]->SetChecked(o.animation[k]);
    }
    // Favourite-symbol texts and colours.
    OptUseSim2 = o.useSim2;
    Edit8->SetText(o.useSim2);
    OptUseSim4To10 = o.useSim4To10;
    SeSkinEdit8->SetText(o.useSim11To13[0]);
    SeSkinEdit9->SetText(o.useSim11To13[1]);
    SeSkinEdit10->SetText(o.useSim11To13[2]);
    OptNemfon = o.nemfon;
    OptColorSvetstatbar = o.svetstatbar;
    if (startup) symbols();
    // Autosave.
    avt->SetChecked(o.avto);
#ifdef ORVIK_DOCUMENTS_AREA
    if (avt->Checked()) Enabled_Autosave();
    else Desabled_Autosave();
    ProgressBar2->setVisible(avto22->Enabled() && !OptShowProgrBAutosave);
    if (!avto22->Enabled()) {
        ProgressBar2->setValue(0);
        Timer18->Tag = 0;
    }
#endif
    // Read-only state of the page editor.
    rve_2->SetReadOnly(o.tolkochten);
    // Colours.
    OptColorSvetlin = o.svetlin;
    OptColorSvetstatbar = o.svetstatbar;
    // Both compression-level groups.
#ifdef ORVIK_ARCHIVE_AREA
    setCompressionItemIndex(OptPorametrSeSkinDBRadioGroup1ItemIndex);
#endif
    // The first read after a language change tunes the window to the screen.
    if (!startup && FirstOptionsRead == 1) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            ScreenSizeText = QString::number(screen->size().width()) + QLatin1Char('x') +
                             QString::number(screen->size().height());
        Button74Click(Button74);
        Button74Click(Button74);
        FirstOptionsRead = 0;
    }
    // Thesaurus, default font, recent-file check period.
#ifdef ORVIK_SPELLING_AREA
    SeSkinCheckBox98->SetChecked(o.useSSL32);
#endif
    OptPorametrSeSkinEdit13Text = o.seSkinEdit13;
    OptPorametrSeSkinEdit14Text = o.seSkinEdit14;
#ifdef ORVIK_DOCUMENTS_AREA
    OptPorametrFontindText = o.fontindText;
    OptPorametrTimeAutoReadNedFile = o.timeAutoReadNedFile;
    Timer20->SetInterval(o.timeAutoReadNedFile);
#endif
    // Read-only mode.
    CustomItem4->SetChecked(o.tolkochten);
#ifdef ORVIK_DOCUMENTS_AREA
    if (CustomItem4->Checked()) ApplyReadOnlyState();
    // The file being opened.
    Edit12->SetText(QString());
    OpenDialog.FileName = Edit12->Text();
#endif
    // Word-wrap and read-only panes.
#ifdef ORVIK_EDITING_AREA
    ShowIndicator(RzStatusPane3, pere->Checked());
#endif
#ifdef ORVIK_DOCUMENTS_AREA
    ShowIndicator(RzStatusPane4->Widget(), CustomItem4->Checked());
#endif
#ifdef ORVIK_SPELLING_AREA
    // The start-up document is made here, so its live spelling starts here too.
    if (startup) StartLiveSpelling();
#endif
}

void TMainForm::Button48Click(QObject*) {
    try {
        const win::TIniFile ini = options::OpenOptions();
        (void)options::ReadBool(ini, OptionId::ChickSekDir);  // read, not applied
        const int clientWidth = options::ReadInt(ini, OptionId::EditorWidth);
        if (clientWidth > 0) SetClientWidth(clientWidth);
        if (OvcFormState1Active) {
            const std::optional<QRect> normal =
                layout::ParseNormalPos(ini.ReadString(QStringLiteral("TMainForm"), QStringLiteral("NormalPos"), QString()));
            if (normal) {
                SetFrameGeometry(*normal);
                // Before the window is shown its frame is not known yet; the stored client
                // size, written with the place, keeps the size exact.
                const int clientHeight = options::ReadInt(ini, OptionId::EditorHeight);
                if (clientWidth > 0 && clientHeight > 0) resize(clientWidth, clientHeight);
            }
        }
        ClampToScreen();
        QString sound = Edit33->Text();
        if (!MediaPathUnexpanded.isEmpty()) sound.replace(MediaPathUnexpanded, MediaPath, Qt::CaseInsensitive);
        if (sound.startsWith(QLatin1Char('\\'))) sound = QStringLiteral("%SystemRoot%\\Media\\") + sound.mid(1);
        Edit29->SetText(sound);
        Edit21->SetText(win::ProgramFolder() + QStringLiteral("*.lng"));
        Edit24->SetText(win::ProgramFolder());
    } catch (const std::exception&) {
#ifdef ORVIK_DOCUMENTS_AREA
        // The document glyph tells that the start was not complete.
        QTimer::singleShot(150, this, [this] { RzGlyphStatus->SetGlyph(QStringLiteral("IF_NOT_BITMAP_SHOW")); });
#endif
    }
}

void TMainForm::ReadReadOnlyOption() {
    const win::TIniFile ini = options::OpenOptions();
    CustomItem4->SetChecked(options::ReadBool(ini, OptionId::ChickTolkochten));
    rve_2->SetReadOnly(CustomItem4->Checked());
    OptMagnitpix = options::ReadInt(ini, OptionId::ChickMagnitpix);
#ifdef ORVIK_DOCUMENTS_AREA
    if (CustomItem4->Checked()) ApplyReadOnlyState();
#endif
}

void TMainForm::ReadConfiguration335() {
#ifdef ORVIK_PRINT_AREA
    // The language texts have just been read: the preview window takes its captions.
    try {
        if (frmPreview) frmPreview->Button7->Click();
    } catch (const std::exception&) {
    }
#endif
    {
        const win::TIniFile lang(win::ProgramFolder() + Edit9->Text());
#ifdef ORVIK_EDITING_AREA
        RzStatusPane->setFixedWidth(lang.ReadInteger(QStringLiteral("parametr"), QStringLiteral("panel"), 110));
#endif
        SetRzSizePanel1Width(lang.ReadInteger(QStringLiteral("parametr"), QStringLiteral("dop_panel"), 220));
    }
    // The side panel's pop-up speaks the language too (its section items take their texts
    // with the menus).
    CustomItem149->SetCaption(LngSymbolsZakrit);
    const win::TIniFile ini = options::OpenOptions();
    const bool ruler = options::ReadBool(ini, OptionId::ChickUseSSL6);
    SeSkinCheckBox3->SetChecked(ruler);
    showRulerPanel(ruler);
}

void TMainForm::qqqqretrClick(QObject*) {
    const win::TIniFile ini = options::OpenOptions();
    SeSkinCheckBox3->SetChecked(options::ReadBool(ini, OptionId::ChickUseSSL6));
}

void TMainForm::ReadColorPanelST() {
    const QColor bar = vcl::ColorToQColor(OptColorSvetstatbar);
    const QColor line = vcl::ColorToQColor(OptColorSvetlin);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar, QStatusBar QLabel { background: %1; }").arg(bar.name()));
    for (QWidget* ruler : {static_cast<QWidget*>(RVRuler1_s), static_cast<QWidget*>(rulVertical_s)}) {
        QPalette p = ruler->palette();
        p.setColor(QPalette::Window, line);
        ruler->setPalette(p);
    }
}

// ---- exit store

void TMainForm::SeSkinPanel4444Click(QObject*) {
    viewoptions::TExitState s;
    s.frame = NormalFrameGeometry();
    {
        const win::TIniFile ini = options::OpenOptions();
        OptTMainFormInfoold = options::ReadText(ini, OptionId::TMainFormInfoold);
    }
    s.keySoundsBox = SeSkinCheckBox1->Checked();
    s.useSSL2 = OptUseSSL2;
    s.sidePanelBox = SeSkinCheckBox2->Checked();
#ifdef ORVIK_ARCHIVE_AREA
    s.passWSh = TeCheckBox2->Checked();
    s.encryptionSectionVisible = SeSkinPanel1->Visible();
#endif
#ifdef ORVIK_DOCUMENTS_AREA
    s.newDefault = viewoptions::NewDefaultFrom(
        {CustomItem113->Checked(), CustomItem198->Checked(), CustomItem114->Checked(), CustomItem115->Checked()});
#endif
    s.optUseSSL4 = OptUseSSL4;
    s.sidePanelVisible = sidePanelVisible();
    s.statusBarBox = SeSkinCheckBox4->Checked();
    s.statusBarVisible = !statusBar()->isHidden();
    s.serverPort = NgTrackBar1Position;
    const auto rolled = [this](const char* name) {
        const QObject* c = named<QObject>(this, name);
        return c && c->property("Rolled").toBool();
    };
    s.mainSectionRolled = rolled("SeSkinPanel2");
    s.internetSectionRolled = rolled("SeSkinPanel3");
    s.wordWrap = pere->Checked();
    s.openingFile = Edit14->Text();
    s.clientHeight = ClientHeight();
    s.clientWidth = ClientWidth();
    s.autosaveInterval = avto22->Interval();
    win::TIniFile ini = options::OpenOptions();
    const int interval = viewoptions::WriteExitStore(ini, s);
#ifdef ORVIK_DOCUMENTS_AREA
    OptTimesave = interval;
#endif
    avto22->SetInterval(interval);
    Timer4->SetEnabled(true);  // the side panel's buttons are placed again
}
