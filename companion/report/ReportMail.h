#pragma once
// The error-report mail: its settings, attachments, initial comment, the MIME message and
// the SMTP transport (TLS required, certificates checked).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vaskel::report {

// Where the report goes. Kept in a settings file of the user's own (never in the program
// or options folder, never in the code): "ReportMail.ini" in $XDG_CONFIG_HOME/Orvik.1
// (~/.config/Orvik.1), section "SMTP", keys "Host", "Port", "Mailbox", "User", "Password".
struct MailSettings {
    QString host;
    int port = 25;
    QString mailbox;  // sender and recipient
    QString user;
    bool Configured() const { return !host.isEmpty() && !mailbox.isEmpty(); }
};

QString MailSettingsPath();
MailSettings LoadMailSettings(const QString& path = MailSettingsPath());
// The account's password, read only when a connection is about to be made.
QByteArray LoadMailPassword(const QString& path = MailSettingsPath());

struct Attachment {
    QString path;         // read when the mail is built
    QString fileName;     // without folder
    QString contentType;  // from the extension
};

// The content type a file name's extension stands for.
QString ContentTypeFor(const QString& fileName);

// "report.log" in every case, then the options file, "Dictionary\Spell.cfg", the error log
// and the error screenshot when each can be read whole now.
std::vector<Attachment> ReportAttachments(const QString& programFolder);

// The comment's first lines for a user name, each ended by CR LF.
QString InitialComment(const QString& userName);
// Sending needs a comment longer than the initial lines of a short name.
inline bool SendAllowed(qsizetype commentLength) { return commentLength > 147; }

struct MailMessage {
    QString from;
    QStringList to;
    QString subject;
    QString body;  // lines with CR LF or LF
    std::vector<Attachment> attachments;
};

// The message as it goes over the wire (RFC 5322 with MIME, CR LF line ends). Throws
// vcl::Exception when an attachment cannot be read. Date and boundary are given so that
// the result can be checked; the plain form takes the present time and a random boundary.
QByteArray BuildMimeMessage(const MailMessage& message, const QDateTime& date, const QByteArray& boundary);
QByteArray BuildMimeMessage(const MailMessage& message);

// Hands a message to the server. Failures throw vcl::Exception with the reason.
class IMailTransport {
public:
    virtual ~IMailTransport() = default;
    virtual void Send(const MailSettings& settings, QByteArray& password, const MailMessage& message) = 0;
};

// SMTP through libcurl: STARTTLS required (implicit TLS on port 465), certificate and
// host name checked, login with the account. The password buffer is wiped once handed over.
class TCurlMailTransport : public IMailTransport {
public:
    void Send(const MailSettings& settings, QByteArray& password, const MailMessage& message) override;
};

// The transport the mail editor uses; tests put a fake in place (nullptr restores curl).
IMailTransport& MailTransport();
void SetMailTransport(IMailTransport* transport);

// Overwrites and empties a secret.
void WipeSecret(QByteArray& secret);

} // namespace vaskel::report
