// The report mail: settings, attachments, the comment, the MIME message and the transport.
#include "FakeSmtpServer.h"
#include "ReportTestSupport.h"

#include "vcl/SysUtils.h"

#include <QDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace vaskel::report;

struct Part {
    QMap<QByteArray, QByteArray> headers;  // lower-case names
    QByteArray body;                       // decoded
};

// Splits a multipart message the way a mail reader does; fails the test on bad structure.
QList<Part> Parts(const QByteArray& message, const QByteArray& boundary, QMap<QByteArray, QByteArray>* topHeaders) {
    const int headerEnd = message.indexOf("\r\n\r\n");
    EXPECT_GT(headerEnd, 0);
    for (const QByteArray& line : message.left(headerEnd).split('\n')) {
        const int colon = line.indexOf(':');
        // A folded continuation line starts with a space and is skipped, so a header that spans
        // several lines keeps only its first one here.
        if (colon > 0 && !line.startsWith(' ')) (*topHeaders)[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
    }
    EXPECT_TRUE(message.endsWith("\r\n--" + boundary + "--\r\n"));
    QList<Part> parts;
    // Drops the closing delimiter, so the last part ends where its own data ends.
    QByteArray all = message.left(message.lastIndexOf("\r\n--" + boundary + "--"));
    QList<QByteArray> raw;
    qsizetype pos = all.indexOf("\r\n--" + boundary + "\r\n");
    while (pos >= 0) {
        // The 6 covers the CR LF and two dashes before the boundary and the CR LF after it. For
        // BOUNDARY42, with 10 characters, a part starts 16 bytes after pos.
        const qsizetype start = pos + boundary.size() + 6;
        const qsizetype next = all.indexOf("\r\n--" + boundary + "\r\n", start);
        // With no further delimiter the length is -1, which makes mid run to the end and so takes
        // the last part.
        raw << all.mid(start, next < 0 ? -1 : next - start);
        pos = next;
    }
    for (const QByteArray& r : raw) {
        Part p;
        const int end = r.indexOf("\r\n\r\n");
        for (const QByteArray& line : r.left(end).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0) p.headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
        }
        EXPECT_EQ(p.headers.value("content-transfer-encoding"), "base64");
        // Splitting at LF leaves the CR on each line, so 77 means 76 base64 characters plus that
        // CR.
        for (const QByteArray& line : r.mid(end + 4).split('\n')) EXPECT_LE(line.size(), 77);
        p.body = QByteArray::fromBase64(r.mid(end + 4).replace("\r\n", ""));
        parts << p;
    }
    return parts;
}

// Turns a header value, possibly folded, back into UTF-8 text. Each line is decoded if it is one
// whole encoded word and copied as it stands otherwise. The pieces are joined with nothing between
// them, because the white space that separates encoded words is not part of the text.
QByteArray DecodeWords(const QByteArray& header) {
    QByteArray out;
    for (QByteArray word : header.split('\n')) {
        word = word.trimmed();
        // The prefix takes 10 bytes and the closing mark 2, so the base64 between them is 12
        // shorter than the word.
        if (word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) out += QByteArray::fromBase64(word.mid(10, word.size() - 12));
        else out += word;
    }
    return out;
}

class ReportMail : public ::testing::Test {
protected:
    // An empty settings file replaces whatever an earlier test wrote, so a test starts with no
    // mailbox configured.
    void SetUp() override { reporttest::WriteMailSettings(""); }
    QString folder = testsupport::ProgramFolder();
};

TEST_F(ReportMail, SettingsComeFromTheUsersFileWithPort25ByDefault) {
    MailSettings none = LoadMailSettings();
    EXPECT_FALSE(none.Configured());
    EXPECT_EQ(none.port, 25);
    EXPECT_TRUE(LoadMailPassword().isEmpty());

    reporttest::WriteMailSettings("[SMTP]\nHost=mail.example.org\nMailbox=report@example.org\nUser=reporter\n"
                                  "Password=12345678\n");
    EXPECT_TRUE(MailSettingsPath().startsWith(folder + QStringLiteral("../config/")));
    const MailSettings s = LoadMailSettings();
    EXPECT_TRUE(s.Configured());
    EXPECT_EQ(s.host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.mailbox, QStringLiteral("report@example.org"));
    EXPECT_EQ(s.user, QStringLiteral("reporter"));
    QByteArray password = LoadMailPassword();
    EXPECT_EQ(password, "12345678");
    WipeSecret(password);
    EXPECT_TRUE(password.isEmpty());

    // Section and key names must also be found in lower case, and a port in the file takes the
    // place of the default 25.
    reporttest::WriteMailSettings("[smtp]\nhost=h\nport=587\nmailbox=m@h\n");
    EXPECT_EQ(LoadMailSettings().port, 587);
}

