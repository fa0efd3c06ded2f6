#include "SpellMarks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>

namespace richview {

QVector<TWordSpan> FindWords(const QString& text) {
    QVector<TWordSpan> words;
    const int n = int(text.size());
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    auto isJoiner = [](QChar c) { return c == u'\'' || c == u'\u2019' || c == u'-'; };
    int i = 0;
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        bool digit = false;
        while (i < n) {
            if (isWordChar(text[i])) {
                digit = digit || text[i].isDigit();
                ++i;
            } else if (isJoiner(text[i]) && i + 1 < n && isWordChar(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        if (!digit) words.append({start, i - start});  // numbers and codes are not spelled
    }
    return words;
}

// Lives on the spelling thread; sees only copies of paragraph text.
class TWordEnumerator : public QObject {
public:
    explicit TWordEnumerator(TLiveSpelling* owner) : owner_(owner) {}
    void Enumerate(int blockNumber, int revision, quint64 generation, const QString& text) {
        QVector<TWordSpan> words = FindWords(text);
        TLiveSpelling* owner = owner_;
        QMetaObject::invokeMethod(
            owner, [=] { owner->onWords(blockNumber, revision, generation, words); }, Qt::QueuedConnection);
    }

private:
    TLiveSpelling* owner_;
};

TLiveSpelling::TLiveSpelling(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc) {
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("live spelling"));
    enumerator_ = new TWordEnumerator(this);
    enumerator_->moveToThread(thread_);
    connect(thread_, &QThread::finished, enumerator_, &QObject::deleteLater);
    thread_->start(QThread::LowPriority);
    connect(doc_, &QTextDocument::contentsChange, this, &TLiveSpelling::onContentsChange);
}

TLiveSpelling::~TLiveSpelling() {
    ++generation_;
    thread_->quit();
    thread_->wait();
}

void TLiveSpelling::Start() {
    active_ = true;
    Recheck();
}

void TLiveSpelling::Stop() {
    active_ = false;
    ++generation_;
    pending_ = 0;
    const bool had = !marks_.isEmpty();
    retired_ += marks_;  // released from the event loop, as in dropMarks
    marks_.clear();
    QMetaObject::invokeMethod(this, [this] { retired_.clear(); }, Qt::QueuedConnection);
    if (had) emit MarksChanged(0, doc_->characterCount());
}

void TLiveSpelling::Recheck() {
    if (!active_) return;
    ++generation_;
    pending_ = 0;
    queueBlocks(0, doc_->characterCount());
}

void TLiveSpelling::queueBlocks(int fromPosition, int toPosition) {
    if (!active_) return;
    for (QTextBlock b = doc_->findBlock(fromPosition); b.isValid() && b.position() <= toPosition; b = b.next()) {
        const int number = b.blockNumber();
        const int revision = b.revision();
        const quint64 generation = generation_;
        const QString text = b.text();
        TWordEnumerator* e = enumerator_;
        ++pending_;
        QMetaObject::invokeMethod(
            e, [=] { e->Enumerate(number, revision, generation, text); }, Qt::QueuedConnection);
    }
}

void TLiveSpelling::onContentsChange(int from, int removed, int added) {
    Q_UNUSED(removed);
    if (!active_) return;
    // a word edited inside or at its ends is no longer the word that was checked
    dropMarks(from, from + added);
    queueBlocks(from, from + added);
}

void TLiveSpelling::dropMarks(int from, int to) {
    int lo = to, hi = from;
    // The document may be walking its cursors right now (this runs from its change signal,
    // also inside clear()): a cursor must not leave it here. Dropped marks are kept alive
    // and released once control is back in the event loop.
    QVector<QTextCursor> dropped;
    for (const QTextCursor& c : marks_) {
        const bool hit = c.selectionEnd() >= from && c.selectionStart() <= to;
        if (hit) {
            lo = std::min(lo, c.selectionStart());
            hi = std::max(hi, c.selectionEnd());
        }
        if (hit || !c.hasSelection()) dropped.append(c);
    }
    if (!dropped.isEmpty()) {
        retired_ += dropped;
        marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                    [&](const QTextCursor& c) {
                                        return (c.selectionEnd() >= from && c.selectionStart() <= to) || !c.hasSelection();
                                    }),
                     marks_.end());
        if (!releaseQueued_) {
            releaseQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    releaseQueued_ = false;
                    retired_.clear();
                },
                Qt::QueuedConnection);
        }
    }
    if (lo <= hi) emit MarksChanged(lo, hi);
}

