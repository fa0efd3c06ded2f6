/*
 * Runs a private CUPS scheduler for a test and reads back the PDF it produces. Construction points
 * CUPS_SERVER at a socket private to the process, writes the configuration into a temporary
 * folder, launches cupsd, waits until it answers, and then adds a queue whose device is a file.
 * From then on the system's command-line clients do the talking, each run through client() with
 * the same socket. A test prints, calls WaitUntilIdle() and then examines Output() with
 * PdfPageCount() or PdfText(), which run poppler's tools and need no scheduler.
 */
#include "TestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {
namespace {

// Where Debian puts the scheduler and the filters, which a user's PATH may not list.
QString findProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    // The second search covers just the listed folders. It is needed for gziptoany, a filter that
    // normally lies outside PATH, and for cupsd and lpadmin, which are often in an sbin folder.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                    QStringLiteral("/usr/lib/cups/filter")});
    return path;
}

// A printer that takes PDF and hands it on untouched: the pass-through filter copies the
// job to the device, a file.
const char kPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea A5/A5: "0 0 420 595"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
)ppd";

// A short write counts as failure too, since the byte count must equal the size of the text.
bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

QString missingPackage(const char* program, const char* package) {
    return QStringLiteral("%1 is not installed (Debian package %2; scripts/setup.sh installs it)")
        .arg(QLatin1String(program), QLatin1String(package));
}

} // namespace

// The folder is created on the first call and lasts until the process exits, so the path stays the
// same from one TestPrinter to the next. It is kept apart from dir_, which goes with each object.
QString TestPrinter::Socket() {
    // The process's own folder: parallel test processes never meet on one socket.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvik-print-XXXXXX"));
    return folder.path() + QStringLiteral("/cups.sock");
}

// Changes the environment of the whole process, so it has to run before the print library reads
// the variable for the first time.
void TestPrinter::NoPrintServer() { qputenv("CUPS_SERVER", QFile::encodeName(Socket())); }

// A failed start is reported as a test failure, not thrown, so the object exists either way and
// Running() tells which case it is. The end of the scheduler's log goes into the message because
// the folder holding it is deleted with the object.
TestPrinter::TestPrinter() {
    NoPrintServer();
    if (!start()) {
        ADD_FAILURE() << "the test printer did not start: " << startError_.toStdString() << "\n"
                      << Log().right(3000).toStdString();
        // start() can fail after cupsd was launched, for example when lpadmin refuses the queue.
        // The process is ended here so that no half-configured printer stays on the socket.
        if (scheduler_.state() != QProcess::NotRunning) {
            scheduler_.kill();
            scheduler_.waitForFinished(5000);
        }
    }
}

// Asks with SIGTERM first and kills after ten seconds. Waiting matters because the members go
// next: scheduler_ is declared after dir_ and so is destroyed before it, which keeps the folder in
// place until the process is gone.
TestPrinter::~TestPrinter() {
    if (scheduler_.state() == QProcess::NotRunning) return;
    scheduler_.terminate();
    if (!scheduler_.waitForFinished(10000)) {
        scheduler_.kill();
        scheduler_.waitForFinished(5000);
    }
}

bool TestPrinter::Running() const { return scheduler_.state() == QProcess::Running; }

