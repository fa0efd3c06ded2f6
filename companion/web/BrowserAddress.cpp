/*
 * Sorts the text or link the preview browser is given into a TBrowserTarget: a local file, a web
 * page, the blank page or a refusal. ResolveStartAddress first reduces the hand-over value to
 * plain text; ResolveAddress then classifies that or typed text, and ResolveLink does the same for
 * links. URLs are judged in FromUrl and paths go through LocalFile. No state is kept, but relative
 * names depend on the process's current folder.
 */
#include "BrowserAddress.h"

#include "text/Cp1251.h"
#include "win/IniDocument.h"
#include "win/Paths.h"
#include "win/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace vaskel::web {
namespace {

TBrowserTarget FromUrl(const QUrl& url) {
    TBrowserTarget t;
    t.url = url;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        t.kind = TBrowserTarget::LocalFile;
        t.address = QDir::toNativeSeparators(url.toLocalFile());
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        t.kind = url.host().isEmpty() ? TBrowserTarget::Refused : TBrowserTarget::Web;
        t.address = url.toString();
    } else if (url.toString().compare(QLatin1String(kHomePageAddress), Qt::CaseInsensitive) == 0) {
        t.kind = TBrowserTarget::Blank;
        t.address = QLatin1String(kHomePageAddress);
    } else {
        t.kind = TBrowserTarget::Refused;
        t.address = url.toString();
    }
    return t;
}

TBrowserTarget LocalFile(const QString& path) {
    TBrowserTarget t;
    t.kind = TBrowserTarget::LocalFile;
    // A relative name is made absolute first; address is then read back from the URL, so both
    // fields name the same file.
    t.url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(path));
    t.address = QDir::toNativeSeparators(t.url.toLocalFile());
    return t;
}

// "C:\..." and "C:/...": a drive letter is no scheme.
bool HasDriveLetter(const QString& text) {
    return text.size() >= 3 && text.at(0).isLetter() && text.at(1) == QLatin1Char(':') &&
           (text.at(2) == QLatin1Char('\\') || text.at(2) == QLatin1Char('/'));
}

bool HasScheme(const QString& text) {
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    for (int i = 0; i < colon; ++i) {
        const QChar c = text.at(i);
        const bool ok = c.isLetter() || (i > 0 && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                                                   c == QLatin1Char('.')));
        if (!ok || c.unicode() > 127) return false;
    }
    return true;
}

} // namespace

QString ReadUrlShortcut(const QString& fileName) {
    // A shortcut is a small text file; anything else named ".url" is read as one without the key.
    const win::TRegularFileRead read = win::ReadRegularFile(win::NativePath(fileName), kMaxShortcutSize);
    bool found = false;
    // After a failed read found stays false, so the result is "No", just as for a missing key.
    const QString url = read.Ok() ? win::TIniDocument::Parse(read.bytes)
                                        .Value(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), &found)
                                  : QString();
    return found ? url : QLatin1String(kNoAddress);
}

bool IsUrlShortcutName(const QString& name) { return text::AnsiLowerCase(name).endsWith(QLatin1String(".url")); }

QString ResolveStartAddress(const QString& handOver, const QString& homePage) {
    QString address = handOver;
    // The shortcut must be read before the "No" test: a shortcut without an address yields "No"
    // and so also ends at the home page.
    if (IsUrlShortcutName(address)) address = ReadUrlShortcut(address);
    if (address == QLatin1String(kNoAddress)) address = homePage;
    return address;
}

TBrowserTarget ResolveAddress(const QString& text) {
    const QString address = text.trimmed();
    if (address.isEmpty()) return {};
    // Tested before HasScheme, which would take the "C" of "C:\a.htm" for a scheme.
    if (HasDriveLetter(address) || address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1Char('\\')))
        return LocalFile(win::NativePath(address));
    if (HasScheme(address)) return FromUrl(QUrl(address));
    const QString path = win::NativePath(address);
    // A backslash makes it a path even if no such file exists; "index.htm" is a file only when it
    // exists, otherwise it becomes a host name.
    if (address.contains(QLatin1Char('\\')) || QFileInfo::exists(path)) return LocalFile(path);
    // A bare host name ("example.com/page"), as typed into an address box.
    return FromUrl(QUrl(QStringLiteral("http://") + address));
}

TBrowserTarget ResolveLink(const QUrl& link, const QUrl& page) {
    return FromUrl(page.isEmpty() ? link : page.resolved(link));
}

} // namespace vaskel::web
