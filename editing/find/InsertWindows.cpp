/*
 * Builds four small forms and wires their controls in the constructors. Three of them hand their
 * result out through std::function members, each tested before its call, so the caller sets these
 * after construction and before showing the form; the clipboard viewer works on the system
 * clipboard directly. In the date list, the symbol grid and the number field an event filter
 * catches Enter and Escape before the control does, and Enter takes the same path as a double
 * click or the button. The symbol table and the clipboard viewer also run timers, which their
 * closeEvent handles once the close is accepted.
 */
#include "InsertWindows.h"

#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

bool isKey(QEvent* event, int key) {
    // The type is tested first because the cast to QKeyEvent is valid only for a key event.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key;
}
// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(QEvent* event) { return isKey(event, Qt::Key_Return) || isKey(event, Qt::Key_Enter); }

// The owner is the form, while the layout decides the place, so buttons appear in the order of the
// calls.
vcl::TButton* addButton(QObject* owner, QLayout* layout, const char* name, const QString& caption) {
    auto* b = new vcl::TButton(owner, QString::fromLatin1(name), true);
    b->SetCaption(caption);
    layout->addWidget(b->Widget());
    return b;
}

} // namespace

// ---- date and time

TTim_and_Dat::TTim_and_Dat(QWidget* owner, const QString& caption, const QString& label, const QString& cancel,
                           const QStringList& entries)
    : vcl::TForm(owner, QStringLiteral("Tim_and_Dat")) {
    SetCaption(caption);
    SetPosition(vcl::poMainFormCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(label, central));
    ListBox1 = new QListWidget(central);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(entries);
    layout->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = addButton(this, buttons, "Button1", QStringLiteral("OK"));
    Button2 = addButton(this, buttons, "Button2", cancel);
    layout->addLayout(buttons);
    setCentralWidget(central);
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button2->OnClick = [this](QObject*) { Close(); };
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { vcl::Dispatch(ListBox1, [this] { Button1Click(ListBox1); }); });
    // Needed because key presses go to the focused list, not to the form.
    ListBox1->installEventFilter(this);
}

TTim_and_Dat::~TTim_and_Dat() { Destroy(); }

// The one way to insert an entry, shared by OK, double click and Enter.
void TTim_and_Dat::Button1Click(QObject*) {
    QListWidgetItem* item = ListBox1->currentItem();
    // A list can have a current item that is not selected, so both are checked. The window then
    // stays open.
    if (!item || !ListBox1->currentItem()->isSelected()) return;  // no entry chosen: nothing to insert
    // The text is passed on before Close, while the item surely still exists.
    if (OnInsert) OnInsert(item->text());
    Close();
}

bool TTim_and_Dat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && isEnter(event)) {
        vcl::Dispatch(ListBox1, [this] { Button1Click(ListBox1); });
        // True ends the handling here, so the list does not act on the key as well.
        return true;
    }
    if (watched == ListBox1 && isKey(event, Qt::Key_Escape)) {
        Close();
        return true;
    }
    return vcl::TForm::eventFilter(watched, event);
}

// ---- symbol table

TSymbolTexts TSymbolTexts::Read(const QString& languageFile) {
    // The fields start with their built-in texts, and each serves as the default of its own read,
    // so a key absent from the language file keeps the built-in text.
    TSymbolTexts t;
    const win::TIniFile ini(languageFile);
    const QString s = QStringLiteral("Symbols");
    t.Caption = ini.ReadString(s, QStringLiteral("Caption"), t.Caption);
    t.Chastoisp = ini.ReadString(s, QStringLiteral("Chastoisp"), t.Chastoisp);
    t.Vtext = ini.ReadString(s, QStringLiteral("Vtext"), t.Vtext);
    t.Zakrit = ini.ReadString(s, QStringLiteral("Zakrit"), t.Zakrit);
    t.Dobavit = ini.ReadString(s, QStringLiteral("Dobavit"), t.Dobavit);
    t.Loading = ini.ReadString(s, QStringLiteral("1"), t.Loading);
    return t;
}

