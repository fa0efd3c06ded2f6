#pragma once
// The print source of the main window, the print preview window and the page-setup
// window of the page view. The preview and page-setup windows live for the whole run.
#include "richview/PrintEngine.h"
#include "vcl/Forms.h"

#include <QMarginsF>
#include <QObject>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QTextDocument;
namespace richview {
class TPageEditor;
class TPrintPreview;
}
namespace language {
struct TMainFormTexts;
}

// What is printed: a copy of the page editor's document laid out on the editor's page
// format with the print margins of the options file.
class TPrintSource : public QObject {
    Q_OBJECT
public:
    explicit TPrintSource(QObject* owner) : QObject(owner) {}
    ~TPrintSource() override;
    // Millimetres; all 0 until the options set them.
    QMarginsF MarginsMm;
    // Takes the editor's document and answers the page count.
    int FormatPages(const richview::TPageEditor& editor);
    int PageCount() const;
    richview::TPageLayout* Layout() const { return layout_.get(); }
    bool Print(QPrinter& printer, const richview::TPrintOptions& options);

private:
    std::unique_ptr<richview::TPageLayout> layout_;
    std::unique_ptr<QTextDocument> doc_;
};

class TfrmPreview : public vcl::TForm {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* owner = nullptr);
    ~TfrmPreview() override;

    richview::TPrintPreview* rvpp;
    QLabel* Label1;
    QComboBox* cmb;
    vcl::TButton *Button1, *Button2, *Button3, *Button4, *Button6, *Button7;
    vcl::TTimer* Timer1;

    // The texts of the window; the main window's language reader fills them.
    QString WordOf = QStringLiteral("of");
    QString PageWidthText = QStringLiteral("Page width");
    QString FullPageText = QStringLiteral("Full page");
    // Takes the texts from the main window's texts (errors are ignored).
    void ApplyTexts(const language::TMainFormTexts& texts);
    void Button7Click(QObject* sender);
    // Where Button7 takes the texts from (the main window's texts once it has read them).
    const language::TMainFormTexts* TextsSource = nullptr;

    void ShowSource(richview::TPageLayout* layout);  // first page and its page text
    void UpdatePageText();
    void UpdateButtons();
    // Zoom from a text of the zoom box: the page-width or full-page text, or a percentage.
    void ApplyZoomText(const QString& text);
    // The settings button runs this (set by the main window).
    std::function<void()> OnSettings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void navigate(void (richview::TPrintPreview::*move)());
};

class TFPageProperty : public vcl::TForm {
    Q_OBJECT
public:
    explicit TFPageProperty(QWidget* owner = nullptr);
    ~TFPageProperty() override;
    vcl::TEdit *PageLeft, *PageTop, *PageRight, *PageBottom;
    QRadioButton *Portrait, *Landscape;
    vcl::TComboBox* ListPaper;
    vcl::TButton *OkButton, *CancelButton;
    int RadioGroup1ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);
};

// Made by the main window's print area when the main block has not made them.
extern TfrmPreview* frmPreview;
extern TFPageProperty* FPageProperty;
