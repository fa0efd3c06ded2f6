/*
 * Builds the main window and runs its start-up inside the constructor. Controls and timers are
 * made first, then the areas compiled in, then the event handlers, and last Button63 is clicked;
 * its handler shows the splash, loads lists and texts, and clicks further buttons as named steps.
 * Messages are processed several times on the way, so timer and window events can arrive before
 * start-up is over; StartupFinished and MainFormReady mark how far it has come. The destructor
 * takes the views down before the document and clears the global pointers.
 */
#include "MainForm.h"

#include "CompanionLibrary.h"
#include "documents/DocumentGlobals.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"
#include "vcl/Graphics.h"
#include "win/Paths.h"

#include <QApplication>
#include <QSessionManager>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTime>
#include <QGridLayout>
#include <QVBoxLayout>

TMainForm* MainForm = nullptr;
// Button63Click sets StartupFinished first and MainFormReady a few steps later, after the last
// clearing of the work buffer. Code that needs the cleared buffer has to test the second one.
int StartupFinished = 0;
int MainFormReady = 0;
int CommandLineSkinHandled = 0;
QString ScreenSizeText;
QString OptTMainFormInfoold;
bool OptExecFile = true;
int OptSkinMeny3 = 0;
bool OptDesSekFile = false;
bool OptPorametrBringToFront = true;
bool OptPorametrDragAcceptFiles = true;
bool OptDeleteTempFile = true;
int OptWABColor1 = 0, OptWABColor2 = 0, OptWABColor3 = 0;
QString ProtectedExtensions;
int ProtectedTypesCount = 0;
QString SupportedExtensions;
QString SupportedTypesCount;

// Colours are stored blue first, as 0xBBGGRR, so 0x0000FF is red and 0x000080 maroon. The last
// entry, 0xFF000005, is no plain colour; ColorDisplayName shows it as "Automatic". The order here
// is the order of the Background menu.
const std::array<unsigned, 17> TMainForm::BackgroundColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
    0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xFF000005,
};

namespace {
// Keeps back the polish requests of a window's controls. A control polished before the skin
// is set would be styled again by it, the whole window twice over.
class PolishHold : public QObject {
public:
    // The filter sits on the application object and so sees events of other windows too; the
    // comparison with window_ limits it to this one. The window is its parent, so it is freed with
    // the window if not released earlier.
    explicit PolishHold(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true swallows the request before the widget gets it. The type test comes
        // before the cast because the filter also sees objects that are no widgets.
        return event->type() == QEvent::PolishRequest && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->window() == window_;
    }

private:
    QWidget* window_;
};
} // namespace

TMainForm::TMainForm(const QStringList& commandLine, QWidget* parent)
    : vcl::TForm(parent, QStringLiteral("MainForm")), commandLine_(commandLine) {
    prefetchCommandLineFile();
    MainForm = this;
    vcl::Application().SetMainForm(this);
    setWindowTitle(QStringLiteral("Orvik.1"));
    resize(900, 650);
    // Installed before the first control is created, so that no child's polish request gets
    // through ahead of the skin.
    polishHold_ = new PolishHold(this);
    createControls();
    createTimers();
    // Needs the central widget that createControls has set.
    createLanguageControls(centralWidget());
    // Areas that declare members create their controls here (see MainForm.h).
#ifdef ORVIK_DOCUMENTS_AREA
    createDocumentsArea();
#endif
#ifdef ORVIK_EDITING_AREA
    createEditingArea();
#endif
#ifdef ORVIK_MARKUP_AREA
    createMarkupArea();
#endif
#ifdef ORVIK_SPELLING_AREA
    createSpellingArea();
#endif
#ifdef ORVIK_TEXTTOOLS_AREA
    createTextToolsArea();
#endif
#ifdef ORVIK_ARCHIVE_AREA
    createArchiveArea();
#endif
#ifdef ORVIK_SAVEAS_AREA
    createSaveAsArea();
#endif
#ifdef ORVIK_FIND_AREA
    createFindArea();
#endif
#ifdef ORVIK_PRINT_AREA
    createPrintArea();
#endif
#ifdef ORVIK_CALENDAR_AREA
    createCalendarArea();
#endif
#ifdef ORVIK_SETTINGS_AREA
    createSettingsArea();
#endif
#ifdef ORVIK_WIZARD_AREA
    createWizardArea();
#endif
#ifdef ORVIK_LAYOUT_AREA
    createLayoutArea();
#endif
#ifdef ORVIK_THEME_AREA
    createThemeArea();
#endif
#ifdef ORVIK_VIEWOPTIONS_AREA
    createViewOptionsArea();
#endif
#ifdef ORVIK_INTERFACE_AREA
    createInterfaceArea();
#endif
    addAreaMenuItems();

    // Every exception that reaches the application comes here.
    vcl::Application().SetOnException([this](QObject* sender, const std::exception& e) { LogException(sender, e); });
    // The handlers are attached before the click on Button63 below, because that click processes
    // messages and window events may already arrive during it.
    OnShow = [this](QObject* s) { FormShow(s); };
    OnActivate = [this](QObject* s) { FormActivate(s); };
    OnCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](QObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    // Passing this as the context object makes Qt drop the connection when the window is
    // destroyed, so the lambda cannot run on a dead window.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { vcl::Dispatch(this, [&] { CommitDataRequest(manager); }); });

    // The creation handler's exceptions go to the exception event.
    vcl::Dispatch(this, [this] { Button63->Click(); });
}

