#pragma once
// What the preview browser makes of the hand-over value and of a typed address.
#include <QString>
#include <QUrl>

namespace vaskel::web {

inline constexpr char kNoAddress[] = "No";
// Shown when the hand-over holds "No".
inline constexpr char kHomePageAddress[] = "about:blank";

// What the browser reads of a local file at most: a page, a picture or style sheet of a
// page, a shortcut file.
inline constexpr qint64 kMaxPageSize = 16 * 1024 * 1024;
inline constexpr qint64 kMaxResourceSize = 16 * 1024 * 1024;
inline constexpr qint64 kMaxShortcutSize = 64 * 1024;

// The "InternetShortcut" "URL" value of a shortcut file; "No" when the key is missing.
QString ReadUrlShortcut(const QString& fileName);
// True when the lower-case copy of the name ends in ".url".
bool IsUrlShortcutName(const QString& name);
// The start address from the hand-over: a shortcut file is replaced by its address,
// "No" (exact) by the home page.
QString ResolveStartAddress(const QString& handOver, const QString& homePage);

// What an address means for the view. A file path (absolute, with '\' or '/' separators,
// a "file:" address, or an existing relative name) is a local file; "http", "https" and
// "about:blank" are navigated to; a bare host name is taken as http. Anything else (other
// schemes such as "mailto:" or "javascript:") is refused: the view never hands an
// address to another program.
struct TBrowserTarget {
    enum Kind { Empty, LocalFile, Web, Blank, Refused } kind = Empty;
    QUrl url;
    // The address as the history and the address box keep it: the native path of a
    // local file, the full text of anything else.
    QString address;
};
TBrowserTarget ResolveAddress(const QString& text);
// A link of a page, relative to the page it is in.
TBrowserTarget ResolveLink(const QUrl& link, const QUrl& page);

} // namespace vaskel::web
