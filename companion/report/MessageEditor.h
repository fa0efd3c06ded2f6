#pragma once
// The report mail editor: shows what the error report sends, takes the user's comment and
// mails everything to the report mailbox.
#include "ReportMail.h"

#include "vcl/Forms.h"

class QTreeWidget;
class QStatusBar;

namespace vaskel::report {

// The subject proposed for the mail; set by the error report window before the editor exists.
extern QString MailSubjectText;

class TfrmMessageEditor : public vcl::TForm {
    Q_OBJECT
public:
    // userName fills the comment's "My Name" line; programFolder holds the attached files.
    TfrmMessageEditor(QWidget* owner, const QString& userName, const QString& programFolder);
    explicit TfrmMessageEditor(QWidget* owner);
    ~TfrmMessageEditor() override;

    vcl::TEdit* edtTo;
    vcl::TEdit* edtSubject;
    QTreeWidget* lvAttachments;
    vcl::TMemo* Memo1;
    vcl::TButton* bbtnCancel;
    vcl::TButton* bbtnOk;
    QStatusBar* StatusBar1;
    vcl::TTimer* Timer1;

    const std::vector<Attachment>& Attachments() const { return attachments_; }

    void FormCreate(QObject* sender);
    void ListAttachments();
    void Timer1Timer(QObject* sender);
    void bbtnOkClick(QObject* sender);
    void bbtnCancelClick(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString userName_;
    QString programFolder_;
    std::vector<Attachment> attachments_;
};

} // namespace vaskel::report
