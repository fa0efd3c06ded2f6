/*
 * Lays out a private copy of the page editor's document for paper and holds the preview and
 * page-setup windows. TPrintSource::FormatPages clones the document and paginates the clone; the
 * resulting layout is what Print sends to the printer and what TfrmPreview::ShowSource can
 * display. In the preview, the navigation buttons, arrow keys and zoom box end in calls on rvpp,
 * whose signals refresh the page text, the buttons and the zoom text. FormatPages has to run
 * before printing, and each new run destroys the previous layout.
 */
#include "PrintWindows.h"

#include "main/language/MainFormTexts.h"
#include "richview/PageEditor.h"
#include "richview/PrintPreview.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

// Both pointers are null until a window has been made, and each window's destructor sets its own
// back to null, so test them before use.
TfrmPreview* frmPreview = nullptr;
TFPageProperty* FPageProperty = nullptr;

// ---- print source

TPrintSource::~TPrintSource() = default;

// Works on a clone, so later edits in the page editor do not reach the preview or the printer
// until this runs again. A pointer taken earlier from Layout() dangles after the call; hand the
// new one to the preview.
int TPrintSource::FormatPages(const richview::TPageEditor& editor) {
    layout_.reset();  // the layout refers to the copy: drop it first
    doc_.reset(editor.RichDocument()->Document()->clone());
    // The editor's format is kept except for its four margins, which MarginsMm replaces.
    richview::TPageFormat format = editor.PageFormat();
    format.leftMm = MarginsMm.left();
    format.topMm = MarginsMm.top();
    format.rightMm = MarginsMm.right();
    format.bottomMm = MarginsMm.bottom();
    layout_ = std::make_unique<richview::TPageLayout>(doc_.get());
    layout_->SetFormat(format);
    return layout_->PageCount();
}

// Answers 0 until FormatPages has run.
int TPrintSource::PageCount() const { return layout_ ? layout_->PageCount() : 0; }

// Answers false without touching the printer when nothing has been laid out. The engine lives for
// this one job and reads the stored layout, so margins changed since FormatPages have no effect
// here.
bool TPrintSource::Print(QPrinter& printer, const richview::TPrintOptions& options) {
    if (!layout_) return false;
    richview::TPrintEngine engine(*layout_);
    return engine.Print(printer, options);
}

// ---- preview window

namespace {
// These seven entries take positions 0 to 6 of the zoom box, which puts the page-width text at 7
// and the full-page text at 8. ApplyTexts relies on those two positions, so adding a percentage
// here means changing them there.
const char* const kZoomItems[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%"};
}

TfrmPreview::TfrmPreview(QWidget* owner) : vcl::TForm(owner, QStringLiteral("frmPreview")) {
    SetCaption(QStringLiteral("Print Preview"));
    resize(760, 640);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* bar = new QHBoxLayout;
    // The buttons appear in the bar in the order of the calls, so the order below is the order on
    // screen.
    const auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name), true);
        b->SetCaption(QString::fromLatin1(caption));
        bar->addWidget(b->Widget());
        return b;
    };
    Button1 = button("Button1", "First");
    Button2 = button("Button2", "Previous");
    Button3 = button("Button3", "Next");
    Button4 = button("Button4", "Last");
    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(90);
    Label1->setAlignment(Qt::AlignCenter);
    bar->addWidget(Label1);
    cmb = new QComboBox(central);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setEditable(true);
    cmb->setMaxVisibleItems(20);
    // Typed percentages are not added to the list, which keeps the two text entries at positions 7
    // and 8.
    cmb->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : kZoomItems) cmb->addItem(QString::fromLatin1(item));
    cmb->addItem(PageWidthText);
    cmb->addItem(FullPageText);
    // The box starts empty and gets its first text from ZoomChanged or from the user.
    cmb->setCurrentIndex(-1);
    bar->addWidget(cmb);
    Button6 = button("Button6", "Settings");
    bar->addStretch(1);
    // This button is not put in any layout; its click handler serves as the way to load the
    // window's texts.
    Button7 = new vcl::TButton(this, QStringLiteral("Button7"));
    layout->addLayout(bar);
    rvpp = new richview::TPrintPreview(central);
    rvpp->setObjectName(QStringLiteral("rvpp"));
    rvpp->SetShowMargins(true);
    layout->addWidget(rvpp, 1);
    setCentralWidget(central);

    Button1->OnClick = [this](QObject*) { navigate(&richview::TPrintPreview::First); };
    Button2->OnClick = [this](QObject*) { navigate(&richview::TPrintPreview::Previous); };
    Button3->OnClick = [this](QObject*) { navigate(&richview::TPrintPreview::Next); };
    Button4->OnClick = [this](QObject*) { navigate(&richview::TPrintPreview::Last); };
    // OnSettings may be unset, and calling an empty std::function would throw.
    Button6->OnClick = [this](QObject*) {
        if (OnSettings) OnSettings();
    };
    Button7->OnClick = [this](QObject* s) { Button7Click(s); };
    // Shows the zoom as a whole percentage, so 66.7 reads "67%". Setting the edit text does not
    // emit textActivated, so this does not loop back into ApplyZoomText.
    connect(rvpp, &richview::TPrintPreview::ZoomChanged, this,
            [this](double percent) { cmb->setEditText(QString::number(qRound(percent)) + QLatin1Char('%')); });
    connect(rvpp, &richview::TPrintPreview::PageChanged, this, [this] { UpdatePageText(); });
    // A choice in the list, or leaving the box, applies its text.
    connect(cmb, &QComboBox::textActivated, this, [this](const QString& text) { ApplyZoomText(text); });
    // Typed keys and focus changes arrive at the line edit inside the editable box, so it is
    // watched as well as the box itself.
    cmb->installEventFilter(this);
    cmb->lineEdit()->installEventFilter(this);
    rvpp->installEventFilter(this);
    // The buttons follow the shown page while the window is on screen; hidden, the
    // window (which lives for the whole run) wakes nothing.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 10, false);
    // The timer is created disabled; the event filter turns it on when the window is shown and off
    // when it is hidden.
    Timer1->OnTimer = [this](QObject*) { UpdateButtons(); };
    connect(rvpp, &richview::TPrintPreview::PageChanged, this, [this] { UpdateButtons(); });
    // The window filters its own Show and Hide events. This comes after Timer1 is created because
    // the filter uses it.
    installEventFilter(this);
    // TextsSource is still null here, so the built-in captions stay for now.
    Button7->Click();
    UpdateButtons();
}

