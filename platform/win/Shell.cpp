/*
 * Opens documents and starts programs through Qt and the Linux desktop. Shell() hands out one
 * shared TDesktopShell, unless SetShellForTesting has put another object in its place.
 * OpenDocument first turns its argument into a URL with DocumentUrl, and StartProgram first finds
 * a path with ProgramPath; both then tell by their bool result whether the start worked.
 */
#include "Shell.h"

#include "Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <malloc.h>

namespace win {
namespace {
IShell* substitute = nullptr;
} // namespace

IShell& Shell() {
    static TDesktopShell desktop;
    return substitute ? *substitute : desktop;
}

// The object stays the caller's, so it must be withdrawn before it is destroyed.
void SetShellForTesting(IShell* shell) { substitute = shell; }

QString TDesktopShell::DocumentUrl(const QString& pathOrAddress) {
    // "x:" alone is a drive letter, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // The pattern wants two characters or more before the colon: "mailto:a@b" is an address, while
    // "C:\a.txt" falls through to the path branch below.
    if (scheme.match(pathOrAddress).hasMatch()) return QUrl(pathOrAddress).toString(QUrl::FullyEncoded);
    if (pathOrAddress.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + pathOrAddress).toString(QUrl::FullyEncoded);
    const QString native = NativePath(pathOrAddress);
    const QString absolute = QDir::isAbsolutePath(native) ? native : ResolveProgramPath(pathOrAddress);
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
}

QString TDesktopShell::ProgramPath(const QString& program) {
    const QString native = NativePath(program);
    if (QDir::isAbsolutePath(native)) return native;
    return ResolveProgramPath(ModuleFileName(program));
}

bool TDesktopShell::OpenDocument(const QString& pathOrAddress) {
    const QUrl url(DocumentUrl(pathOrAddress), QUrl::StrictMode);
    if (!url.isValid()) return false;
    // QDesktopServices needs a QGuiApplication; without one, xdg-open does the same work in its
    // own process.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QDesktopServices::openUrl(url);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool TDesktopShell::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    const QString path = ProgramPath(program);
    if (!QFileInfo(path).isExecutable()) return false;
    return QProcess::startDetached(path, arguments, workingFolder);
}

bool TDesktopShell::RestartSelf(const QStringList& arguments) {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (self.isEmpty()) return false;
    return QProcess::startDetached(self, arguments);
}

void TDesktopShell::TrimWorkingSet() { ::malloc_trim(0); }

} // namespace win
