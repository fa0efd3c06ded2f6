/*
 * Keeps a most-recently-used list in the registry and offers helpers for showing and checking its
 * entries. Each list operation opens the key, works on the cleaned order string and lets the Store
 * destructor close the key again. No entries are cached, so the registry is the only state shared
 * between calls.
 */
#include "RecentFiles.h"

#include "win/Registry.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace documents {
namespace {

const QString kOrder = QStringLiteral("MRUList");

struct Store {
    win::TRegistry reg;
    bool open = false;
    explicit Store(const QString& key, bool create) {
        reg.RootKey = win::HKEY::CurrentUser;
        open = reg.OpenKey(key, create);
    }
    ~Store() {
        if (open) reg.CloseKey();
    }
    // The letters of the order value that name an entry, without repeats.
    QString order() const {
        QString letters;
        for (QChar c : reg.ReadString(kOrder)) {
            // Letters outside a to j, repeats and letters without a value are dropped: with values
            // a and c present, "cazc" becomes "ca".
            if (c < QLatin1Char('a') || c >= QChar(u'a' + RecentFileList::kCapacity)) continue;
            if (letters.contains(c) || !reg.ValueExists(QString(c))) continue;
            letters += c;
        }
        return letters;
    }
};

} // namespace

RecentFileList::RecentFileList(const QString& key) : key_(key) {}

QStringList RecentFileList::Items() const {
    QStringList items;
    Store store(key_, false);
    if (!store.open) return items;
    for (QChar c : store.order()) items << store.reg.ReadString(QString(c));
    return items;
}

void RecentFileList::Add(const QString& name) {
    Store store(key_, true);
    if (!store.open) return;
    QString order = store.order();
    QChar letter;
    for (QChar c : order)
        if (store.reg.ReadString(QString(c)) == name) letter = c;
    if (letter.isNull()) {
        // A full list gives up its last letter and overwrites that value; otherwise the first
        // unused letter serves, so "ca" takes b and becomes "bca".
        if (order.size() >= kCapacity) {
            letter = order.back();
        } else {
            for (int i = 0; i < kCapacity && letter.isNull(); ++i) {
                const QChar c(u'a' + i);
                if (!order.contains(c)) letter = c;
            }
        }
        store.reg.WriteString(QString(letter), name);
    }
    order.remove(letter);
    order.prepend(letter);
    store.reg.WriteString(kOrder, order);
}

void RecentFileList::Remove(int index) {
    Store store(key_, false);
    if (!store.open) return;
    QString order = store.order();
    // The index counts in the cleaned order, the same one Items lists, so the two agree as long as
    // the registry has not changed in between.
    if (index < 0 || index >= order.size()) return;
    store.reg.DeleteValue(QString(order[index]));
    order.remove(index, 1);
    store.reg.WriteString(kOrder, order);
}

QString ShortenRecentCaption(const QString& path) {
    if (path.size() <= 74) return path;
    // Our paths use '/', the system's '\\'; the shortened form keeps the path's own.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(cut + 1);
    const QChar separator = cut >= 0 ? path[cut] : QLatin1Char('\\');
    // Head, dots, separator and name add up to 75: a name of 20 leaves 51 characters of head.
    // Without a separator the name is the whole path and the last return applies.
    if (name.size() <= 71) return path.left(71 - name.size()) + QStringLiteral("...") + separator + name;
    return path.left(71) + QStringLiteral("...");
}

bool SkippedByRecentCheck(const QString& path) {
    const QString head = path.left(2);
    return head.compare(QLatin1String("a:"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("b:"), Qt::CaseInsensitive) == 0 || head == QLatin1String("\\\\");
}

bool FileReadable(const QString& path) {
    // Only a look at the file's entry: opening a pipe or a device could block for ever.
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace documents
