/*
 * Converts one root between .reg text and a set of keys in memory. Parse decodes the bytes, joins
 * wrapped hex lines and files each line under the section it stands in; Serialize writes the
 * sections back in order of folded path. All keys sit in one flat map under their upper-cased full
 * path, so lookups ignore case and a key's descendants form one unbroken run of entries. That
 * layout needs every parent to have its own entry, which Ensure provides, and the root is always
 * present under the empty path.
 */
#include "RegistryStore.h"

#include <QStringDecoder>

namespace win::reg {
namespace {

const char kHeader[] = "Windows Registry Editor Version 5.00";

// Only backslash and quote are escaped, so C:\a becomes "C:\\a". Line breaks pass through as they
// are, which is why valueLine stores such text as hex.
QString quote(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += '"';
    for (QChar c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Reads a quoted string starting at pos (on the opening quote); returns the position after
// the closing quote, or -1.
qsizetype unquote(const QString& line, qsizetype pos, QString& out) {
    if (pos >= line.size() || line[pos] != '"') return -1;
    out.clear();
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        // A backslash makes the next character literal, whatever it is, so an escaped quote does
        // not end the string.
        if (line[i] == '\\' && i + 1 < line.size()) {
            out += line[++i];
        } else if (line[i] == '"') {
            return i + 1;
        } else {
            out += line[i];
        }
    }
    return -1;
}

bool parseHexBytes(const QString& list, QByteArray& out) {
    out.clear();
    const QString t = list.trimmed();
    // An empty list is valid and means zero bytes, but an empty item between or after commas fails
    // the number check below and rejects the whole list.
    if (t.isEmpty()) return true;
    for (const QString& part : t.split(',')) {
        const QString p = part.trimmed();
        bool ok = false;
        const uint b = p.toUInt(&ok, 16);
        // toUInt() would accept a sign, so signs are refused by hand; two digits at most keep the
        // number within one byte.
        if (!ok || p.size() > 2 || p.startsWith('+') || p.startsWith('-')) return false;
        out += char(b);
    }
    return true;
}

QString hexBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        out += QString::number(uchar(bytes[i]), 16).rightJustified(2, '0');
    }
    return out;
}

QString fromUtf16Le(const QByteArray& bytes) {
    QString s;
    // Low byte first: 41 00 gives U+0041. An odd last byte is ignored, and the terminator that
    // toUtf16Le adds is taken off afterwards.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) s += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
    while (s.endsWith(QChar(0))) s.chop(1);
    return s;
}

QByteArray toUtf16Le(const QString& s) {
    QByteArray out;
    out.reserve((s.size() + 1) * 2);
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    // The terminating zero is part of the stored data: "Hi" becomes 48 00 69 00 00 00.
    out += QByteArray(2, '\0');
    return out;
}

// name=data on one logical line; false when it cannot be read.
bool parseValueLine(const QString& line, Value& v) {
    // On failure v may be partly filled, so the caller must use it only when the result is true.
    qsizetype pos = 0;
    if (line.startsWith('@')) {
        v.name.clear();
        pos = 1;
    } else {
        pos = unquote(line, 0, v.name);
        if (pos < 0) return false;
    }
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    const QString data = line.mid(pos + 1).trimmed();
    if (data.startsWith('"')) {
        v.type = RegSz;
        // The closing quote has to be the last character; text after it makes the line unreadable,
        // so it is kept as it stands instead of losing its tail.
        return unquote(data, 0, v.text) == data.size();
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6);
        bool ok = false;
        v.number = digits.toUInt(&ok, 16);
        v.type = RegDword;
        return ok && !digits.isEmpty() && digits.size() <= 8 && !digits.startsWith('+') && !digits.startsWith('-');
    }
    if (!data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) return false;
    qsizetype colon = data.indexOf(':');
    if (colon < 0) return false;
    // The part between "hex" and the colon gives the type: none means RegBinary, and "(7)" means
    // type 7. The size limits allow one to eight hex digits inside the parentheses.
    const QString kind = data.mid(3, colon - 3);
    int type = RegBinary;
    if (!kind.isEmpty()) {
        if (!kind.startsWith('(') || !kind.endsWith(')') || kind.size() < 3 || kind.size() > 10) return false;
        bool ok = false;
        type = int(kind.mid(1, kind.size() - 2).toUInt(&ok, 16));
        if (!ok) return false;
    }
    QByteArray bytes;
    if (!parseHexBytes(data.mid(colon + 1), bytes)) return false;
    v.type = type;
    if (type == RegSz || type == RegExpandSz) v.text = fromUtf16Le(bytes);
    else v.binary = bytes;
    return true;
}

