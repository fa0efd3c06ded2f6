/*
 * Keeps each registry root in a text file of its own and serves keys and values from a parsed copy
 * in memory. Reads go through StoreFile::Current, which parses again when the file's stamp has
 * changed. Writes go through StoreFile::Modify, which locks out other processes, refreshes the
 * copy, applies a change and saves. Within the process one mutex guards all the copies, and the
 * public methods take it before they reach a store. A TRegistry itself holds just the open key's
 * path and mode, so a key is looked up afresh in each call.
 */
#include "Registry.h"

#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <mutex>

namespace win {

ERegistryException::ERegistryException(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// CurrentUser leaves the switch and shares the final return, so any value outside the enumeration
// would also land there.
QString rootName(HKEY root) {
    switch (root) {
    case HKEY::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY::CurrentUser: break;
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

QString storeFolder() {
    const QString env = qEnvironmentVariable("ORVIK_REGISTRY_DIR");
    if (!env.isEmpty()) return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Orvik.1/registry");
}

// What identifies one version of a store file: every write renames a new file into place.
struct FileStamp {
    // Two stamps of a missing file are equal, so its empty store is kept like any other parse.
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp stampOf(const QString& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

// One root's file, cached until it changes on disk.
class StoreFile {
public:
    // The members are initialized in the order of their declaration: path_ needs folder_ and
    // root_, and store_ needs root_. Keep that order when adding fields.
    StoreFile(QString folder, QString root)
        : folder_(std::move(folder)), root_(std::move(root)), path_(folder_ + '/' + root_ + QStringLiteral(".reg")),
          store_(root_) {}

    // The stamp is taken before the file is read. If another process replaces the file in between,
    // the older stamp no longer matches and the next call reads again. The returned store holds
    // its content only until the next load or change, so callers use it under storesMutex().
    const reg::Store& Current() {
        const FileStamp now = stampOf(path_);
        if (!loaded_ || !(now == stamp_)) Load(now);
        return store_;
    }

    // Read-modify-write under the store's lock, so writers in other processes lose nothing.
    // change returns whether it changed anything; false overall when the file cannot be written.
    bool Modify(const std::function<bool(reg::Store&)>& change) {
        if (!QDir().mkpath(folder_)) return false;
        // The lock is on a file of its own, because each save renames a new file over the store
        // and a lock held on the old one would no longer keep anybody out.
        const QByteArray lockPath = QFile::encodeName(path_ + QStringLiteral(".lock"));
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        int rc;
        // A signal may interrupt the wait; only other errors give up.
        do rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        bool ok = rc == 0;
        if (ok) {
            // Under the lock: a file renamed into place by another writer has another stamp.
            const FileStamp now = stampOf(path_);
            if (!loaded_ || !(now == stamp_)) Load(now);
            // If change reports nothing to do, nothing is saved and the result is still true.
            // Callers that need to know what happened set a flag of their own inside change.
            if (change(store_)) ok = Save();
        }
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return ok;
    }

    // Whether a write could replace the file, as Save needs it.
    bool Writable() const {
        // The folder counts too, because the new file is created there before it replaces the old
        // one.
        return ::access(QFile::encodeName(folder_).constData(), W_OK) == 0 &&
               (!QFile::exists(path_) || ::access(QFile::encodeName(path_).constData(), W_OK) == 0);
    }

private:
    // A file that is missing or cannot be opened gives an empty store for the root.
    void Load(const FileStamp& stamp) {
        QFile f(path_);
        store_ = f.open(QIODevice::ReadOnly) ? reg::Store::Parse(f.readAll(), root_) : reg::Store(root_);
        stamp_ = stamp;
        loaded_ = true;
    }

    bool Save() {
        QSaveFile out(path_);
        out.setDirectWriteFallback(false);
        const QByteArray data = store_.Serialize();
        const bool ok = out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
        loaded_ = false;  // re-read next time: on failure the cache holds a change that was not stored
        return ok;
    }

    QString folder_, root_, path_;
    reg::Store store_;
    FileStamp stamp_;
    bool loaded_ = false;
};

// Guards the map of stores and their contents between threads; the file lock deals with other
// processes. It is not recursive, so code holding it must not call a TRegistry method that locks.
std::mutex& storesMutex() {
    static std::mutex m;
    return m;
}

// The folder is looked up on every use: tests (and the programs) may point it elsewhere.
StoreFile& storeFor(HKEY root) {
    // Entries are never removed and each store sits behind its own pointer, so the returned
    // reference stays good. The folder is part of the map key, so pointing the program elsewhere
    // gives another store instead of mixing two.
    static std::map<QString, std::unique_ptr<StoreFile>> files;
    const QString folder = storeFolder();
    const QString name = rootName(root);
    auto& slot = files[folder + '\n' + name];
    if (!slot) slot = std::make_unique<StoreFile>(folder, name);
    return *slot;
}

TRegDataType dataType(const reg::Value& v) {
    switch (v.type) {
    case reg::RegSz: return TRegDataType::rdString;
    case reg::RegExpandSz: return TRegDataType::rdExpandString;
    case reg::RegDword: return TRegDataType::rdInteger;
    case reg::RegBinary: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
    }
}

[[noreturn]] void setDataFailed(const QString& name) {
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

} // namespace

struct TRegistry::Impl {
    bool open = false;
    bool readOnly = false;
    QString path;  // of the open key, as spelled by the caller

    // With "Software\Orvik" open, "Bases" becomes "Software\Orvik\Bases", while "\Bases" starts at
    // the root. With no key open, every path starts at the root.
    QString Resolve(const QString& key) const {
        if (key.startsWith('\\') || !open) return reg::Store::Normalize(key);
        return reg::Store::Normalize(path + '\\' + key);
    }
};

TRegistry::TRegistry() : d(new Impl) {}

TRegistry::~TRegistry() {
    CloseKey();
    delete d;
}

// A failure leaves the key opened before, and its mode, as they were. Success replaces both and
// allows writing.
bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    const QString path = d->Resolve(key);
    if (!reg::Store::IsValidKeyPath(path)) return false;
    std::lock_guard lock(storesMutex());
    StoreFile& file = storeFor(RootKey);
    if (!file.Current().Find(path)) {
        if (!canCreate) return false;
        const bool ok = file.Modify([&](reg::Store& s) {
            // Another process may have created the key since the check above; Modify then saves
            // nothing and the key is opened all the same.
            if (s.Find(path)) return false;
            s.Ensure(path);
            return true;
        });
        if (!ok) return false;
    }
    d->open = true;
    d->readOnly = false;
    d->path = path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    // Never creates the key. The flag is set last because OpenKey clears it.
    if (!OpenKey(key, false)) return false;
    d->readOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    // Every write has already been stored under the lock; closing only forgets the key.
    d->open = false;
    d->readOnly = false;
    d->path.clear();
}

QString TRegistry::CurrentPath() const { return d->path; }

bool TRegistry::KeyExists(const QString& key) const {
    std::lock_guard lock(storesMutex());
    return storeFor(RootKey).Current().Find(d->Resolve(key)) != nullptr;
}

// Creates the key without opening it. A key that already exists is a success and saves nothing; an
// invalid path or a failed save throws, so the method never returns false.
bool TRegistry::CreateKey(const QString& key) {
    const QString path = d->Resolve(key);
    std::lock_guard lock(storesMutex());
    const bool ok = reg::Store::IsValidKeyPath(path) && storeFor(RootKey).Modify([&](reg::Store& s) {
        if (s.Find(path)) return false;
        s.Ensure(path);
        return true;
    });
    if (!ok) throw ERegistryException(QStringLiteral("Failed to create key %1").arg(key));
    return true;
}

bool TRegistry::DeleteKey(const QString& key) {
    const QString path = d->Resolve(key);
    // An empty path names no key below the root, so there is no tree to remove.
    if (path.isEmpty()) return false;
    std::lock_guard lock(storesMutex());
    bool removed = false;
    // The assignment inside the return serves two ends: it tells Modify whether to save and the
    // caller whether the key was there.
    storeFor(RootKey).Modify([&](reg::Store& s) { return removed = s.RemoveTree(path); });
    return removed;
}

namespace {
// The caller must hold storesMutex() and finish with the pointer before releasing it, because the
// value belongs to the cached store and a reload would destroy it.
const reg::Value* findValue(HKEY root, bool open, const QString& path, const QString& name) {
    if (!open) return nullptr;
    const reg::Key* key = storeFor(root).Current().Find(path);
    return key ? key->FindValue(name) : nullptr;
}
} // namespace

bool TRegistry::ValueExists(const QString& name) const {
    std::lock_guard lock(storesMutex());
    return findValue(RootKey, d->open, d->path, name) != nullptr;
}

// A closed key, a missing key and a missing value all read as an empty string; only a value of
// another type throws. Expandable text comes back as stored, with its variables unexpanded.
QString TRegistry::ReadString(const QString& name) const {
    std::lock_guard lock(storesMutex());
    const reg::Value* v = findValue(RootKey, d->open, d->path, name);
    if (!v) return QString();
    if (v->type != reg::RegSz && v->type != reg::RegExpandSz)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v->text;
}

int TRegistry::ReadInteger(const QString& name) const {
    std::lock_guard lock(storesMutex());
    const reg::Value* v = findValue(RootKey, d->open, d->path, name);
    if (!v || v->type != reg::RegDword) throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    // The stored number is unsigned: 4294967295 comes back as the -1 that WriteInteger was given.
    return static_cast<int>(v->number);
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
    std::lock_guard lock(storesMutex());
    const reg::Value* v = findValue(RootKey, d->open, d->path, name);
    // A missing value and one of a type not listed in dataType give the same answer.
    return v ? dataType(*v) : TRegDataType::rdUnknown;
}

namespace {
// Stores one value into the open key; a key deleted meanwhile is not brought back.
void writeValue(HKEY root, const TRegistry& reg, bool open, bool readOnly, const QString& name, const reg::Value& value) {
    if (!open || readOnly || !reg::Store::IsValidValueName(name)) setDataFailed(name);
    // Copied before the lock is taken; CurrentPath does not lock.
    const QString path = reg.CurrentPath();
    std::lock_guard lock(storesMutex());
    bool found = false;
    bool unchanged = false;
    StoreFile& file = storeFor(root);
    const bool ok = file.Modify([&](reg::Store& s) {
        reg::Key* key = s.Find(path);
        if (!key) return false;
        found = true;
        if (reg::Value* old = key->FindValue(name)) {
            // The same data again leaves the file alone: each start writes the same registrations.
            if (old->type == value.type && old->text == value.text && old->number == value.number &&
                old->binary == value.binary) {
                unchanged = true;
                return false;
            }
            // The new data takes over type and content, but the first spelling of the name stays:
            // writing "PATH" over "Path" leaves "Path".
            const QString keptName = old->name;
            *old = value;
            old->name = keptName;
        } else {
            key->values.append(value);
        }
        return true;
    });
    // A write that could not have been stored fails even when it would change nothing.
    if (!ok || !found || (unchanged && !file.Writable())) setDataFailed(name);
}
} // namespace

namespace {
// Fields the type does not use stay empty or zero, so writeValue can compare all of them whatever
// the type.
reg::Value makeValue(const QString& name, int type, const QString& text, quint32 number = 0) {
    reg::Value v;
    v.name = name;
    v.type = type;
    v.text = text;
    v.number = number;
    return v;
}
} // namespace

void TRegistry::WriteString(const QString& name, const QString& value) {
    writeValue(RootKey, *this, d->open, d->readOnly, name, makeValue(name, reg::RegSz, value));
}

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
    writeValue(RootKey, *this, d->open, d->readOnly, name, makeValue(name, reg::RegExpandSz, value));
}

void TRegistry::WriteInteger(const QString& name, int value) {
    // A negative number is stored as its 32-bit pattern, so -1 becomes 4294967295.
    writeValue(RootKey, *this, d->open, d->readOnly, name, makeValue(name, reg::RegDword, QString(), quint32(value)));
}

bool TRegistry::DeleteValue(const QString& name) {
    // A closed or read-only key gives false here, where the write methods throw.
    if (!d->open || d->readOnly) return false;
    std::lock_guard lock(storesMutex());
    bool removed = false;
    const QString path = d->path;
    storeFor(RootKey).Modify([&](reg::Store& s) {
        reg::Key* key = s.Find(path);
        if (!key) return false;
        // Both names are folded before comparing, so any spelling matches, and each entry with
        // that name is removed.
        const QString f = reg::Store::Fold(name);
        removed = key->values.removeIf([&](const reg::Value& v) { return reg::Store::Fold(v.name) == f; }) > 0;
        return removed;
    });
    return removed;
}

// Makes no report: a closed or read-only key, an invalid new name or a missing old value leaves
// everything as it was.
void TRegistry::RenameValue(const QString& oldName, const QString& newName) {
    if (!d->open || d->readOnly || !reg::Store::IsValidValueName(newName)) return;
    std::lock_guard lock(storesMutex());
    const QString path = d->path;
    storeFor(RootKey).Modify([&](reg::Store& s) {
        reg::Key* key = s.Find(path);
        // A new name already in use is left alone, so no value is overwritten and no name appears
        // twice. This includes renaming a value to its own name.
        if (!key || key->FindValue(newName)) return false;
        reg::Value* v = key->FindValue(oldName);
        if (!v) return false;
        // Only the name changes; type, data and place in the list stay.
        v->name = newName;
        return true;
    });
}

QStringList TRegistry::GetKeyNames() const {
    if (!d->open) return {};
    std::lock_guard lock(storesMutex());
    return storeFor(RootKey).Current().SubkeyNames(d->path);
}

QStringList TRegistry::GetValueNames() const {
    if (!d->open) return {};
    std::lock_guard lock(storesMutex());
    const reg::Key* key = storeFor(RootKey).Current().Find(d->path);
    QStringList names;
    // The key may have been deleted since it was opened; the list is then empty.
    if (key)
        for (const reg::Value& v : key->values) names.append(v.name);
    return names;
}

} // namespace win
