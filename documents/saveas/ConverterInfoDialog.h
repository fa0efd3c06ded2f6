#pragma once
// The converter information window: which source formats the installed Office text
// converters can open, one row each, with a warning when text recovery is missing.
#include "vcl/Forms.h"

#include <QStringList>
#include <array>

class QLabel;

class TForm4 : public vcl::TForm {
    Q_OBJECT
public:
    // languageFile: the current language file of the main window.
    TForm4(QWidget* owner, const QString& languageFile);
    ~TForm4() override;

    static constexpr int kRows = 6;
    // Row k (0-based): its text and its two marks (missing, available).
    std::array<QLabel*, kRows> Rows{};
    std::array<QLabel*, 2 * kRows> Images{};  // Image1 .. Image12
    QLabel* Label7 = nullptr;                  // summary
    vcl::TPanel* Warning_panel_tupe = nullptr;
    QLabel *Label21 = nullptr, *AHMCommandLabel14 = nullptr, *AHMCommandLabel10 = nullptr;
    vcl::TButton *tefxButton2 = nullptr, *tefxButton3 = nullptr;
    vcl::TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

    bool RowFound(int row) const { return found_[row]; }
    const QStringList& ConverterList() const { return list_; }

    void Button1Click();  // converter list
    void Button2Click();  // marks and summary
    void Button3Click();  // re-check
    void Button4Click();  // warning
    void AHMCommandLabel10Click();

private:
    QString text(const char* section, const char* key, const char* builtIn) const;
    QString languageFile_;
    QStringList list_;
    std::array<bool, kRows> found_{};
};