QString valueLine(const Value& v) {
    QString line = v.name.isEmpty() ? QStringLiteral("@") : quote(v.name);
    line += '=';
    switch (v.type) {
    case RegSz:
        // Parse splits the file at line feeds, so a quoted string with a line break would come
        // back as two broken lines. As hex(1) the text stays on one line and still reads back as
        // RegSz.
        if (v.text.contains('\r') || v.text.contains('\n') || v.text.contains(QChar(0)))
            line += QStringLiteral("hex(1):") + hexBytes(toUtf16Le(v.text));
        else
            line += quote(v.text);
        break;
    case RegExpandSz: line += QStringLiteral("hex(2):") + hexBytes(toUtf16Le(v.text)); break;
    // Padded to eight digits: 10 is written as dword:0000000a.
    case RegDword: line += QStringLiteral("dword:%1").arg(v.number, 8, 16, QChar('0')); break;
    case RegBinary: line += QStringLiteral("hex:") + hexBytes(v.binary); break;
    default: line += QStringLiteral("hex(%1):").arg(v.type, 0, 16) + hexBytes(v.binary); break;
    }
    return line;
}

QString decode(const QByteArray& bytes) {
    // The mark FF FE selects UTF-16LE, the encoding of regedit's version 5 exports. Other input is
    // taken as UTF-8, which is also what Serialize writes.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

} // namespace

Value* Key::FindValue(const QString& name) {
    // Compares folded names one by one. The pointer leads into the list, so it must not be used
    // after values are added or removed.
    const QString f = Store::Fold(name);
    for (Value& v : values)
        if (Store::Fold(v.name) == f) return &v;
    return nullptr;
}

const Value* Key::FindValue(const QString& name) const { return const_cast<Key*>(this)->FindValue(name); }

Store::Store(QString rootName) : rootName_(std::move(rootName)) { keys_.insert(QString(), Key()); }

QString Store::Normalize(const QString& path) {
    return path.split('\\', Qt::SkipEmptyParts).join('\\');
}

bool Store::IsValidKeyPath(const QString& path) {
    // A key path is written on a single line between brackets, so a line break in it would split
    // the section header. Brackets are allowed because Parse looks for the last ']'.
    for (QChar c : path)
        if (c.unicode() < 0x20) return false;
    return true;
}

bool Store::IsValidValueName(const QString& name) {
    return !name.contains('\r') && !name.contains('\n') && !name.contains(QChar(0));
}

Key* Store::Find(const QString& path) {
    auto it = keys_.find(Fold(Normalize(path)));
    return it == keys_.end() ? nullptr : &it.value();
}

const Key* Store::Find(const QString& path) const { return const_cast<Store*>(this)->Find(path); }

Key& Store::Ensure(const QString& path) {
    QString spelled, folded;
    for (const QString& part : Normalize(path).split('\\', Qt::SkipEmptyParts)) {
        // Walks down one part at a time and takes the spelling of parts that exist. With
        // "Software" stored, "SOFTWARE\New" creates "Software\New" under the map key
        // "SOFTWARE\NEW". An empty path skips the loop and returns the root.
        const QString nextFolded = folded.isEmpty() ? Fold(part) : folded + '\\' + Fold(part);
        auto it = keys_.find(nextFolded);
        if (it == keys_.end()) {
            Key k;
            k.path = spelled.isEmpty() ? part : spelled + '\\' + part;
            it = keys_.insert(nextFolded, k);
        }
        spelled = it->path;
        folded = nextFolded;
    }
    return keys_[folded];
}

bool Store::RemoveTree(const QString& path) {
    const QString f = Fold(Normalize(path));
    if (f.isEmpty() || !keys_.contains(f)) return false;
    keys_.remove(f);
    // The trailing backslash limits the sweep to real subkeys: removing "APP" takes "APP\VIEW" but
    // leaves "APP2".
    const QString prefix = f + '\\';
    for (auto it = keys_.lowerBound(prefix); it != keys_.end() && it.key().startsWith(prefix);) it = keys_.erase(it);
    return true;
}