void TLiveSpelling::onWords(int blockNumber, int revision, quint64 generation, QVector<TWordSpan> words) {
    if (generation != generation_) return;
    --pending_;
    const QTextBlock block = doc_->findBlockByNumber(blockNumber);
    // the paragraph changed meanwhile: its new text is already queued
    if (!block.isValid() || block.revision() != revision) return;
    const int base = block.position();
    const int blockEnd = base + block.length() - 1;
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                [&](const QTextCursor& c) {
                                    return c.selectionStart() >= base && c.selectionEnd() <= blockEnd;
                                }),
                 marks_.end());
    const QString text = block.text();
    auto at = std::lower_bound(marks_.begin(), marks_.end(), base,
                               [](const QTextCursor& c, int pos) { return c.selectionStart() < pos; });
    int index = int(at - marks_.begin());
    for (const TWordSpan& w : words) {
        if (w.offset + w.length > text.size()) continue;
        if (!check_ || !check_(text.mid(w.offset, w.length))) continue;
        QTextCursor c(doc_);
        c.setPosition(base + w.offset);
        c.setPosition(base + w.offset + w.length, QTextCursor::KeepAnchor);
        marks_.insert(index++, c);
    }
    emit MarksChanged(base, blockEnd + 1);
}

QVector<TLiveSpelling::TMark> TLiveSpelling::Marks() const {
    QVector<TMark> out;
    for (const QTextCursor& c : marks_)
        if (c.hasSelection()) out.append({c.selectionStart(), c.selectionEnd()});
    return out;
}

QVector<QAbstractTextDocumentLayout::Selection> TLiveSpelling::Selections(int from, int to) const {
    QVector<QAbstractTextDocumentLayout::Selection> out;
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wavy.setUnderlineColor(Qt::red);
    auto it = std::lower_bound(marks_.begin(), marks_.end(), from,
                               [](const QTextCursor& c, int pos) { return c.selectionEnd() < pos; });
    for (; it != marks_.end() && it->selectionStart() < to; ++it)
        if (it->hasSelection()) out.append({*it, wavy});
    return out;
}

bool TLiveSpelling::MarkAt(int position, TMark* mark) const {
    for (const QTextCursor& c : marks_) {
        if (c.hasSelection() && c.selectionStart() <= position && position <= c.selectionEnd()) {
            if (mark) *mark = {c.selectionStart(), c.selectionEnd()};
            return true;
        }
        if (c.selectionStart() > position) break;
    }
    return false;
}

QString TLiveSpelling::MarkedWord(const TMark& mark) const {
    QTextCursor c(doc_);
    c.setPosition(mark.start);
    c.setPosition(mark.end, QTextCursor::KeepAnchor);
    return c.selectedText();
}

void TLiveSpelling::RemoveMarks(const QString& word) {
    int lo = INT_MAX, hi = -1;
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                [&](const QTextCursor& c) {
                                    if (c.selectedText() != word) return false;
                                    lo = std::min(lo, c.selectionStart());
                                    hi = std::max(hi, c.selectionEnd());
                                    return true;
                                }),
                 marks_.end());
    if (hi >= 0) emit MarksChanged(lo, hi);
}

void TLiveSpelling::RemoveMarkAt(int position) {
    TMark m;
    if (!MarkAt(position, &m)) return;
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                [&](const QTextCursor& c) { return c.selectionStart() == m.start; }),
                 marks_.end());
    emit MarksChanged(m.start, m.end);
}

} // namespace richview
