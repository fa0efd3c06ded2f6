/*
 * Builds three modal forms in code and turns what the user does in them into plain results. Each
 * constructor creates the controls and connects their handlers; Ask, Edit and Run then fill the
 * controls, call ShowModal and read the outcome once it returns. The handlers only move text
 * between controls or set the modal result, so a form's answer leaves it through these calls. A
 * modal result other than mrOk counts as cancelled, and nothing is then written to the caller's
 * variables.
 */
#include "SpellingDialogs.h"

#include "spell/Thesaurus.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace spelling {

namespace {

// The layout comes back through `grid`. Being constructed on the central widget it becomes that
// widget's layout, and the widgets added to it later become children of the central widget.
QWidget* centralGrid(vcl::TForm* form, QGridLayout*& grid) {
    auto* central = new QWidget(form);
    grid = new QGridLayout(central);
    form->setCentralWidget(central);
    return central;
}

// A null caption, the default, leaves the control's caption as it is, while an empty but non-null
// one would be set. T needs a SetCaption even where no caption is passed, because the call is
// compiled for each T.
template <class T>
T* control(vcl::TForm* form, const char* name, const QString& caption = QString()) {
    auto* c = new T(form, QLatin1String(name), true);
    if (!caption.isNull()) c->SetCaption(caption);
    return c;
}

} // namespace

// ---- the check dialog

