#pragma once
// The objects under a window by name, in the order the window's own search of its children
// meets them: one walk for a whole pass over a table of names, not one walk for each name.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class TNamedObjects {
public:
    explicit TNamedObjects(const QObject& root) { walk(root); }

    // What findChildren<QObject*>(name) gives, in its order.
    QList<QObject*> Named(const QString& name) const { return byName_.value(name); }
    // What findChildren<T*>() gives, in its order.
    template <class T>
    QList<T*> OfType() const {
        QList<T*> found;
        for (QObject* o : all_)
            if (T* t = qobject_cast<T*>(o)) found << t;
        return found;
    }

private:
    void walk(const QObject& parent) {
        for (QObject* child : parent.children()) {
            all_ << child;
            if (!child->objectName().isEmpty()) byName_[child->objectName()] << child;
            walk(*child);
        }
    }

    QList<QObject*> all_;
    QHash<QString, QList<QObject*>> byName_;
};
