/*
 * Drives an error report window that works without user input up to the mail step. The constructor
 * builds the visible page and the unplaced memos, buttons and timer, and FormCreate loads the
 * texts. The first timer tick presses Button3, which presses Button6 to fill Memo1 and Memo2, then
 * saves Memo2 in the program folder and opens the mail editor modally. The window closes itself
 * after the editor returns; the failure path shows messages instead and does not call Close().
 */
#include "InfoSys.h"

#include "report/MessageEditor.h"

#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Paths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace vaskel {
namespace {

// Returns a reference to the static pointer so the setter can assign through it. Null selects the
// machine's probes; a non-null object is not owned and must outlive its use in Button6Click.
report::ISystemProbes*& TestProbes() {
    static report::ISystemProbes* probes = nullptr;
    return probes;
}

} // namespace

void TInfoSys::SetProbesForTesting(report::ISystemProbes* probes) { TestProbes() = probes; }

TInfoSys::TInfoSys() : TLibraryForm(QStringLiteral("InfoSys")) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    // A white page keeps dark ink whatever the skin's style sheet gives labels.
    client->setStyleSheet(QStringLiteral("QLabel { color: black; }"));

    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = new QLabel;
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Создание отчета, подождите...."));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(ProgressBar1);
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    setCentralWidget(client);
    setFixedSize(322, 81);

    // These controls are never added to the layout: the memos hold text, and Button3 and Button6
    // are pressed from code.
    Memo1 = new vcl::TMemo(this, QStringLiteral("Memo1"));
    Memo2 = new vcl::TMemo(this, QStringLiteral("Memo2"));
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    Button4 = new vcl::TButton(this, QStringLiteral("Button4"));
    Button4->OnClick = [this](QObject* s) { Button4Click(s); };
    Button6 = new vcl::TButton(this, QStringLiteral("Button6"));
    Button6->OnClick = [this](QObject* s) { Button6Click(s); };
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 100, true);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };

    // Handlers are assigned before Create(), and FormCreate needs Label1 to exist already.
    OnClose = [this](QObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](QObject* s) { FormCreate(s); };
    Create();
}

TInfoSys::~TInfoSys() { Destroy(); }

void TInfoSys::FormCreate(QObject*) {
    ReadConfiguration();
    SetCaption(LngCaption);
    Label1->setText(LngDescription);
}

// The built-in texts are set first and then passed as defaults, so a language file lacking only
// key 32 still changes the other two. An empty LangAll keeps all three.
void TInfoSys::ReadConfiguration() {
    const QString folder = win::ProgramFolder();
    const QString langAll =
        win::TIniFile(folder + QStringLiteral("Options_Orvik.1.ini")).ReadString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QString());
    LngDescription = QStringLiteral("Описание ошибки");
    LngCaption = QStringLiteral("Отправить отчет об ошибке");
    LngNotSent = QStringLiteral("Сообщение не было отправлено!");
    if (langAll.isEmpty()) return;
    const win::TIniFile lang(win::ResolveProgramPath(langAll));
    LngDescription = lang.ReadString(QStringLiteral("Menu"), QStringLiteral("31"), LngDescription);
    LngCaption = lang.ReadString(QStringLiteral("Menu"), QStringLiteral("32"), LngCaption);
    LngNotSent = lang.ReadString(QStringLiteral("Menu"), QStringLiteral("33"), LngNotSent);
}

void TInfoSys::Timer1Timer(QObject*) {
    // Must precede the click: Button3Click runs modal windows, and a tick during them would start
    // a second report.
    Timer1->SetEnabled(false);
    Button3->Click();
}

void TInfoSys::Button6Click(QObject*) {
    report::TMachineProbes machine;
    // Binds without copying; the local machine object lives until the report is built.
    report::ISystemProbes& probes = TestProbes() ? *TestProbes() : machine;
    const QStringList lines = report::BuildSystemReport(probes, [this](int p) { ProgressBar1->setValue(p); });
    Memo1->Lines().Assign(lines);
    Memo2->Lines().Assign(Memo1->Lines().ToStringList());
}

void TInfoSys::Button3Click(QObject*) {
    Button6->Click();
    ProgressBar1->setValue(100);
    const QString folder = win::ProgramFolder();
    // Separates the two failures: if saving throws, only the first message appears; if a later
    // step throws, the saved copy is mentioned too.
    bool saved = false;
    try {
        report::SaveSystemReport(folder + QLatin1String(report::kReportFileName), Memo2->Lines().ToStringList());
        saved = true;
        report::MailSubjectText = report::ReportMailSubject(folder);
        {
            // The inner scope destroys the editor before its owner window closes.
            report::TfrmMessageEditor editor(this);
            editor.ShowModal();
        }
        // Memo2 and the bar are used after this, so closing must not delete the window
        // immediately.
        Close();
        Memo2->Lines().Clear();
        ProgressBar1->hide();
    } catch (const std::exception&) {
        ProgressBar1->setValue(0);
        ProgressBar1->hide();
        vcl::MessageDlg(LngNotSent, QString(), vcl::mtError, vcl::MB_OK);
        // Only a report that reached the disk can be pointed to.
        if (saved)
            vcl::MessageBox(QStringLiteral("Так как отчет отправить неполучилось, отчет был сохранен в директории "
                                           "редактора \"Report.log\""),
                            QStringLiteral("Внимание"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
        Memo2->Lines().Clear();
    }
}

void TInfoSys::Button4Click(QObject*) { Close(); }

void TInfoSys::FormClose(QObject*, vcl::TCloseAction&) {
    // A window closed before the report started must not start it afterwards.
    Timer1->SetEnabled(false);
}

} // namespace vaskel