TSpellDialog::TSpellDialog(QWidget* owner) : vcl::TForm(owner, QStringLiteral("SpellDialog")) {
    SetCaption(QStringLiteral("Spelling"));
    QGridLayout* grid = nullptr;
    centralGrid(this, grid);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:")), 0, 0);
    lblWord = control<vcl::TLabel>(this, "lblWord", QString());
    // font() and palette() are taken as copies, so the changes show only after they are set back
    // on the widget.
    QFont bold = lblWord->Widget()->font();
    bold.setBold(true);
    lblWord->Widget()->setFont(bold);
    QPalette red = lblWord->Widget()->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblWord->Widget()->setPalette(red);
    grid->addWidget(lblWord->Widget(), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Change to:")), 1, 0);
    edChangeTo = control<vcl::TEdit>(this, "edChangeTo");
    grid->addWidget(edChangeTo->Widget(), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:")), 2, 0);
    lbSuggestions = control<vcl::TListBox>(this, "lbSuggestions");
    // Spans rows 2 to 7, the same six rows the buttons take in the column beside it.
    grid->addWidget(lbSuggestions->Widget(), 2, 1, 6, 1);
    lbSuggestions->OnClick = [this](QObject*) {
        // The index is -1 when nothing is selected.
        if (lbSuggestions->ItemIndex() >= 0) edChangeTo->SetText(lbSuggestions->Items()[lbSuggestions->ItemIndex()]);
    };
    lbSuggestions->OnDblClick = [this](QObject* s) {
        // Fills edChangeTo from the clicked item first, since answer() takes the replacement from
        // there.
        lbSuggestions->OnClick(s);
        answer(TSpellAction::Change);
    };
    // Each row points at the member that receives the button, so the loop can create, connect and
    // place them alike. A further button needs a row here and a larger span for the suggestions
    // list.
    struct B { vcl::TButton** button; const char* name; const char* caption; TSpellAction action; } buttons[] = {
        {&btnIgnore, "btnIgnore", "Ignore", TSpellAction::Ignore},
        {&btnIgnoreAll, "btnIgnoreAll", "Ignore All", TSpellAction::IgnoreAll},
        {&btnChange, "btnChange", "Change", TSpellAction::Change},
        {&btnChangeAll, "btnChangeAll", "Change All", TSpellAction::ChangeAll},
        {&btnAdd, "btnAdd", "Add", TSpellAction::Add},
        {&btnCancel, "btnCancel", "Cancel", TSpellAction::Cancel},
    };
    int row = 2;
    for (const B& b : buttons) {
        *b.button = control<vcl::TButton>(this, b.name, QString::fromLatin1(b.caption));
        // Copied for the handler to capture by value: `buttons` is local and is gone by the time a
        // button is clicked.
        const TSpellAction action = b.action;
        (*b.button)->OnClick = [this, action](QObject*) { answer(action); };
        grid->addWidget((*b.button)->Widget(), row++, 2);
    }
    Create();
}

// Called in this destructor, while the form's own members still exist; by the time the base
// destructor runs they are gone.
TSpellDialog::~TSpellDialog() { Destroy(); }

// Takes the text of edChangeTo for every action, though CheckRange uses it only for Change and
// Change All. Ignore, Ignore All and Add close with mrOk as well, so that Ask hands their action
// on.
void TSpellDialog::answer(TSpellAction action) {
    answer_ = {action, edChangeTo->Text()};
    SetModalResult(action == TSpellAction::Cancel ? vcl::mrCancel : vcl::mrOk);
}

TSpellAnswer TSpellDialog::Ask(const TMisspelling& m) {
    lblWord->SetCaption(m.word);
    lbSuggestions->Items().Assign(m.suggestions);
    lbSuggestions->SetItemIndex(m.suggestions.isEmpty() ? -1 : 0);
    // With the suggestions "the" and "ten" for "teh" the field starts as "the"; without
    // suggestions it starts as "teh" for the user to correct.
    edChangeTo->SetText(m.suggestions.isEmpty() ? m.word : m.suggestions.first());
    // Clears the answer to the previous word, as one dialog can be asked many times. The default
    // action is Cancel, so closing the window without a button ends the check.
    answer_ = {};
    if (ShowModal() != vcl::mrOk) return {};
    return answer_;
}

// ---- the configuration dialog

TSpellConfigDialog::TSpellConfigDialog(QWidget* owner) : vcl::TForm(owner, QStringLiteral("SpellConfigDialog")) {
    SetCaption(QStringLiteral("Spelling Options"));
    QGridLayout* grid = nullptr;
    centralGrid(this, grid);
    // Each box needs a row here and one in the table of Edit, which ties it to its option.
    struct C { vcl::TCheckBox** box; const char* name; const char* caption; } boxes[] = {
        {&cbLiveSpelling, "cbLiveSpelling", "Check spelling as you type"},
        {&cbLiveCorrection, "cbLiveCorrection", "Correct as you type"},
        {&cbUpperCase, "cbUpperCase", "Check words in UPPERCASE"},
        {&cbNumbers, "cbNumbers", "Check words with numbers"},
        {&cbMainOnly, "cbMainOnly", "Suggest from main dictionary only"},
        {&cbRepeated, "cbRepeated", "Report repeated words"},
        {&cbTwoCapitals, "cbTwoCapitals", "Report TWo INitial CApitals"},
    };
    int row = 0;
    for (const C& c : boxes) {
        *c.box = control<vcl::TCheckBox>(this, c.name, QString::fromLatin1(c.caption));
        // Spans both columns, which OK and Cancel share in the row below; after seven boxes that
        // is row 7.
        grid->addWidget((*c.box)->Widget(), row++, 0, 1, 2);
    }
    btnOK = control<vcl::TButton>(this, "btnOK", QStringLiteral("OK"));
    btnOK->ModalResult = vcl::mrOk;
    btnOK->OnClick = [this](QObject*) { SetModalResult(vcl::mrOk); };
    btnCancel = control<vcl::TButton>(this, "btnCancel", QStringLiteral("Cancel"));
    btnCancel->ModalResult = vcl::mrCancel;
    btnCancel->OnClick = [this](QObject*) { SetModalResult(vcl::mrCancel); };
    grid->addWidget(btnOK->Widget(), row, 0);
    grid->addWidget(btnCancel->Widget(), row, 1);
    Create();
}

TSpellConfigDialog::~TSpellConfigDialog() { Destroy(); }

bool TSpellConfigDialog::Edit(spell::TSpellOptions& o) {
    // One table of box and member pointer serves both directions, so loading and storing cannot
    // drift apart. It is built at each call because the box pointers are set only in the
    // constructor.
    const std::pair<vcl::TCheckBox*, bool spell::TSpellOptions::*> map[] = {
        {cbLiveSpelling, &spell::TSpellOptions::LiveSpelling},
        {cbLiveCorrection, &spell::TSpellOptions::LiveCorrection},
        {cbUpperCase, &spell::TSpellOptions::UpperCase},
        {cbNumbers, &spell::TSpellOptions::Numbers},
        {cbMainOnly, &spell::TSpellOptions::MainDictionaryOnly},
        {cbRepeated, &spell::TSpellOptions::RepeatedWords},
        {cbTwoCapitals, &spell::TSpellOptions::TwoCapitals},
    };
    for (const auto& [box, member] : map) box->SetChecked(o.*member);
    // On cancel the options keep their values: the boxes are read back only after this line.
    if (ShowModal() != vcl::mrOk) return false;
    for (const auto& [box, member] : map) o.*member = box->Checked();
    return true;
}

// ---- the thesaurus

TThesaurusDialog::TThesaurusDialog(const spell::IThesaurus& thesaurus, QWidget* owner)
    : vcl::TForm(owner, QStringLiteral("ThesaurusDialog")), thesaurus_(thesaurus) {
    SetCaption(QStringLiteral("Thesaurus"));
    QGridLayout* grid = nullptr;
    centralGrid(this, grid);
    grid->addWidget(new QLabel(QStringLiteral("Looked up:")), 0, 0);
    edWord = control<vcl::TEdit>(this, "edWord");
    grid->addWidget(edWord->Widget(), 0, 1);
    btnLookUp = control<vcl::TButton>(this, "btnLookUp", QStringLiteral("Look Up"));
    btnLookUp->OnClick = [this](QObject*) { LookUp(edWord->Text()); };
    grid->addWidget(btnLookUp->Widget(), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Meanings:")), 1, 0);
    lbMeanings = control<vcl::TListBox>(this, "lbMeanings");
    lbMeanings->OnClick = [this](QObject*) { showMeaning(lbMeanings->ItemIndex()); };
    grid->addWidget(lbMeanings->Widget(), 2, 0, 1, 2);
    lbSynonyms = control<vcl::TListBox>(this, "lbSynonyms");
    lbSynonyms->OnClick = [this](QObject*) {
        // edReplaceWith is created further down; the handler reads the member when clicked, and by
        // then it is set.
        if (lbSynonyms->ItemIndex() >= 0) edReplaceWith->SetText(lbSynonyms->Items()[lbSynonyms->ItemIndex()]);
    };
    // A double click looks the clicked word up.
    lbSynonyms->OnDblClick = [this](QObject*) {
        if (lbSynonyms->ItemIndex() >= 0) LookUp(lbSynonyms->Items()[lbSynonyms->ItemIndex()]);
    };
    grid->addWidget(lbSynonyms->Widget(), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Replace with:")), 3, 0);
    edReplaceWith = control<vcl::TEdit>(this, "edReplaceWith");
    grid->addWidget(edReplaceWith->Widget(), 3, 1);
    btnReplace = control<vcl::TButton>(this, "btnReplace", QStringLiteral("Replace"));
    btnReplace->ModalResult = vcl::mrOk;
    btnReplace->OnClick = [this](QObject*) { SetModalResult(vcl::mrOk); };
    btnCancel = control<vcl::TButton>(this, "btnCancel", QStringLiteral("Cancel"));
    btnCancel->ModalResult = vcl::mrCancel;
    btnCancel->OnClick = [this](QObject*) { SetModalResult(vcl::mrCancel); };
    grid->addWidget(btnReplace->Widget(), 4, 1);
    grid->addWidget(btnCancel->Widget(), 4, 2);
    Create();
}

TThesaurusDialog::~TThesaurusDialog() { Destroy(); }

// Fills the meanings list and synonyms_ side by side: entry i of lbMeanings has its synonyms in
// synonyms_[i]. showMeaning relies on this, so both must be rebuilt together.
void TThesaurusDialog::LookUp(const QString& word) {
    edWord->SetText(word);
    // The last use of `word`. A double click passes an entry of lbSynonyms, and that list is
    // refilled below.
    const QVector<spell::TMeaning> meanings = thesaurus_.Lookup(word);
    synonyms_.clear();
    QStringList titles;
    for (const spell::TMeaning& m : meanings) {
        titles << m.definition;
        synonyms_ << m.synonyms;
    }
    lbMeanings->Items().Assign(titles);
    lbMeanings->SetItemIndex(titles.isEmpty() ? -1 : 0);
    // Called directly, so the synonyms appear whether or not setting the index in code raises a
    // click.
    showMeaning(titles.isEmpty() ? -1 : 0);
}

// An index of -1 or past the end shows an empty list. The replacement then falls back to the text
// in edWord, which is why LookUp sets that field first.
void TThesaurusDialog::showMeaning(int index) {
    const QStringList synonyms = index >= 0 && index < synonyms_.size() ? synonyms_[index] : QStringList();
    lbSynonyms->Items().Assign(synonyms);
    lbSynonyms->SetItemIndex(synonyms.isEmpty() ? -1 : 0);
    edReplaceWith->SetText(synonyms.isEmpty() ? edWord->Text() : synonyms.first());
}

bool TThesaurusDialog::Run(const QString& word, QString& replacement) {
    LookUp(word);
    if (ShowModal() != vcl::mrOk) return false;
    // Takes the field as it stands, so a word typed by hand is returned as well as a chosen
    // synonym.
    replacement = edReplaceWith->Text();
    return true;
}

} // namespace spelling
