/*
 * Reads version details out of program files and builds two windows: the about box and a small
 * window that shows a text note. Labels come from the language file, each with a built-in text to
 * fall back on. In the about box a 20 ms timer drives CreditsScrollStep, which moves the hidden
 * scroll bar of the credits, writes the direction into Edit8 and counts its pauses in pauseTicks_.
 * Closing the box sets stopped_ and stops the timer.
 */
#include "AboutBox.h"

#include "main/language/LanguageFile.h"
#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"
#include "win/Paths.h"
#include "win/VersionInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kCreditsViewHeight = 141;
constexpr char kBuild[] = "160";
constexpr char kVersion[] = "2.0";
constexpr char kFirstYear[] = "2004";
constexpr char kLastYear[] = "2026";
constexpr char kRelease[] = "RC 5";

// The first translation of a block: the part of "StringFileInfo\<translation>\..." keys.
QString firstTranslation(const win::TVersionInfo& info) {
    const QString t = info.Value(QStringLiteral("VarFileInfo\\Translation"));
    if (!t.isEmpty()) return t;
    // Without a Translation entry the name is cut from the first string key:
    // "StringFileInfo\040904E4\FileVersion" gives "040904E4". With no such key the result is
    // empty.
    for (const auto& [key, value] : info.Entries())
        if (key.startsWith(QLatin1String("StringFileInfo\\"))) return key.section('\\', 1, 1);
    return {};
}

// The built-in text is passed as the default for the read. It is decoded as UTF-8, so Russian
// literals come out right.
QString languageText(const win::TIniFile& lang, const char* section, const char* key, const char* builtIn) {
    return lang.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
}
} // namespace

// Throws both when the file has no version block and when the value is empty, unlike
// GetFileVersionText, which answers with an empty string. Longer values are cut to 260 characters.
QString GetVersionInfoValue(const QString& valueName, const QString& fileName) {
    const win::TVersionInfo info(fileName);
    if (!info.HasBlock()) throw vcl::Exception(QStringLiteral("Lo siento, no hay VersionInfo"));
    const QString value = info.Value(QStringLiteral("StringFileInfo\\") + firstTranslation(info) + '\\' + valueName);
    if (value.isEmpty()) throw vcl::Exception(QStringLiteral("No"));
    return value.left(260);
}

// An empty name, a missing file and a file without a version block all give an empty string, so
// callers can put the result straight into a label.
QString GetFileVersionText(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return {};
    const win::TVersionInfo info(fileName);
    if (!info.HasBlock()) return {};
    return info.Value(QStringLiteral("StringFileInfo\\") + firstTranslation(info) + QStringLiteral("\\FileVersion"));
}

