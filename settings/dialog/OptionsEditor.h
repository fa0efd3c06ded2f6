#pragma once
// The settings dialog: a tree of pages on the left, the pages on the right, Apply, OK and
// Cancel at the bottom. The options come from and go to the options file; what they do in
// the main window goes through the SettingsHost.
#include "settings/associations/FileAssociations.h"
#include "settings/dialog/SettingsHost.h"
#include "settings/dialog/core/OptionsModel.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QString>

#include <map>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace vcl {
class TAction;
}
class QTabWidget;
class QLabel;
class QKeySequenceEdit;

namespace settingsdlg {

// Variables of the dialog's unit: they keep their values between two showings.
struct DialogUnitState {
    QString DlgLanguageFile;
    QString DlgThemeFile;
    bool DlgSkinsEverywhere = false;
    int DlgDeltaHue = 0;
    int DlgDeltaBrightness = 0;
    int DlgAutosaveInterval = 0;
    int DlgBackgroundColour = 0;
    int DlgRulerColour = 0;
    int DlgStatusBarColour = 0;
    int DlgMagnetDistance = 0;
    int DlgMenuShadow = 0;
    int DlgSpaceCount = 0;
    int OptPorametrTimeAutoReadNedFile = 30000;
    bool OptionsDialogReady = false;
    bool DlgLanguageChangeRunning = false;
    int ThemePreviewState = 0;
};
DialogUnitState& UnitState();
// The dialog's language file: DlgLanguageFile in the program folder.
QString DialogLanguagePath();

} // namespace settingsdlg

class TOptions_editor : public vcl::TForm {
    Q_OBJECT
public:
    TOptions_editor(QWidget* owner, settingsdlg::SettingsHost& host);
    ~TOptions_editor() override;

    void FormCreate(QObject* sender);
    void ReadConfiguration223();
    void ReadConfigurationla();
    void SeSkinButton1Click(QObject* sender);          // Apply; a bad number field stops it silently
    // Every number field against its range; a bad one is named in a message and takes the
    // focus, and false is returned.
    bool CheckNumberFields();
    void SeSkinTabContro12222Change(QObject* sender);  // Cancel
    void FormCloseQuery(QObject* sender, bool& canClose);
    void FormClose(QObject* sender, vcl::TCloseAction& action);
    void SeSkinCheckBox1Click(QObject* sender);        // key sounds
    void ShowProtectionStatus();
    // Small handlers of the pages.
    void SeSkinCheckBox8Click(QObject* sender);  // balloon or standard hints
    void SeSkinCheckBox10Click(QObject* sender); // hints in the status line
    void magnitClick(QObject* sender);
    void avtClick(QObject* sender);
    void SeSkinDBRadioGroup1Change(QObject* sender);
    void Button12Click(QObject* sender);  // level bar
    void Edit20Change(QObject* sender);   // symbols stored at once
    void Button18Click(QObject* sender);  // default markup colours
    QWidget* Panel29 = nullptr;
    // Recent files and protection pages.
    void Label48Click(QObject* sender);         // refresh of the ten path labels
    void SeSkinButton10Click(QObject* sender);  // clears the recent-file list
    void SeSkinCheckBox12Click(QObject* sender);
    void CheckBox7Click(QObject* sender);
    void Timer6Timer(QObject* sender);         // folder check, then the dialog counts as ready
    // Puts the hint of recent-file item `item` (0 to 9) into the label, fitted.
    void ShortenPathLabel(vcl::TLabel* label, int item);
    vcl::TLabel* RecentLabels[10] = {};
    vcl::TPanel* SeSkinGroupBox1 = nullptr;
    vcl::TTimer* Timer6 = nullptr;
    // Page tree: both events select the page of the node's state index.
    void TreeView1KeyUp();
    void TreeView1MouseUp();
    // Markup page: the preview labels take the chosen colours.
    void OvcColorComboBox1Change(QObject* sender);
    void OvcColorComboBox2Change(QObject* sender);
    void OvcColorComboBox3Change(QObject* sender);
    vcl::TLabel *Label54 = nullptr, *Label56 = nullptr, *Label58 = nullptr;  // plain text
    vcl::TLabel *Label50 = nullptr, *Label55 = nullptr, *Label57 = nullptr;  // scripts
    vcl::TLabel *Label51 = nullptr, *Label52 = nullptr;                      // markers
    // Information page.
    void Button17Click(QObject* sender);
    vcl::TEdit *Edit48 = nullptr, *Edit49 = nullptr;
    vcl::TLabel *Label84 = nullptr, *Label68 = nullptr;
    vcl::TButton* Button17 = nullptr;
    // Program folder ("Software\Orvik.1" "DirOrvik2") on the file-types page.
    void Button11Click(QObject* sender);  // read
    void Button7Click(QObject* sender);   // write
    void Button10Click(QObject* sender);  // repair and ask for a restart
    void Button14Click(QObject* sender);  // program file and folder
    void SeSkinButton8Click(QObject* sender);
    void Timer2Timer(QObject* sender);
    void Timer3Timer(QObject* sender);
    void Timer4Timer(QObject* sender);
    void Timer5Timer(QObject* sender);
    vcl::TPanel* Panel13 = nullptr;
    vcl::TEdit* SeSkinEdit15 = nullptr;
    vcl::TButton *Button7 = nullptr, *SeSkinButton8 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button14 = nullptr;
    vcl::TTimer *Timer2 = nullptr, *Timer3 = nullptr, *Timer4 = nullptr, *Timer5 = nullptr;
    // The user-type edit of the file-types page: Enter clicks Button26.
    void Edit60KeyDown(QObject* sender, int& key, vcl::TShiftState shift);
    vcl::TEdit* Edit60 = nullptr;
    vcl::TButton* Button26 = nullptr;

