/*
 * Runs the first half of the start-up behind a frameless splash window: it probes the options
 * file, takes the language, menu states and window place from it, and has the file types
 * registered. FormCreate drives the work and reports it on ProgressBar1, whose value also serves
 * as state for the timers. Timer1 closes the splash once the registration's final value or the
 * error flag, Button4's visibility, is seen; Timer2 and Timer3 raise that flag when progress
 * stalls. FormClose then reads the skin and font options and finishes the main window's look
 * through main_.
 */
#include "LoadStart.h"

#include "MainForm.h"
#include "documents/DocumentGlobals.h"
#include "documents/core/RecentFiles.h"
#include "documents/saveas/OfficeConverters.h"
#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "settings/associations/StartupRegistration.h"
#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Paths.h"
#include "win/Registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QTextEdit>
#include <QVBoxLayout>

QString OptLangSetup;
QString MediaPath;
QString MediaPathUnexpanded;
QString SystemLanguageNameText;
int RussianUI = 0;
int OptPorametrSeSkinEdit13Text = 10;
int OptFontSize = 8;

namespace {
// The strip on the left: a vertical gradient from 0xC08080 to white.
class GradientStrip : public QWidget {
public:
    explicit GradientStrip(QWidget* parent) : QWidget(parent) { setFixedWidth(49); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        // QColor takes red first, so the blue-first number 0xC08080 is written here as red 0x80,
        // green 0x80, blue 0xC0.
        g.setColorAt(0, QColor(0x80, 0x80, 0xC0));
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};
} // namespace

QString SystemLanguageName() { return QLocale::system().nativeLanguageName().left(100); }

bool IsRussianLanguageName(const QString& name) {
    static const QStringList russian = {QStringLiteral("русский"), QStringLiteral("русский (россия)"),
                                        QStringLiteral("russian"), QStringLiteral("russian federation"),
                                        QStringLiteral("российская федерация"), QStringLiteral("russian (russia)")};
    return russian.contains(name.toLower());
}

// The identifier is compared as decimal text, without trimming or number conversion: "1045" gives
// Polish.lng, while "01045" finds nothing. On false, row stays as the caller had it. The pointers
// refer to string literals, so they need no freeing.
bool FirstRunLanguageFor(const QString& identifier, FirstRunLanguage& row) {
    static const std::pair<const char*, FirstRunLanguage> table[] = {
        {"1049", {"Russian (default).lng", "Russian", "ltRussian"}}, {"1033", {"English.lng", "English", "ltEnglish"}},
        {"1058", {"Ukraine.lng", "Ukraine", "ltUkraine"}},            {"1091", {"Uzbek.lng", "Uzbek", "ltUzbek"}},
        {"1045", {"Polish.lng", "Polish", "ltPolish"}},               {"1031", {"Deutsch.lng", "Deutsch", "ltDeutsch"}},
    };
    for (const auto& [id, r] : table)
        if (identifier == QLatin1String(id)) {
            row = r;
            return true;
        }
    return false;
}

TLoad_Start::TLoad_Start(TMainForm* mainForm) : vcl::TForm(mainForm, QStringLiteral("Load_Start")), main_(*mainForm) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Loading..."));
    SetPosition(vcl::poDesktopCenter);
    SetClosesItself(true);
    setFixedSize(433, 215);
    auto* frame = new QFrame(this);
    frame->setStyleSheet(QStringLiteral("QFrame#splash { border: 1px solid black; background: white; }"));
    frame->setObjectName(QStringLiteral("splash"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(new GradientStrip(frame));
    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 12, 16, 12);
    auto* product = new QLabel(QStringLiteral("Orvik.1"), frame);
    QFont f = product->font();
    f.setPointSize(22);
    f.setBold(true);
    product->setFont(f);
    product->setStyleSheet(QStringLiteral("color: #303060;"));
    AHMLabel2 = new QLabel(frame);
    Label1 = new QLabel(frame);
    Label2 = new QLabel(frame);
    Label3 = new QLabel(frame);
    Label3->hide();
    ProgressBar1 = new QProgressBar(frame);
    // FormCreate moves the bar through 2, 5, 10, 15 and 22, and FormClose through 72, 73 and 75,
    // with the registration's steps in between. QProgressBar ignores a value outside its range, so
    // a step above 75 would look like no progress to the timers.
    ProgressBar1->setRange(0, 75);
    ProgressBar1->setTextVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{product, AHMLabel2, Label1, Label2, Label3}) right->addWidget(w);
    right->addStretch(1);
    right->addWidget(ProgressBar1);
    row->addLayout(right, 1);
    setCentralWidget(frame);

