/*
 * Makes the text of a markup page into a file a browser can open, without overwriting files the
 * program did not write. WriteBrowserCopy gets the bytes from BrowserCopyBytes, then has
 * writeUnder place them beside the document or, failing that, in the program folder. Stamps tie
 * the steps together: a caller takes StampOf after writing and hands it back later, so that
 * isOwnCopy and RemoveIfUnchanged can tell an untouched copy from a file changed since.
 */
#include "BrowserCopy.h"

#include "codepages/CodePages.h"
#include "text/Cp1251.h"
#include "vcl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace wizard {

// The stamp is meant only for comparing. The nanoseconds are not padded, so 5 ns gives ".5"; do
// not read the last part as a decimal time. A folder or an unreadable path gives the same empty
// result as a missing file.
QString StampOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(qulonglong(st.st_dev))
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(qlonglong(st.st_mtim.tv_sec))
        .arg(qlonglong(st.st_mtim.tv_nsec));
}

namespace {
QString withSlash(const QString& folder) {
    // An empty folder stays empty, since adding a slash would turn it into the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}
} // namespace

QString BrowserCopyPath(const QString& documentName, const QString& fallbackFolder) {
    const QFileInfo info(documentName);
    // A name without a folder would land in whatever the working folder happens to be.
    const QString folder = info.isAbsolute() ? info.absolutePath() : fallbackFolder;
    // "/home/a/page.html" gives "/home/a/Temp_page.html". For a relative "sub/page.html" only the
    // file name is kept and joined to the fallback folder.
    return withSlash(folder) + QStringLiteral("Temp_") + info.fileName();
}

QByteArray BrowserCopyBytes(const QString& text) {
    QString lines = text;
    // The order matters: CR LF pairs shrink to LF first, or the next step would make two line ends
    // of each. "a\r\nb\rc\n" ends as "a\r\nb\r\nc\r\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Only the first 2048 characters are searched; a charset named further down counts as none.
    const int declared = codepages::FindCodePage(codepages::CharsetNamedIn(QStringView(lines).left(2048)));
    if (declared == codepages::kUtf8) return lines.toUtf8();
    if (declared != 0 && codepages::IsSupported(declared)) {
        const QByteArray bytes = codepages::Encode(declared, lines);
        // Decoding the bytes again shows whether the code page held every character; if the text
        // differs, the UTF-8 form below is used.
        if (codepages::Decode(declared, bytes) == lines) return bytes;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + lines.toUtf8();
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Until commit succeeds the old file stays as it was; a failed open or a short write leaves
    // the new content discarded.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

namespace {

QString copyName(const QString& fileName, int n) {
    if (n == 1) return QStringLiteral("Temp_") + fileName;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not start a suffix: ".page" with n = 2 gives "Temp_.page_2", while
    // "page.html" gives "Temp_page_2.html".
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString suffix = dot > 0 ? fileName.mid(dot) : QString();
    return QStringLiteral("Temp_%1_%2%3").arg(stem).arg(n).arg(suffix);
}

bool isOwnCopy(const QString& path, const QList<OwnCopy>& ownCopies) {
    for (const OwnCopy& own : ownCopies)
        if (own.path == path && !own.stamp.isEmpty() && StampOf(path) == own.stamp) return true;
    return false;
}

// Writes the bytes under the first copy name in the folder that no file has (or that is
// one of the program's own copies); the path written, or empty with the reason.
QString writeUnder(const QString& folder, const QString& fileName, const QByteArray& bytes,
                   const QList<OwnCopy>& ownCopies, QString* error) {
    // Created in the target folder because a rename cannot cross file systems. If no name can be
    // taken, the destructor deletes it.
    QTemporaryFile temp(withSlash(folder) + QStringLiteral(".Temp_XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush()) {
        *error = temp.errorString();
        return {};
    }
    // A temporary file starts out readable by its owner alone; the finished copy should have
    // ordinary read rights.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const QByteArray from = QFile::encodeName(temp.fileName());
    for (int n = 1; n <= 1000; ++n) {
        const QString path = withSlash(folder) + copyName(fileName, n);
        const QByteArray to = QFile::encodeName(path);
        const bool own = isOwnCopy(path, ownCopies);
        struct stat st {};
        // lstat does not follow links, so even a link that points nowhere counts as a taken name.
        if (!own && ::lstat(to.constData(), &st) == 0) continue;
        // A name that someone takes in the meantime is still never replaced.
        const int rc = own ? ::rename(from.constData(), to.constData())
                           : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc == 0) {
            // The file now has its final name, so the destructor must no longer delete it.
            temp.setAutoRemove(false);
            return path;
        }
        // A name taken since the check leads to the next number. Other errors, such as a denied
        // write, would recur for each name, so they end the loop.
        if (errno != EEXIST) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
    }
    *error = QStringLiteral("No free name for the copy.");
    return {};
}

} // namespace

QString WriteBrowserCopy(const QString& documentName, const QString& programFolder, const QString& text,
                         const QList<OwnCopy>& ownCopies) {
    const QByteArray bytes = BrowserCopyBytes(text);
    const QString name = QFileInfo(documentName).fileName();
    const QString beside = QFileInfo(BrowserCopyPath(documentName, programFolder)).absolutePath();
    QString error;
    const QString written = writeUnder(beside, name, bytes, ownCopies, &error);
    if (!written.isEmpty()) return written;
    // The second try overwrites the first reason, so the exception tells why the program folder
    // failed.
    const QString fallback = writeUnder(programFolder, name, bytes, ownCopies, &error);
    if (fallback.isEmpty())
        throw vcl::Exception(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(withSlash(programFolder) + copyName(name, 1)), error));
    return fallback;
}

bool RemoveIfUnchanged(const QString& path, const QString& stamp) {
    // A missing file also has an empty stamp, so an empty one must be refused before comparing.
    if (stamp.isEmpty() || StampOf(path) != stamp) return false;
    return QFile::remove(path);
}

} // namespace wizard