TAboutBox::TAboutBox(QWidget* owner) : vcl::TForm(owner, QStringLiteral("AboutBox")) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    SetPosition(vcl::poDesktopCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);

    Edit8 = new vcl::TEdit(this, QStringLiteral("Edit8"));
    // The scroll direction is kept as text: "1" runs down, "-1" runs up. CreditsScrollStep
    // rewrites it at each end.
    Edit8->SetText(QStringLiteral("1"));
    Button2 = new vcl::TButton(this, QStringLiteral("Button2"));

    QString langAll;
    {
        // The block ends the life of the options object as soon as the language name is read,
        // before the language file is opened.
        const win::TIniFile ini = options::OpenOptions();
        langAll = options::ReadText(ini, options::OptionId::ChickLangAll);
    }
    const win::TIniFile lang(language::LanguageFilePath(langAll));

    const QString version = GetFileVersionText(win::ProgramFolder() + win::ModuleFileName(QStringLiteral("orvik.exe")));
    // The leading space lets the caption be appended directly to the label texts below. With no
    // version found, the caption is just that space.
    Button2->SetCaption(QLatin1Char(' ') + version);

    TitleLine = new QLabel(languageText(lang, "About", "1", "Текстовый редактор Orvik.1"), central);
    QFont titleFont = TitleLine->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    TitleLine->setFont(titleFont);
    VersionLine = new QLabel(languageText(lang, "About", "2", "Версия") + Button2->Caption() +
                                 QStringLiteral(" ( Build ") + QLatin1String(kBuild) + QStringLiteral(" )"),
                             central);
    // The pattern may come from the language file, so it goes through SafeFormat with typed
    // arguments. The order is version, first year, last year: the built-in pattern gives "Версия
    // 2.0, 2004-2026".
    CopyrightLine = new QLabel(language::SafeFormat(languageText(lang, "About", "3", "Версия %s, %s-%s"),
                                                    {language::FormatArg::Text(QString::fromLatin1(kVersion)),
                                                     language::FormatArg::Text(QString::fromLatin1(kFirstYear)),
                                                     language::FormatArg::Text(QString::fromLatin1(kLastYear))}),
                               central);
    ReleaseLine = new QLabel(languageText(lang, "About", "7", "Текстовый редактор версия") + Button2->Caption() +
                                 QLatin1Char(' ') + QLatin1String(kRelease),
                             central);
    for (QLabel* l : {TitleLine, VersionLine, CopyrightLine, ReleaseLine}) layout->addWidget(l);

    // Credits: two stacked panels in a scroll box of fixed height.
    Credits = new QScrollArea(central);
    Credits->setFixedHeight(kCreditsViewHeight);
    // Hiding the bar does not disable it; its value is still the scroll position that the timer
    // changes.
    Credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panels = new QWidget;
    auto* panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The label shows HTML, so translated texts are escaped or a "<" in them would be read as
    // markup. Both go into one arg call, which keeps a "%2" inside the first text from being
    // replaced by the second.
    auto* first = new QLabel(QStringLiteral("<b>%1</b><br><br>Orvik.1<br><br><b>%2</b><br><br>Qt, zlib, bzip2, libjpeg, "
                                            "Crypto++, hunspell, QScintilla, libcurl")
                                 .arg(languageText(lang, "About", "8", "Благодарности").toHtmlEscaped(),
                                      languageText(lang, "About", "9", "Благодарности").toHtmlEscaped()));
    // The fixed heights add up to 578 + 200 = 778 pixels against a view of 141. This difference is
    // what gives the scroll bar a range to run through.
    first->setFixedHeight(578);
    first->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* second = new QLabel(QStringLiteral("%1<br><br>%2").arg(languageText(lang, "About", "19", "").toHtmlEscaped(),
                                                                 languageText(lang, "About", "20", "").toHtmlEscaped()));
    second->setFixedHeight(200);
    second->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panelLayout->addWidget(first);
    panelLayout->addWidget(second);
    Credits->setWidget(panels);
    // The panels follow the width of the view, while their fixed heights still keep them taller
    // than it.
    Credits->setWidgetResizable(true);
    layout->addWidget(Credits);

    StopButton = new vcl::TButton(this, QStringLiteral("BitBtn2"), true);
    StopButton->SetCaption(languageText(lang, "About", "11", "Остановить/Продолжить"));
    StopButton->OnClick = [this](QObject*) { ToggleScrolling(); };
    layout->addWidget(StopButton->Widget());

    layout->addWidget(new QLabel(languageText(lang, "About", "15", "Используемые модули"), central));
    ModuleTable = new QTableWidget(3, 3, central);
    ModuleTable->setHorizontalHeaderLabels({languageText(lang, "About", "16", "Название"),
                                            languageText(lang, "About", "17", "Описание"),
                                            languageText(lang, "About", "18", "Версия")});
    ModuleTable->verticalHeader()->hide();
    ModuleTable->horizontalHeader()->setStretchLastSection(true);
    const QString library = win::ProgramFolder() + win::ModuleFileName(QStringLiteral("Vaskel.dll"));
    // Each row is name, description, version, in the order of the headers above. The table size
    // and both loop limits are tied to this 3 by 3 array.
    const QString rows[3][3] = {
        {QStringLiteral("Vaskel.dll"), GetVersionInfoValue(QStringLiteral("FileDescription"), library),
         GetFileVersionText(library)},
        {QStringLiteral("Tamvolux.dll"), QString(), GetFileVersionText(win::ProgramFolder() + QStringLiteral("Tamvolux.dll"))},
        {QStringLiteral("ThemeEngine"), QStringLiteral("ThemeEngine v9.05"), QString()},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) ModuleTable->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    layout->addWidget(ModuleTable);
    setWindowTitle(languageText(lang, "Menu", "57", "О программе"));
    resize(600, 560);

    scrollTimer_ = new QTimer(this);
    connect(scrollTimer_, &QTimer::timeout, this, [this] { vcl::Dispatch(this, [this] { CreditsScrollStep(); }); });
    // The pause length in CreditsScrollStep is worked out from this 20 ms interval; change both
    // together.
    scrollTimer_->start(20);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { Close(); });
    OnClose = [this](QObject*, vcl::TCloseAction&) {
        // The flag makes CreditsScrollStep return at once, even if a pass still arrives after the
        // timer has been stopped.
        stopped_ = true;
        scrollTimer_->stop();
    };
}