    Button1 = new vcl::TButton(this, QStringLiteral("Button1"));
    Button2 = new vcl::TButton(this, QStringLiteral("Button2"));
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button4 = new vcl::TButton(this, QStringLiteral("Button4"));
    Button4->SetCaption(QStringLiteral("Ошибка - Закрыть / Error - Close"));
    Button4->SetVisible(false);  // the error flag
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    // Timer1 stays off until FormCreate has finished its work, so its check cannot close the
    // splash halfway. Timer2 runs from the start as a stall watch and switches Timer3 on.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 1, false);
    Timer2 = new vcl::TTimer(this, QStringLiteral("Timer2"), 11000, true);
    Timer3 = new vcl::TTimer(this, QStringLiteral("Timer3"), 5000, false);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](QObject* s) { Timer2Timer(s); };
    Timer3->OnTimer = [this](QObject* s) { Timer3Timer(s); };
    OnClose = [this](QObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](QObject* s) { FormCreate(s); };
    // Comes last because FormCreate, attached just above, uses the labels, the progress bar, the
    // buttons and the timers. They have to exist, with their handlers set, before the creation
    // event can run.
    Create();
}

TLoad_Start::~TLoad_Start() { Destroy(); }

int TLoad_Start::Progress() const { return ProgressBar1->value(); }
void TLoad_Start::SetProgress(int position) { ProgressBar1->setValue(position); }

void TLoad_Start::FormCreate(QObject*) {
    // 1. The options file must be writable; the first write creates it.
    options::EndSessionCopy();
    try {
        win::TIniFile ini = options::OpenOptions();
        // This write is the probe: if it throws, the rest of the block is skipped, and the handler
        // below repeats the write and the language read on the session copy. The two open-file
        // buffers are emptied on the writable path alone.
        options::WriteBool(ini, options::OptionId::CodingTextOfficeStartCreatOk, true);
        main_.OptLangAll = options::ReadText(ini, options::OptionId::ChickLangAll);
        options::WriteText(ini, options::OptionId::BufferSekOpenFile, QString());
        options::WriteText(ini, options::OptionId::BufferSekOpenFile2, QString());
    } catch (const std::exception&) {
        vcl::MessageBox(QStringLiteral("Программу можно запускать только из полностью доступного места или файл \n\r"
                                       "настроек имеет атрибут \"только для чтения\"!"),
                        QStringLiteral("Ошибка открытия программы"), vcl::MB_OK | vcl::MB_ICONERROR);
        // Told once: the run goes on with a copy of the settings, which the file never gets.
        if (options::UseSessionCopy()) {
            win::TIniFile copy = options::OpenOptions();
            options::WriteBool(copy, options::OptionId::CodingTextOfficeStartCreatOk, true);
            main_.OptLangAll = options::ReadText(copy, options::OptionId::ChickLangAll);
        }
    }
    // 2. The system language decides the registrations' texts.
    SystemLanguageNameText = SystemLanguageName().toLower();
    RussianUI = IsRussianLanguageName(SystemLanguageNameText) ? 1 : 0;
    // 3. The start mark.
    try {
        win::TRegistry reg;
        reg.RootKey = win::HKEY::CurrentUser;
        if (!reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true)) throw vcl::Exception(QStringLiteral("registry"));
        reg.WriteInteger(QStringLiteral("Start"), 1);
    } catch (const std::exception&) {
        // A failed start mark does not stop FormCreate. It sets the flag that ErrorFlag reports,
        // and Timer1 closes the splash on its first tick once enabled below.
        Button4->SetVisible(true);
    }
    // 4. The recent-file list takes the current file and is read again.
    try {
        const QString current = main_.filename->Text();
        documents::RecentFileList recent;
        if (!current.isEmpty()) recent.Add(current);  // an untitled document is no entry
        main_.ListBox5->Items().Clear();
        main_.ListBox5->Items().Assign(recent.Items());
    } catch (const std::exception&) {
    }
    // 5. Office converters (none exist on this system: every index becomes -1). An options
    // file that cannot be written has been told about above; the start goes on without them.