TEST_F(ReportMail, AttachmentsAreTheReportAndEveryReadableFileInOrder) {
    auto names = [&] {
        QStringList n;
        for (const Attachment& a : ReportAttachments(folder)) n << a.fileName;
        return n;
    };
    EXPECT_EQ(names(), QStringList{"report.log"}) << "the report is listed even before it exists";

    testsupport::WriteProgramFile(QStringLiteral("OrvikError_screen.jpg"), "\xFF\xD8jpeg");
    testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"), "[Chick]\n");
    QDir(folder).mkpath(QStringLiteral("OrvikError_log.log"));  // cannot be read as a file
    EXPECT_EQ(names(), (QStringList{"report.log", "Options_Orvik.1.ini", "OrvikError_screen.jpg"}));

    // Once the directory is gone and the remaining files are written, five entries appear. Their
    // order does not follow creation: the screen shot was written first and still comes last.
    testsupport::WriteProgramFile(QStringLiteral("Dictionary/Spell.cfg"), "cfg");
    QDir(folder).rmdir(QStringLiteral("OrvikError_log.log"));
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_log.log"), "");  // empty reads whole
    const std::vector<Attachment> all = ReportAttachments(folder);
    // A wrong count has to stop the test here, because the loop uses the same index for the five
    // rows of expected.
    ASSERT_EQ(all.size(), 5u);
    const char* expected[][2] = {{"report.log", "text/plain"},
                                 {"Options_Orvik.1.ini", "text/plain"},
                                 {"Spell.cfg", "text/plain"},
                                 {"OrvikError_log.log", "text/plain"},
                                 {"OrvikError_screen.jpg", "image/jpeg"}};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].fileName, QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(all[i].contentType, QString::fromLatin1(expected[i][1]));
        EXPECT_TRUE(all[i].path.startsWith(folder));
    }
    // The file name shown to the reader drops the subfolder, while the path keeps it so that the
    // file can be opened.
    EXPECT_EQ(all[2].path, folder + QStringLiteral("Dictionary/Spell.cfg"));
    // An extension with no type of its own gets the general binary type, and upper case must not
    // hide a known one.
    EXPECT_EQ(ContentTypeFor(QStringLiteral("x.BIN")), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(ContentTypeFor(QStringLiteral("x.JPEG")), QStringLiteral("image/jpeg"));
}

TEST_F(ReportMail, InitialCommentIsFourRuledLinesAndSendingNeedsMoreThan147Characters) {
    const QString comment = InitialComment(QStringLiteral("anna"));
    EXPECT_EQ(comment, QStringLiteral("+==========================================+\r\n"
                                      "| My Name: anna\r\n"
                                      "| Communication (email, icq): _\r\n"
                                      "+==========================================+\r\n"));
    EXPECT_EQ(InitialComment(QString()).size(), 138);
    EXPECT_EQ(comment.size(), 142);
    EXPECT_FALSE(SendAllowed(147));
    EXPECT_TRUE(SendAllowed(148));
    // 138 plus a name of 10 characters is 148, so this comment passes the limit before the user
    // has typed anything.
    EXPECT_TRUE(SendAllowed(InitialComment(QStringLiteral("0123456789")).size()));
}