TfrmPreview::~TfrmPreview() {
    Destroy();
    // The global is cleared just when it points to this window, so destroying another instance
    // leaves it alone.
    if (frmPreview == this) frmPreview = nullptr;
}

// The numbers of the text fields do not follow the buttons: Button4 takes LngPreview1 and Button1
// takes LngPreview2. If something throws midway, the texts already set stay and the rest keep
// their old wording.
void TfrmPreview::ApplyTexts(const language::TMainFormTexts& t) {
    try {
        Button1->SetCaption(t.LngPreview2);
        Button2->SetCaption(t.LngPreview3);
        Button3->SetCaption(t.LngPreview4);
        Button4->SetCaption(t.LngPreview1);
        Button6->SetCaption(t.LngAnother3);
        SetCaption(t.LngPreview7);
        WordOf = t.LngPreview8;
        PageWidthText = t.LngPreview5;
        FullPageText = t.LngPreview6;
        // ApplyZoomText compares the chosen text with PageWidthText and FullPageText, so the list
        // entries must change together with those members.
        if (cmb->count() > 8) {
            cmb->setItemText(7, PageWidthText);
            cmb->setItemText(8, FullPageText);
        }
        UpdatePageText();
    } catch (const std::exception&) {
    }
}

void TfrmPreview::Button7Click(QObject*) {
    // Before the main window has read its texts the built-in ones stay.
    if (TextsSource) ApplyTexts(*TextsSource);
}

// The layout stays owned by whoever built it and has to outlive its display here.
void TfrmPreview::ShowSource(richview::TPageLayout* layout) {
    rvpp->SetLayout(layout);
    rvpp->First();
    UpdatePageText();
    UpdateButtons();
}

void TfrmPreview::UpdatePageText() {
    // With page 3 of 12 this gives "3 of 12". WordOf is joined outside arg(), so a percent sign in
    // a translation is not taken for a placeholder.
    Label1->setText(QStringLiteral("%1 ").arg(rvpp->CurrentPage()) + WordOf +
                    QStringLiteral(" %1").arg(rvpp->PageCount()));
}

void TfrmPreview::navigate(void (richview::TPrintPreview::*move)()) {
    (rvpp->*move)();
    UpdatePageText();
    UpdateButtons();
}

// On page 3 of 3 Next and Last are off while First and Previous are on. With one page, or with
// page and count both 0, all four are off.
void TfrmPreview::UpdateButtons() {
    try {
        const int page = rvpp->CurrentPage();
        const bool last = page >= rvpp->PageCount();
        Button3->SetEnabled(!last);
        Button4->SetEnabled(!last);
        const bool first = page <= 1;
        Button1->SetEnabled(!first);
        Button2->SetEnabled(!first);
    } catch (const std::exception&) {
    }
}

