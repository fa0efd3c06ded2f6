/*
 * Loads the mail settings, collects the files of an error report and mails them over SMTP with
 * libcurl. BuildMimeMessage turns a MailMessage into the complete text of a multipart mail, with
 * each body in base64, and throws if an address or an attachment is unusable.
 * TCurlMailTransport::Send checks the settings, builds that text in memory and lets curl fetch it
 * piece by piece through ReadUpload. The password travels apart from the settings, in a buffer
 * that WipeSecret overwrites. MailTransport returns the transport set by SetMailTransport, or the
 * curl one if none is set.
 */
#include "ReportMail.h"

#include "vcl/SysUtils.h"
#include "win/IniFile.h"
#include "win/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <curl/curl.h>

#include <cstring>

namespace vaskel::report {
namespace {

const QString kSection = QStringLiteral("SMTP");

// Header values must stay on their one line.
QString OneLine(QString text) {
    // Each character is replaced singly, so the length stays the same: "a\r\nb" becomes "a", two
    // spaces and "b".
    for (QChar& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return text;
}

// Accepts printable ASCII from space to tilde. A tab or a line break fails, an empty text passes.
bool IsPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// RFC 2047 encoded words, each short enough for a folded header line.
QByteArray EncodedWords(const QString& text) {
    QByteArray out;
    QString chunk;
    // Ends the current chunk as one encoded word. Later words start on a continuation line; a
    // decoder drops the line break and space between adjacent encoded words, so the text joins up
    // again.
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (QChar c : text) {
        // 45 bytes of UTF-8 encode to 60 characters; a character never splits.
        if (chunk.toUtf8().size() + QString(c).toUtf8().size() > 45) flush();
        chunk += c;
    }
    // The loop flushes only when a chunk is full, so the last one is still pending here.
    flush();
    return out;
}

QByteArray HeaderText(const QString& text) {
    // Line breaks go first: otherwise they would fail the ASCII test and force a plain subject
    // into encoded words.
    const QString line = OneLine(text);
    return IsPlainAscii(line) ? line.toLatin1() : EncodedWords(line);
}

// An address as the envelope and headers carry it: no spaces, brackets or line breaks.
QByteArray CheckedAddress(const QString& address) {
    const QString a = address.trimmed();
    // The ASCII test also refuses control characters. A comma is refused because it would make two
    // addresses out of one in the To header.
    if (a.isEmpty() || !IsPlainAscii(a) || a.contains(' ') || a.contains('<') || a.contains('>') || a.contains(',') ||
        !a.contains('@'))
        throw vcl::Exception(QStringLiteral("Invalid mail address \"%1\"").arg(OneLine(a)));
    return a.toLatin1();
}

QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Reserves two more bytes for every line's CRLF. For example, 100 bytes give 136 characters,
    // written as lines of 76 and 60: 140 bytes in all, just what is reserved.
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

QByteArray FileNameParameter(const QString& name) {
    // A quote or backslash would need escaping inside the quoted form, so such names take the
    // percent-encoded form, as do non-ASCII ones.
    if (IsPlainAscii(name) && !name.contains('"') && !name.contains('\\')) return "filename=\"" + name.toLatin1() + "\"";
    return "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

QByteArray ReadWhole(const QString& path, bool& ok) {
    QFile f(path);
    ok = false;
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    // A read error or a short read counts as failure, just like a file that does not open. An
    // empty file succeeds.
    ok = f.error() == QFileDevice::NoError && data.size() == f.size();
    return data;
}

// The one slot shared by MailTransport and SetMailTransport, returned by reference so that it can
// be assigned; null selects the curl transport.
IMailTransport*& CurrentTransport() {
    static IMailTransport* transport = nullptr;
    return transport;
}

} // namespace

QString MailSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvik.1/ReportMail.ini");
}

// Missing keys give empty strings and port 25. Nothing is validated here; Send does that before it
// connects.
MailSettings LoadMailSettings(const QString& path) {
    const win::TIniFile ini(path);
    MailSettings s;
    s.host = ini.ReadString(kSection, QStringLiteral("Host"), QString());
    s.port = ini.ReadInteger(kSection, QStringLiteral("Port"), 25);
    s.mailbox = ini.ReadString(kSection, QStringLiteral("Mailbox"), QString());
    s.user = ini.ReadString(kSection, QStringLiteral("User"), QString());
    return s;
}

QByteArray LoadMailPassword(const QString& path) {
    QString text = win::TIniFile(path).ReadString(kSection, QStringLiteral("Password"), QString());
    QByteArray password = text.toUtf8();
    // toUtf8 has made its own buffer, so blanking the text leaves the returned password intact.
    text.fill(QChar(0));
    return password;
}

// Overwrites only the buffer of this array: data() detaches from a shared one, so the caller must
// hold the sole copy. The array ends up empty, and a second call does nothing.
void WipeSecret(QByteArray& secret) {
    if (!secret.isEmpty()) {
        // volatile: the compiler may not drop the stores of a buffer about to be freed.
        volatile char* p = secret.data();
        for (qsizetype i = 0; i < secret.size(); ++i) p[i] = 0;
    }
    secret.clear();
}

QString ContentTypeFor(const QString& fileName) {
    // Lower case makes "A.JPG" an image/jpeg too; only the part after the last dot counts.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("log") || ext == QLatin1String("txt") || ext == QLatin1String("ini") ||
        ext == QLatin1String("cfg"))
        return QStringLiteral("text/plain");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    return QStringLiteral("application/octet-stream");
}

std::vector<Attachment> ReportAttachments(const QString& programFolder) {
    std::vector<Attachment> list;
    auto add = [&](const QString& path) {
        list.push_back({path, QFileInfo(path).fileName(), ContentTypeFor(path)});
    };
    // Listed without a test, so an unreadable report.log makes the send fail instead of being left
    // out. The folder is joined as it stands and must end with a separator.
    add(programFolder + QLatin1String("report.log"));
    const QString optional[] = {QStringLiteral("Options_Orvik.1.ini"), QStringLiteral("Dictionary\\Spell.cfg"),
                                QStringLiteral("OrvikError_log.log"), QStringLiteral("OrvikError_screen.jpg")};
    for (const QString& name : optional) {
        const QString path = programFolder + win::NativePath(name);
        bool ok = false;
        // The data is discarded: a file is listed only if the same full read that BuildMimeMessage
        // needs succeeds now.
        ReadWhole(path, ok);
        if (ok) add(path);
    }
    return list;
}

QString InitialComment(const QString& userName) {
    const QString rule = QStringLiteral("+") + QString(42, '=') + QStringLiteral("+\r\n");
    return rule + QStringLiteral("| My Name: ") + userName + QStringLiteral("\r\n") +
           QStringLiteral("| Communication (email, icq): _\r\n") + rule;
}

// The date and boundary are parameters, so the result depends only on the arguments and the
// attached files. The boundary must not occur in a part's content.
QByteArray BuildMimeMessage(const MailMessage& m, const QDateTime& date, const QByteArray& boundary) {
    QByteArray to;
    for (const QString& r : m.to) to += (to.isEmpty() ? "" : ", ") + CheckedAddress(r);
    if (to.isEmpty()) throw vcl::Exception(QStringLiteral("No recipient"));

    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + CheckedAddress(m.from) + "\r\n";
    out += "To: " + to + "\r\n";
    out += "Subject: " + HeaderText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a multi-part message in MIME format.\r\n";

    QString body = m.body;
    // All line ends become a bare \n before they become CRLF; replacing \n directly would turn an
    // existing \r\n into \r\r\n.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n').replace('\n', QStringLiteral("\r\n"));
    out += "\r\n--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(body.toUtf8());

    for (const Attachment& a : m.attachments) {
        bool ok = false;
        const QByteArray data = ReadWhole(a.path, ok);
        // One unreadable attachment abandons the whole message, so no incomplete report is mailed.
        if (!ok) throw vcl::Exception(QStringLiteral("Cannot open file \"%1\"").arg(a.path));
        out += "\r\n--" + boundary + "\r\n";
        out += "Content-Type: " + a.contentType.toLatin1() + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameter(a.fileName) + "\r\n\r\n";
        out += Base64Lines(data);
    }
    // The two hyphens after the boundary mark the end of the last part.
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

QByteArray BuildMimeMessage(const MailMessage& message) {
    // Base64 has no underscore, so a boundary with this prefix cannot turn up in the encoded
    // bodies. The equals sign is why the header puts it in quotes.
    QByteArray boundary = "=_report_";
    for (int i = 0; i < 4; ++i) boundary += QByteArray::number(QRandomGenerator::system()->generate(), 16);
    return BuildMimeMessage(message, QDateTime::currentDateTime(), boundary);
}

namespace {

// Borrows the message: the array must outlive the transfer, and offset stays between 0 and its
// size.
struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
};

// Curl calls this until the message is used up. With room for 16384 bytes, a message of 40000 goes
// out as 16384, 16384 and 7232; a further call returns 0, which means the end.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data->size() - u->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, u->data->constData() + u->offset, n);
    u->offset += static_cast<qsizetype>(n);
    return n;
}

// The host goes into the URL: nothing but a name, an IPv4 or a bracketed IPv6 address.
bool PlainHostName(const QString& host) {
    // A slash, an at sign or a question mark would change the URL's meaning and is refused.
    // isLetterOrNumber accepts letters of other scripts, hence the extra limit to ASCII.
    if (host.isEmpty()) return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

} // namespace

void TCurlMailTransport::Send(const MailSettings& settings, QByteArray& password, const MailMessage& message) {
    // Set up before the first check, so that each throw below also wipes the password and releases
    // what curl has allocated. The recipient list is freed after the handle that refers to it.
    struct Cleanup {
        QByteArray& password;
        CURL* curl = nullptr;
        curl_slist* recipients = nullptr;
        ~Cleanup() {
            WipeSecret(password);
            if (curl) {
                curl_easy_setopt(curl, CURLOPT_USERNAME, "");
                curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
                curl_easy_cleanup(curl);
            }
            curl_slist_free_all(recipients);
        }
    } cleanup{password};

    if (!settings.Configured())
        throw vcl::Exception(QStringLiteral("The report mailbox is not set up (%1)").arg(MailSettingsPath()));
    if (!PlainHostName(settings.host) || settings.port <= 0 || settings.port > 65535)
        throw vcl::Exception(QStringLiteral("Invalid mail server \"%1:%2\"").arg(OneLine(settings.host)).arg(settings.port));

    // Built completely before curl starts: a bad address or a missing file throws without any
    // connection.
    const QByteArray wire = BuildMimeMessage(message);
    Upload upload{&wire};

    CURL* curl = curl_easy_init();
    if (!curl) throw vcl::Exception(QStringLiteral("Cannot start the mail client"));
    cleanup.curl = curl;
    // On port 465 TLS starts with the connection. On other ports the session starts plain and must
    // switch to TLS, which CURLUSESSL_ALL makes mandatory.
    const QByteArray scheme = settings.port == 465 ? "smtps://" : "smtp://";
    const QByteArray url = scheme + settings.host.toLatin1() + ':' + QByteArray::number(settings.port);
    const QByteArray from = '<' + CheckedAddress(message.from) + '>';
    // curl_slist_append copies the string, so the temporary may go. The list itself is not copied
    // by curl and must last until the transfer ends.
    for (const QString& r : message.to)
        cleanup.recipients = curl_slist_append(cleanup.recipients, ('<' + CheckedAddress(r) + '>').constData());
    // Zeroed so that a non-empty first byte later shows that curl has written a message.
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The account and the report must never cross the network in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a user name no login is set up, and the password is wiped unused.
    if (!settings.user.isEmpty()) {
        const QByteArray user = settings.user.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());  // curl keeps its own copy
    }
    // Wiped before the transfer, which may run for minutes.
    WipeSecret(password);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, cleanup.recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(wire.size()));
    // Allows 30 seconds to connect and 300 for the whole transfer; the caller is blocked for that
    // time.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        const QString detail = error[0] ? QString::fromLocal8Bit(error) : QString::fromLatin1(curl_easy_strerror(rc));
        throw vcl::Exception(QStringLiteral("The report could not be mailed: %1").arg(detail));
    }
}

IMailTransport& MailTransport() {
    static TCurlMailTransport curl;
    return CurrentTransport() ? *CurrentTransport() : curl;
}

// Takes no ownership: the object must live as long as it is set. Null brings back the curl
// transport.
void SetMailTransport(IMailTransport* transport) { CurrentTransport() = transport; }

} // namespace vaskel::report
