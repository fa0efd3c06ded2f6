#pragma once
// The about box and the about-dictionaries window of the Help menu.
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QString>

class QLabel;
class QScrollArea;
class QTableWidget;
class QTextEdit;
class QTimer;

// The value of the file's version block under its first translation; raises
// "Lo siento, no hay VersionInfo" when the file has no block and "No" when the value is missing.
QString GetVersionInfoValue(const QString& valueName, const QString& fileName);
// The file's version text, empty when the file is missing or has no version block.
QString GetFileVersionText(const QString& fileName);

class TAboutBox : public vcl::TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    // One pass of the credits scrolling; public so that tests can step it.
    void CreditsScrollStep();
    bool ScrollingStopped() const { return stopped_; }
    void ToggleScrolling() { stopped_ = !stopped_; }
    int ScrollPosition() const;
    int ScrollStep() const { return Edit8->Text().toInt(); }

    QLabel *TitleLine, *VersionLine, *CopyrightLine, *ReleaseLine;
    vcl::TEdit* Edit8;
    vcl::TButton* Button2;
    vcl::TButton* StopButton;
    QTableWidget* ModuleTable;
    QScrollArea* Credits;

private:
    QTimer* scrollTimer_;
    bool stopped_ = false;
    int pauseTicks_ = 0;
};

class TAboutBox3 : public vcl::TForm {
    Q_OBJECT
public:
    explicit TAboutBox3(QWidget* owner, const QString& languageFile);
    ~TAboutBox3() override;
    QLabel* OvcLabel1;
    QTextEdit* RichEdit1;
};