TEST_F(ReportMail, MimeMessageCarriesHeadersBodyAndEveryAttachmentWhole) {
    testsupport::WriteProgramFile(QStringLiteral("report.log"), "Memory\r\n Memory Usage: 1 %\r\n");
    QByteArray binary;
    // 7 and 256 have no common factor, so the first 256 steps produce each byte value once,
    // including zero, CR and LF, which would not survive as plain mail text.
    for (int i = 0; i < 1000; ++i) binary += char(i * 7);
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_screen.jpg"), binary);

    MailMessage m;
    m.from = QStringLiteral("report@example.org");
    m.to = QStringList{QStringLiteral("report@example.org")};
    m.subject = QStringLiteral("Auto-Report Error Editor v1.0.0.0");
    // The Cyrillic name takes the body outside ASCII, so comparing it after decoding also checks
    // the declared charset.
    m.body = InitialComment(QStringLiteral("анна")) + QStringLiteral("It broke.\r\n");
    m.attachments = ReportAttachments(folder);
    const QDateTime date(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC);
    const QByteArray wire = BuildMimeMessage(m, date, "BOUNDARY42");

    QMap<QByteArray, QByteArray> top;
    const QList<Part> parts = Parts(wire, "BOUNDARY42", &top);
    EXPECT_EQ(top.value("from"), "report@example.org");
    EXPECT_EQ(top.value("to"), "report@example.org");
    EXPECT_EQ(top.value("subject"), "Auto-Report Error Editor v1.0.0.0");
    EXPECT_EQ(top.value("mime-version"), "1.0");
    EXPECT_EQ(top.value("date"), "05 Mar 2024 10:20:30 +0000");
    EXPECT_EQ(top.value("content-type"), "multipart/mixed; boundary=\"BOUNDARY42\"");
    // The body is the first part and the attachments follow in their list order; the indexed
    // checks below need all three.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].headers.value("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(QString::fromUtf8(parts[0].body), m.body);
    EXPECT_EQ(parts[1].headers.value("content-type"), "text/plain");
    EXPECT_EQ(parts[1].headers.value("content-disposition"), "attachment; filename=\"report.log\"");
    EXPECT_EQ(parts[1].body, "Memory\r\n Memory Usage: 1 %\r\n");
    EXPECT_EQ(parts[2].headers.value("content-type"), "image/jpeg");
    EXPECT_EQ(parts[2].headers.value("content-disposition"), "attachment; filename=\"OrvikError_screen.jpg\"");
    EXPECT_EQ(parts[2].body, binary);
    // After a split at LF, a line written with a bare LF would lack the CR at its end. The piece
    // behind the final CR LF is empty, hence the first condition.
    for (const QByteArray& line : wire.split('\n')) EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << "CR LF only";

    // The plain form picks its own boundary and date.
    const QByteArray other = BuildMimeMessage(m);
    EXPECT_TRUE(other.contains("boundary=\"=_report_"));
}

