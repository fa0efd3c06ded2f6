/*
 * Builds a save-as window in its constructor, runs it through a few handlers and leaves the user's
 * choice in public fields. The constructor creates the controls, sets their first contents and
 * only then attaches the handlers. The chosen type is the central input: it decides the list's
 * filter, the extension in the name box and whether an encoding can be picked. The Save button,
 * Return in the name box and a double click on a file all lead to TeButton1Click, which fills the
 * result fields before it closes the window. No document is written here, so the caller has to
 * check Confirmed and do the saving.
 */
#include "SaveAsDialog.h"

#include "SaveAsRules.h"
#include "win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace documents::saveas;

namespace {
// The key handler of the name box receives plain integer codes, which these match; keyPressEvent
// below gets Qt's own key values instead.
constexpr int kVkReturn = 13, kVkEscape = 27;
}

Tsave_as_txt2::Tsave_as_txt2(QWidget* owner, const Setup& setup) : vcl::TForm(owner, QStringLiteral("save_as_txt2")) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poScreenCenter);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFixedSize(480, 336);

    const win::TIniFile lang(setup.languageFile);
    // Looks up one caption in the language file and passes the built-in text as the default for a
    // missing key.
    const auto text = [&](const char* key, const char* builtIn) {
        return lang.ReadString(QStringLiteral("spelling"), QString::fromLatin1(key), QString::fromUtf8(builtIn));
    };
    // Moves a control onto the client widget first, so the coordinates that follow count from the
    // client's corner and not from the form's.
    const auto place = [client](vcl::TControl* c, int left, int top, int width, int height) {
        c->Widget()->setParent(client);
        c->Widget()->setGeometry(left, top, width, height);
        return c;
    };

    // The view has to exist before the combo, whose constructor connects to it and reads its
    // folder.
    ShellListView1 = new documents::TShellFolderView(client);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellListView1->setGeometry(10, 32, 463, 209);
    RzShellCombo1 = new documents::TShellCombo(ShellListView1, client);
    RzShellCombo1->setObjectName(QStringLiteral("RzShellCombo1"));
    RzShellCombo1->setGeometry(58, 4, 289, 23);

    const auto flat = [&](const char* name, const char* hint, int left, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(style()->standardIcon(icon));
        b->setGeometry(left, 3, 23, 23);
        return b;
    };
    SpeedButton1 = flat("SpeedButton1", "На один уровень вверх", 360, QStyle::SP_FileDialogToParent);
    SpeedButton2 = flat("SpeedButton2", "Значки", 388, QStyle::SP_FileDialogContentsView);
    SpeedButton3 = flat("SpeedButton3", "Список", 412, QStyle::SP_FileDialogListView);
    SpeedButton4 = flat("SpeedButton4", "Таблица", 436, QStyle::SP_FileDialogDetailedView);
    using Style = documents::TShellFolderView::ViewStyle;
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ShellListView1->GoUp(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ShellListView1->SetViewStyle(Style::Icons); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ShellListView1->SetViewStyle(Style::List); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { ShellListView1->SetViewStyle(Style::Report); });

    // The right argument is where the neighbouring control begins. The label starts at 2 and is
    // right - 6 wide, so it ends 4 pixels short: with right = 83 it covers 2 to 79.
    const auto label = [&](const char* name, const QString& caption, int top, int right) {
        auto* l = new vcl::TLabel(this, QString::fromLatin1(name), true);
        l->SetCaption(caption + QLatin1Char(':'));
        place(l, 2, top, right - 6, 21);
        l->Widget()->setProperty("alignment", QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter));
        return l;
    };
    Label1 = label("Label1", text("118", "Папка"), 4, 58);
    Label2 = label("Label2", text("116", "Имя Файла"), 248, 83);
    Label3 = label("Label3", text("117", "Тип Файла"), 280, 83);
    FilesTyleLabel = label("FilesTyleLabel", text("128", "Кодировка"), 309, 83);

    File_save = new vcl::TEdit(this, QStringLiteral("File_save"), true);
    place(File_save, 83, 248, 286, 23);
    Filer_file = new vcl::TComboBox(this, QStringLiteral("Filer_file"), true);
    place(Filer_file, 83, 280, 286, 23);
    TeSComboBox1 = new vcl::TComboBox(this, QStringLiteral("TeSComboBox1"), true);
    place(TeSComboBox1, 83, 309, 286, 23);
    TeButton1 = new vcl::TButton(this, QStringLiteral("TeButton1"), true);
    TeButton1->SetCaption(text("129", "Сохранить"));
    place(TeButton1, 397, 249, 75, 23);
    TeButton2 = new vcl::TButton(this, QStringLiteral("TeButton2"), true);
    TeButton2->SetCaption(text("130", "Отмена"));
    // This button gets no click handler; it carries just the cancel result, and Confirmed stays
    // false.
    TeButton2->ModalResult = vcl::mrCancel;
    place(TeButton2, 397, 278, 75, 23);
    // Ticks every 500 ms and drives Timer1Timer, which keeps the encoding list's state in step
    // with the type.
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 500, true);

    SetCaption(setup.caption + QStringLiteral(" (Testing Dialog v3.7)"));
    static const char* const suffixes[kTypeCount] = {" (*.rtf)", " (*.txt)", " (*.doc)", " (*.htm)",
                                                      " (*.ini)", " (*.inf)", " (*.lng)", " (*.*)"};
    // Maps the eight types to the six names in typeNames. The three settings types share name 4,
    // so type 5 reads that name followed by " (*.inf)", and type 7 takes name 5. An index beyond
    // the list gives an empty name, which leaves the suffix alone.
    static const int names[kTypeCount] = {0, 1, 2, 3, 4, 4, 4, 5};
    for (int i = 0; i < kTypeCount; ++i)
        Filer_file->Items().Add(setup.typeNames.value(names[i]) + QString::fromLatin1(suffixes[i]));
    TeSComboBox1->Items().Assign({QStringLiteral("ANSI"), QStringLiteral("Unicode"), QStringLiteral("UTF-8")});
    // ANSI remains selected when neither the format pane nor the UTF-8 flag asks for something
    // else below.
    TeSComboBox1->SetItemIndex(kEncodingAnsi);
    TeSComboBox1->SetEnabled(true);

    // An encoding named by the format pane wins over documentIsUtf8, which counts only when the
    // preselection leaves the encoding at -1.
    const Preselection pre = PreselectFor(setup.formatPane, setup.proposedFileName);
    if (pre.encoding >= 0) TeSComboBox1->SetItemIndex(pre.encoding);
    else if (setup.documentIsUtf8) TeSComboBox1->SetItemIndex(kEncodingUtf8);  // the file's own spelling
    // The type can be -1 for an unknown pane. Then no entry is selected, the extension is empty
    // and the list shows every file.
    Filer_file->SetItemIndex(pre.type);
    filterExtension_ = TypeExtension(pre.type);
    ShellListView1->SetFilter(pre.type >= 0 ? FilterFor(filterExtension_) : QStringLiteral("*"));

    File_save->SetText(NamePart(setup.proposedFileName));
    // An unusable folder is passed over; the list then starts in the home folder.
    if (!ShellListView1->SetFolder(setup.initialFolder)) ShellListView1->SetFolder(QDir::homePath());
    File_save->Widget()->setFocus();

    // The handlers are attached after the first values are in place, so no setup step can reach
    // Filer_fileChange and rewrite the extension of the proposed name.
    Filer_file->OnChange = [this](QObject*) { Filer_fileChange(); };
    TeButton1->OnClick = [this](QObject*) { TeButton1Click(); };
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };
    // Return saves and Escape closes while the name box has the focus. Setting key to 0 marks the
    // key as used up, following the VCL convention.
    File_save->OnKeyDown = [this](QObject*, int& key, vcl::TShiftState) {
        if (key == kVkReturn) {
            key = 0;
            TeButton1Click();
        } else if (key == kVkEscape) {
            key = 0;
            Close();
        }
    };
    ShellListView1->OnClick = [this] { ShellListView1Click(); };
    ShellListView1->OnKeyUp = [this] { ShellListView1Click(); };
    // The view opens folders by itself, so this is reached for files only and ends in the same
    // path as the Save button.
    ShellListView1->OnDblClickOpen = [this](bool& handled) {
        handled = true;
        vcl::Dispatch(this, [this] { TeButton1Click(); });
    };
}