// Empty when the scheduler has not written a log yet, as when start() fails before launching it.
QString TestPrinter::Log() const {
    QFile f(dir_.path() + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The steps depend on their order: tools and paths are checked before anything is launched, the
// configuration must exist before cupsd reads it, and the queue can be added only once the
// scheduler answers. Each failure leaves through fail(), which keeps the reason for the
// constructor.
bool TestPrinter::start() {
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) return fail(missingPackage("cupsd", "cups-daemon"));
    // Checked up front so that a missing tool is reported with its package name instead of showing
    // up later as a timeout or a job that does not print.
    for (const auto& [program, package] : {std::pair{"lpadmin", "cups-client"}, std::pair{"lpstat", "cups-client"},
                                           std::pair{"gziptoany", "cups-core-drivers"}})
        if (findProgram(QLatin1String(program)).isEmpty()) return fail(missingPackage(program, package));
    if (!dir_.isValid()) return fail(QStringLiteral("no temporary folder"));
    const QString socket = Socket();
    if (!QFileInfo(QFileInfo(socket).path()).isDir()) return fail(QStringLiteral("no folder for the socket"));
    // A Unix socket address on Linux has room for 108 bytes including the final zero. The limit
    // applies to the encoded bytes, not to characters, so a long TMPDIR with non-ASCII letters
    // reaches it sooner.
    if (QFile::encodeName(socket).size() >= 100)
        return fail(QStringLiteral("the socket path is too long for a local socket: ") + socket);

    const QString root = dir_.path();
    // The scheduler hands the spool files to its filters, which run as another user.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // These are the folders the configuration below refers to. mkpath creates parents as well, so
    // "spool/tmp" also makes "spool", which serves as RequestRoot.
    for (const char* sub : {"log", "cache", "state", "spool/tmp", "ppd"}) QDir(root).mkpath(QLatin1String(sub));

    // Its own socket only, no network, nothing shared or announced.
    const QByteArray conf = "Listen " + QFile::encodeName(socket) +
                            "\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\nDefaultShared No\n"
                            "LogLevel info\nMaxLogSize 0\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                            "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                            "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    const QByteArray r = QFile::encodeName(root);
    // FileDevice Yes permits file: device addresses, without which the queue added below would be
    // refused. Every path lies under root, which keeps logs, cache and spool apart from those of
    // the system's scheduler.
    QByteArray files = "FileDevice Yes\nServerRoot " + r + "\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                       "/log/error_log\nPageLog " + r + "/log/page_log\nCacheDir " + r + "/cache\nStateDir " + r +
                       "/state\nRequestRoot " + r + "/spool\nTempDir " + r + "/spool/tmp\nPrintcap " + r + "/printcap\n";
    if (geteuid() != 0) {
        // Not root: the scheduler runs its filters as the test's own user.
        const passwd* user = getpwuid(geteuid());
        const group* grp = getgrgid(getegid());
        // Both lookups return null when the id has no entry, as can happen in a container run
        // under an arbitrary user id. The directives below need names, so the start ends here.
        if (!user || !grp) return fail(QStringLiteral("the test's user has no name"));
        files += QByteArray("User ") + user->pw_name + "\nGroup " + grp->gr_name + "\nSystemGroup " + grp->gr_name +
                 "\n";
    }
    if (!writeText(root + QStringLiteral("/cupsd.conf"), conf) ||
        !writeText(root + QStringLiteral("/cups-files.conf"), files) ||
        !writeText(root + QStringLiteral("/TestPDF.ppd"), QByteArray(kPpd)))
        return fail(QStringLiteral("cannot write the scheduler's configuration"));

    scheduler_.setProgram(cupsd);
    // -f keeps cupsd in the foreground. Without it the daemon would detach, and scheduler_ would
    // see its child exit and could no longer stop it.
    scheduler_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                             QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    // Output goes straight to the test's own streams, so there is no pipe that could fill up
    // unread.
    scheduler_.setProcessChannelMode(QProcess::ForwardedChannels);
    // A test that dies takes its scheduler with it.
    scheduler_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    scheduler_.start();
    // This tells only that the program was launched; the socket may not be open yet, hence the
    // polling that follows.
    if (!scheduler_.waitForStarted(10000)) return fail(QStringLiteral("cupsd did not start: ") + scheduler_.errorString());

    QElapsedTimer clock;
    clock.start();
    // A failed lpstat gives an empty string, which differs from the expected line, so the loop
    // tries again after 50 ms. The time limit is checked between calls, and one call may itself
    // take up to 15 seconds.
    while (client(QStringLiteral("lpstat"), {QStringLiteral("-r")}).value_or(QString()).trimmed() !=
           QLatin1String("scheduler is running")) {
        if (!Running()) return fail(QStringLiteral("cupsd stopped at its start"));
        if (clock.elapsed() > 15000) return fail(QStringLiteral("cupsd did not answer on ") + socket);
        QThread::msleep(50);
    }

    QString error;
    const QStringList add{QStringLiteral("-p"), Name(), QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file://") + Output(), QStringLiteral("-P"), root + QStringLiteral("/TestPDF.ppd")};
    if (!client(QStringLiteral("lpadmin"), add, &error)) return fail(QStringLiteral("lpadmin: ") + error);
    // Done once the queue exists, so that a print without a named printer goes to it.
    if (!client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Name()}, &error))
        return fail(QStringLiteral("lpadmin -d: ") + error);
    return true;
}

