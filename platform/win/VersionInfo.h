#pragma once
// The version block each deliverable carries in its ELF section ".orvik_version": the magic
// "ORVIKVERSION1", then NUL-terminated key and value pairs ended by an empty key. Keys are
// the system's ("StringFileInfo\041904E3\FileVersion").
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace win {

using TVersionEntries = QList<QPair<QString, QString>>;

class TVersionInfo {
public:
    // Any file may be given; one without a block (or not ELF, or damaged) has no entries.
    explicit TVersionInfo(const QString& fileName);
    bool HasBlock() const { return !entries_.isEmpty(); }
    QString Value(const QString& key) const;
    const TVersionEntries& Entries() const { return entries_; }

private:
    TVersionEntries entries_;
};

// The section's contents from an ELF64 file; empty when absent. Every offset is checked.
QByteArray ReadElfSection(const QString& fileName, const QByteArray& sectionName);
// The pairs of one block; empty when the magic is wrong.
TVersionEntries ParseVersionBlock(const QByteArray& block);

} // namespace win
