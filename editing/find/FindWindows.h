#pragma once
// The find and replace dialog: modeless, one for both commands, searching the surface the
// user works in (the rich page or the markup editor) at the moment of each search.
#include "RichSearch.h"
#include "vcl/Forms.h"

#include <functional>

class QRadioButton;
class TEditingSurface;

class TFindReplaceDialog : public vcl::TForm {
    Q_OBJECT
public:
    TFindReplaceDialog(QWidget* owner, std::function<TEditingSurface&()> surface);
    ~TFindReplaceDialog() override;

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
    std::function<TEditingSurface&()> surface_;
    bool replace_ = false;
    class QLabel* replaceLabel_ = nullptr;
};

// The messages of the search.
extern const char* const kSearchCaption;   // "Search and Replace"
extern const char* const kNotFoundText;    // "Текст на найден"
extern const char* const kReplacedText;    // the count of a replace all
