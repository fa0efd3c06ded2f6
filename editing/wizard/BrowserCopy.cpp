#include "BrowserCopy.h"

#include "text/Cp1251.h"
#include "vcl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace wizard {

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
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}
} // namespace

QString BrowserCopyPath(const QString& documentName, const QString& fallbackFolder) {
    const QFileInfo info(documentName);
    // A name without a folder would land in whatever the working folder happens to be.
    const QString folder = info.isAbsolute() ? info.absolutePath() : fallbackFolder;
    return withSlash(folder) + QStringLiteral("Temp_") + info.fileName();
}

QByteArray BrowserCopyBytes(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text::ToCp1251(lines);
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

QString WriteBrowserCopy(const QString& documentName, const QString& programFolder, const QString& text) {
    const QByteArray bytes = BrowserCopyBytes(text);
    const QString beside = BrowserCopyPath(documentName, programFolder);
    if (WriteWhole(beside, bytes)) return beside;
    const QString fallback = withSlash(programFolder) + QStringLiteral("Temp_") + QFileInfo(documentName).fileName();
    QString error;
    if (!WriteWhole(fallback, bytes, &error))
        throw vcl::Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(fallback), error));
    return fallback;
}

bool RemoveIfUnchanged(const QString& path, const QString& stamp) {
    if (stamp.isEmpty() || StampOf(path) != stamp) return false;
    return QFile::remove(path);
}

} // namespace wizard