// Maps a cell to a Windows-1251 code, row by row from 32. Row 1, column 0 is 32 + 22 = 54, the
// digit 6; row 10, column 3 is 32 + 220 + 3 = 255, the last one, and column 4 beside it is empty.
QString TSymbols::CellText(int row, int column) {
    const int code = 32 + kColumns * row + column;
    // The column needs its own check: column 22 of row 0 would otherwise give the same code as
    // column 0 of row 1.
    if (row < 0 || column < 0 || column >= kColumns || code > 255) return QString();
    return QString(text::Cp1251ToChar(static_cast<unsigned char>(code)));
}

TSymbols::TSymbols(QWidget* owner, const TSymbolTexts& texts, const QString& favourites, const QString& favourites2,
                   bool readOnly)
    : vcl::TForm(owner, QStringLiteral("Symbols")) {
    setWindowFlag(Qt::Tool);
    SetPosition(vcl::poMainFormCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Panel2 = new QWidget(central);
    auto* loading = new QVBoxLayout(Panel2);
    loading->addWidget(new QLabel(texts.Loading, Panel2));
    ProgressBar1 = new QProgressBar(Panel2);
    // The bar runs over the character codes themselves, so its value can be set straight from
    // fillCounter_.
    ProgressBar1->setRange(32, 255);
    loading->addWidget(ProgressBar1);
    layout->addWidget(Panel2);

    auto* top = new QHBoxLayout;
    StringGrid1 = new QTableWidget(kRows, kColumns, central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(17);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(23);
    StringGrid1->verticalHeader()->setMinimumSectionSize(17);
    StringGrid1->verticalHeader()->setDefaultSectionSize(23);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The scroll bars are off, so the grid must be exactly as large as its cells: 22 * 23 = 506
    // wide and 11 * 23 = 253 high, plus the frame on both sides. A change of the section size has
    // to be made here too.
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setFixedSize(kColumns * 23 + frame, kRows * 23 + frame);
    // Fills 224 of the 242 cells; the last 18 get no item. CellText works out the same code again
    // from the row and column, so grid and preview cannot differ.
    for (int code = 32; code <= 255; ++code) {
        const int index = code - 32;
        StringGrid1->setItem(index / kColumns, index % kColumns, new QTableWidgetItem(CellText(index / kColumns, index % kColumns)));
        fillCounter_ = code;
    }
    top->addWidget(StringGrid1, 1);
    Panel1 = new QLabel(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(80, 80);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    top->addWidget(Panel1, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto* textRow = new QHBoxLayout;
    Edit1 = new vcl::TEdit(this, QStringLiteral("Edit1"), true);
    textRow->addWidget(Edit1->Widget(), 1);
    SeSkinButton14 = addButton(this, textRow, "SeSkinButton14", texts.Vtext);
    layout->addLayout(textRow);
    layout->addWidget(new QLabel(texts.Chastoisp, central));
    auto* favRow = new QHBoxLayout;
    Edit2 = new vcl::TEdit(this, QStringLiteral("Edit2"), true);
    Edit2->MaxLength = kFavouritesMax;
    // Limits typing in the line edit itself; the add button below cuts its joined text to the same
    // length.
    if (auto* line = qobject_cast<QLineEdit*>(Edit2->Widget())) line->setMaxLength(kFavouritesMax);
    favRow->addWidget(Edit2->Widget(), 1);
    SeSkinButton29 = addButton(this, favRow, "SeSkinButton29", texts.Dobavit);
    SeSkinButton28 = addButton(this, favRow, "SeSkinButton28", texts.Zakrit);
    layout->addLayout(favRow);
    setCentralWidget(central);

    // Only the button that inserts into the document is disabled; characters can still be
    // collected and favourites changed.
    SeSkinButton14->SetEnabled(!readOnly);
    Panel1->clear();
    Edit1->SetText(QString());
    Edit2->SetText(favourites);
    Edit2->SetText(favourites2);  // the second copy wins, as it is the one kept on close
    SetCaption(texts.Caption);

    SeSkinButton14->OnClick = [this](QObject*) {
        if (OnInsert) OnInsert(Edit1->Text());
    };
    // What does not fit is cut from the end: with 30 favourites and 10 new characters, the first 6
    // are added.
    SeSkinButton29->OnClick = [this](QObject*) { Edit2->SetText((Edit2->Text() + Edit1->Text()).left(kFavouritesMax)); };
    // Saves before closing, because closing runs OnClosed, whose listener may read the saved
    // favourites. Escape closes without this save.
    SeSkinButton28->OnClick = [this](QObject*) {
        if (OnSaveFavourites) OnSaveFavourites(Edit2->Text());
        Close();
    };
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Qt passes -1 for both when the grid loses its current cell.
        if (row >= 0 && column >= 0) SelectCell(row, column);
    });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { vcl::Dispatch(StringGrid1, [this] { AddSelectedToText(); }); });
    StringGrid1->installEventFilter(this);

    // The timers come last, as their handlers use the preview, the bar and the loading panel.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 10, true);
    Timer1->OnTimer = [this](QObject*) { GrowSymbolIdle(); };
    Timer2 = new vcl::TTimer(this, QStringLiteral("Timer2"), 1, true);
    Timer2->OnTimer = [this](QObject*) {
        // The grid is filled within the constructor, so fillCounter_ is already 255 at the first
        // tick: the bar jumps to its end, the timer stops and the loading panel goes.
        ProgressBar1->setValue(fillCounter_);
        if (ProgressBar1->value() == 255) {
            Timer2->SetEnabled(false);
            Panel2->hide();
        }
    };
}

TSymbols::~TSymbols() { Destroy(); }

void TSymbols::SelectCell(int row, int column) {
    // For a cell without a character the preview and the remembered cell stay as they were, so
    // AddSelectedToText goes on adding the last real character.
    if (CellText(row, column).isEmpty()) return;
    Panel1->setStyleSheet(QStringLiteral("background-color: #91ADD5;"));  // 14003857 as BGR
    // Each selection starts again at 20 points, from where GrowSymbolIdle enlarges it.
    QFont font(QStringLiteral("Arial"), 20, QFont::Bold);
    Panel1->setFont(font);
    Panel1->setText(CellText(row, column));
    row_ = row;
    column_ = column;
    // Lets the growth start again; the flag is true at first, so Timer1 has no effect before the
    // first selection.
    growthStopped_ = false;
}

void TSymbols::AddSelectedToText() {
    const QString c = CellText(row_, column_);
    // Before the first selection row_ and column_ are -1, for which CellText gives an empty
    // string, so nothing is added.
    if (!c.isEmpty()) Edit1->SetText(Edit1->Text() + c);
}

// Called by Timer1 at intervals of 10 ms. From 20 points it takes 16 steps to reach 36, and the
// call after that sets the flag, so later ticks return at once.
void TSymbols::GrowSymbolIdle() {
    if (growthStopped_) return;
    QFont font = Panel1->font();
    if (font.pointSize() >= 36) {
        growthStopped_ = true;
        return;
    }
    font.setPointSize(font.pointSize() + 1);
    Panel1->setFont(font);
}

bool TSymbols::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && isEnter(event)) {
        vcl::Dispatch(StringGrid1, [this] { AddSelectedToText(); });
        return true;
    }
    if (watched == StringGrid1 && isKey(event, Qt::Key_Escape)) {
        Close();
        return true;
    }
    return vcl::TForm::eventFilter(watched, event);
}

