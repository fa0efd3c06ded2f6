#pragma once
// The small windows of the insert tools: date and time, symbol table, clipboard viewer and
// go to line. Each is made by its command, shown modally and freed when it closes.
#include "vcl/Forms.h"

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTableWidget;

class TTim_and_Dat : public vcl::TForm {
    Q_OBJECT
public:
    TTim_and_Dat(QWidget* owner, const QString& caption, const QString& label, const QString& cancel,
                 const QStringList& entries);
    ~TTim_and_Dat() override;
    QListWidget* ListBox1;
    vcl::TButton *Button1, *Button2;
    std::function<void(const QString& text)> OnInsert;
    void Button1Click(QObject* sender);  // inserts the selected entry and closes

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Texts of the symbol table from the language file, section "Symbols".
struct TSymbolTexts {
    QString Caption = QStringLiteral("Символы");
    QString Chastoisp = QStringLiteral("Часто используемые");
    QString Vtext = QStringLiteral("В текст");
    QString Zakrit = QStringLiteral("Закрыть");
    QString Dobavit = QStringLiteral("<< Добавить");
    QString Loading = QStringLiteral("Загрузка символов. Пожалуста подождте...");
    static TSymbolTexts Read(const QString& languageFile);
};

class TSymbols : public vcl::TForm {
    Q_OBJECT
public:
    static constexpr int kColumns = 22;
    static constexpr int kRows = 11;
    static constexpr int kFavouritesMax = 36;
    TSymbols(QWidget* owner, const TSymbolTexts& texts, const QString& favourites, const QString& favourites2,
             bool readOnly);
    ~TSymbols() override;

    QTableWidget* StringGrid1;
    QLabel* Panel1;  // preview
    QWidget* Panel2; // loading panel
    QProgressBar* ProgressBar1;
    vcl::TEdit *Edit1, *Edit2;
    vcl::TButton *SeSkinButton14, *SeSkinButton29, *SeSkinButton28;
    vcl::TTimer *Timer1, *Timer2;

    // The character of a cell; empty for the cells after 255.
    static QString CellText(int row, int column);
    void SelectCell(int row, int column);
    void AddSelectedToText();   // double click or Enter in the grid
    void GrowSymbolIdle();      // one step of the preview's growth
    bool GrowthStopped() const { return growthStopped_; }

    std::function<void(const QString& text)> OnInsert;
    std::function<void(const QString& favourites)> OnSaveFavourites;
    std::function<void()> OnClosed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int fillCounter_ = 31;
    int row_ = -1, column_ = -1;
    bool growthStopped_ = true;
    bool closedOnce_ = false;
};

class TBuffer_text : public vcl::TForm {
    Q_OBJECT
public:
    TBuffer_text(QWidget* owner, const QString& caption, const QString& closeText, const QString& clearText);
    ~TBuffer_text() override;
    QPlainTextEdit* Memo1;
    vcl::TButton *Button1, *Button2;
    vcl::TTimer* Timer1;
    void ShowClipboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

class TPass_links : public vcl::TForm {
    Q_OBJECT
public:
    // maxLine: the spin box's maximum (the markup editor's line count + 1), 0 for none.
    TPass_links(QWidget* owner, const QString& languageFile, int maxLine);
    ~TPass_links() override;
    QSpinBox* Edit1;
    QLabel* Label1;
    vcl::TButton* Button1;
    std::function<void(int number)> OnOk;
    void Button1Click(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
