#include "Prefetch.h"

#include <QFile>
#include <QFileInfo>

#include <future>

namespace documents {

namespace {

// Used from the window's thread only; the read itself runs on its own.
struct TAhead {
    QString path;
    std::future<std::optional<TOpenedFile>> read;
};
TAhead& ahead() {
    static TAhead a;
    return a;
}

std::optional<TOpenedFile> readAhead(const QString& path) {
    // taken before the read: a change during it shows as a change since
    TOpenedFile file = TOpenedFile::Of(path);
    if (!QFileInfo(path).isFile()) return std::nullopt;  // a pipe or a device could block for ever
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !file.ReadTextOrRtf(f)) return std::nullopt;
    return file;
}

} // namespace

void PrefetchFile(const QString& path) {
    DropPrefetched();
    ahead().path = path;
    ahead().read = std::async(std::launch::async, readAhead, path);
}

std::optional<TOpenedFile> TakePrefetched(const QString& path) {
    TAhead& a = ahead();
    if (!a.read.valid() || QFileInfo(path).absoluteFilePath() != a.path) return std::nullopt;
    std::optional<TOpenedFile> file = a.read.get();
    a.path.clear();
    if (!file || !file->IsFile(path)) return std::nullopt;
    return file;
}

void DropPrefetched() {
    TAhead& a = ahead();
    if (a.read.valid()) a.read.get();
    a.path.clear();
}

} // namespace documents