Tsave_as_txt2::~Tsave_as_txt2() { Destroy(); }

// The state is polled, so it can trail a type change by up to half a second. Save reads the
// selected encoding whether or not the list is enabled.
void Tsave_as_txt2::Timer1Timer() { TeSComboBox1->SetEnabled(EncodingChoosable(Filer_file->ItemIndex())); }

// The new extension is stored first because both the filter and the name are derived from it.
// Going from plain text to rich text turns the filter into "*.rtf" and "notes.txt" into
// "notes.rtf".
void Tsave_as_txt2::Filer_fileChange() {
    filterExtension_ = TypeExtension(Filer_file->ItemIndex());
    ShellListView1->SetFilter(FilterFor(filterExtension_));
    // Enters the same folder again, which also clears the selection in the list.
    ShellListView1->Refresh();
    File_save->SetText(NameAfterTypeChange(File_save->Text(), filterExtension_));
}

// Folders are skipped so that moving through them does not overwrite the name already in the box.
void Tsave_as_txt2::ShellListView1Click() {
    const QString caption = ShellListView1->SelectedCaption();
    if (caption.isEmpty() || ShellListView1->SelectedIsFolder()) return;
    // Only an item that can be read gives its name.
    QFile item(ShellListView1->Folder() + QLatin1Char('/') + caption);
    // The open is a probe only; nothing is read, and QFile closes the item when it goes out of
    // scope.
    if (!item.open(QIODevice::ReadOnly)) return;
    File_save->SetText(caption);
}

// Without a usable name the method returns before it touches a result field, so the window stays
// open and Confirmed keeps its value.
void Tsave_as_txt2::TeButton1Click() {
    const int type = Filer_file->ItemIndex();
    const QString target = TargetFileName(ShellListView1->Folder(), File_save->Text(), type);
    if (target.isEmpty()) return;
    Confirmed = true;
    const EncodingResult encoding = EncodingFor(TeSComboBox1->ItemIndex());
    SaveAsEncoding = encoding.saveAsEncoding;
    SaveAsUnicode = encoding.saveAsUnicode;
    filterExtension_ = TypeExtension(type);
    ShellListView1->SetFilter(FilterFor(filterExtension_));
    ShellListView1->Refresh();
    // The results are stored before the window is ended, so the caller finds them complete once it
    // gets control back.
    FileName = target;
    Folder = ShellListView1->Folder();
    // A modal run ends through its result; a window shown non-modally has to be closed explicitly.
    SetModalResult(vcl::mrOk);
    if (!Modal()) Close();
}

// Covers Escape when the key reaches the form itself; the name box deals with its own Escape in
// OnKeyDown.
void Tsave_as_txt2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    vcl::TForm::keyPressEvent(event);
}
