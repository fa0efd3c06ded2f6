#pragma once
// The find and replace dialog of the rich-text surface: modeless, one for both commands.
#include "RichSearch.h"
#include "vcl/Forms.h"

#include <functional>

class QRadioButton;
namespace richview {
class TRichDocument;
}

class TRichFindDialog : public vcl::TForm {
    Q_OBJECT
public:
    TRichFindDialog(QWidget* owner, richview::TRichDocument* doc);
    ~TRichFindDialog() override;

    // Find only, or find and replace.
    void SetReplaceMode(bool replace);
    bool ReplaceMode() const { return replace_; }
    findtools::TSearchOptions Options() const;
    QString FindText() const { return FindEdit->Text(); }

    // Searches for the next occurrence; shows the not-found message when there is none.
    bool FindNext();
    void Replace();
    void ReplaceAll();

    vcl::TEdit *FindEdit, *ReplaceEdit;
    vcl::TCheckBox *MatchCase, *WholeWord;
    QRadioButton *UpButton, *DownButton;
    vcl::TButton *FindNextButton, *ReplaceButton, *ReplaceAllButton, *CancelButton;
    // Runs after every search with its text and options.
    std::function<void(const QString& text, const findtools::TSearchOptions& options)> OnSearched;

private:
    void notFound();
    richview::TRichDocument* doc_;
    bool replace_ = false;
    class QLabel* replaceLabel_ = nullptr;
};

// The messages of the search.
extern const char* const kSearchCaption;   // "Search and Replace"
extern const char* const kNotFoundText;    // "Текст на найден"