// Returns false so that start() can record the reason and leave in one statement.
bool TestPrinter::fail(const QString& why) {
    startError_ = why;
    return false;
}

// nullopt stands for a tool that did not start, timed out, crashed or returned a non-zero code. An
// empty string is a success without output, a difference WaitUntilIdle() relies on.
std::optional<QString> TestPrinter::client(const QString& program, const QStringList& arguments,
                                          QString* error) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    p.setProcessEnvironment(env);
    p.start(findProgram(program), arguments);
    const bool finished = p.waitForFinished(15000);
    // The exit status alone is not enough: a tool may end normally and still report an error
    // through its code.
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // QProcess keeps UnknownError until an error of its own occurs, so its text is added only
        // for such cases as a failed launch or a timeout, not for a plain non-zero exit. The
        // message is built before the kill below can change that state.
        if (error)
            *error = QStringLiteral("%1 (exit %2) %3").arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed())
                         .arg(p.exitCode())
                         .arg(p.error() == QProcess::UnknownError ? QString() : p.errorString());
        // A tool that overran its time is ended and reaped before p goes out of scope while still
        // running.
        if (!finished) p.kill(), p.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Queries at least once, even for a limit of 0. An empty job list means idle, but a failed query
// does not and is repeated. The limit is checked between queries, so a slow lpstat can stretch the
// wait beyond it.
bool TestPrinter::WaitUntilIdle(int ms) const {
    QElapsedTimer clock;
    clock.start();
    do {
        const std::optional<QString> pending = client(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        if (pending && pending->trimmed().isEmpty()) return true;
        QThread::msleep(50);
    } while (clock.elapsed() < ms);
    return false;
}

// Counts one job per output line: "TestPDF-1 ...\nTestPDF-2 ...\n" gives 2, the empty part after
// the last newline being skipped. A failed query gives 0.
int TestPrinter::CompletedJobs() const {
    const QString done = client(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                          QStringLiteral("-o")})
                             .value_or(QString());
    return int(done.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

namespace {
// A missing tool fails the test, while a timeout or an error code just returns an empty string.
// That lets a test check for an unreadable PDF through the result of PdfPageCount().
QString popplerTool(const QString& program, const QStringList& arguments) {
    const QString path = findProgram(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << missingPackage(program.toLatin1().constData(), "poppler-utils").toStdString();
        return QString();
    }
    QProcess p;
    p.start(path, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

int PdfPageCount(const QString& path) {
    const QString info = popplerTool(QStringLiteral("pdfinfo"), {path});
    // MultilineOption makes ^ match at each line start, since "Pages:" is not the first line of
    // pdfinfo's output. "Pages:   3" gives 3; empty output has no match and gives -1.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                         QRegularExpression::MultilineOption)
                                          .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A bound of 0 adds no option and leaves that end open; first = 2 and last = 2 give "-f 2 -l 2",
// page two alone. The final "-" sends the text to standard output, where popplerTool() reads it.
QString PdfText(const QString& path, int first, int last) {
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0) arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0) arguments << QStringLiteral("-l") << QString::number(last);
    arguments << path << QStringLiteral("-");
    return popplerTool(QStringLiteral("pdftotext"), arguments);
}

} // namespace testsupport
