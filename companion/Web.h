#pragma once
// The HTML page wizard window (ShowWab2 / FreeForm_Web): writes a new page from its fields
// and hands the page's file name to the host through options "WAB" "WabName".
#include "LibraryForm.h"
#include "theme/ThemeEngine.h"
#include "vcl/Graphics.h"

#include "web/WebPage.h"

#include <QColor>
#include <array>
#include <functional>

class QTabWidget;

namespace vaskel {

class TWeb : public TLibraryForm {
public:
    TWeb();
    ~TWeb() override;

    // Page "Стиль документа".
    vcl::TEdit* Namehtml;
    vcl::TButton* TeButton1;
    vcl::TEdit* Title;
    vcl::TEdit* Kluch;
    vcl::TEdit* Opisanie;
    vcl::TComboBox* ComboBox1;        // document type
    vcl::TComboBox* SeSkinComboBox3;  // language code
    vcl::TComboBox* SeSkinComboBox1;  // character set

    // Page "Цвета": the fields and buttons of the rows main text, background, link,
    // visited link, active link (numbers 1 to 5).
    vcl::TCheckBox* SeSkinCheckBox1;  // standard colours
    vcl::TEdit* SeSkinEdit1;
    vcl::TEdit* SeSkinEdit2;
    vcl::TEdit* SeSkinEdit3;
    vcl::TEdit* SeSkinEdit4;
    vcl::TEdit* SeSkinEdit5;
    vcl::TButton* SeSkinButton1;
    vcl::TButton* SeSkinButton2;
    vcl::TButton* SeSkinButton3;
    vcl::TButton* SeSkinButton4;
    vcl::TButton* SeSkinButton5;
    vcl::TPanel* PreviewPanel;
    vcl::TLabel* LinkLabel;
    vcl::TLabel* VisitedLabel;
    vcl::TLabel* ActiveLabel;
    vcl::TLabel* BodyTextLabel;

    vcl::TButton* Button1;  // "Готово"
    vcl::TButton* Button2;  // "Отмена"
    vcl::TButton* Button3;  // invisible: reads the folder of the default page

    // The window's theme: the built-in theme, skin file and hue shift of the options.
    theme::TThemeEngine TeThemeEngine1;

    // The value of "DirOrvik2" as Button3 read it.
    QString DirOrvik2;
    // Set once "Готово" has saved the page: the closing is then no cancel.
    bool Done = false;
    // The colour dialog's colour; it stays as preset when the dialog is cancelled.
    vcl::TColor ColorDialogColor = vcl::clBlack;

    // The save and colour dialogs, replaceable by tests. The save dialog gets the preset
    // name and returns true with the chosen one; the colour dialog's answer is not used.
    std::function<bool(QString& fileName)> ExecuteSaveDialog;
    std::function<void(vcl::TColor& color)> ExecuteColorDialog;

    // The page as the current fields give it.
    web::WebPageFields PageFields() const;
    // The preview colour of a row's element (1 to 5, as the fields).
    QColor PreviewColor(int row) const;

private:
    struct ColourRow {
        vcl::TEdit* field;
        vcl::TButton* button;
        vcl::TControl* preview;  // label, or the panel for the background
    };
    void buildWindow();
    void readConfiguration();
    // The theme options "Chick" "ThemeBuilding", "Certificate" and "DeltaHue".
    void ReadConfigurationEnd();
    QString themeBuilding_;
    QString certificate_;
    int deltaHue_ = 0;
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void TeButton1Click();
    void NamehtmlChange();
    void SeSkinCheckBox1Click();
    void ColourButtonClick(int row);
    void ColourFieldChange(int row);
    void PreviewClick(int row);
    void setPreviewColor(int row, const QColor& color);

    std::array<ColourRow, 5> rows_{};
    std::array<QColor, 5> previewColors_{};
    QTabWidget* pages_ = nullptr;
    QList<QPair<vcl::TLabel*, QString>> captions_;
};

} // namespace vaskel
