#pragma once
// The windows of spelling: the check dialog shown at each rejected word, the configuration
// dialog and the thesaurus.
#include "SpellingCheck.h"
#include "spell/SpellConfig.h"
#include "vcl/Forms.h"

namespace spell {
class IThesaurus;
}

namespace spelling {

class TSpellDialog : public vcl::TForm {
    Q_OBJECT
public:
    explicit TSpellDialog(QWidget* owner = nullptr);
    ~TSpellDialog() override;
    // Shows the word and its suggestions and waits for the user's choice.
    TSpellAnswer Ask(const TMisspelling& misspelling);

    vcl::TLabel* lblWord;  // the rejected word, red and bold
    vcl::TEdit* edChangeTo;
    vcl::TListBox* lbSuggestions;
    vcl::TButton *btnIgnore, *btnIgnoreAll, *btnChange, *btnChangeAll, *btnAdd, *btnCancel;

private:
    void answer(TSpellAction action);
    TSpellAnswer answer_;
};

class TSpellConfigDialog : public vcl::TForm {
    Q_OBJECT
public:
    explicit TSpellConfigDialog(QWidget* owner = nullptr);
    ~TSpellConfigDialog() override;
    // True when the user confirmed; options then hold the choice.
    bool Edit(spell::TSpellOptions& options);

    vcl::TCheckBox *cbLiveSpelling, *cbLiveCorrection, *cbUpperCase, *cbNumbers, *cbMainOnly, *cbRepeated,
        *cbTwoCapitals;
    vcl::TButton *btnOK, *btnCancel;
};

class TThesaurusDialog : public vcl::TForm {
    Q_OBJECT
public:
    TThesaurusDialog(const spell::IThesaurus& thesaurus, QWidget* owner = nullptr);
    ~TThesaurusDialog() override;
    // True when the user chose Replace; replacement then holds the word to put in.
    bool Run(const QString& word, QString& replacement);
    void LookUp(const QString& word);

    vcl::TEdit* edWord;
    vcl::TListBox *lbMeanings, *lbSynonyms;
    vcl::TEdit* edReplaceWith;
    vcl::TButton *btnLookUp, *btnReplace, *btnCancel;

private:
    void showMeaning(int index);
    const spell::IThesaurus& thesaurus_;
    QVector<QStringList> synonyms_;
};

} // namespace spelling
