#pragma once
// The recent-file list in the registry, HKEY_CURRENT_USER "Software\Orvik.1\MruFile", in
// the layout of the system's MRU lists: string values "a".."j" and the order value
// "MRUList" holding their letters, most recent first. An empty "MRUList" is an empty list.
#include <QString>
#include <QStringList>

namespace documents {

inline constexpr char kRecentFilesKey[] = "Software\\Orvik.1\\MruFile";

class RecentFileList {
public:
    static constexpr int kCapacity = 10;
    explicit RecentFileList(const QString& key = QString::fromLatin1(kRecentFilesKey));

    // Entries, most recent first (read afresh from the registry).
    QStringList Items() const;
    // Puts the name at the top; a name already listed moves there; a full list drops its
    // least recent entry.
    void Add(const QString& name);
    // Removes entry index; an index outside the list removes nothing.
    void Remove(int index);

private:
    QString key_;
};

// A menu caption from a full path: whole up to 74 characters; else the head of the path,
// "...\" and the file name (75 characters), or 71 characters and "..." for long names.
QString ShortenRecentCaption(const QString& path);

// Floppy drives and network paths are left out of the periodic check.
bool SkippedByRecentCheck(const QString& path);

// The readability test: the whole file read into memory.
bool FileReadable(const QString& path);

} // namespace documents
