#pragma once
// The start-up splash: the first half of the start-up work while the main window is hidden.
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QString>

class QLabel;
class QProgressBar;
class TMainForm;

extern QString OptLangSetup;
// The system's media folder, expanded and as stored, read by the splash's sound step.
extern QString MediaPath;
extern QString MediaPathUnexpanded;
extern QString SystemLanguageNameText;
extern int RussianUI;
extern int OptPorametrSeSkinEdit13Text;
extern int OptFontSize;

// The system's default language name as the system gives it (at most 100 characters).
QString SystemLanguageName();
// True for the names (compared lower-cased) that make the registrations Russian.
bool IsRussianLanguageName(const QString& name);
// The first-run language row for a Windows language identifier; false for any other value.
struct FirstRunLanguage {
    const char* langAll;
    const char* langComb;
    const char* uiLanguage;
};
bool FirstRunLanguageFor(const QString& identifier, FirstRunLanguage& row);

class TLoad_Start : public vcl::TForm {
    Q_OBJECT
public:
    explicit TLoad_Start(TMainForm* mainForm);
    ~TLoad_Start() override;

    void FormCreate(QObject* sender);
    void ReadLangandSkin();
    void ReadConfiguration2();
    void Button1Click(QObject* sender);  // system sounds
    void Button2Click(QObject* sender);  // file-type registration
    void Timer1Timer(QObject* sender);
    void Timer2Timer(QObject* sender);
    void Timer3Timer(QObject* sender);
    void FormClose(QObject* sender, vcl::TCloseAction& action);

    int Progress() const;
    void SetProgress(int position);
    bool ErrorFlag() const { return Button4->Visible(); }

    QLabel *AHMLabel2, *Label1, *Label2, *Label3;
    QProgressBar* ProgressBar1;
    vcl::TButton *Button1, *Button2, *Button3, *Button4;
    vcl::TTimer *Timer1, *Timer2, *Timer3;
    QString VersionText, Status1, Status2, Status3, Status4;

private:
    TMainForm& main_;
    QString languageFile_;
    int rememberedProgress_ = -1;
};