TMainForm::~TMainForm() {
    // Called here, while TMainForm is still whole, so that a handler run from it, such as
    // FormDestroy, can still use the members. In the base class destructor they would be gone.
    Destroy();
    // The hint handler set in Button63Click captures this window, so it has to be taken off before
    // the window goes.
    vcl::Application().SetOnHint(nullptr);
    // The views go before the document they show: children die in creation order, and the
    // document was made first (live-spelling marks hold cursors into it).
    delete RVRuler1_s;
    delete rulVertical_s;
    delete rve_2;
    // Deleting a child also removes it from its parent's list, so Qt does not delete the three
    // again. The members are cleared so that code running later in the teardown finds null instead
    // of a dead widget.
    RVRuler1_s = nullptr;
    rulVertical_s = nullptr;
    rve_2 = nullptr;
    if (MainForm == this) MainForm = nullptr;
    if (vcl::Application().MainForm() == this) vcl::Application().SetMainForm(nullptr);
}

void TMainForm::createControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The document belongs to the window, not to the views, and must exist before the editor that
    // is built on it and the rulers built on the editor. The destructor deletes the views by hand
    // for the same reason.
    RichDoc = new richview::TRichDocument(this);
    rve_2 = new richview::TPageEditor(RichDoc, central);
    rve_2->setObjectName(QStringLiteral("rve_2"));
    RVRuler1_s = new richview::THorizontalRuler(rve_2, central);
    RVRuler1_s->setObjectName(QStringLiteral("RVRuler1_s"));
    rulVertical_s = new richview::TVerticalRuler(rve_2, central);
    rulVertical_s->setObjectName(QStringLiteral("rulVertical_s"));
    auto* surface = new QGridLayout;
    surface->setSpacing(0);
    surface->addWidget(RVRuler1_s, 0, 1);
    surface->addWidget(rulVertical_s, 1, 0);
    surface->addWidget(rve_2, 1, 1);
    layout->addLayout(surface, 1);
    setCentralWidget(central);
    Editor = new QTextEdit;  // never shown
    Editor->setParent(this);
    Editor->hide();

    // Code uses these buttons as named steps: the constructor clicks Button63 and the splash
    // clicks Button28, so changing an OnClick changes the start-up. Captions go through fromUtf8
    // because one is Cyrillic; the names are plain ASCII.
    auto button = [this](const char* name, const char* caption = "") {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        return b;
    };
    Button63 = button("Button63", "Create");
    Button66 = button("Button66", "Loading instead of - OnShow");
    Button67 = button("Button67");
    Button80 = button("Button80");
    Button83 = button("Button83");
    Button84 = button("Button84");
    Button85 = button("Button85");
    Button14 = button("Button14");
    Button15 = button("Button15");
    Button16 = button("Button16");
    Button26 = button("Button26");
    Button28 = button("Button28");
    Button30 = button("Button30");
    Button33 = button("Button33");
    Button52 = button("Button52");
    Button55 = button("Button55");
    Button58 = button("Button58");
    Button6 = button("Button6");
    Button96 = button("Button96", "освободить пямять");
    Button97 = button("Button97");
    B2 = button("B2");
    qqqqretr = button("qqqqretr");
    Button63->OnClick = [this](QObject* s) { Button63Click(s); };
    Button66->OnClick = [this](QObject* s) { Button66Click(s); };
    Button52->OnClick = [this](QObject* s) { Button52Click(s); };
    Button96->OnClick = [this](QObject* s) { Button96Click(s); };
    Button16->OnClick = [this](QObject* s) { SeSkinPanel4444Click(s); };