QStringList Store::SubkeyNames(const QString& path) const {
    const QString f = Fold(Normalize(path));
    const QString prefix = f.isEmpty() ? QString() : f + '\\';
    QStringList names;
    for (auto it = keys_.lowerBound(prefix); it != keys_.end() && it.key().startsWith(prefix); ++it) {
        const QString rest = it.key().mid(prefix.size());
        // Only direct children count: under "A", the entry "A\B" is listed and "A\B\C" is not. For
        // the root the prefix is empty and the walk also meets the root's own entry, which the
        // empty rest leaves out.
        if (!rest.isEmpty() && !rest.contains('\\')) names.append(it->path.section('\\', -1));
    }
    return names;
}

Store Store::Parse(const QByteArray& bytes, const QString& rootName) {
    Store store(rootName);
    const QStringList lines = decode(bytes).split('\n');
    bool haveKey = false;  // lines belong to a key section
    QString current;       // its folded path
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith('\r')) raw.chop(1);
        QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        // The header is optional and recognized only as the first line that is not blank.
        if (!headerSeen && (line == QLatin1String(kHeader) || line == QLatin1String("REGEDIT4"))) {
            headerSeen = true;
            continue;
        }
        headerSeen = true;
        if (line.startsWith('[')) {
            // Cleared first, so that lines after a section that is malformed or belongs to another
            // root are not added to the previous key; they go to orphans_ with their header.
            haveKey = false;
            const qsizetype close = line.lastIndexOf(']');
            const QString inner = close > 0 ? line.mid(1, close - 1) : QString();
            // The name must be followed by a backslash or nothing; otherwise HKEY_CURRENT_USERS
            // would pass as HKEY_CURRENT_USER.
            const bool underRoot = inner.left(rootName.size()).compare(rootName, Qt::CaseInsensitive) == 0 &&
                                   (inner.size() == rootName.size() || inner[rootName.size()] == '\\');
            if (underRoot) {
                const QString path = Normalize(inner.mid(rootName.size() + 1));
                if (IsValidKeyPath(path)) {
                    current = Fold(store.Ensure(path).path);
                    haveKey = true;
                    continue;
                }
            }
            store.orphans_.append(raw);
            continue;
        }
        // Long binary data is wrapped with a trailing backslash.
        qsizetype consumed = i;
        QString logical = line;
        if (logical.contains(QLatin1String("=hex"), Qt::CaseInsensitive)) {
            while (logical.endsWith('\\') && consumed + 1 < lines.size()) {
                logical.chop(1);
                logical += lines[++consumed].trimmed();
            }
        }
        Value v;
        if (haveKey && parseValueLine(logical, v)) {
            // The joined lines are consumed only when the value could be read. If not, just the
            // first line is set aside and the following ones are examined on their own, so none is
            // lost.
            i = consumed;
            Key& key = store.keys_[current];
            // When a name occurs twice in a key, the later line wins.
            if (Value* old = key.FindValue(v.name)) *old = v;
            else key.values.append(v);
        } else if (haveKey) {
            store.keys_[current].junk.append(raw);
        } else {
            store.orphans_.append(raw);
        }
    }
    return store;
}

QByteArray Store::Serialize() const {
    QString out = QLatin1String(kHeader) + QStringLiteral("\r\n\r\n");
    // Orphans go before the first section, since behind one they would be read back as lines of
    // that key.
    for (const QString& l : orphans_) out += l + QStringLiteral("\r\n");
    if (!orphans_.isEmpty()) out += QStringLiteral("\r\n");
    for (const Key& key : keys_) {
        // Only an empty root is left out, as every store has one anyway; other empty keys are
        // written because their existence is information.
        if (key.path.isEmpty() && key.values.isEmpty() && key.junk.isEmpty()) continue;
        out += '[' + rootName_ + (key.path.isEmpty() ? QString() : '\\' + key.path) + QStringLiteral("]\r\n");
        for (const Value& v : key.values) out += valueLine(v) + QStringLiteral("\r\n");
        for (const QString& l : key.junk) out += l + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace win::reg
