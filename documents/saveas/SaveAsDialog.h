#pragma once
// The program's own save-as window: a folder view, a file name, one of eight file types and
// an encoding. Save leaves the target in FileName and the folder in Folder.
#include "ShellFolderView.h"
#include "vcl/Forms.h"

#include <QStringList>

class QToolButton;

class Tsave_as_txt2 : public vcl::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString languageFile;      // texts of the window
        QString caption;           // the main window's "Save As..." text
        QStringList typeNames;     // rich text, plain text, Word, HTML, settings, all files
        QString formatPane;        // "RTF", "TxT" or "TxT-(Uni)"
        QString proposedFileName;  // its bare name goes into the name box
        QString initialFolder;
        bool documentIsUtf8 = false;  // a plain text read as UTF-8 offers UTF-8 again
    };
    Tsave_as_txt2(QWidget* owner, const Setup& setup);
    ~Tsave_as_txt2() override;

    // After Save: true, with the chosen target and the folder of the list.
    bool Confirmed = false;
    QString FileName;
    QString Folder;
    int SaveAsEncoding = 0;
    int SaveAsUnicode = 0;
    QString FilterExtension() const { return filterExtension_; }

    documents::TShellFolderView* ShellListView1 = nullptr;
    documents::TShellCombo* RzShellCombo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
    vcl::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *FilesTyleLabel = nullptr;
    vcl::TEdit* File_save = nullptr;
    vcl::TComboBox *Filer_file = nullptr, *TeSComboBox1 = nullptr;
    vcl::TButton *TeButton1 = nullptr, *TeButton2 = nullptr;
    vcl::TTimer* Timer1 = nullptr;

    void TeButton1Click();           // Save
    void Filer_fileChange();         // type change
    void ShellListView1Click();      // click or key release in the list
    void Timer1Timer();              // encoding list state

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString filterExtension_;
};