#ifdef ORVIK_VIEWOPTIONS_AREA
    Button28->OnClick = [this](QObject* s) { Button28Click(s); };
#endif

    auto edit = [this](const char* name) { return new vcl::TEdit(this, QString::fromLatin1(name)); };
    Edit9 = edit("Edit9");
    Edit14 = edit("Edit14");
    Edit16 = edit("Edit16");
    Edit32 = edit("Edit32");
    Edit39 = edit("Edit39");
    Edit45 = edit("Edit45");
    filename = edit("filename");

    auto list = [this](const char* name) { return new vcl::TListBox(this, QString::fromLatin1(name)); };
    ListBox1 = list("ListBox1");
    ListBox2 = list("ListBox2");
    ListBox3 = list("ListBox3");
    ListBox4 = list("ListBox4");
    ListBox5 = list("ListBox5");
    auto memo = [this](const char* name) { return new vcl::TMemo(this, QString::fromLatin1(name)); };
    Memo1_System = memo("Memo1_System");
    Memo1_Graphic = memo("Memo1_Graphic");
    Memo1_Office = memo("Memo1_Office");
    Memo1_Media = memo("Memo1_Media");
    Memo1_All = memo("Memo1_All");
    Memo4 = memo("Memo4");

    auto check = [this](const char* name) { return new vcl::TCheckBox(this, QString::fromLatin1(name)); };
    CheckBox5 = check("CheckBox5");
    CheckBox6 = check("CheckBox6");
    CheckBox8 = check("CheckBox8");
    avt = check("avt");
    txtfor = check("txtfor");
    SeSkinCheckBox3 = check("SeSkinCheckBox3");
    SeSkinCheckBox10 = check("SeSkinCheckBox10");
    ComboBox1 = new vcl::TComboBox(this, QStringLiteral("ComboBox1"));
    FontName_ch = new vcl::TComboBox(this, QStringLiteral("FontName_ch"));
    Panel3 = new vcl::TPanel(this, QStringLiteral("Panel3"));
    Panel6 = new vcl::TPanel(this, QStringLiteral("Panel6"));
    Panel9 = new vcl::TPanel(this, QStringLiteral("Panel9"));
    RzGlyphStatus4 = new vcl::TPanel(this, QStringLiteral("RzGlyphStatus4"));
    Panel6->SetVisible(false);
    Panel9->SetVisible(false);

    // Menus
    FileExitCmd = new vcl::TAction(this, QStringLiteral("FileExitCmd"), QStringLiteral("Exit"));
    FileExitCmd->OnExecute = [this](QObject* s) { FileExit(s); };
    FileExitCmd->AttachTo(this);
    FileMenu = new vcl::TMenuItem(this, QStringLiteral("File1"), QStringLiteral("&File"));
    auto* exitItem = new vcl::TMenuItem(FileMenu, QStringLiteral("FileExitItem"));
    exitItem->SetLinkedAction(FileExitCmd);
    FileMenu->Add(exitItem);
    menuBar()->addMenu(FileMenu->Menu());
    const auto topMenu = [this](const char* name, const char* caption) {
        auto* m = new vcl::TMenuItem(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        menuBar()->addMenu(m->Menu());
        return m;
    };
    EditMenu = topMenu("Edit1", "Edit");
    ViewMenu = topMenu("View1", "View");
    InsertMenu = topMenu("Insert1", "Insert");
    FormatMenu = topMenu("Format1", "Format");
    createToolMenus();
    MainMenu1 = FileMenu;
    CustomItem4 = new vcl::TMenuItem(this, QStringLiteral("CustomItem4"), QStringLiteral("Only reading"));
    CustomItem31 = new vcl::TMenuItem(this, QStringLiteral("CustomItem31"), QStringLiteral("Open recent"));
    pere = new vcl::TMenuItem(this, QStringLiteral("pere"), QStringLiteral("Word wrap"));
    BackgroundMenu = new vcl::TMenuItem(this, QStringLiteral("BackgroundMenu"), QStringLiteral("Background"));

    // Status bar
    RzStatusPane8 = new QLabel(this);
    RzStatusPane8->setObjectName(QStringLiteral("RzStatusPane8"));
    RzStatusPane10 = new QLabel(QStringLiteral("WIN"), this);
    RzStatusPane10->setObjectName(QStringLiteral("RzStatusPane10"));
    AHMClock3 = new vcl::TLabel(this, QStringLiteral("AHMClock3"), true);
    AHMClock3->Widget()->setStyleSheet(QStringLiteral("background: black; color: white; padding: 0 4px;"));
    AHMClock3->Widget()->setCursor(Qt::PointingHandCursor);
    AHMClock3->OnClick = [this](QObject* s) { AHMClock3Click(s); };
    AHMClock3->ClickOnLeftRelease();
    RzProgressBar = new QProgressBar(this);
    RzProgressBar->setObjectName(QStringLiteral("RzProgressBar"));
    RzProgressBar->setMaximumWidth(160);
    RzProgressBar->hide();
    statusBar()->addWidget(RzStatusPane8, 1);
    statusBar()->addPermanentWidget(RzProgressBar);
    statusBar()->addPermanentWidget(RzStatusPane10);
    statusBar()->addPermanentWidget(AHMClock3->Widget());
}

