/*
 * Reads key and value pairs out of a section of an ELF64 file. The TVersionInfo constructor does
 * the reading: ReadElfSection finds the section by name and returns its bytes, and
 * ParseVersionBlock cuts them into entries, which Value later searches. Damaged or foreign input
 * is not reported as an error; a step that cannot go on answers with an empty result, which the
 * next one takes as nothing found.
 */
#include "VersionInfo.h"

#include <QFile>

#include <optional>

namespace win {
namespace {

constexpr char kMagic[] = "ORVIKVERSION1";  // followed by its NUL
constexpr quint64 kMaxBlock = 1 << 20;
constexpr quint32 kShtNobits = 8;

class ElfReader {
public:
    explicit ElfReader(QFile& f) : file_(f), size_(quint64(f.size())) {}

    std::optional<QByteArray> Read(quint64 offset, quint64 length) {
        // Comparing by subtraction keeps the check right for huge values from the file, where
        // offset + length could wrap past zero.
        if (offset > size_ || length > size_ - offset) return std::nullopt;
        if (!file_.seek(qint64(offset))) return std::nullopt;
        QByteArray data = file_.read(qint64(length));
        if (quint64(data.size()) != length) return std::nullopt;
        return data;
    }
    quint64 Size() const { return size_; }
    bool bigEndian = false;

    quint64 Get(const QByteArray& b, qsizetype at, int bytes) const {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            // Takes the most significant byte first: the bytes 34 12 read with bigEndian false
            // give 0x12, then 0x1234. bigEndian must be set before numbers are read.
            const quint64 byte = uchar(b[at + (bigEndian ? i : bytes - 1 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    }

private:
    QFile& file_;
    quint64 size_;
};

struct SectionHeader {
    quint32 name, type, link;
    quint64 offset, size;
};

} // namespace

QByteArray ReadElfSection(const QString& fileName, const QByteArray& sectionName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    ElfReader r(f);
    const auto ehdr = r.Read(0, 64);
    if (!ehdr || !ehdr->startsWith("\x7F" "ELF") || (*ehdr)[4] != 2) return {};  // ELF64 only
    if ((*ehdr)[5] != 1 && (*ehdr)[5] != 2) return {};
    r.bigEndian = (*ehdr)[5] == 2;
    const quint64 shoff = r.Get(*ehdr, 40, 8);
    const quint64 shentsize = r.Get(*ehdr, 58, 2);
    quint64 shnum = r.Get(*ehdr, 60, 2);
    quint64 shstrndx = r.Get(*ehdr, 62, 2);
    if (shoff == 0 || shentsize < 64) return {};

    auto header = [&](quint64 index) -> std::optional<SectionHeader> {
        // Dividing instead of multiplying rules out overflow; shentsize is at least 64 by now, so
        // never zero.
        if (shoff > r.Size() || index > (r.Size() - shoff) / shentsize) return std::nullopt;
        const auto b = r.Read(shoff + index * shentsize, 64);
        if (!b) return std::nullopt;
        return SectionHeader{quint32(r.Get(*b, 0, 4)), quint32(r.Get(*b, 4, 4)), quint32(r.Get(*b, 40, 4)),
                             r.Get(*b, 24, 8), r.Get(*b, 32, 8)};
    };
    // Many sections or a large index are kept in section 0.
    if (shnum == 0 || shstrndx == 0xFFFF) {
        const auto first = header(0);
        if (!first) return {};
        if (shnum == 0) shnum = first->size;
        if (shstrndx == 0xFFFF) shstrndx = first->link;
    }
    // These checks are what lets at() below read without its own: an i under shnum lies inside the
    // table, and shstrndx is such an i.
    if (shnum == 0 || shstrndx >= shnum || shoff > r.Size() || shnum > (r.Size() - shoff) / shentsize) return {};
    const auto table = r.Read(shoff, shnum * shentsize);
    if (!table) return {};
    auto at = [&](quint64 i) {
        const qsizetype o = qsizetype(i * shentsize);
        return SectionHeader{quint32(r.Get(*table, o, 4)), quint32(r.Get(*table, o + 4, 4)),
                             quint32(r.Get(*table, o + 40, 4)), r.Get(*table, o + 24, 8), r.Get(*table, o + 32, 8)};
    };
    const SectionHeader strHdr = at(shstrndx);
    if (strHdr.type == kShtNobits) return {};
    const auto names = r.Read(strHdr.offset, strHdr.size);
    if (!names) return {};
    for (quint64 i = 0; i < shnum; ++i) {
        const SectionHeader s = at(i);
        if (s.name >= quint64(names->size())) continue;
        const qsizetype end = names->indexOf('\0', s.name);
        if (end < 0 || names->mid(s.name, end - s.name) != sectionName) continue;
        // The first section with the name decides. One with no bytes in the file, or larger than
        // 1048576 bytes, counts as absent.
        if (s.type == kShtNobits || s.size > kMaxBlock) return {};
        return r.Read(s.offset, s.size).value_or(QByteArray());
    }
    return {};
}

TVersionEntries ParseVersionBlock(const QByteArray& block) {
    TVersionEntries entries;
    const qsizetype magicSize = sizeof(kMagic);  // with its NUL
    if (block.size() < magicSize || block.left(magicSize) != QByteArray(kMagic, magicSize)) return entries;
    qsizetype pos = magicSize;
    auto next = [&](QByteArray& out) {
        const qsizetype end = block.indexOf('\0', pos);
        if (end < 0) return false;
        out = block.mid(pos, end - pos);
        pos = end + 1;
        return true;
    };
    QByteArray key, value;
    // A key without a terminated value ends the loop and is dropped, while the pairs before it
    // stay: "A\0" "1\0" "B\0" gives just A with 1.
    while (next(key) && !key.isEmpty() && next(value))
        entries.append({QString::fromUtf8(key), QString::fromUtf8(value)});
    return entries;
}

TVersionInfo::TVersionInfo(const QString& fileName)
    : entries_(ParseVersionBlock(ReadElfSection(fileName, QByteArrayLiteral(".orvik_version")))) {}

QString TVersionInfo::Value(const QString& key) const {
    // Keys are compared without regard to case, and the first match wins when a key occurs twice.
    for (const auto& e : entries_)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) return e.second;
    return QString();
}

} // namespace win