void TSymbols::closeEvent(QCloseEvent* event) {
    // The base class goes first because it may refuse the close; the window then stays open with
    // its timer running.
    vcl::TForm::closeEvent(event);
    if (!event->isAccepted() || closedOnce_) return;
    // Set before the callback, so OnClosed runs once at most, even if a further close event
    // arrives.
    closedOnce_ = true;
    growthStopped_ = true;
    Timer1->SetEnabled(false);
    if (OnClosed) OnClosed();
}

// ---- clipboard viewer

TBuffer_text::TBuffer_text(QWidget* owner, const QString& caption, const QString& closeText, const QString& clearText)
    : vcl::TForm(owner, QStringLiteral("Buffer_text")) {
    SetCaption(caption);
    SetPosition(vcl::poMainFormCenter);
    resize(420, 300);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    Button2 = addButton(this, buttons, "Button2", clearText);
    buttons->addStretch(1);
    Button1 = addButton(this, buttons, "Button1", closeText);
    layout->addLayout(buttons);
    setCentralWidget(central);
    Button1->OnClick = [this](QObject*) { Close(); };
    Button2->OnClick = [this](QObject*) {
        // Takes the contents into the memo before they are cleared, so they stay readable until
        // the next tick of Timer1, at most about a second, shows the empty clipboard.
        ShowClipboard();
        QGuiApplication::clipboard()->clear();
    };
    // Fills the memo at once; the first tick comes only after a second.
    ShowClipboard();
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 1000, true);
    Timer1->OnTimer = [this](QObject*) { ShowClipboard(); };
}

