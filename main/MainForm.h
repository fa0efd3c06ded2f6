#pragma once
// The main window: the one window that lives for the whole run. Its handlers are spread
// over several files by area; this header holds its controls and routines.
#include "main/language/LanguageCheck.h"
#include "main/language/MainFormTexts.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QTextEdit;
namespace win {
class TIniFile;
}
namespace documents {
struct TOpenedFile;
enum class TOpenedKind : int;
}
namespace richview {
class TRichDocument;
class TPageEditor;
class THorizontalRuler;
class TVerticalRuler;
}

class TMainForm;
extern TMainForm* MainForm;

// Start-up flags read by the document Parts; they go from 0 to 1 once.
extern int StartupFinished;
extern int MainFormReady;
extern int CommandLineSkinHandled;
extern QString ScreenSizeText;
extern QString OptTMainFormInfoold;
extern bool OptExecFile;
extern int OptSkinMeny3;
extern bool OptDesSekFile;
extern bool OptPorametrBringToFront;
extern bool OptPorametrDragAcceptFiles;
extern bool OptDeleteTempFile;
extern int OptWABColor1, OptWABColor2, OptWABColor3;
extern QString ProtectedExtensions;
extern int ProtectedTypesCount;
extern QString SupportedExtensions;
extern QString SupportedTypesCount;