#ifdef ORVIK_SAVEAS_AREA
    try {
        documents::RunConverterDetection();
    } catch (const win::EIniFileException&) {
    }
#endif
    SetProgress(2);
    // Has to come before ReadConfiguration2, which opens the language file whose name is stored in
    // languageFile_ here. The label texts in turn come from ReadConfiguration2, so these steps
    // cannot change places.
    ReadLangandSkin();
    SetProgress(5);
    vcl::Application().ProcessMessages();
    try {
        language::ReadConfiguration(language::LanguageFilePath(main_.OptLangAll), main_);
        ReadConfiguration2();
    } catch (const std::exception&) {
    }
    vcl::Application().ProcessMessages();
    SetProgress(10);
    AHMLabel2->setText(VersionText + QStringLiteral(" 2.0 RC 5"));
    SetProgress(15);
    Label1->setText(Status1);
    Label2->setText(Status2);
    Label3->setText(Status3);
    SetProgress(22);
    try {
        // Runs the registration through Button2Click. An exception that gets out of it is dropped
        // here and leaves the bar where it stood; the stall watch can then find it unmoved and set
        // the error flag.
        Button2->Click();
    } catch (const std::exception&) {
    }
    Timer1->SetEnabled(true);
}

// Copies stored options into the main window and the globals through one ini object kept for the
// whole method. The first-run row is written before languageFile_ is read at the end, so a row
// applied here already decides the splash texts of this run.
void TLoad_Start::ReadLangandSkin() {
    win::TIniFile ini = options::OpenOptions();
    using options::OptionId;
    OptLangSetup = options::ReadText(ini, OptionId::ChickLangSetup);
    main_.CustomItem4->SetChecked(options::ReadBool(ini, OptionId::ChickTolkochten));
    OptPorametrSeSkinEdit13Text = options::ReadInt(ini, OptionId::PorametrSeSkinEdit13Text);
    main_.ComboBox1->SetItemIndex(options::ReadInt(ini, OptionId::CodingTextOfficeIndex));
#ifdef ORVIK_DOCUMENTS_AREA
    const int newDefault = options::ReadInt(ini, OptionId::ChickNewDef);
    vcl::TMenuItem* newItems[] = {main_.CustomItem113, main_.CustomItem198, main_.CustomItem114, main_.CustomItem115};
    // Makes the four items behave as one choice: a stored 2 checks CustomItem114 and unchecks the
    // other three. A value outside 0 to 3 leaves their states alone; without this test it would
    // uncheck all four.
    if (newDefault >= 0 && newDefault <= 3)
        for (int i = 0; i < 4; ++i) newItems[i]->SetChecked(i == newDefault);
#endif
    FirstRunLanguage row{};
    // With "1058" stored, both language file options become Ukraine.lng, the LangComb option
    // Ukraine and the two UILanguage options ltUkraine. An unknown identifier writes none of the
    // five.
    if (FirstRunLanguageFor(OptLangSetup, row)) {
        options::WriteText(ini, OptionId::ChickLangAll, QString::fromLatin1(row.langAll));
        options::WriteText(ini, OptionId::ChickLangAll4, QString::fromLatin1(row.langAll));
        options::WriteText(ini, OptionId::LangSpillingLangComb, QString::fromLatin1(row.langComb));
        options::WriteText(ini, OptionId::LangSpillingRVAddictSpell31UILanguage, QString::fromLatin1(row.uiLanguage));
        options::WriteText(ini, OptionId::LangSpillingThesaurusUILanguage, QString::fromLatin1(row.uiLanguage));
    }
    // Emptying the option makes the row a one-time step, so the next start does not overwrite a
    // language picked since. An unknown identifier is dropped as well. The variable OptLangSetup
    // keeps the value for this run.
    if (!OptLangSetup.isEmpty()) options::WriteText(ini, OptionId::ChickLangSetup, QString());
#ifdef ORVIK_DOCUMENTS_AREA
    main_.N19->SetChecked(options::ReadBool(ini, OptionId::ChickDesSekFileMSOF));
    main_.N21->SetChecked(options::ReadBool(ini, OptionId::ChickDesSekFileGRF));
    main_.N31->SetChecked(options::ReadBool(ini, OptionId::ChickDesSekFileMED));
    main_.N41->SetChecked(options::ReadBool(ini, OptionId::ChickDesSekFileSYS));
    main_.N110->SetChecked(options::ReadBool(ini, OptionId::ChickDesSekFile));
#endif
    if (options::ReadBool(ini, OptionId::ChickSekDir)) {
        try {
            win::TRegistry reg;
            reg.RootKey = win::HKEY::CurrentUser;
            if (reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true))
                reg.WriteString(QStringLiteral("DirOrvik2"), win::ProgramFolder());  // a native path
        } catch (const std::exception&) {
        }
    }