// Called here because the members of this class still exist; by the time the base destructor runs
// they are gone.
TAboutBox::~TAboutBox() { Destroy(); }

int TAboutBox::ScrollPosition() const { return Credits->verticalScrollBar()->value(); }

// The credits run down and up endlessly, one pixel per pass, pausing 0.8 s at each end.
void TAboutBox::CreditsScrollStep() {
    if (stopped_) return;
    QScrollBar* bar = Credits->verticalScrollBar();
    if (pauseTicks_ > 0) {
        // The last tick of a pause must also move off the end. Otherwise the next pass would find
        // the same position and start the pause again.
        if (--pauseTicks_ == 0) bar->setValue(bar->value() + ScrollStep());
        return;
    }
    const int position = bar->value();
    const int end = bar->maximum();
    // While nothing can scroll, the maximum is 0 and position 0 would count as the bottom; the
    // test for end > 0 leaves that case to the top branch.
    if (end > 0 && position >= end) {
        Edit8->SetText(QStringLiteral("-1"));
        // 800 / 20 = 40 passes. The direction is already reversed here, so the step that ends the
        // pause leads back up.
        pauseTicks_ = 800 / 20;
        return;
    }
    // The credits start at 0, so the first pass also lands here and the text rests before it
    // begins to move.
    if (position == 0) {
        Edit8->SetText(QStringLiteral("1"));
        pauseTicks_ = 800 / 20;
        return;
    }
    bar->setValue(position + ScrollStep());
}

// The language file is given by the caller, not read from the options as in TAboutBox. It supplies
// both the title and the name of the note file.
TAboutBox3::TAboutBox3(QWidget* owner, const QString& languageFile) : vcl::TForm(owner, QStringLiteral("AboutBox3")) {
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poDesktopCenter);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    // A white window: its ink is dark whatever the skin's text colour.
    central->setStyleSheet(QStringLiteral("QWidget { background: white; color: black; }"
                                          "QPushButton { border: 1px solid #707070; padding: 3px 14px; }"
                                          "QPushButton:focus { border: 1px solid #000080; }"));
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);
    const win::TIniFile lang(language::LanguageFilePath(languageFile));
    const QString title = languageText(lang, "slov", "koroto", "Коротко о словарях");
    const QString note = language::ReadGeneral(languageFile, language::GeneralKey::Langsltex, language::GeneralReader::Other);
    OvcLabel1 = new QLabel(title, central);
    QFont f = OvcLabel1->font();
    f.setBold(true);
    OvcLabel1->setFont(f);
    RichEdit1 = new QTextEdit(central);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFile file(win::ResolveProgramPath(note));
    // The note is read as Windows-1251 and shown as plain text, so markup in it stays visible. If
    // the file cannot be opened, the box stays empty and no error is shown.
    if (file.open(QIODevice::ReadOnly)) RichEdit1->setPlainText(text::FromCp1251(file.readAll()));
    auto* ok = new QPushButton(QStringLiteral("OK"), central);
    connect(ok, &QPushButton::clicked, this, [this] { Close(); });
    layout->addWidget(OvcLabel1);
    layout->addWidget(RichEdit1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setWindowTitle(title);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { Close(); });
    resize(480, 360);
}

TAboutBox3::~TAboutBox3() { Destroy(); }