// The interface texts are members (Lng + section + key) of the window itself.
class TMainForm : public vcl::TForm, public language::TMainFormTexts {
    Q_OBJECT
public:
    // commandLine: the program's arguments (without the program path).
    explicit TMainForm(const QStringList& commandLine = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- the spine
    void Button63Click(QObject* sender);  // creation handler
    // Lets the controls be polished, all at once: held back from the constructor until the
    // stored skin is in place.
    void ReleaseHeldPolish();
    void FormShow(QObject* sender);
    void FormActivate(QObject* sender);
    void Timer27Timer(QObject* sender);
    void Timer6Timer(QObject* sender);
    void Button66Click(QObject* sender);  // command-line start
    void FormCloseQuery(QObject* sender, bool& canClose);
    void FormClose(QObject* sender, vcl::TCloseAction& action);
    void FormDestroy(QObject* sender);
    void CommitDataRequest(class QSessionManager& manager);  // the desktop session ends
    void LogException(QObject* sender, const std::exception& e);
    void DoGenerateScreenshot();
    void ShowHint(const QString& hint);
    void Button52Click(QObject* sender);  // restart
    void Button96Click(QObject* sender);  // working-set trim
    void Button30Click(QObject* sender);  // language check
    void Button85Click(QObject* sender);  // language of the rich-text action set
    void Button70Click(QObject* sender);  // reserve save of the default options
    void Timer2Timer(QObject* sender);    // restart after the language fallback
    void FileExit(QObject* sender);
    void OtchetClick(QObject* sender);    // error report of the companion library
    // ---- Help and Service commands
    void N20Click(QObject* sender);       // help file
    void N22Click(QObject* sender);       // about box
    void gcg1Click(QObject* sender);      // about dictionaries
    void N17Click(QObject* sender);       // calculator
    void toemailClick(QObject* sender);   // the text to the mail client
    void Timer22Timer(QObject* sender);   // clock
    void AHMClock3Click(QObject* sender);
    // Stops the autosave timers while one of the program's own windows is shown.
    void PauseAutosave();
    void ResumeAutosave();

    // The command line reduced to one file name: quotes removed, trimmed.
    static QString CommandLineToFileName(const QStringList& arguments);
    QString CommandLineFileName() const { return commandLineFileName_; }
    static const std::array<unsigned, 17> BackgroundColors;

    // ---- routines of other areas that the spine calls (filled by their areas)
    void ShowStartupSplash();
    void ReadConfiguration335();
    void ApplyInterfaceTexts();
    void SetDocumentFileName(const QString& fileName);
    void UpdateModifiedPane(bool modified);
    void ShowLoadProgress(int percent);
    void Readfile();
    void AutoConvertToWin1251();
    void AskSaveChanges();
    void SeSkinPanel4444Click(QObject* sender);  // exit store of the view options
    void FillFontNameList();
    void SelectionChange();
    void UpdateUndoRedoItems();
    void DisableFormattingCommands();
    void BackgroundItemClick(QObject* sender);
    static QString ColorDisplayName(unsigned color);
    // Hands a skin file to the theme layer; throws when it cannot be applied.
    void ApplySkin(const QString& skinFile, int deltaHue, int brightness);

    // ---- state
    QString CurrentFileName;
    QString OptLangAll;
    language::LanguageCheckState LanguageState;
    QString DocumentFormat;
    QString BrowserTempFile;
    QString OpenFileName;
    bool InsertMode = false;
    bool OptionsAppliedBefore = false;
    // The form-state store of [TMainForm] "NormalPos": restores the window's place and size at
    // start-up while active (the splash sets it from "FormActiveRes").
    bool OvcFormState1Active = true;
    // The start-up options reader ran: the controls hold the user's values, the exit stores them.
    bool StartupOptionsRead = false;
    QString CurrentSkinFile;   // as the options file stores it
    QString AppliedSkinPath;   // what the theme layer was given
    int CurrentDeltaHue = 0;
    int CurrentBrightness = 0;

    // ---- surfaces: the document, its page editor and rulers
    richview::TRichDocument* RichDoc = nullptr;
    richview::TPageEditor* rve_2 = nullptr;
    richview::THorizontalRuler* RVRuler1_s = nullptr;
    richview::TVerticalRuler* rulVertical_s = nullptr;
    QTextEdit* Editor = nullptr;  // invisible work buffer
    bool DocumentModified() const;
    void SetDocumentModified(bool modified);

    // ---- controls
    vcl::TButton *Button63, *Button66, *Button67, *Button80, *Button83, *Button84, *Button85, *Button14, *Button15,
        *Button16, *Button26, *Button28, *Button30, *Button33, *Button52, *Button55, *Button58, *Button6, *Button96,
        *Button97, *B2, *qqqqretr;
    vcl::TEdit *Edit9, *Edit14, *Edit16, *Edit32, *Edit39, *Edit45, *filename;
    vcl::TListBox *ListBox1, *ListBox2, *ListBox3, *ListBox4, *ListBox5;
    vcl::TMemo *Memo1_System, *Memo1_Graphic, *Memo1_Office, *Memo1_Media, *Memo1_All, *Memo4;
    vcl::TCheckBox *CheckBox5, *CheckBox6, *CheckBox8, *avt, *txtfor, *SeSkinCheckBox3, *SeSkinCheckBox10;
    vcl::TComboBox *ComboBox1, *FontName_ch;
    vcl::TPanel *Panel3, *Panel6, *Panel9, *Panel11, *RzGlyphStatus4;
    vcl::TButton* Button70;
    vcl::TMenuItem *MainMenu1, *CustomItem4, *CustomItem31, *pere, *BackgroundMenu, *FileMenu;
    vcl::TAction* FileExitCmd;
    vcl::TMenuItem *HelpMenu, *ServiceMenu;
    // Top-level menus that the areas fill: Edit, View, Insert, Format (in this order after File).
    vcl::TMenuItem *EditMenu, *ViewMenu, *InsertMenu, *FormatMenu;
    vcl::TAction *Spr, *otch, *Action2, *toemailCmd;
    QLabel *RzStatusPane8, *RzStatusPane10;
    vcl::TLabel* AHMClock3;  // the clock: time, or the date when its tag is set
    QProgressBar* RzProgressBar;

    // ---- timers, each created with its interval and state
    vcl::TTimer *Timer2, *Timer4, *Timer6, *Timer7, *Timer8, *Timer9, *Timer11, *Timer12, *Timer13, *Timer15,
        *Timer16, *Timer18, *Timer19, *Timer20, *Timer21, *Timer22, *Timer23, *Timer24, *Timer25, *Timer26,
        *Timer27, *Timer29, *Timer30, *Timer31, *Timer33, *avto22;

    // Each area of the window declares its own members in its own file, included here.
#include "documents/MainFormDocuments.inc"
#include "editing/MainFormEditing.inc"
#include "editing/MainFormMarkup.inc"
#include "editing/MainFormSpelling.inc"
#include "editing/MainFormTextTools.inc"
#include "documents/MainFormArchive.inc"
#include "documents/MainFormSaveAs.inc"
#include "editing/MainFormFind.inc"
#include "editing/MainFormPrint.inc"
#include "calendar/MainFormCalendar.inc"
#include "settings/MainFormSettings.inc"
#include "editing/MainFormWizard.inc"
#include "main/layout/MainFormLayout.inc"
#include "main/interface/MainFormInterface.inc"
#include "main/viewoptions/MainFormViewOptions.inc"
#include "main/theme/MainFormTheme.inc"

protected:
    bool event(QEvent* event) override;

private:
    // What the language check needs of the window.
    class LanguageHost : public language::ILanguageCheckHost {
    public:
        explicit LanguageHost(TMainForm& form) : form_(form) {}
        void ShowWarning(const QString& caption, const QString& text) override;
        void ShowNoticePanel() override;
        bool NoticePanelVisible() const override;
        void HideNoticePanel() override;
        void ClearWorkBuffer() override;
        void StartRestartTimer(int intervalMs) override;
        bool CloseMainWindow() override;
        void StartNewInstance() override;

    private:
        TMainForm& form_;
    };
    std::unique_ptr<LanguageHost> languageHost_;
    void createControls();
    void createLanguageControls(QWidget* central);
    void createToolMenus();
    void addAreaMenuItems();
    void createTimers();
    void loadTypeLists();
    void installSkinFromCommandLine();
    void registerDropTargets(bool on);
    void clearWorkBuffer();
    void processMessages();
    QString commandLineFileName_;
    QStringList commandLine_;
    // The file the command line names, made whole against the folder the program started in.
    QString commandLinePath() const;
    void prefetchCommandLineFile() const;
    bool closing_ = false;
    QObject* polishHold_ = nullptr;
};