TBuffer_text::~TBuffer_text() { Destroy(); }

// Contents without a text form, such as an image alone, give an empty string and so an empty memo.
void TBuffer_text::ShowClipboard() { Memo1->setPlainText(QGuiApplication::clipboard()->text()); }

void TBuffer_text::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    vcl::TForm::keyPressEvent(event);
}

void TBuffer_text::closeEvent(QCloseEvent* event) {
    vcl::TForm::closeEvent(event);
    // The polling ends only with an accepted close; after a refused one the view must stay
    // current.
    if (event->isAccepted()) Timer1->SetEnabled(false);
}

// ---- go to line

TPass_links::TPass_links(QWidget* owner, const QString& languageFile, int maxLine)
    : vcl::TForm(owner, QStringLiteral("Pass_links")) {
    setWindowFlag(Qt::Tool);
    SetPosition(vcl::poMainFormCenter);
    const win::TIniFile ini(languageFile);
    // The caption and label come from numbered keys of the "Menu" section, with the Russian text
    // used when a key is absent.
    SetCaption(ini.ReadString(QStringLiteral("Menu"), QStringLiteral("86"), QStringLiteral("Перейти...")));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label1 = new QLabel(ini.ReadString(QStringLiteral("Menu"), QStringLiteral("91"), QStringLiteral("Строка")), central);
    layout->addWidget(Label1);
    Edit1 = new QSpinBox(central);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Without a limit the largest 32-bit int is used, so the spin box accepts any number from 0. A
    // markup text of 40 lines passes 41.
    Edit1->setRange(0, maxLine > 0 ? maxLine : 2147483647);
    Edit1->setValue(0);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    Button1 = addButton(this, buttons, "Button1", QStringLiteral("OK"));
    layout->addLayout(buttons);
    setCentralWidget(central);
    setFixedSize(150, 119);
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    // Lets Enter confirm and Escape close while the number field has the focus; keyPressEvent
    // takes Escape when it reaches the form from elsewhere.
    Edit1->installEventFilter(this);
}

TPass_links::~TPass_links() { Destroy(); }

void TPass_links::Button1Click(QObject*) {
    // The number is handed over before closing. Escape goes straight to Close, so OnOk does not
    // run for it.
    if (OnOk) OnOk(Edit1->value());
    Close();
}

bool TPass_links::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && isEnter(event)) {
        vcl::Dispatch(Edit1, [this] { Button1Click(Edit1); });
        return true;
    }
    if (watched == Edit1 && isKey(event, Qt::Key_Escape)) {
        Close();
        return true;
    }
    return vcl::TForm::eventFilter(watched, event);
}

void TPass_links::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    vcl::TForm::keyPressEvent(event);
}
