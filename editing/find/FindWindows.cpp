/*
 * Puts search, replace and replace-all behind one form that holds no text of its own. Each command
 * reads the options and the edit fields, asks the surface_ callback for the surface to work on,
 * and lets that surface do the searching. The outcome then goes two ways: OnSearched gets the text
 * and options, whether or not there was a match, and the user gets a message box when nothing was
 * found or when a replace all has finished.
 */
#include "FindWindows.h"

#include "editing/surface/EditingSurface.h"
#include "vcl/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

const char* const kSearchCaption = "Search and Replace";
const char* const kNotFoundText = "Текст на найден";
const char* const kReplacedText = "Заменено: %1";

// Only stores the surface callback; it is first called by a search. The click handlers are set
// after all the widgets exist, and the form starts in find mode.
TFindReplaceDialog::TFindReplaceDialog(QWidget* owner, std::function<TEditingSurface&()> surface)
    : vcl::TForm(owner, QStringLiteral("FindReplaceDialog")), surface_(std::move(surface)) {
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* fields = new QFormLayout;
    FindEdit = new vcl::TEdit(this, QStringLiteral("FindEdit"), true);
    ReplaceEdit = new vcl::TEdit(this, QStringLiteral("ReplaceEdit"), true);
    fields->addRow(QStringLiteral("Fi&nd what:"), FindEdit->Widget());
    replaceLabel_ = new QLabel(QStringLiteral("Re&place with:"), central);
    replaceLabel_->setBuddy(ReplaceEdit->Widget());  // "&" marks the key, as in the other labels
    fields->addRow(replaceLabel_, ReplaceEdit->Widget());
    left->addLayout(fields);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    MatchCase = new vcl::TCheckBox(this, QStringLiteral("MatchCase"), true);
    MatchCase->SetCaption(QStringLiteral("Match &case"));
    WholeWord = new vcl::TCheckBox(this, QStringLiteral("WholeWord"), true);
    WholeWord->SetCaption(QStringLiteral("Match &whole word only"));
    checks->addWidget(WholeWord->Widget());
    checks->addWidget(MatchCase->Widget());
    options->addLayout(checks);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), central);
    auto* dl = new QHBoxLayout(direction);
    UpButton = new QRadioButton(QStringLiteral("&Up"), direction);
    DownButton = new QRadioButton(QStringLiteral("&Down"), direction);
    DownButton->setChecked(true);
    dl->addWidget(UpButton);
    dl->addWidget(DownButton);
    options->addWidget(direction);
    left->addLayout(options);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    // The shared maker of the right-hand column: the buttons stand in the order of the calls
    // below, and each must be stored in its member before its OnClick is set.
    const auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name), true);
        b->SetCaption(QString::fromLatin1(caption));
        buttons->addWidget(b->Widget());
        return b;
    };
    FindNextButton = button("FindNextButton", "&Find Next");
    ReplaceButton = button("ReplaceButton", "&Replace");
    ReplaceAllButton = button("ReplaceAllButton", "Replace &All");
    CancelButton = button("CancelButton", "Cancel");
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    FindNextButton->OnClick = [this](QObject*) { FindNext(); };
    ReplaceButton->OnClick = [this](QObject*) { Replace(); };
    ReplaceAllButton->OnClick = [this](QObject*) { ReplaceAll(); };
    CancelButton->OnClick = [this](QObject*) { Close(); };
    // Has to come after the replace field, its label and both replace buttons are made, as it
    // shows or hides all four.
    SetReplaceMode(false);
}

TFindReplaceDialog::~TFindReplaceDialog() { Destroy(); }

// The text typed in the replace field survives a change of mode, as the widgets are only hidden.
void TFindReplaceDialog::SetReplaceMode(bool replace) {
    replace_ = replace;
    SetCaption(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    ReplaceEdit->SetVisible(replace);
    ReplaceButton->SetVisible(replace);
    ReplaceAllButton->SetVisible(replace);
    replaceLabel_->setVisible(replace);
}

findtools::TSearchOptions TFindReplaceDialog::Options() const {
    findtools::TSearchOptions o;
    // Asking one button is enough: radio buttons in the same group box exclude each other, so Down
    // unchecked means Up.
    o.down = DownButton->isChecked();
    o.matchCase = MatchCase->Checked();
    o.wholeWord = WholeWord->Checked();
    return o;
}

void TFindReplaceDialog::notFound() {
    vcl::MessageBox(QString::fromUtf8(kNotFoundText), QString::fromLatin1(kSearchCaption),
                    vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

bool TFindReplaceDialog::FindNext() {
    const auto options = Options();
    const bool found = surface_().Find(FindText(), options);
    // Called before the message box, so the listener has the search even while the box waits for
    // the user.
    if (OnSearched) OnSearched(FindText(), options);
    if (!found) notFound();
    return found;
}

void TFindReplaceDialog::Replace() {
    const auto options = Options();
    // The first click selects the occurrence, the next replaces it and moves on.
    TEditingSurface& surface = surface_();
    // False means that nothing was replaced, and the click falls through to FindNext. After a
    // replacement Find is called directly, not through FindNext, so that OnSearched runs once per
    // click. Replacing the last match therefore ends with the not-found message.
    if (surface.ReplaceFound(FindText(), ReplaceEdit->Text(), options)) {
        if (OnSearched) OnSearched(FindText(), options);
        if (!surface.Find(FindText(), options)) notFound();
        return;
    }
    FindNext();
}

void TFindReplaceDialog::ReplaceAll() {
    const auto options = Options();
    const int count = surface_().ReplaceAll(FindText(), ReplaceEdit->Text(), options);
    if (OnSearched) OnSearched(FindText(), options);
    // Zero replacements count as not found; otherwise the number fills the %1 of the message, so 3
    // gives "Заменено: 3".
    if (count == 0) notFound();
    else
        vcl::MessageBox(QString::fromUtf8(kReplacedText).arg(count), QString::fromLatin1(kSearchCaption),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION);
}
