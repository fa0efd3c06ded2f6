#pragma once
// Windows profile-file semantics over an INI file in Windows-1251: every call reads or
// writes the file itself (no cache), so a value written by one accessor is seen by the
// next at once.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace win {

// Raised when the file cannot be written; what() is "Unable to write to <path>".
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString& message);
    QString Message() const;
};

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    const QString& FileName() const { return fileName_; }

    // Section and key names match without regard to case; values are trimmed, one pair of
    // enclosing quotes is dropped, and at most 2047 characters are returned.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with optional sign, or hexadecimal with "0x"/"$"; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // The value read as an integer; non-zero is true; a non-integer gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Writes replace the value in place, keeping every other line; a missing section or key
    // is appended. The file is replaced atomically. Throws EIniFileException on failure.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;  // key names in file order
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

private:
    QString fileName_;
};

// Gathers the writes of every accessor on the file while it lives and writes the file once,
// at Commit(); reads see the gathered writes. Without Commit() the writes are dropped. A
// batch opened inside another on the same file joins the outer one.
class TIniWriteBatch {
public:
    explicit TIniWriteBatch(const QString& fileName);
    ~TIniWriteBatch();
    TIniWriteBatch(const TIniWriteBatch&) = delete;
    TIniWriteBatch& operator=(const TIniWriteBatch&) = delete;
    void Commit();

private:
    QString fileName_;
    bool owner_ = false;
};

// Parsing helper shared with the other readers of the system's integer texts.
bool StrToIntStrict(const QString& text, int& value);
inline int StrToIntDef(const QString& text, int defaultValue) {
    int v;
    return StrToIntStrict(text, v) ? v : defaultValue;
}

} // namespace win