TEST_F(ReportMail, HeadersStayOnTheirLineWhateverTheSubject) {
    testsupport::WriteProgramFile(QStringLiteral("report.log"), "r");
    MailMessage m;
    m.from = QStringLiteral("a@b");
    m.to = QStringList{QStringLiteral("a@b")};
    m.attachments = ReportAttachments(folder);
    const QDateTime date(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    // Three kinds of subject: an empty one, a Cyrillic one too long for a single line, and one
    // whose line break would begin a header of its own. In the last, CR and LF each turn into a
    // space, which is why two spaces stand before Bcc in the expected text.
    const struct {
        QString subject;
        QByteArray decoded;
    } cases[] = {
        {QString(), ""},
        {QStringLiteral("Отчёт об ошибке, версия 1.0 — очень длинная тема письма для проверки переноса"),
         QStringLiteral("Отчёт об ошибке, версия 1.0 — очень длинная тема письма для проверки переноса").toUtf8()},
        {QStringLiteral("hi\r\nBcc: someone@else"), "hi  Bcc: someone@else"},
    };
    for (const auto& c : cases) {
        m.subject = c.subject;
        const QByteArray wire = BuildMimeMessage(m, date, "B");
        EXPECT_FALSE(wire.contains("\r\nBcc:"));
        // The 10 steps over the CR LF and the eight characters of the header name, leaving just
        // the value.
        const int at = wire.indexOf("\r\nSubject:") + 10;
        // The value is cut off at MIME-Version, so this test depends on that header being written
        // directly after the subject.
        const int end = wire.indexOf("\r\nMIME-Version:");
        const QByteArray header = wire.mid(at, end - at);
        for (const QByteArray& line : header.split('\n')) EXPECT_LE(line.size(), 78);
        EXPECT_EQ(DecodeWords(header.trimmed()), c.decoded);
    }
}

TEST_F(ReportMail, BuildingFailsOnAMissingReportOrABadAddress) {
    MailMessage m;
    m.from = QStringLiteral("a@b");
    m.to = QStringList{QStringLiteral("a@b")};
    // The list names report.log although it does not exist yet. Files are read when the message is
    // built, so that is where its absence must show.
    m.attachments = ReportAttachments(folder);
    EXPECT_THROW(BuildMimeMessage(m), vcl::Exception) << "report.log missing at sending time";

    testsupport::WriteProgramFile(QStringLiteral("report.log"), "r");
    // Each entry is wrong in its own way: nothing at all, no at sign, a line break that would
    // start another SMTP command, angle brackets, a space, and a comma that joins two addresses.
    for (const char* bad : {"", "no-at-sign", "a@b\r\nRCPT TO:<x@y>", "<a@b>", "a b@c", "a@b,c@d"}) {
        m.to = QStringList{QString::fromLatin1(bad)};
        EXPECT_THROW(BuildMimeMessage(m), vcl::Exception) << bad;
    }
    m.to.clear();
    EXPECT_THROW(BuildMimeMessage(m), vcl::Exception);
}

// Sending needs a report to send and a configured mailbox.
class CurlTransport : public ReportMail {
protected:
    MailMessage Message() {
        // The report has to be on disk first, since building a message without it throws and would
        // hide the failure a test is after.
        testsupport::WriteProgramFile(QStringLiteral("report.log"), "report");
        MailMessage m;
        // emplace_back returns a reference to the new element, so this one statement adds the
        // recipient and copies it to the sender.
        m.from = m.to.emplace_back(QStringLiteral("report@example.org"));
        m.subject = QStringLiteral("s");
        m.body = QStringLiteral("body");
        m.attachments = ReportAttachments(folder);
        return m;
    }
    MailSettings Local(int port) {
        MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.mailbox = QStringLiteral("report@example.org");
        s.user = QStringLiteral("reporter");
        return s;
    }
    // Makes a send that is expected to fail and returns the text of its exception. On the way it
    // checks that the caller's password was emptied and does not appear in that text. A send that
    // succeeds is recorded as a test failure and yields an empty string.
    QString SendError(const MailSettings& s) {
        QByteArray password = "87654321";
        try {
            TCurlMailTransport().Send(s, password, Message());
        } catch (const vcl::Exception& e) {
            EXPECT_TRUE(password.isEmpty()) << "the password is wiped on failure too";
            EXPECT_FALSE(e.Message().contains(QStringLiteral("87654321")));
            return e.Message();
        }
        ADD_FAILURE() << "sending reported success";
        return {};
    }
};

TEST_F(CurlTransport, AnUnsetOrInvalidMailboxFailsBeforeAnyConnection) {
    EXPECT_TRUE(SendError(MailSettings{}).contains(QStringLiteral("not set up")));
    MailSettings s = Local(25);
    // In a URL a slash ends the host part and an at sign separates the user from it, so such a
    // name could lead to another host.
    s.host = QStringLiteral("evil/path@host");
    EXPECT_TRUE(SendError(s).contains(QStringLiteral("Invalid mail server")));
    s = Local(0);
    EXPECT_TRUE(SendError(s).contains(QStringLiteral("Invalid mail server")));
}

TEST_F(CurlTransport, AServerThatCannotBeReachedIsAFailure) {
    // A port that was bound a moment ago and has no listener now.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(s);
    // Only the fixed beginning is compared; the reason that follows it is left open.
    EXPECT_TRUE(SendError(Local(port)).startsWith(QStringLiteral("The report could not be mailed: ")));
}

TEST_F(CurlTransport, NothingCrossesTheConnectionInTheClearWithoutTls) {
    for (bool offerStartTls : {false, true}) {
        SCOPED_TRACE(offerStartTls ? "STARTTLS offered, handshake fails" : "no STARTTLS");
        reporttest::FakeSmtpServer server(offerStartTls);
        const QString error = SendError(Local(server.Port()));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The report could not be mailed: "))) << error.toStdString();
        // Received waits for the connection to end, so it is called only after the send has given
        // up.
        const QByteArray said = server.Received();
        EXPECT_TRUE(said.startsWith("EHLO ")) << said.constData();
        // The list covers sign-in, envelope, message text and password. ODc2NTQzMjE is 87654321 in
        // base64 without padding, the form in which a login would carry it. Only the client's
        // bytes are recorded, so the AUTH in the server's own greeting cannot match.
        for (const char* never : {"AUTH", "MAIL FROM", "RCPT", "DATA", "report", "87654321", "ODc2NTQzMjE"})
            EXPECT_FALSE(said.contains(never)) << never << " in " << said.constData();
    }
}

} // namespace