#ifdef ORVIK_DOCUMENTS_AREA
    for (vcl::TMenuItem* item : {main_.N19, main_.N21, main_.N31, main_.N41}) item->SetEnabled(!main_.N110->Checked());
#endif
    Button1->Click();
    // The window's place and outer size, each defaulting to the window's own.
    const QRect g = main_.NormalFrameGeometry();
    main_.SetFrameGeometry(QRect(options::ReadInt(ini, OptionId::TMainFormLeft, g.left()),
                                 options::ReadInt(ini, OptionId::TMainFormTop, g.top()),
                                 options::ReadInt(ini, OptionId::TMainFormWidth, g.width()),
                                 options::ReadInt(ini, OptionId::TMainFormHeight, g.height())));
    main_.ReadScreenPresets(&ini);
    languageFile_ = options::ReadText(ini, OptionId::ChickLangAll);
    main_.CurrentSkinFile = options::ReadText(ini, OptionId::ChickCertificate);
}

void TLoad_Start::ReadConfiguration2() {
    const win::TIniFile lang(language::LanguageFilePath(languageFile_));
    // The built-in texts are Cyrillic and need fromUtf8, while sections and keys are plain ASCII.
    // A key absent from the language file falls back to the built-in Russian text, so a partial
    // translation still fills the labels.
    const auto text = [&](const char* section, const char* key, const char* builtIn) {
        return lang.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
    };
    VersionText = text("About", "7", "Текстовый редактор версия 1.63");
    Status1 = text("Another", "19", "Загрузка Скина");
    Status2 = text("Another", "20", "Сбор сведений");
    Status3 = text("Another", "21", "Загрузка языка");
    Status4 = text("Another", "22", "Загрузка параметров");
}

// Where the system keeps its sounds: the main window makes the question sound from it.
void TLoad_Start::Button1Click(QObject*) {
    // The two lookups have separate try blocks, so a failure in the machine branch does not keep
    // the user's sound from being read. When a key cannot be opened, the previous values stay.
    try {
        win::TRegistry machine;
        machine.RootKey = win::HKEY::LocalMachine;
        if (machine.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"))) {
            MediaPath = machine.ReadString(QStringLiteral("MediaPath"));
            MediaPathUnexpanded = machine.ReadString(QStringLiteral("MediaPathUnexpanded"));
        }
    } catch (const std::exception&) {
    }
    try {
        win::TRegistry user;
        user.RootKey = win::HKEY::CurrentUser;
        if (user.OpenKeyReadOnly(QStringLiteral("AppEvents\\Schemes\\Apps\\.Default\\SystemAsterisk\\.Default")))
            main_.Edit33->SetText(user.ReadString(QString()));
    } catch (const std::exception&) {
    }
}