void TMainForm::createTimers() {
    // Intervals are in milliseconds. Timers 7, 8, 22, 23, 26, 30 and 33 start enabled, so they can
    // tick whenever start-up processes messages; their handlers must cope with a window that is
    // not ready yet.
    auto timer = [this](const char* name, int interval, bool enabled) {
        return new vcl::TTimer(this, QString::fromLatin1(name), interval, enabled);
    };
    Timer2 = timer("Timer2", 4000, false);
    Timer4 = timer("Timer4", 10, false);
    Timer6 = timer("Timer6", 1, false);
    Timer7 = timer("Timer7", 150, true);
    Timer8 = timer("Timer8", 1, true);
    Timer9 = timer("Timer9", 200, false);
    Timer11 = timer("Timer11", 1, false);
    Timer12 = timer("Timer12", 1, false);
    Timer13 = timer("Timer13", 1, false);
    Timer15 = timer("Timer15", 15, false);
    Timer16 = timer("Timer16", 1, false);
    Timer18 = timer("Timer18", 1, false);
    Timer19 = timer("Timer19", 100, false);
    Timer20 = timer("Timer20", 30000, false);
    Timer21 = timer("Timer21", 10, false);
    Timer22 = timer("Timer22", 10, true);
    Timer23 = timer("Timer23", 1000, true);
    Timer24 = timer("Timer24", 1000, false);
    Timer25 = timer("Timer25", 1000, false);
    Timer26 = timer("Timer26", 1, true);
    Timer27 = timer("Timer27", 1000, false);
    Timer29 = timer("Timer29", 10, false);
    Timer30 = timer("Timer30", 10, true);
    Timer31 = timer("Timer31", 100, false);
    Timer33 = timer("Timer33", 15000, true);
    avto22 = timer("avto22", 100000, false);  // holds the autosave state; never fires
    Timer6->OnTimer = [this](QObject* s) { Timer6Timer(s); };
    Timer27->OnTimer = [this](QObject* s) { Timer27Timer(s); };
    Timer33->OnTimer = [this](QObject* s) { Button96Click(s); };
    Timer22->OnTimer = [this](QObject* s) { Timer22Timer(s); };
}

bool TMainForm::DocumentModified() const { return RichDoc->Modified(); }
void TMainForm::SetDocumentModified(bool modified) { RichDoc->SetModified(modified); }

void TMainForm::processMessages() { vcl::Application().ProcessMessages(); }

// Called from the splash's close and again from Button63Click; once the filter is gone, a further
// call finds null and returns. Deleting the filter ends the holding back, and ensurePolished then
// polishes the window and its children at once rather than waiting for another request.
void TMainForm::ReleaseHeldPolish() {
    if (!polishHold_) return;
    delete polishHold_;
    polishHold_ = nullptr;
    ensurePolished();
}

// Leaves the window unmodified and with nothing to undo. Editor is emptied, but the content of
// RichDoc stays. Button63Click calls this three times, because the steps in between can touch the
// document again.
void TMainForm::clearWorkBuffer() {
    Editor->clear();
    RichDoc->ClearUndo();
    UpdateUndoRedoItems();
    SetDocumentModified(false);
    UpdateModifiedPane(false);
}

