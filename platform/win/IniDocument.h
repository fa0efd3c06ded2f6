#pragma once
// The text of an INI file as lines, parsed from raw Windows-1251 bytes. Lines that are not
// sections or keys (comments, blanks, junk) are kept byte for byte, so a write touches only
// the lines it changes. Pure: no file access, so it can be driven from any bytes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace win {

class TIniDocument {
public:
    static constexpr int MaxValueLength = 2047;

    TIniDocument() = default;
    static TIniDocument Parse(const QByteArray& bytes);
    // Every line ends with CR LF.
    QByteArray Serialize() const;

    // First match across all sections of that name; found is false when the key is absent.
    QString Value(const QString& section, const QString& key, bool* found = nullptr) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    int LineCount() const { return int(lines_.size()); }

    // The name comparison used for sections and keys: Windows-1251 case rules.
    static QString FoldName(const QString& name);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray raw;   // without the line end
        Kind kind = Kind::Other;
        QString name;     // section or key name as written, trimmed
        QString folded;   // name for comparison
        int section = -1; // for a key: index of its section line, -1 before the first section
    };
    static Line ParseLine(const QByteArray& raw);
    void Relink();
    int FindKey(const QString& foldedSection, const QString& foldedKey) const;

    QList<Line> lines_;
};

} // namespace win