void TLoad_Start::Button2Click(QObject*) {
    // Lets the registration report back without knowing the splash class. The object sits on the
    // stack and holds a reference to the splash, so it must not be used after this method returns.
    struct Host : associations::IStartupRegistrationHost {
        TLoad_Start& splash;
        explicit Host(TLoad_Start& s) : splash(s) {}
        void SetProgress(int position) override { splash.SetProgress(position); }
        void ShowErrorButton() override { splash.Button4->SetVisible(true); }
        void SetSystemLanguageNameText(const QString& name) override { SystemLanguageNameText = name; }
    } host(*this);
    associations::RegisterStartupTypes(
        {RussianUI != 0, win::ProgramFolder(), QApplication::applicationFilePath(), SystemLanguageName()}, host);
}

void TLoad_Start::Timer1Timer(QObject*) {
    if (Progress() == associations::kStartupRegistrationDone || Button4->Visible()) {
        // Stopped before Close because FormClose processes messages. With a 1 ms interval, another
        // tick could otherwise arrive there and call Close again.
        Timer1->SetEnabled(false);
        Close();
    }
}

// First half of the stall check. A bar at 22 when Timer2 fires after 11 seconds, and still at 22
// when Timer3 fires 5 seconds later, sets the error flag; a bar that has moved to 30 does not.
// Timer3's interval is shorter than Timer2's, so the remembered value is compared before the next
// one replaces it.
void TLoad_Start::Timer2Timer(QObject*) {
    rememberedProgress_ = Progress();
    Timer3->SetEnabled(true);
}

void TLoad_Start::Timer3Timer(QObject*) {
    if (Progress() == rememberedProgress_) Button4->SetVisible(true);
    Timer3->SetEnabled(false);
}

void TLoad_Start::FormClose(QObject*, vcl::TCloseAction&) {
    vcl::Application().ProcessMessages();
    {
        const win::TIniFile ini = options::OpenOptions();
        OptSkinMeny3 = options::ReadInt(ini, options::OptionId::ChickSkinMeny3);
        OptFontSize = options::ReadInt(ini, options::OptionId::ChickFontSize);
        OptPorametrFontindText = options::ReadText(ini, options::OptionId::PorametrFontindText);
    }
#ifdef ORVIK_THEME_AREA
    main_.ApplyStoredSkin();  // does nothing while skins are off
#endif
    // Follows the skin so that the controls kept waiting are polished with it already set.
    // Releasing them earlier would have the window styled twice.
    main_.ReleaseHeldPolish();
    if (OptSkinMeny3 == 1) {
        const win::TIniFile ini = options::OpenOptions();
        // Checked means the buttons do not animate.
        main_.TeCheckBox1->SetChecked(options::ReadInt(ini, options::OptionId::ChickPanelAnimHT) != 1);
        main_.OvcFormState1Active = options::ReadInt(ini, options::OptionId::TMainFormFormActiveRes) == 1;
    }
    QFont font(OptPorametrFontindText, OptFontSize);
    main_.Editor->setFont(font);
    for (int no = 0; no < 12; ++no) {
        // Works on a copy of the style and puts it back, so attributes other than family and size
        // survive. Styles 0 to 11 get the same font as the Editor widget.
        QTextCharFormat style = main_.RichDoc->TextStyle(no);
        style.setFontFamilies({OptPorametrFontindText});
        style.setFontPointSize(OptFontSize);
        main_.RichDoc->SetTextStyle(no, style);
    }
    vcl::Application().ProcessMessages();
    SetProgress(72);
    SetProgress(73);
    main_.Button28->Click();
    SetProgress(75);
}
