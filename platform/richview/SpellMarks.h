#pragma once
// Live spelling on a rich document. The words of changed paragraphs are found on
// low-priority threads from copies of the paragraphs' text, a batch at a time (the
// paragraphs on screen first); each distinct word of a batch comes back to the main
// thread once and goes to the check callback there. A paragraph keeps its own marks
// (offsets within it), so the work per word and per edit does not grow with the
// document. Marks move with the text as the user edits around them; editing inside a
// marked word drops its mark until the paragraph has been checked again.
#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTextCursor>
#include <QVector>

#include <deque>
#include <map>
#include <functional>
#include <vector>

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

// The words of several paragraphs: the spans of all of them in turn (paragraph i's from
// firstSpan[i] to firstSpan[i + 1]), and for every span the index of its word among the
// distinct words, so that each is looked up once.
struct TParagraphWords {
    QVector<TWordSpan> spans;
    QVector<int> firstSpan;
    QVector<int> ids;
    QStringList words;
};
// A large batch is shared among threads.
TParagraphWords FindParagraphWords(const QStringList& texts);

class TWordEnumerator;

class TLiveSpelling : public QObject {
    Q_OBJECT
public:
    explicit TLiveSpelling(QTextDocument* doc, QObject* parent = nullptr);
    ~TLiveSpelling() override;

    void SetCheck(TSpellingCheck check) {
        check_ = std::move(check);
        verdicts_.clear();
    }
    // Starts live spelling: every paragraph is checked, then each changed one.
    void Start();
    // Stops and drops every mark.
    void Stop();
    bool Active() const { return active_; }
    // True while paragraphs wait to be checked.
    bool Busy() const;
    // The range on screen: its paragraphs are checked before the rest.
    void SetVisibleRange(int from, int to);
    // The check callback's answers are remembered per word; call this when its rule
    // changed without a recheck.
    void ForgetVerdicts() { verdicts_.clear(); }

    struct TMark {
        int start = 0;
        int end = 0;
    };
    QVector<TMark> Marks() const;
    // Marks meeting [from, to).
    QVector<TMark> MarksIn(int from, int to) const;
    // True when [from, to) meets the visible range.
    bool IsVisible(int from, int to) const { return from <= visibleTo_ && to >= visibleFrom_; }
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
    // A paragraph sent to the word finder, as it was when sent.
    struct TSent {
        int position = 0;
        int length = 0;
        int revision = 0;
    };
    void onContentsChange(int from, int removed, int added);
    void schedule();
    void sendBatch();
    using TFoundWords = TParagraphWords;  // of a batch
    void onWords(quint64 generation, quint64 batch, TFoundWords found);
    void dropBatches();
    void applyWords(quint64 generation);
    bool verdict(const QString& word);

    QTextDocument* doc_;
    TSpellingCheck check_;
    bool active_ = false;
    quint64 generation_ = 0;
    // Work still to do, in the order it is taken: the visible range, the ranges
    // edited, then the walk over the whole document from scanFrom_.
    int visibleFrom_ = 0;
    int visibleTo_ = -1;
    QVector<QPair<int, int>> edited_;
    int scanFrom_ = INT_MAX;
    std::deque<QVector<TSent>> inFlight_;  // the batches the word finders have, oldest first
    std::deque<TFoundWords> found_;        // their words, back from the word finders, in turn
    std::map<quint64, TFoundWords> early_;  // words of batches back before those sent earlier
    quint64 sentBatches_ = 0;               // batches numbered as sent
    quint64 arrivedBatches_ = 0;            // batches before this one are in found_ or marked
    QVector<bool> bad_;                    // the verdicts on found_.front().words so far
    bool sendQueued_ = false;
    int batchChars_;  // characters sent to the word finder at a time
    QHash<QString, bool> verdicts_;
    std::vector<QThread*> threads_;
    std::vector<TWordEnumerator*> finders_;
};

} // namespace richview
