/*
 * Reads and rewrites INI files as whole documents. A read takes the pending document of an open
 * batch if there is one, otherwise a parse kept for as long as the file's stamp stays the same. A
 * write changes the pending document in memory, or without a batch parses the file, applies one
 * change and replaces the file on disk. Batches and accessors meet only through the map of pending
 * writes, which is keyed by the path text exactly as passed, so two spellings of one path count as
 * two files.
 */
#include "IniFile.h"

#include "IniDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <memory>
#include <sys/stat.h>

namespace win {

EIniFileException::EIniFileException(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EIniFileException::Message() const { return QString::fromStdString(what()); }

namespace {

// The file's identity and state: any write, by us (a new file renamed in) or by anyone
// else, changes it, so a parse is reused only while the file on disk is the same.
struct FileStamp {
    // The change time is compared as well as the modification time, because a program can set the
    // latter back. Size -1 keeps a default stamp from matching a real file.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Returns false and leaves the stamp alone when the file cannot be examined, for instance because
// it is missing.
bool stampOf(const QString& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

struct CachedParse {
    FileStamp stamp;
    std::shared_ptr<const TIniDocument> document;
};

// Writes gathered by a TIniWriteBatch, by file.
struct PendingWrites {
    std::shared_ptr<TIniDocument> document;
    bool existed = false;
};
// Built on first use. An entry exists from the opening of an outermost batch until its Commit() or
// destructor.
QHash<QString, PendingWrites>& pendingWrites() {
    static QHash<QString, PendingWrites> pending;
    return pending;
}

std::shared_ptr<const TIniDocument> readFileDocument(const QString& path);

// A file that cannot be read reads as empty. Every call checks the file on disk; only the
// parse of an unchanged file is reused (the start-up reads hundreds of keys).
std::shared_ptr<const TIniDocument> readDocument(const QString& path) {
    // The reader shares the pending document itself rather than a copy, which is why
    // modifyDocument looks at the use count before changing it.
    if (const auto it = pendingWrites().constFind(path); it != pendingWrites().constEnd()) return it->document;
    return readFileDocument(path);
}

std::shared_ptr<const TIniDocument> readFileDocument(const QString& path) {
    static QHash<QString, CachedParse> cache;
    FileStamp before;
    if (!stampOf(path, before)) {
        // Without a file there is nothing to compare a later stamp with, so the old parse goes.
        cache.remove(path);
        return std::make_shared<const TIniDocument>();
    }
    auto it = cache.find(path);
    if (it != cache.end() && it->stamp == before) return it->document;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::make_shared<const TIniDocument>();
    auto doc = std::make_shared<const TIniDocument>(TIniDocument::Parse(f.readAll()));
    FileStamp after;
    // A file changed while being read is not remembered.
    if (stampOf(path, after) && after == before) cache.insert(path, {before, doc});
    else cache.remove(path);
    // The caller gets this parse even when it was not remembered; the next read then parses again.
    return doc;
}

[[noreturn]] void writeFailed(const QString& path) {
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(path));
}

// Read, change, and replace the file whole. An existing file that cannot be read is not
// replaced: its lines would be lost.
template <class Change>
void modifyDocument(const QString& path, Change change) {
    // Inside a batch the disk is not touched, so a write failure shows only at Commit().
    if (const auto it = pendingWrites().find(path); it != pendingWrites().end()) {
        // Readers may still hold the document they were given.
        if (it->document.use_count() > 1) it->document = std::make_shared<TIniDocument>(*it->document);
        change(*it->document);
        return;
    }
    QByteArray bytes;
    const QFileInfo info(path);
    if (info.exists()) {
        QFile in(path);
        // Checked before the change is applied, so a folder, a read-only file or an unreadable one
        // throws and stays as it was.
        if (!info.isFile() || !info.isWritable() || !in.open(QIODevice::ReadOnly)) writeFailed(path);
        bytes = in.readAll();
        // A read that broke off would give only part of the lines, and writing them back would
        // lose the rest.
        if (in.error() != QFileDevice::NoError) writeFailed(path);
    }
    TIniDocument doc = TIniDocument::Parse(bytes);
    change(doc);
    if (!info.exists() && doc.LineCount() == 0) return;  // nothing to erase in a missing file
    const QByteArray data = doc.Serialize();
    // a value written again as it stands leaves the file alone: each replace waits for the disk
    if (info.exists() && data == bytes) return;
    QSaveFile out(path);
    // Without the fallback, a folder that takes no temporary file makes open() fail instead of the
    // old file being overwritten in place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) writeFailed(path);
    // The old file stays until commit() renames the new one over it; a short write throws first
    // and the temporary file is discarded.
    if (out.write(data) != data.size() || !out.commit()) writeFailed(path);
}

// Here existed tells whether the file was there when the batch opened. A batch that began without
// a file and gathered no lines creates none, and one whose bytes equal the file's leaves it alone.
void writeDocument(const QString& path, const TIniDocument& doc, bool existed) {
    if (!existed && doc.LineCount() == 0) return;
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable())) writeFailed(path);
    const QByteArray data = doc.Serialize();
    if (QFile in(path); info.exists() && in.open(QIODevice::ReadOnly) && in.readAll() == data) return;
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) writeFailed(path);
    if (out.write(data) != data.size() || !out.commit()) writeFailed(path);
}

} // namespace