// The two wordings are tried before the number. "120%" loses its sign and sets 120; "12.5" and
// "abc" fail toInt, become 0 and land in the same message as 9 or 501. A refused text leaves the
// zoom unchanged.
void TfrmPreview::ApplyZoomText(const QString& text) {
    const QString t = text.trimmed();
    if (t == PageWidthText.trimmed()) {
        rvpp->SetZoomMode(richview::TZoomMode::PageWidth);
        return;
    }
    if (t == FullPageText.trimmed()) {
        rvpp->SetZoomMode(richview::TZoomMode::FullPage);
        return;
    }
    QString number = t;
    if (number.endsWith(QLatin1Char('%'))) number.chop(1);
    bool ok = false;
    int value = number.toInt(&ok);
    if (!ok) value = 0;
    if (value < 10 || value > 500) {
        vcl::MessageBox(QStringLiteral("Please enter number from 10 to 500"), QStringLiteral("Scale"),
                        vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    rvpp->SetZoomPercent(value);
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        Timer1->SetEnabled(event->type() == QEvent::Show);
        UpdateButtons();
        // Answering false lets the window handle its own Show or Hide as usual.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys pressed in the preview turn pages through keyPressEvent, and the preview
        // itself does not see them.
        if (watched == rvpp && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            keyPressEvent(key);
            return true;
        }
        if ((watched == cmb || watched == cmb->lineEdit()) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            const QString text = cmb->currentText();
            vcl::Dispatch(cmb, [this, text] { ApplyZoomText(text); });
            return true;  // the key is consumed
        }
    } else if (event->type() == QEvent::FocusOut && watched == cmb->lineEdit()) {
        const QString text = cmb->currentText();
        // An empty box is skipped, since ApplyZoomText would answer it with the range message. The
        // event then goes on, so the line edit still learns that it lost the focus.
        if (!text.isEmpty()) vcl::Dispatch(cmb, [this, text] { ApplyZoomText(text); });
    }
    return vcl::TForm::eventFilter(watched, event);
}

void TfrmPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left) {
        // Calls the handler directly, not through Click, so the enabled state of the button plays
        // no part here.
        vcl::Dispatch(this, [this] { Button2->OnClick(Button2); });
        return;
    }
    if (event->key() == Qt::Key_Right) {
        vcl::Dispatch(this, [this] { Button3->OnClick(Button3); });
        return;
    }
    vcl::TForm::keyPressEvent(event);
}

// ---- page setup window

TFPageProperty::TFPageProperty(QWidget* owner) : vcl::TForm(owner, QStringLiteral("FPageProperty")) {
    SetCaption(QStringLiteral("Page Setup"));
    SetPosition(vcl::poScreenCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* margins = new QGroupBox(QStringLiteral("Margins"), central);
    auto* form = new QFormLayout(margins);
    // addRow makes the field the buddy of its label, so the letter after the ampersand moves the
    // focus to that field.
    const auto edit = [this, form](const char* name, const char* label) {
        auto* e = new vcl::TEdit(this, QString::fromLatin1(name), true);
        form->addRow(QString::fromLatin1(label), e->Widget());
        return e;
    };
    PageLeft = edit("PageLeft", "&Left:");
    PageTop = edit("PageTop", "&Top:");
    PageRight = edit("PageRight", "&Right:");
    PageBottom = edit("PageBottom", "&Bottom:");
    layout->addWidget(margins);
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), central);
    orientation->setObjectName(QStringLiteral("RadioGroup1"));
    auto* ol = new QHBoxLayout(orientation);
    Portrait = new QRadioButton(QStringLiteral("&Portrait"), orientation);
    Landscape = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    ol->addWidget(Portrait);
    ol->addWidget(Landscape);
    // Keeps RadioGroup1ItemIndex at 0 from the start instead of -1.
    Portrait->setChecked(true);
    layout->addWidget(orientation);
    ListPaper = new vcl::TComboBox(this, QStringLiteral("ListPaper"), true);
    // The order fixes the item indexes: A4 is 0 and A5 is 1.
    ListPaper->Items().Add(QStringLiteral("A4"));
    ListPaper->Items().Add(QStringLiteral("A5"));
    ListPaper->SetItemIndex(0);
    layout->addWidget(ListPaper->Widget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = new vcl::TButton(this, QStringLiteral("OKButton"), true);
    OkButton->SetCaption(QStringLiteral("OK"));
    // The buttons just carry a modal result. Nothing in this class reads or checks the margin
    // fields, so that falls to the code that shows the window.
    OkButton->ModalResult = vcl::mrOk;
    CancelButton = new vcl::TButton(this, QStringLiteral("CancelButton"), true);
    CancelButton->SetCaption(QStringLiteral("Cancel"));
    CancelButton->ModalResult = vcl::mrCancel;
    buttons->addWidget(OkButton->Widget());
    buttons->addWidget(CancelButton->Widget());
    layout->addLayout(buttons);
    setCentralWidget(central);
}

TFPageProperty::~TFPageProperty() {
    Destroy();
    if (FPageProperty == this) FPageProperty = nullptr;
}

// Answers 0 for portrait, 1 for landscape and -1 when neither is checked.
int TFPageProperty::RadioGroup1ItemIndex() const {
    if (Portrait->isChecked()) return 0;
    return Landscape->isChecked() ? 1 : -1;
}

// Every index but 1 selects portrait, -1 included. The buttons share a parent and are exclusive,
// so checking one unchecks the other.
void TFPageProperty::SetRadioGroup1ItemIndex(int index) {
    (index == 1 ? Landscape : Portrait)->setChecked(true);
}