    // The controls by name: check boxes, radio buttons, edits and combo boxes.
    vcl::TControl* Control(const QString& name) const;
    vcl::TCheckBox* Box(const QString& name) const;
    settingsdlg::PageValues CurrentValues() const;
    void SetValues(const settingsdlg::PageValues& values);
    void ShowPage(int page);
    int CurrentPage() const;
    QTreeWidget* TreeView1() const { return tree_; }
    QString PageTitle() const;

    vcl::TButton *SeSkinButton6, *SeSkinButton4, *SeSkinButton5, *SeSkinButton1, *Button15, *Button16;
    vcl::TAction *zak = nullptr, *Action1 = nullptr;  // Esc and Alt+F4: Cancel
    // The shortcut page: the commands, the editor of the selected one, one code per command.
    vcl::TListBox* ListBox1 = nullptr;
    QKeySequenceEdit* HotKey37 = nullptr;
    std::vector<int> HotKeyCodes;
    vcl::TLabel *Label46 = nullptr, *Label47 = nullptr;
    void ListBox1MouseUp();  // shows the selected command's code
    void ListBox1KeyUp();    // the same, after moving with the keys
    void HotKey37Change();   // stores the edited code for the selected command
    void GiveShortCuts();    // the main window's commands take the codes
    vcl::TLabel *Label77, *Lang, *TeLabel1, *TeLabel2, *TeLabel3;

    // Pages whose code lives in files of their own.
#include "settings/dialog/OptionsEditorLanguage.inc"
#include "settings/dialog/OptionsEditorSkins.inc"
#include "settings/dialog/OptionsEditorFileTypes.inc"

private:
    void buildPages();
    void applySettings();
    void showControl(vcl::TControl* control);
    QTreeWidgetItem* nodeOfPage(int page) const;
    void buildShortcutPage(QWidget* page);
    void buildMarkupPreview(QWidget* page);
    void buildInformationPage(QWidget* page);
    void buildFileTypesPage(QWidget* page);
    void showSelectedNode();
    void setPanel13Size(int width, int height);
    QString readProgramFolder();
    void addField(const settingsdlg::OptionField& field, QWidget* page);
    void addHeading(QWidget* page, const QString& name);
    void applyTexts();
    void showAutosaveGlyph();
    void showRuler();
    settingsdlg::SettingsHost& host_;
    std::map<QString, vcl::TControl*> controls_;
    std::map<QString, QWidget*> rows_;  // the row widget of each control, for its label
    std::map<QString, QLabel*> labels_;
    QTreeWidget* tree_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QTabWidget* interfaceTabs_ = nullptr;
    QLabel* pageTitle_ = nullptr;
    QLabel* recentHeading_ = nullptr;
    bool closing_ = false;
};