TIniWriteBatch::TIniWriteBatch(const QString& fileName) : fileName_(fileName) {
    if (pendingWrites().contains(fileName_)) return;  // an outer batch gathers these writes too
    owner_ = true;
    PendingWrites pending;
    pending.existed = QFileInfo::exists(fileName_);
    // A copy, because the parse may be shared with the cache and its readers. Nothing is pending
    // for the file yet, so it is read directly.
    pending.document = std::make_shared<TIniDocument>(*readFileDocument(fileName_));
    pendingWrites().insert(fileName_, pending);
}

// Only an owner that never committed still has an entry here, and its writes are dropped.
TIniWriteBatch::~TIniWriteBatch() {
    if (owner_) pendingWrites().remove(fileName_);
}

void TIniWriteBatch::Commit() {
    if (!owner_) return;
    // The entry is taken out before writing, so the batch is over even if the write throws.
    // Clearing owner_ keeps the destructor from removing the entry of a later batch on the same
    // file.
    const PendingWrites pending = pendingWrites().take(fileName_);
    owner_ = false;
    writeDocument(fileName_, *pending.document, pending.existed);
}

// Sets value only on success. "-5" gives n = 5 and then -5; "$FFFFFFFF" gives -1; "2147483648"
// fails, while "-2147483648" passes.
bool StrToIntStrict(const QString& text, int& value) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // The sign comes before the prefix, so "-$10" is -16.
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits left: an empty text, a lone sign or a bare prefix such as "0x".
    if (i >= t.size()) return false;
    // Hexadecimal covers all 32 bits (colours are stored that way); decimal must fit.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    quint64 n = 0;
    for (; i < t.size(); ++i) {
        int d = -1;
        if (t[i] >= '0' && t[i] <= '9') d = t[i].unicode() - '0';
        else if (base == 16 && t[i] >= 'a' && t[i] <= 'f') d = t[i].unicode() - 'a' + 10;
        else if (base == 16 && t[i] >= 'A' && t[i] <= 'F') d = t[i].unicode() - 'A' + 10;
        if (d < 0) return false;
        n = n * base + d;
        // Tested after each digit, so n never exceeds 32 bits before the next multiplication and
        // cannot overflow.
        if (n > limit) return false;
    }
    // Negated as unsigned, since 2147483648 has no positive int.
    const quint32 bits = negative ? quint32(0u - quint32(n)) : quint32(n);
    value = static_cast<int>(bits);
    return true;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    bool found = false;
    const QString v = readDocument(fileName_)->Value(section, key, &found);
    // A key present with an empty value gives that empty value; only a missing key gives the
    // default, trimmed and cut to the same length limit.
    return found ? v : defaultValue.trimmed().left(TIniDocument::MaxValueLength);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool found = false;
    const QString v = readDocument(fileName_)->Value(section, key, &found);
    return found ? StrToIntDef(v, defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // A text such as "true" is no integer and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    modifyDocument(fileName_, [&](TIniDocument& doc) { doc.SetValue(section, key, value); });
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// A section without keys counts as missing.
bool TIniFile::SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    bool found = false;
    readDocument(fileName_)->Value(section, key, &found);
    return found;
}

QStringList TIniFile::ReadSections() const { return readDocument(fileName_)->Sections(); }

QStringList TIniFile::ReadSection(const QString& section) const { return readDocument(fileName_)->Keys(section); }

void TIniFile::EraseSection(const QString& section) {
    modifyDocument(fileName_, [&](TIniDocument& doc) { doc.EraseSection(section); });
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    modifyDocument(fileName_, [&](TIniDocument& doc) { doc.DeleteKey(section, key); });
}

} // namespace win
