#pragma once
// The interactive spelling check of a document, without windows: the ranges a check
// covers and the walk over their words, asking the user about each rejected one.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QTextDocument;
namespace spell {
class ISpellChecker;
}

namespace spelling {

struct TCheckRange {
    int from = 0;
    int to = 0;  // exclusive
    bool operator==(const TCheckRange&) const = default;
};

// Without a selection: caret to the end, then the start up to the caret. With one: the
// selection first; the rest (its end to the end, the start to its beginning) only when
// the user agrees, which restOfDocument tells.
QVector<TCheckRange> SelectionRange(int selectionStart, int selectionEnd);
QVector<TCheckRange> RestRanges(int selectionStart, int selectionEnd, int documentEnd);

enum class TSpellAction { Ignore, IgnoreAll, Change, ChangeAll, Add, Cancel };
struct TSpellAnswer {
    TSpellAction action = TSpellAction::Cancel;
    QString replacement;
};
struct TMisspelling {
    QString word;
    int position = 0;
    QStringList suggestions;
};

// What the check needs of the surface.
class ISpellSurface {
public:
    virtual ~ISpellSurface() = default;
    virtual QTextDocument* Document() const = 0;
    virtual void Select(int start, int length) = 0;
    virtual void Replace(int start, int length, const QString& text) = 0;
};

struct TCheckSession {
    spell::ISpellChecker& checker;
    ISpellSurface& surface;
    std::function<TSpellAnswer(const TMisspelling&)> ask;
    // After a word was ignored (once or for good): the word, its position, the action.
    std::function<void(const QString&, int, TSpellAction)> ignored;
    // After adding to the personal dictionary failed.
    std::function<void()> addFailed;
    QHash<QString, QString> changeAll;  // for the rest of the check
};

// Walks the words starting in the range; false when the user cancelled.
bool CheckRange(TCheckSession& session, TCheckRange range);

} // namespace spelling
