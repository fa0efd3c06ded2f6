/*
 * Shows the window in which the user adds a comment to an error report and mails it. The
 * constructor lays out the widgets, connects the handlers and calls Create; FormCreate fills in
 * the attachments, the proposed comment, the recipient and the subject. While the window is open,
 * a timer decides from the comment's length whether the send button is enabled. A send reads the
 * mail settings again, gathers the fields into a MailMessage and passes it with the password to
 * the current mail transport.
 */
#include "MessageEditor.h"

#include "SystemProbes.h"

#include "win/Paths.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vaskel::report {

// Read in FormCreate only: a later change does not reach a window that is already filled.
QString MailSubjectText;

TfrmMessageEditor::TfrmMessageEditor(QWidget* owner) : TfrmMessageEditor(owner, UserNameText(), win::ProgramFolder()) {}

TfrmMessageEditor::TfrmMessageEditor(QWidget* owner, const QString& userName, const QString& programFolder)
    : vcl::TForm(owner, QStringLiteral("frmMessageEditor")), userName_(userName), programFolder_(programFolder) {
    SetCaption(QStringLiteral("Message Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);

    auto* titleRow = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* title = new QLabel(QStringLiteral("Отправить отчет об ошибке производителю"));
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* titleBox = new QVBoxLayout;
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    titleBox->addWidget(title);
    titleBox->addWidget(line);
    titleRow->addLayout(titleBox, 1);
    titleRow->addWidget(picture);
    layout->addLayout(titleRow);

    auto* fields = new QGridLayout;
    edtTo = new vcl::TEdit(this, QStringLiteral("edtTo"), true);
    // The user cannot change the recipient, but bbtnOkClick still takes the address from this
    // field.
    edtTo->SetEnabled(false);
    edtSubject = new vcl::TEdit(this, QStringLiteral("edtSubject"), true);
    auto* toLabel = new QLabel(QStringLiteral("&To:"));
    toLabel->setBuddy(edtTo->Widget());
    auto* subjectLabel = new QLabel(QStringLiteral("&Subject:"));
    subjectLabel->setBuddy(edtSubject->Widget());
    fields->addWidget(toLabel, 0, 0);
    fields->addWidget(edtTo->Widget(), 0, 1);
    fields->addWidget(subjectLabel, 1, 0);
    fields->addWidget(edtSubject->Widget(), 1, 1);
    layout->addLayout(fields);

    auto* group = new QGroupBox(QStringLiteral("Вложенный отчет"));
    auto* groupLayout = new QVBoxLayout(group);
    lvAttachments = new QTreeWidget;
    lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
    lvAttachments->setColumnCount(1);
    lvAttachments->setHeaderLabels({QStringLiteral("Filename/ContentType")});
    lvAttachments->setColumnWidth(0, 220);
    lvAttachments->setRootIsDecorated(false);
    lvAttachments->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAttachments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAttachments->setFixedHeight(92);
    groupLayout->addWidget(lvAttachments);
    layout->addWidget(group);

    layout->addWidget(new QLabel(QStringLiteral("Введите комментарий по имеющейся ошибке:")));
    Memo1 = new vcl::TMemo(this, QStringLiteral("Memo1"), true);
    layout->addWidget(Memo1->Widget(), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bbtnCancel = new vcl::TButton(this, QStringLiteral("bbtnCancel"), true);
    bbtnCancel->SetCaption(QStringLiteral("Cancel"));
    bbtnCancel->SetHint(QStringLiteral("Close window"));
    bbtnCancel->OnClick = [this](QObject* s) { bbtnCancelClick(s); };
    bbtnOk = new vcl::TButton(this, QStringLiteral("bbtnOk"), true);
    bbtnOk->SetCaption(QStringLiteral("Sen&d"));
    bbtnOk->SetHint(QStringLiteral("Send message now"));
    bbtnOk->ModalResult = vcl::mrOk;  // the window closes after a send, whether it worked or not
    // Stays disabled until a timer tick finds the comment long enough for SendAllowed.
    bbtnOk->SetEnabled(false);
    bbtnOk->OnClick = [this](QObject* s) { bbtnOkClick(s); };
    static_cast<QPushButton*>(bbtnOk->Widget())->setDefault(true);
    buttons->addWidget(bbtnCancel->Widget());
    buttons->addWidget(bbtnOk->Widget());
    layout->addLayout(buttons);

    setCentralWidget(client);
    StatusBar1 = new QStatusBar;
    setStatusBar(StatusBar1);
    // The status bar's height comes on top of the 346 pixels, so it takes no room from the fields:
    // a 22-pixel bar gives a window 368 high.
    resize(570, 346 + StatusBar1->sizeHint().height());
    SetPosition(vcl::poScreenCenter);

    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 1000, true);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };

    // The handler and all the widgets it fills must exist before Create is called.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    Create();
}

// Called in this destructor's body, while attachments_ and the other members still exist.
TfrmMessageEditor::~TfrmMessageEditor() { Destroy(); }

void TfrmMessageEditor::FormCreate(QObject*) {
    // Only paths, names and types are kept here. The files are read again when the message is
    // built, so one that has vanished since then makes the send throw.
    attachments_ = ReportAttachments(programFolder_);
    ListAttachments();
    Memo1->SetText(InitialComment(userName_));
    edtTo->SetText(LoadMailSettings().mailbox);
    edtSubject->SetText(MailSubjectText);
}

void TfrmMessageEditor::ListAttachments() {
    // Emptied first, so that a repeated call does not list the attachments twice.
    lvAttachments->clear();
    for (const Attachment& a : attachments_) {
        // Constructing the item with the list as parent appends it and gives the list its
        // ownership.
        auto* item = new QTreeWidgetItem(lvAttachments);
        item->setText(0, a.fileName);
        item->setText(1, a.contentType);  // kept, not shown by the one-column list
    }
}

// The button follows the text with a delay of up to one tick, in both directions: shortening the
// comment disables it again.
void TfrmMessageEditor::Timer1Timer(QObject*) { bbtnOk->SetEnabled(SendAllowed(Memo1->Lines().Text().size())); }

void TfrmMessageEditor::bbtnOkClick(QObject*) {
    // Loaded afresh, so settings changed since the window opened count for the server and the
    // sender; the recipient remains the one shown.
    const MailSettings settings = LoadMailSettings();
    MailMessage message;
    message.body = Memo1->Lines().Text();
    message.from = settings.mailbox;
    message.to = QStringList{edtTo->Text()};
    message.subject = edtSubject->Text();
    message.attachments = attachments_;
    // Fetched last, once the message is complete, to keep its time in memory short.
    QByteArray password = LoadMailPassword();
    // Wiped on every way out, also when the transport fails before it took the password.
    struct Wipe {
        QByteArray& secret;
        ~Wipe() { WipeSecret(secret); }
    } wipe{password};
    // The password goes by reference and the curl transport wipes it itself; the guard then meets
    // an empty array, which is harmless.
    MailTransport().Send(settings, password, message);
}

void TfrmMessageEditor::bbtnCancelClick(QObject*) { SetModalResult(vcl::mrCancel); }

// Both keys go through click(), which does nothing on a disabled button: Enter cannot send before
// the timer has allowed it.
void TfrmMessageEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        static_cast<QPushButton*>(bbtnCancel->Widget())->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Keys the comment takes never get here: Enter there starts a new line.
        static_cast<QPushButton*>(bbtnOk->Widget())->click();
        return;
    default:
        vcl::TForm::keyPressEvent(event);
    }
}

} // namespace vaskel::report
