#pragma once
// The save-changes question: a small window with Yes, No and Cancel that writes its
// answer into an answer box ("1", "2", "3").
#include "vcl/Forms.h"

#include <functional>

class QLabel;

class TConf_info : public vcl::TForm {
    Q_OBJECT
public:
    // languageFile: the current language file; its texts replace the built-in ones.
    TConf_info(QWidget* owner, const QString& languageFile, const QString& documentName,
               std::function<void(const QString&)> setAnswer);
    ~TConf_info() override;

    QLabel* Label1 = nullptr;
    vcl::TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(const char* box);
    std::function<void(const QString&)> setAnswer_;
    bool answered_ = false;
};