// The creation handler: the frame of the start-up, step by step.
void TMainForm::Button63Click(QObject*) {
    (void)winId();
    processMessages();
    LoadCompanionLibrary();

    RzGlyphStatus4->SetVisible(false);
    SetDocumentModified(false);
    UpdateModifiedPane(false);

    // While closing, the splash sets OptSkinMeny3 and the fonts, and earlier it has restored the
    // window's place and several check marks. The steps below build on these values, so the call
    // cannot be moved down.
    ShowStartupSplash();
    ReleaseHeldPolish();  // in case the splash's close stopped short of it

    ReadConfiguration335();
    SetDocumentModified(false);
#ifdef ORVIK_VIEWOPTIONS_AREA
    ReadColorPanelST();
#endif

    InsertMode = true;
    AHMClock3->SetCaption(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    processMessages();

    BackgroundMenu->Clear();
    for (unsigned color : BackgroundColors) {
        auto* item = new vcl::TMenuItem(BackgroundMenu, QString(), ColorDisplayName(color));
        item->SetRadioItem(true);
        // The colour travels to BackgroundItemClick as an int: 0xFF000005 becomes -16777211, and a
        // cast back to unsigned restores it.
        item->Tag = static_cast<int>(color);
        item->OnClick = [this](QObject* s) { BackgroundItemClick(s); };
        BackgroundMenu->Add(item);
    }

    ListBox5->Items().Clear();
    Button83->Click();
    loadTypeLists();

    ApplyInterfaceTexts();
    Button84->Click();
#ifdef ORVIK_SAVEAS_AREA
    // No Office converters exist on this system: the warning glyph blinks and opens the
    // information dialog when clicked, instead of that dialog at every start.
    if (OptCodingTextOfficeImportAllTextOpen == -1) {
        RzGlyphStatus4->SetVisible(true);
        ConverterGlyphPictureShown = true;
        Timer24->SetEnabled(true);
        Timer26->Fire();
    }
#endif

    vcl::Application().SetOnHint([this](const QString& hint) { ShowHint(hint); });
    SetDocumentFileName(LngSpelling21);
    FillFontNameList();
    SelectionChange();

    clearWorkBuffer();

    // In Qt, setWindowFlags hides a visible widget. That does not matter here, since start-up runs
    // in the constructor, before the window is shown; the same call later would need another show.
    if (OptSkinMeny3 != 1) setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    Timer21->SetEnabled(true);
#ifdef ORVIK_THEME_AREA
    ApplyStoredSkinShifts();  // does nothing while skins are off
#endif

    Button33->Click();
    // Panel3 gives way to Panel6: it appears if SeSkinCheckBox3 is checked and Panel6 is hidden at
    // this point.
    Panel3->SetVisible(SeSkinCheckBox3->Checked() && !Panel6->Visible());

    // Cleared before and after the qqqqretr step, so that step starts with no open file name and
    // leaves none behind.
    OpenFileName.clear();
    processMessages();
    SetDocumentModified(false);
    qqqqretr->Click();
    if (!txtfor->Checked() && CustomItem4->Checked()) DisableFormattingCommands();
    OpenFileName.clear();

    {
        const win::TIniFile ini = options::OpenOptions();
        OptPorametrDragAcceptFiles = options::ReadBool(ini, options::OptionId::PorametrDragAcceptFiles);
    }
    registerDropTargets(OptPorametrDragAcceptFiles);
    RzProgressBar->hide();
    CustomItem31->SetEnabled(!CheckBox6->Checked());
    clearWorkBuffer();

    if (OptionsAppliedBefore) Button26->Click();
    processMessages();
    StartupFinished = 1;
    Timer20->SetEnabled(true);

    clearWorkBuffer();
    // Set before Button30 and Button58 are clicked, so their handlers already see the window as
    // ready.
    MainFormReady = 1;
    Button30->Click();
    Button58->Click();
    processMessages();
}

// Type lists and protection lists from "Bases"; a missing file leaves its list empty.
void TMainForm::loadTypeLists() {
    const auto load = [](vcl::TStrings& items, const char* file) {
        return items.LoadFromFile(win::ResolveProgramPath(QString::fromLatin1(file)));
    };
    load(ListBox2->Items(), "Bases\\File_txt.dat");
    load(ListBox3->Items(), "Bases\\File_rich.dat");
    load(ListBox4->Items(), "Bases\\File_htm.dat");

    // Starting from empty makes a second call rebuild the text and the count instead of adding to
    // them.
    ProtectedExtensions.clear();
    ProtectedTypesCount = 0;
    const std::pair<vcl::TMemo*, const char*> lists[] = {
        {Memo1_System, "Bases\\File_secnot_sys.dat"},   {Memo1_Graphic, "Bases\\File_secnot_grap.dat"},
        {Memo1_Office, "Bases\\File_secnot_msoffice.dat"}, {Memo1_Media, "Bases\\File_secnot_med.dat"},
        {Memo1_All, "Bases\\File_secnot_all.dat"},
    };
    for (const auto& [memo, file] : lists) {
        if (!load(memo->Lines(), file)) continue;
        // Lines ".sys" and ".dll" give "*.sys; *.dll; " and a count of 2. The separator also
        // follows the last entry, and an extension found in two lists is counted twice.
        for (int i = 0; i < memo->Lines().Count(); ++i) {
            ++ProtectedTypesCount;
            ProtectedExtensions += QStringLiteral("*") + memo->Lines()[i] + QStringLiteral("; ");
        }
    }
    // With ".txt" and ".ini" in the first list, ".rtf" in the second and ".htm" in the third, this
    // gives ".txt;.ini;.rtf;.htm", and the count below becomes 2 + 1 + 1 + 3 = 7, kept as text. An
    // empty list leaves its semicolon, as in ".txt;;.htm".
    SupportedExtensions = ListBox2->Items().ToStringList().join(';') + ';' + ListBox3->Items().ToStringList().join(';') +
                          ';' + ListBox4->Items().ToStringList().join(';');
    SupportedTypesCount =
        QString::number(ListBox2->Items().Count() + ListBox3->Items().Count() + ListBox4->Items().Count() + 3);
}

void TMainForm::registerDropTargets(bool on) { setAcceptDrops(on); }

QString TMainForm::ColorDisplayName(unsigned color) {
    // Tested first, so these three numbers read "Automatic" whatever the tables below hold for
    // them.
    if (color == 0x20000000u || color == 0xFF000005u || color == 0xFF000008u) return QStringLiteral("Automatic");
    static const std::pair<unsigned, const char*> names[] = {
        {0x000000, "Black"}, {0x000080, "Maroon"}, {0x008000, "Green"}, {0x008080, "Olive"}, {0x800000, "Navy"},
        {0x800080, "Purple"}, {0x808000, "Teal"}, {0x808080, "Gray"}, {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},
        {0x00FF00, "Lime"}, {0x00FFFF, "Yellow"}, {0xFF0000, "Blue"}, {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},
        {0xFFFFFF, "White"}, {0xC0DCC0, "MoneyGreen"}, {0xF0CAA6, "SkyBlue"}, {0xF0FBFF, "Cream"},
        {0xA4A0A0, "MedGray"}, {0x1FFFFFFF, "None"}, {0x20000000, "Default"},
    };
    for (const auto& [value, name] : names)
        if (value == color) return QString::fromLatin1(name);
    // Indexed by the low byte of a system colour number, so entries must keep their positions;
    // removing one would shift the names after it.
    static const char* const systemNames[] = {
        "ScrollBar", "Background", "ActiveCaption", "InactiveCaption", "Menu", "Window", "WindowFrame", "MenuText",
        "WindowText", "CaptionText", "ActiveBorder", "InactiveBorder", "AppWorkSpace", "Highlight", "HighlightText",
        "BtnFace", "BtnShadow", "GrayText", "BtnText", "InactiveCaptionText", "BtnHighlight", "3DDkShadow", "3DLight",
        "InfoText", "InfoBk", "", "HotLight", "GradientActiveCaption", "GradientInactiveCaption", "MenuHighlight",
        "MenuBar"};
    // The high byte 0x80 marks a system colour: 0x8000000F has index 15 and gives "BtnFace". The
    // size test must stay before the array access: 0x8000001F has index 31, one past the last
    // entry, and falls through to the hexadecimal text.
    if ((color & 0xFF000000u) == 0x80000000u && (color & 0xFF) < std::size(systemNames) && *systemNames[color & 0xFF])
        return QString::fromLatin1(systemNames[color & 0xFF]);
    // Eight digits, padded with zeros, then upper case: 0x123ABC becomes "$00123ABC".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}
