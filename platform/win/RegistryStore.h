#pragma once
// One root of the registry store as text in the Windows .reg export format, parsed and
// written without touching files. Key paths are opaque names joined by '\'; lines that
// cannot be read are kept and written back.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace win::reg {

enum ValueType : int { RegSz = 1, RegExpandSz = 2, RegBinary = 3, RegDword = 4 };

struct Value {
    QString name;  // "" is the default value
    int type = RegSz;
    QString text;       // RegSz, RegExpandSz
    quint32 number = 0; // RegDword
    QByteArray binary;  // any other type, as stored
};

struct Key {
    QString path;  // as first spelled, "" for the root
    QList<Value> values;
    QStringList junk;  // unreadable lines met inside this key's section

    Value* FindValue(const QString& name);
    const Value* FindValue(const QString& name) const;
};

class Store {
public:
    explicit Store(QString rootName = QString());
    static Store Parse(const QByteArray& bytes, const QString& rootName);
    QByteArray Serialize() const;

    const QString& RootName() const { return rootName_; }
    Key* Find(const QString& path);
    const Key* Find(const QString& path) const;
    // Creates the key and every missing parent; existing parts keep their spelling.
    Key& Ensure(const QString& path);
    // Removes the key with all its subkeys; false when it did not exist or is the root.
    bool RemoveTree(const QString& path);
    QStringList SubkeyNames(const QString& path) const;

    // "a\\b\" -> "a\b": empty parts dropped.
    static QString Normalize(const QString& path);
    static QString Fold(const QString& name) { return name.toUpper(); }
    // Names that could not be stored in the text form.
    static bool IsValidKeyPath(const QString& path);
    static bool IsValidValueName(const QString& name);

private:
    QString rootName_;
    QMap<QString, Key> keys_;  // by folded path
    QStringList orphans_;      // unreadable lines outside any key
};

} // namespace win::reg
