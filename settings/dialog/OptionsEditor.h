#pragma once
// The settings dialog: a tree of pages on the left, the pages on the right, Apply, OK and
// Cancel at the bottom. The options come from and go to the options file; what they do in
// the main window goes through the SettingsHost.
#include "settings/dialog/SettingsHost.h"
#include "settings/dialog/core/OptionsModel.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QString>

#include <map>
#include <vector>

class QStackedWidget;
class QTreeWidget;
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

} // namespace settingsdlg

class TOptions_editor : public vcl::TForm {
    Q_OBJECT
public:
    TOptions_editor(QWidget* owner, settingsdlg::SettingsHost& host);
    ~TOptions_editor() override;

    void FormCreate(QObject* sender);
    void ReadConfiguration223();
    void ReadConfigurationla();
    void SeSkinButton1Click(QObject* sender);          // Apply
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
    void Timer6Timer(QObject* sender);
    vcl::TLabel* RecentLabels[10] = {};
    vcl::TPanel* SeSkinGroupBox1 = nullptr;
    vcl::TTimer* Timer6 = nullptr;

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
    // The shortcut page: the commands, the editor of the selected one, one code per command.
    vcl::TListBox* ListBox1 = nullptr;
    QKeySequenceEdit* HotKey37 = nullptr;
    std::vector<int> HotKeyCodes;
    void ListBox1MouseUp();  // shows the selected command's code
    void HotKey37Change();   // stores the edited code for the selected command
    void GiveShortCuts();    // the main window's commands take the codes
    vcl::TLabel *Label77, *Lang, *TeLabel1, *TeLabel2, *TeLabel3;

    // Pages whose code lives in files of their own.
#include "settings/dialog/OptionsEditorLanguage.inc"
#include "settings/dialog/OptionsEditorSkins.inc"

private:
    void buildPages();
    void addField(const settingsdlg::OptionField& field, QWidget* page);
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
    bool closing_ = false;
};
