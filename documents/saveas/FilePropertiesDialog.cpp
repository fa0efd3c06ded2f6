/*
 * Shows the attributes of the current document as check boxes the user cannot change, with its
 * path as the window caption. The constructor builds the page and connects a hidden button that
 * the creation handler clicks. That click hands the file name to the main window through a
 * callback, reads the attributes and fills the boxes, unless the name handed back is the program's
 * own path. Create() therefore stands last in the constructor, after every control the click
 * touches.
 */
#include "FilePropertiesDialog.h"

#include "documents/core/DocumentRules.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Each value is a single bit, so they can be combined with | and tested with &; the read-only bit
// is taken from the documents namespace.
enum : int { faHidden = 0x02, faSystem = 0x04, faArchive = 0x20 };

// The Windows attribute bits of a path; -1 when it cannot be read. Hidden stands for a
// dot name; this system keeps no archive or system bit.
int windowsAttributes(const QString& path) {
    // A name made only of spaces counts as no name, just like an empty one.
    if (path.trimmed().isEmpty()) return -1;
    int attributes = documents::FileAttributes(path);
    // A hidden file reported as 0 becomes 2. A failed read skips the test and stays -1.
    if (attributes >= 0 && QFileInfo(path).isHidden()) attributes |= faHidden;
    return attributes;
}
} // namespace

// setup is moved into setup_ here, so the body and the handlers must read setup_, not the
// parameter.
TProp_file::TProp_file(QWidget* owner, Setup setup) : vcl::TForm(owner, QStringLiteral("Prop_file")), setup_(std::move(setup)) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poDesktopCenter);
    SetCaption(QStringLiteral("Prop_file"));
    resize(353, 417);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* outer = new QVBoxLayout(client);
    auto* tabs = new QTabWidget;
    outer->addWidget(tabs);
    auto* general = new QWidget;
    tabs->addTab(general, QStringLiteral("Общие"));
    auto* page = new QVBoxLayout(general);
    const QString none = QStringLiteral("none");

    auto* where = new QGroupBox;
    auto* whereForm = new QFormLayout(where);
    const auto edit = [&](const char* name, const char* caption) {
        auto* e = new vcl::TEdit(this, QString::fromLatin1(name), true);
        e->SetText(none);
        e->SetReadOnly(true);
        whereForm->addRow(QString::fromUtf8(caption), e->Widget());
        return e;
    };
    TypeEdit = edit("Edit1", "Тип:");
    FolderEdit = edit("Edit2", "Папка:");
    page->addWidget(where);

    auto* times = new QGroupBox;
    auto* timesForm = new QFormLayout(times);
    const auto label = [&](const char* name, const char* caption) {
        auto* l = new vcl::TLabel(this, QString::fromLatin1(name), true);
        l->SetCaption(none);
        timesForm->addRow(QString::fromUtf8(caption), l->Widget());
        return l;
    };
    DosNameLabel = label("Label5", "Имя MS-DOS:");
    CreatedLabel = label("Label6", "Создан:");
    ChangedLabel = label("Label7", "Изменен:");
    OpenedLabel = label("Label8", "Открыт:");
    page->addWidget(times);

    Attributes = new vcl::TPanel(this, QStringLiteral("GroupBox3"), true);
    auto* group = new QGroupBox(QStringLiteral("Атрибуты"));
    auto* groupLayout = new QGridLayout(group);
    const auto box = [&](const char* name, const char* caption) {
        auto* c = new vcl::TCheckBox(this, QString::fromLatin1(name), true);
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEnabled(false);
        // The count is taken before the widget is added, so it is the index of the new box in a
        // two-column grid: the third box has n = 2 and lands in row 1, column 0.
        const int n = groupLayout->count();
        groupLayout->addWidget(c->Widget(), n / 2, n % 2);
        return c;
    };
    ReadOnlyBox = box("CheckBox1", "Только чтение");
    HiddenBox = box("CheckBox2", "Скрытый");
    ArchiveBox = box("CheckBox3", "Архивный");
    SystemBox = box("CheckBox4", "Системный");
    // The panel is the part that gets enabled or disabled and the group box inside it draws the
    // frame; zero margins make the two coincide.
    auto* holder = new QVBoxLayout(Attributes->Widget());
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(group);
    Attributes->SetEnabled(false);
    page->addWidget(Attributes->Widget());
    page->addStretch();

    Button1 = new vcl::TButton(this, QStringLiteral("Button1"), true);
    Button1->SetCaption(QStringLiteral("Закрыть"));
    Button1->OnClick = [this](QObject*) { Close(); };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1->Widget());
    outer->addLayout(buttons);

    Button4 = new vcl::TButton(this, QStringLiteral("Button4"));
    Button4->OnClick = [this](QObject*) { Button4Click(); };
    // Assigned before Create() so that the handler is in place when creation runs.
    OnCreate = [this](QObject*) { Button4->Click(); };
    Create();
}

TProp_file::~TProp_file() { Destroy(); }

// Fills the window from setup_. The name is handed over first, because the callback's answer
// decides whether anything is shown.
void TProp_file::Button4Click() {
    // Calling an empty std::function throws, so without a callback the file name itself is used.
    const QString handed = setup_.handOver ? setup_.handOver(setup_.fileName) : setup_.fileName;
    const int attributes = windowsAttributes(setup_.fileName);
    // The comparison is exact, letter case included. On a match the boxes stay unchecked and the
    // caption keeps the text set in the constructor.
    if (handed == setup_.programPath) {
        Attributes->SetEnabled(false);
        return;
    }
    // Unreadable attributes (untitled, missing file) check no box.
    const auto has = [attributes](int bit) { return attributes >= 0 && (attributes & bit) != 0; };
    // In -1 every bit is set, so the sign test in has() is needed; without it an unreadable file
    // would check all four boxes.
    ReadOnlyBox->SetChecked(has(documents::faReadOnly));
    ArchiveBox->SetChecked(has(faArchive));
    SystemBox->SetChecked(has(faSystem));
    HiddenBox->SetChecked(has(faHidden));
    SetCaption(setup_.fileName);
}
