#pragma once
// Live spelling on a rich document. The words of changed paragraphs are found on a
// low-priority thread from copies of the paragraphs' text; each word is handed back
// to the main thread and given to the check callback there. Misspelled words get a
// mark that moves with the text as the user edits around it; editing inside a marked
// word drops its mark until the paragraph has been checked again.
#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QTextCursor>
#include <QVector>

#include <functional>

class QTextDocument;
class QThread;

namespace richview {

// Answers true when the word is to be marked misspelled. Runs on the main thread.
using TSpellingCheck = std::function<bool(const QString& word)>;

// A word of a paragraph: offset and length within the paragraph.
struct TWordSpan {
    int offset = 0;
    int length = 0;
};
// The words of a paragraph's text (letters, with apostrophes and hyphens inside).
QVector<TWordSpan> FindWords(const QString& text);

class TWordEnumerator;

class TLiveSpelling : public QObject {
    Q_OBJECT
public:
    explicit TLiveSpelling(QTextDocument* doc, QObject* parent = nullptr);
    ~TLiveSpelling() override;

    void SetCheck(TSpellingCheck check) { check_ = std::move(check); }
    // Starts live spelling: every paragraph is checked, then each changed one.
    void Start();
    // Stops and drops every mark.
    void Stop();
    bool Active() const { return active_; }
    // True while paragraphs wait to be checked.
    bool Busy() const { return pending_ > 0; }

    struct TMark {
        int start = 0;
        int end = 0;
    };
    QVector<TMark> Marks() const;
    // Marks meeting [from, to), as selections to paint with the wavy underline.
    QVector<QAbstractTextDocumentLayout::Selection> Selections(int from, int to) const;
    // The marked word holding position (its ends included); false when none.
    bool MarkAt(int position, TMark* mark) const;
    QString MarkedWord(const TMark& mark) const;
    // Drops the marks of every occurrence of the word (after "ignore all" or
    // "add to dictionary"), or the mark holding position.
    void RemoveMarks(const QString& word);
    void RemoveMarkAt(int position);
    // Checks every paragraph again (the dictionary changed).
    void Recheck();

signals:
    // Marks in [from, to) changed; the view repaints that range.
    void MarksChanged(int from, int to);

private:
    friend class TWordEnumerator;
    void onContentsChange(int from, int removed, int added);
    void queueBlocks(int fromPosition, int toPosition);
    void onWords(int blockNumber, int revision, quint64 generation, QVector<TWordSpan> words);
    void dropMarks(int from, int to);

    QTextDocument* doc_;
    TSpellingCheck check_;
    bool active_ = false;
    quint64 generation_ = 0;
    int pending_ = 0;
    QVector<QTextCursor> marks_;  // sorted by position; anchor at the word's start
    QVector<QTextCursor> retired_;  // dropped marks, released from the event loop
    bool releaseQueued_ = false;
    QThread* thread_ = nullptr;
    TWordEnumerator* enumerator_ = nullptr;
};

} // namespace richview
