/*
 * Lets the tests plant and inspect registry values without going through the association functions
 * under test. Each helper opens its own TRegistry and puts a backslash before the key, so paths
 * count from the chosen root.
 */
#pragma once
// Direct reads and writes of the test's registry store.
#include "win/Registry.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <optional>

namespace regtest {

inline std::optional<QString> Value(win::HKEY root, const QString& key, const QString& name = QString()) {
    win::TRegistry reg;
    reg.RootKey = root;
    // A missing key and a missing value both give nullopt, while an empty string stored as the
    // value comes back as "".
    if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key) || !reg.ValueExists(name)) return std::nullopt;
    return reg.ReadString(name);
}

inline void Set(win::HKEY root, const QString& key, const QString& name, const QString& value) {
    win::TRegistry reg;
    reg.RootKey = root;
    reg.OpenKey(QLatin1Char('\\') + key, true);
    reg.WriteString(name, value);
}

inline bool KeyExists(win::HKEY root, const QString& key) {
    win::TRegistry reg;
    reg.RootKey = root;
    return reg.KeyExists(QLatin1Char('\\') + key);
}

inline std::optional<QString> Classes(const QString& key, const QString& name = QString()) {
    return Value(win::HKEY::ClassesRoot, key, name);
}
inline void SetClasses(const QString& key, const QString& name, const QString& value) {
    Set(win::HKEY::ClassesRoot, key, name, value);
}

// From here on HKEY_CLASSES_ROOT can be read but refuses every write: its lock cannot be taken.
inline void RefuseClassesRootWrites() {
    const QDir folder(qEnvironmentVariable("ORVIK_REGISTRY_DIR"));
    // mkpath cannot put a folder where a file stands, so an existing lock file is removed first.
    // The folder then occupies the lock's name until it is deleted.
    QFile::remove(folder.filePath(QStringLiteral("HKEY_CLASSES_ROOT.reg.lock")));
    folder.mkpath(QStringLiteral("HKEY_CLASSES_ROOT.reg.lock"));
}

} // namespace regtest
