#pragma once
// The text clips window: lists of HTML tags and attributes that go into the markup editor.
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <functional>

class QTabWidget;
namespace language {
struct TMainFormTexts;
}
namespace synedit {
class TSynEdit;
}

// True from the clips command's creation of the window until its close query.
extern bool ClipsWindowOpen;

class TWeb_klips : public vcl::TForm {
    Q_OBJECT
public:
    // focusMain gives the focus back to the main window after an insertion.
    TWeb_klips(synedit::TSynEdit& editor, const language::TMainFormTexts& texts, std::function<void()> focusMain,
               QWidget* owner = nullptr);
    ~TWeb_klips() override;

    void FormCreate(QObject* sender);
    void TeSListBox1DblClick(QObject* sender);  // tag
    void TeSListBox2DblClick(QObject* sender);  // attribute
    void Button1Click(QObject* sender);
    void FormCloseQuery(QObject* sender, bool& canClose);

    QTabWidget* TeTabControl1 = nullptr;
    vcl::TListBox *TeSListBox1 = nullptr, *TeSListBox2 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TButton* Button1 = nullptr;

private:
    void insert(const QString& text, int caretBack);
    synedit::TSynEdit& editor_;
    const language::TMainFormTexts& texts_;
    std::function<void()> focusMain_;
};
