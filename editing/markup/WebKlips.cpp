/*
 * Shows the HTML tag and attribute lists in a small tool window and puts the chosen entry into the
 * markup editor. A double click, or Button1 for the visible tab, reads the list entry, gets the
 * finished text and caret offset from the markup functions and hands both to insert. The window
 * holds references to the editor and the texts, so both must outlive it.
 */
#include "WebKlips.h"

#include "MarkupCore.h"
#include "main/MainForm.h"
#include "synedit/SynEdit.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

bool ClipsWindowOpen = false;

TWeb_klips::TWeb_klips(synedit::TSynEdit& editor, const language::TMainFormTexts& texts, std::function<void()> focusMain,
                       QWidget* owner)
    : vcl::TForm(owner, QStringLiteral("Web_klips")), editor_(editor), texts_(texts), focusMain_(std::move(focusMain)) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poMainFormCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    TeTabControl1 = new QTabWidget(central);
    TeTabControl1->setObjectName(QStringLiteral("TeTabControl1"));
    TeSListBox1 = new vcl::TListBox(this, QStringLiteral("TeSListBox1"), true);
    TeSListBox2 = new vcl::TListBox(this, QStringLiteral("TeSListBox2"), true);
    for (const QString& t : markup::ClipTags()) TeSListBox1->Items().Add(t);
    for (const QString& a : markup::ClipAttributes()) TeSListBox2->Items().Add(a);
    // The tab order matters: FormCreate and Button1Click rely on tags at index 0 and attributes at
    // index 1.
    TeTabControl1->addTab(TeSListBox1->Widget(), QString());
    TeTabControl1->addTab(TeSListBox2->Widget(), QString());
    layout->addWidget(TeTabControl1, 1);
    Edit1 = new vcl::TEdit(this, QStringLiteral("Edit1"));
    Edit1->SetVisible(false);
    Button1 = new vcl::TButton(this, QStringLiteral("Button1"), true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button1->Widget());
    layout->addLayout(bottom);
    setCentralWidget(central);
    setFixedSize(158, 288);

    // The handlers are set and the controls built before Create(), because FormCreate writes
    // captions into the tabs and Button1.
    TeSListBox1->OnDblClick = [this](QObject* s) { TeSListBox1DblClick(s); };
    TeSListBox2->OnDblClick = [this](QObject* s) { TeSListBox2DblClick(s); };
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    OnCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnCreate = [this](QObject* s) { FormCreate(s); };
    Create();
}

TWeb_klips::~TWeb_klips() { Destroy(); }

void TWeb_klips::FormCreate(QObject*) {
    SetCaption(texts_.LngSpelling107);
    TeTabControl1->setTabText(0, texts_.LngSpelling109);
    TeTabControl1->setTabText(1, texts_.LngSpelling110);
    Button1->SetCaption(texts_.LngMenu48);
}

void TWeb_klips::insert(const QString& text, int caretBack) {
    editor_.SetSelText(text);
    // Moves back from where SetSelText left the caret, for "B/" by 4, and never below position 0.
    if (caretBack > 0) editor_.SetCaretPos(std::max(0, editor_.CaretPos() - caretBack));
    if (focusMain_) focusMain_();
}

void TWeb_klips::TeSListBox1DblClick(QObject*) {
    const int index = TeSListBox1->ItemIndex();
    if (index < 0) return;
    Edit1->SetText(TeSListBox1->Items().Get(index));
    const markup::Insertion i = markup::ClipTagInsertion(Edit1->Text(), editor_.SelText());
    insert(i.text, i.caretBack);
}

void TWeb_klips::TeSListBox2DblClick(QObject*) {
    const int index = TeSListBox2->ItemIndex();
    if (index < 0) return;
    const markup::Insertion i = markup::ClipAttributeInsertion(TeSListBox2->Items().Get(index), editor_.SelText());
    insert(i.text, i.caretBack);
}

void TWeb_klips::Button1Click(QObject* sender) {
    // Button1 swallows every exception, so a failed insertion goes unreported; a double click on a
    // list does not pass through this catch.
    try {
        if (TeTabControl1->currentIndex() == 0) TeSListBox1DblClick(sender);
        else if (TeTabControl1->currentIndex() == 1) TeSListBox2DblClick(sender);
    } catch (...) {
    }
}

// Closing is never refused. The flag is cleared only while MainFormReady is 1; otherwise it keeps
// its value.
void TWeb_klips::FormCloseQuery(QObject*, bool& canClose) {
    if (MainFormReady == 1) ClipsWindowOpen = false;
    canClose = true;
}
