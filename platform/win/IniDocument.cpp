/*
 * Splits profile text into classified lines, answers lookups over them, edits them and joins them
 * back into bytes. Parsing gives each line a kind and a folded name, then Relink stores with each
 * line the index of its section line. Lookups depend on those indexes, so an edit that adds or
 * removes lines has to end with Relink. Values are not stored apart: they are cut from the raw
 * bytes on each read, which leaves raw as the one source for both reading and saving.
 */
#include "IniDocument.h"

#include "text/Cp1251.h"

#include <QSet>

namespace win {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A carriage return is stripped at the end only, blanks at both ends.
QByteArray trimBytes(const QByteArray& b) {
    qsizetype start = 0, end = b.size();
    while (start < end && isBlank(b[start])) ++start;
    while (end > start && (isBlank(b[end - 1]) || b[end - 1] == '\r')) --end;
    return b.mid(start, end - start);
}

// The size test keeps a lone quote from counting as both ends of a pair. Quotes that differ, as in
// "a', are left in place.
QString unquote(QString v) {
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == '"' || first == '\'') && v.back() == first) v = v.mid(1, v.size() - 2);
    }
    return v;
}

// A value must stay on its line: a line break would end it early and add stray lines.
QByteArray encodeValue(QString value) {
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return text::ToCp1251(value);
}

} // namespace

// A name as it is spelled on disk: Windows-1251, trimmed as the parser trims.
static QByteArray diskName(const QString& name) { return trimBytes(text::ToCp1251(name)); }

// Passing the name through the code page gives it the same form as a name parsed from the file, so
// the two can be compared directly.
QString TIniDocument::FoldName(const QString& name) { return text::AnsiUpperCase(text::FromCp1251(diskName(name))); }

TIniDocument::Line TIniDocument::ParseLine(const QByteArray& raw) {
    Line line;
    line.raw = raw;
    const QByteArray t = trimBytes(raw);
    if (t.startsWith('[')) {
        // The last bracket closes the name, so [a]b] names the section a]b. Without a closing
        // bracket the line stays Other.
        const qsizetype close = t.lastIndexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = text::FromCp1251(trimBytes(t.mid(1, close - 1)));
        }
    } else if (!t.startsWith(';')) {
        const qsizetype eq = t.indexOf('=');
        // The first equals sign splits the line: a=b=c has key a and value b=c. A line that starts
        // with the sign has no key and stays Other.
        if (eq > 0) {
            const QByteArray key = trimBytes(t.left(eq));
            if (!key.isEmpty()) {
                line.kind = Kind::Key;
                line.name = text::FromCp1251(key);
            }
        }
    }
    if (line.kind != Kind::Other) line.folded = text::AnsiUpperCase(line.name);
    return line;
}

TIniDocument TIniDocument::Parse(const QByteArray& bytes) {
    TIniDocument doc;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        qsizetype lineEnd = end;
        // The lineEnd > pos test keeps an empty line from looking at the byte before its own
        // start.
        if (lineEnd > pos && bytes[lineEnd - 1] == '\r') --lineEnd;
        doc.lines_.append(ParseLine(bytes.mid(pos, lineEnd - pos)));
        pos = end + 1;
    }
    doc.Relink();
    return doc;
}

QByteArray TIniDocument::Serialize() const {
    QByteArray out;
    qsizetype total = 0;
    for (const Line& l : lines_) total += l.raw.size() + 2;
    out.reserve(total);
    for (const Line& l : lines_) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

// Lines ahead of the first section get -1; a section line gets its own index.
void TIniDocument::Relink() {
    int current = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.kind == Kind::Section) current = i;
        l.section = current;
    }
}

int TIniDocument::FindKey(const QString& foldedSection, const QString& foldedKey) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // The section >= 0 test must come before the indexing. It also makes keys above the first
        // section unreachable by name.
        if (l.kind == Kind::Key && l.section >= 0 && l.folded == foldedKey && lines_[l.section].folded == foldedSection)
            return i;
    }
    return -1;
}

QString TIniDocument::Value(const QString& section, const QString& key, bool* found) const {
    const int i = FindKey(FoldName(section), FoldName(key));
    if (found) *found = i >= 0;
    if (i < 0) return QString();
    const QByteArray& raw = lines_[i].raw;
    const QByteArray value = trimBytes(raw.mid(raw.indexOf('=') + 1));
    // The length limit applies after the quotes are dropped, so they do not count towards it.
    return unquote(text::FromCp1251(value)).left(MaxValueLength);
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString fs = FoldName(section), fk = FoldName(key);
    const int existing = FindKey(fs, fk);
    if (existing >= 0) {
        Line& l = lines_[existing];
        // All up to the equals sign is kept, including indent and spelling: "Key = old" becomes
        // "Key =new". No line moves, so the indexes stay valid.
        l.raw = l.raw.left(l.raw.indexOf('=') + 1) + encodeValue(value);
        return;
    }
    const QByteArray newLine = diskName(key) + '=' + encodeValue(value);
    // The new key goes into the first section of that name. With the section at 0, keys at 1 and
    // 2, a blank at 3 and the next section at 4, insertAt ends as 3, ahead of the blank.
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || lines_[i].folded != fs) continue;
        // After the last non-blank line of the section, so trailing blank lines stay between sections.
        int insertAt = i + 1;
        for (int j = i + 1; j < lines_.size() && lines_[j].kind != Kind::Section; ++j)
            if (!trimBytes(lines_[j].raw).isEmpty()) insertAt = j + 1;
        lines_.insert(insertAt, ParseLine(newLine));
        Relink();
        return;
    }
    // Puts one blank line before the new section, unless the document is empty or already ends
    // with one.
    if (!lines_.isEmpty() && !trimBytes(lines_.back().raw).isEmpty()) lines_.append(ParseLine(QByteArray()));
    lines_.append(ParseLine('[' + diskName(section) + ']'));
    lines_.append(ParseLine(newLine));
    Relink();
}

QStringList TIniDocument::Sections() const {
    QStringList names;
    QSet<QString> seen;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section || seen.contains(l.folded)) continue;
        names.append(l.name);
        seen.insert(l.folded);
    }
    return names;
}

QStringList TIniDocument::Keys(const QString& section) const {
    const QString fs = FoldName(section);
    QStringList names;
    QSet<QString> seen;
    for (const Line& l : lines_) {
        // Keys of all sections with this name are merged, each listed once in its first spelling,
        // in line with how FindKey searches.
        if (l.kind != Kind::Key || l.section < 0 || lines_[l.section].folded != fs || seen.contains(l.folded)) continue;
        names.append(l.name);
        seen.insert(l.folded);
    }
    return names;
}

void TIniDocument::EraseSection(const QString& section) {
    const QString fs = FoldName(section);
    QList<Line> kept;
    bool inErased = false;
    for (const Line& l : lines_) {
        // The flag changes only at section lines, so comments and blanks inside an erased section
        // go with it, and repeated sections of the name go too.
        if (l.kind == Kind::Section) inErased = l.folded == fs;
        if (!inErased) kept.append(l);
    }
    lines_ = kept;
    Relink();
}

void TIniDocument::DeleteKey(const QString& section, const QString& key) {
    const QString fs = FoldName(section), fk = FoldName(key);
    QList<Line> kept;
    // The filter fills a separate list because l.section still indexes into the unchanged lines_.
    // Duplicates are all removed; otherwise FindKey would find the next one.
    for (const Line& l : lines_)
        if (!(l.kind == Kind::Key && l.section >= 0 && l.folded == fk && lines_[l.section].folded == fs)) kept.append(l);
    lines_ = kept;
    Relink();
}

} // namespace win
