/*
 * Chooses the folder for program files and maps Windows-style names onto it. ProgramFolder tries
 * the test override, then the folder taken from a module, then the executable's own; each ends
 * with a slash, so a name can be appended directly.
 */
#include "Paths.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace win {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
QString& moduleFolder() {
    static QString folder;
    return folder;
}
QString withSlash(QString p) {
    if (!p.endsWith('/')) p += '/';
    return p;
}
} // namespace

QString ProgramFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    if (!moduleFolder().isEmpty()) return moduleFolder();
    // Worked out once, on the first call that gets past both overrides.
    static const QString folder = [] {
        QFileInfo exe(QStringLiteral("/proc/self/exe"));
        return withSlash(QFileInfo(exe.symLinkTarget()).absolutePath());
    }();
    return folder;
}

void SetProgramFolderForTesting(const QString& folder) {
    overrideFolder() = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

void SetProgramFolderFromModule(const void* addressInModule) {
    Dl_info info{};
    // dladdr returns 0 on failure; the module folder then keeps its earlier value.
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname || !*info.dli_fname) return;
    const QFileInfo module(QFile::decodeName(info.dli_fname));
    // canonicalPath resolves symbolic links but is empty if the file cannot be found, hence the
    // fallback.
    moduleFolder() = withSlash(module.canonicalPath().isEmpty() ? module.absolutePath() : module.canonicalPath());
}

QString NativePath(const QString& windowsPath) {
    QString p = windowsPath;
    p.replace('\\', '/');
    return p;
}

QString ResolveProgramPath(const QString& windowsPath) {
    const QString rel = NativePath(windowsPath);
    if (QDir::isAbsolutePath(rel)) return rel;
    const QString base = ProgramFolder();
    const QString direct = base + rel;
    if (QFileInfo::exists(direct)) return direct;

    // Walk the parts, matching each one case-insensitively.
    QString current = base;
    const QStringList parts = rel.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString found;
        // The exact spelling is tried first, so it wins where two entries differ only by case.
        if (QFileInfo::exists(current + part)) {
            found = part;
        } else {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) { found = e; break; }
        }
        // With no match the path is returned as spelled, so the result may name a file that does
        // not exist.
        if (found.isEmpty()) return direct;
        current += found;
        // No slash after the last part; base already ends with one.
        if (i + 1 < parts.size()) current += '/';
    }
    return current;
}

QString ModuleFileName(const QString& systemName) {
    // Lowercase serves only the comparison; an unknown name is returned in its own spelling.
    const QString lower = systemName.toLower();
    if (lower == QLatin1String("vaskel.dll")) return QStringLiteral("libvaskel.so");
    if (lower == QLatin1String("pirrune.exe")) return QStringLiteral("pirrune");
    if (lower == QLatin1String("orvik.exe")) return QStringLiteral("orvik");
    return systemName;
}

} // namespace win
