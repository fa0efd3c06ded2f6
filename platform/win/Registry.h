#pragma once
// A registry store shared by the three programs, in place of the Windows registry:
// HKEY_CURRENT_USER, HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE. Names are case-insensitive
// and keep their case; every close (and every write) is flushed to disk under a lock, so a
// second process sees it at once. Store folder: $ORVIK_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/Orvik.1/registry (~/.config when unset).
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace win {

enum class HKEY { CurrentUser, ClassesRoot, LocalMachine };

class ERegistryException : public std::runtime_error {
public:
    explicit ERegistryException(const QString& message);
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY::CurrentUser;

    // Path with '\' separators; a leading '\' is absolute, otherwise relative to the open key.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    QString CurrentPath() const;

    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    bool DeleteKey(const QString& key);  // deletes the whole tree

    bool ValueExists(const QString& name) const;
    // "" is the default value. A missing string reads as ""; a missing or non-number
    // value read as integer throws ERegistryException ("Invalid data type for '<name>'").
    QString ReadString(const QString& name) const;
    int ReadInteger(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    void WriteExpandString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    bool DeleteValue(const QString& name);
    void RenameValue(const QString& oldName, const QString& newName);
    TRegDataType GetDataType(const QString& name) const;

    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;

private:
    struct Impl;
    Impl* d;
};

} // namespace win
