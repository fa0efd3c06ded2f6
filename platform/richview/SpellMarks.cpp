#include "SpellMarks.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace richview {

namespace {

enum : std::uint8_t { kWordChar = 1, kDigit = 2 };

// The class of every UTF-16 unit, looked up once: the word finder reads whole documents.
const std::array<std::uint8_t, 0x10000>& charClasses() {
    static const std::array<std::uint8_t, 0x10000> classes = [] {
        std::array<std::uint8_t, 0x10000> t{};
        for (int c = 0; c < 0x10000; ++c) {
            const QChar ch{char16_t(c)};
            t[std::size_t(c)] = std::uint8_t((ch.isLetterOrNumber() || ch.isMark() ? kWordChar : 0) | (ch.isDigit() ? kDigit : 0));
        }
        return t;
    }();
    return classes;
}

} // namespace

namespace {

// Appends the words of the text to words.
void appendWords(const QString& text, QVector<TWordSpan>& words) {
    const int n = int(text.size());
    const std::array<std::uint8_t, 0x10000>& classes = charClasses();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    auto isWordChar = [&](int i) { return classes[s[i]] & kWordChar; };
    auto isJoiner = [](char16_t c) { return c == u'\'' || c == u'\u2019' || c == u'-'; };
    int i = 0;
    while (i < n) {
        if (!isWordChar(i)) {
            ++i;
            continue;
        }
        const int start = i;
        bool digit = false;
        while (i < n) {
            if (isWordChar(i)) {
                digit = digit || (classes[s[i]] & kDigit);
                ++i;
            } else if (isJoiner(s[i]) && i + 1 < n && isWordChar(i + 1)) {
                ++i;
            } else {
                break;
            }
        }
        if (!digit) words.append({start, i - start});  // numbers and codes are not spelled
    }
}

} // namespace

QVector<TWordSpan> FindWords(const QString& text) {
    QVector<TWordSpan> words;
    appendWords(text, words);
    return words;
}

namespace {

// A paragraph's marks, kept with the paragraph so they move with it.
struct TBlockMarks : QTextBlockUserData {
    QVector<TWordSpan> marks;  // sorted by offset
};

// The paragraph's state (QTextBlock::userState): checked, with the word finder, or
// waiting for a check.
constexpr int kChecked = 0x5be11;
constexpr int kSent = 0x5be12;
constexpr int kUnchecked = -1;

// Characters sent to the word finder at a time. A batch is handed over in one turn of the
// event loop, so while the window is busy (a long document being laid out) the batches
// grow as long as applying one stays well under a frame: new words cost a dictionary
// look-up each, known ones next to nothing.
constexpr int kMinBatchChars = 16 * 1024;
// Word finders, each on a thread of its own, and the batches they have at a time: they
// find the words of the next ones while the window marks the one before.
constexpr std::size_t kWordFinders = 3;
constexpr std::size_t kBatchesInFlight = kWordFinders + 1;
constexpr int kMaxBatchChars = 256 * 1024;
constexpr int kBatchMs = 6;
// Paragraphs looked at per batch while walking over checked ones.
constexpr int kWalkBlocks = 20000;
// Paragraphs of the visible range looked at per batch (a screen holds far fewer).
constexpr int kVisibleBlocks = 500;
// Remembered answers of the check callback, at most.
constexpr int kMaxVerdicts = 200000;

TBlockMarks* marksOf(const QTextBlock& b) { return static_cast<TBlockMarks*>(b.userData()); }

void clearMarks(QTextBlock b) {
    if (b.userData()) b.setUserData(nullptr);
}

// A large batch is shared among threads in parts of at least this many characters.
constexpr qsizetype kPartChars = 128 * 1024;
constexpr qsizetype kMaxParts = 2;

// The distinct words of a batch, by a hash of their characters: a batch asks for a word at
// every occurrence, a few hundred thousand times, and holds a few thousand distinct ones.
class TWordIds {
public:
    TWordIds() : slots_(1024) {}
    // The id of the word, new ones numbered in turn (their text appended to words).
    int Of(QStringView word, QStringList& words) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (const QChar c : word) h = (h ^ c.unicode()) * 0x100000001b3ull;
        h ^= h >> 29;
        std::size_t i = std::size_t(h) & (slots_.size() - 1);
        for (;; i = (i + 1) & (slots_.size() - 1)) {
            TSlot& slot = slots_[i];
            if (slot.id < 0) break;
            if (slot.hash == h && QStringView(words.at(slot.id)) == word) return slot.id;
        }
        const int id = int(words.size());
        words.append(word.toString());
        slots_[i] = {h, id};
        if (2 * words.size() > qsizetype(slots_.size())) grow();
        return id;
    }

private:
    struct TSlot {
        std::uint64_t hash = 0;
        int id = -1;
    };
    void grow() {
        std::vector<TSlot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const TSlot& slot : old) {
            if (slot.id < 0) continue;
            std::size_t i = std::size_t(slot.hash) & (slots_.size() - 1);
            while (slots_[i].id >= 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }
    std::vector<TSlot> slots_;
};

// The words of texts [from, to); firstSpan gets no closing entry.
TParagraphWords findIn(const QStringList& texts, qsizetype from, qsizetype to) {
    TParagraphWords found;
    found.firstSpan.reserve(to - from + 1);
    qsizetype chars = 0;
    for (qsizetype i = from; i < to; ++i) chars += texts[i].size();
    found.spans.reserve(chars / 6);  // about a word in six characters of prose
    TWordIds ids;
    for (qsizetype i = from; i < to; ++i) {
        const QString& t = texts[i];
        const qsizetype first = found.spans.size();
        found.firstSpan.append(int(first));
        appendWords(t, found.spans);
        found.ids.resize(found.spans.size());
        for (qsizetype k = first; k < found.spans.size(); ++k)
            found.ids[k] = ids.Of(QStringView(t).mid(found.spans[k].offset, found.spans[k].length), found.words);
    }
    return found;
}

} // namespace

TParagraphWords FindParagraphWords(const QStringList& texts) {
    qsizetype chars = 0;
    for (const QString& t : texts) chars += t.size();
    const qsizetype parts = std::clamp<qsizetype>(chars / kPartChars, 1, kMaxParts);
    // part p takes the texts up to the one reaching (p + 1) / parts of the characters
    std::vector<qsizetype> ends;
    qsizetype sum = 0;
    for (qsizetype i = 0; i < texts.size() && qsizetype(ends.size()) + 1 < parts; ++i) {
        sum += texts[i].size();
        if (sum * parts >= chars * qsizetype(ends.size() + 1)) ends.push_back(i + 1);
    }
    ends.push_back(texts.size());
    std::vector<std::future<TParagraphWords>> others;
    for (std::size_t p = 1; p < ends.size(); ++p)
        others.push_back(std::async(std::launch::async, findIn, std::cref(texts), ends[p - 1], ends[p]));
    std::vector<TParagraphWords> found;
    found.push_back(findIn(texts, 0, ends[0]));
    for (auto& other : others) found.push_back(other.get());
    if (found.size() == 1) {
        found[0].firstSpan.append(int(found[0].spans.size()));
        return std::move(found[0]);
    }
    // the parts' distinct words become one list, each word once
    TParagraphWords all;
    QHash<QStringView, int> ids;
    std::vector<QVector<int>> idOf(found.size());
    qsizetype spans = 0, paragraphs = 0;
    for (std::size_t p = 0; p < found.size(); ++p) {
        idOf[p].resize(found[p].words.size());
        for (int j = 0; j < found[p].words.size(); ++j) {
            auto it = ids.constFind(QStringView(found[p].words[j]));
            if (it == ids.cend()) {
                all.words.append(found[p].words[j]);  // shares the part's characters, which stay put
                it = ids.insert(QStringView(found[p].words[j]), int(all.words.size()) - 1);
            }
            idOf[p][j] = *it;
        }
        spans += found[p].spans.size();
        paragraphs += found[p].firstSpan.size();
    }
    all.spans.resize(spans);
    all.ids.resize(spans);
    all.firstSpan.resize(paragraphs + 1);
    TWordSpan* span = all.spans.data();
    int* id = all.ids.data();
    int* first = all.firstSpan.data();
    int base = 0;
    for (std::size_t p = 0; p < found.size(); ++p) {
        const TParagraphWords& part = found[p];
        span = std::copy(part.spans.cbegin(), part.spans.cend(), span);
        const int* to = idOf[p].constData();
        for (const int i : part.ids) *id++ = to[i];
        for (const int f : part.firstSpan) *first++ = base + f;
        base += int(part.spans.size());
        found[p] = TParagraphWords();  // the batch is not held twice over
    }
    *first = base;
    return all;
}

// Lives on a spelling thread; sees only copies of paragraph text. Each distinct word of
// a batch is handed back once, so the main thread asks about a word once per batch and
// spends nothing per occurrence but an index look-up.
class TWordEnumerator : public QObject {
public:
    explicit TWordEnumerator(TLiveSpelling* owner) : owner_(owner) {}
    void Enumerate(quint64 generation, quint64 batch, QStringList texts) {
        TLiveSpelling::TFoundWords found = FindParagraphWords(texts);
        TLiveSpelling* owner = owner_;
        // the texts go back to be freed by the window's thread that made them: freed here
        // they would wait for the lock of its memory while it copies the next ones
        QMetaObject::invokeMethod(
            owner,
            [owner, generation, batch, found = std::move(found), texts = std::move(texts)]() mutable {
                owner->onWords(generation, batch, std::move(found));
            },
            Qt::QueuedConnection);
    }

private:
    TLiveSpelling* owner_;
};

TLiveSpelling::TLiveSpelling(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc), batchChars_(kMinBatchChars) {
    for (std::size_t i = 0; i < kWordFinders; ++i) {
        auto* thread = new QThread(this);
        thread->setObjectName(QStringLiteral("live spelling"));
        auto* finder = new TWordEnumerator(this);
        finder->moveToThread(thread);
        connect(thread, &QThread::finished, finder, &QObject::deleteLater);
        thread->start(QThread::LowPriority);
        threads_.push_back(thread);
        finders_.push_back(finder);
    }
    connect(doc_, &QTextDocument::contentsChange, this, &TLiveSpelling::onContentsChange);
}

TLiveSpelling::~TLiveSpelling() {
    ++generation_;
    for (QThread* thread : threads_) thread->quit();
    for (QThread* thread : threads_) thread->wait();
}

void TLiveSpelling::dropBatches() {
    inFlight_.clear();
    found_.clear();
    early_.clear();
    bad_.clear();
    sentBatches_ = arrivedBatches_ = 0;
}

bool TLiveSpelling::Busy() const {
    return active_ && (!inFlight_.empty() || !edited_.isEmpty() || scanFrom_ != INT_MAX);
}

void TLiveSpelling::Start() {
    active_ = true;
    Recheck();
}

void TLiveSpelling::Stop() {
    active_ = false;
    ++generation_;
    dropBatches();
    edited_.clear();
    scanFrom_ = INT_MAX;
    bool had = false;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        had = had || b.userData();
        clearMarks(b);
        b.setUserState(kUnchecked);
    }
    if (had) emit MarksChanged(0, doc_->characterCount());
}

void TLiveSpelling::Recheck() {
    if (!active_) return;
    ++generation_;
    dropBatches();
    edited_.clear();
    verdicts_.clear();
    batchChars_ = kMinBatchChars;  // the paragraphs on screen come back at once
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) b.setUserState(kUnchecked);
    scanFrom_ = 0;
    schedule();
}

void TLiveSpelling::SetVisibleRange(int from, int to) {
    if (from == visibleFrom_ && to == visibleTo_) return;
    visibleFrom_ = from;
    visibleTo_ = to;
    if (Busy()) schedule();
}

void TLiveSpelling::onContentsChange(int from, int removed, int added) {
    if (!active_) return;
    const int delta = added - removed;
    // paragraphs sent before the change: those after it moved, those in it are stale
    for (QVector<TSent>& batch : inFlight_) {
        for (TSent& s : batch) {
            if (s.position < 0) continue;
            if (s.position + s.length <= from) continue;
            if (s.position > from + removed) s.position += delta;
            else s.position = -1;
        }
    }
    for (auto& r : edited_) {
        if (r.first > from) r.first = std::max(from, r.first + delta);
        if (r.second > from) r.second = std::max(from, r.second + delta);
    }
    if (scanFrom_ != INT_MAX && scanFrom_ > from) scanFrom_ = std::max(from, scanFrom_ + delta);

    // a word edited inside or at its ends is no longer the word that was checked
    QTextBlock first = doc_->findBlock(from);
    int lo = INT_MAX, hi = -1;
    if (first.isValid()) {
        const int base = first.position();
        const int o = from - base;
        if (TBlockMarks* m = marksOf(first)) {
            const int len = first.length() - 1;
            QVector<TWordSpan> kept;
            for (TWordSpan w : m->marks) {
                if (w.offset + w.length < o) {
                    kept.append(w);
                    continue;
                }
                if (w.offset > o + removed) {
                    w.offset += delta;
                    if (w.offset + w.length <= len) {
                        kept.append(w);
                        continue;
                    }
                }
                lo = std::min(lo, base + std::max(0, std::min(w.offset, o)));
                hi = std::max(hi, base + len + 1);
            }
            if (kept.isEmpty()) clearMarks(first);
            else m->marks = kept;
        }
        for (QTextBlock b = first; b.isValid() && b.position() <= from + added; b = b.next()) {
            if (b != first && b.userData()) {
                lo = std::min(lo, b.position());
                hi = std::max(hi, b.position() + b.length());
                clearMarks(b);
            }
            b.setUserState(kUnchecked);
        }
    }
    edited_.append({from, from + added});
    if (hi >= lo) emit MarksChanged(lo, hi);
    schedule();
}

void TLiveSpelling::schedule() {
    if (!active_ || sendQueued_ || inFlight_.size() >= kBatchesInFlight) return;
    sendQueued_ = true;
    // out of the document's change signal: the batch reads the paragraphs as they end up
    QMetaObject::invokeMethod(
        this,
        [this] {
            sendQueued_ = false;
            sendBatch();
        },
        Qt::QueuedConnection);
}

void TLiveSpelling::sendBatch() {
    if (!active_ || inFlight_.size() >= kBatchesInFlight) return;
    QVector<TSent> batch;
    QStringList texts;
    int chars = 0;
    const int batchChars = batchChars_;
    // A paragraph's position is its predecessor's plus that one's length: asking the
    // document walks its tree each time.
    QTextBlock b;
    int at = 0;  // position of b
    const auto seek = [&](int position) {
        b = doc_->findBlock(position);
        at = b.isValid() ? b.position() : 0;
    };
    const auto step = [&] {
        at += b.length();
        b = b.next();
    };
    const auto take = [&] {
        if (b.userState() == kChecked || b.userState() == kSent) return;
        b.setUserState(kSent);
        batch.append({at, b.length(), b.revision()});
        texts.append(b.text());
        chars += b.length();
    };
    if (visibleTo_ >= visibleFrom_) {
        seek(visibleFrom_);
        for (int walked = 0; b.isValid() && at <= visibleTo_ && chars < batchChars && walked < kVisibleBlocks; step(), ++walked)
            take();
    }
    while (!edited_.isEmpty() && chars < batchChars) {
        auto& r = edited_.front();
        seek(std::min(r.first, doc_->characterCount() - 1));
        for (; b.isValid() && at <= r.second && chars < batchChars; step()) take();
        if (b.isValid() && at <= r.second) r.first = at;
        else edited_.removeFirst();
    }
    if (scanFrom_ != INT_MAX && chars < batchChars) {
        seek(std::min(scanFrom_, doc_->characterCount() - 1));
        for (int walked = 0; b.isValid() && chars < batchChars && walked < kWalkBlocks; step(), ++walked) take();
        scanFrom_ = b.isValid() ? at : INT_MAX;
    }
    if (batch.isEmpty()) {
        if (scanFrom_ != INT_MAX || !edited_.isEmpty()) schedule();  // only checked paragraphs walked
        return;
    }
    inFlight_.push_back(std::move(batch));
    // the batches go to the word finders in turn and come back in any order
    const quint64 number = sentBatches_++;
    TWordEnumerator* e = finders_[number % finders_.size()];
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        e, [e, generation, number, texts = std::move(texts)]() mutable { e->Enumerate(generation, number, std::move(texts)); },
        Qt::QueuedConnection);
    if (scanFrom_ != INT_MAX || !edited_.isEmpty()) schedule();  // the next one meanwhile
}

bool TLiveSpelling::verdict(const QString& word) {
    auto it = verdicts_.constFind(word);
    if (it != verdicts_.cend()) return *it;
    const bool bad = check_ && check_(word);
    if (verdicts_.size() >= kMaxVerdicts) verdicts_.clear();
    verdicts_.insert(word, bad);
    return bad;
}

void TLiveSpelling::onWords(quint64 generation, quint64 batch, TFoundWords found) {
    if (generation != generation_) return;
    const bool waiting = found_.empty();
    // marked in the order they were sent: one back early waits for those before it
    early_.emplace(batch, std::move(found));
    for (auto it = early_.find(arrivedBatches_); it != early_.end(); it = early_.find(++arrivedBatches_)) {
        found_.push_back(std::move(it->second));
        early_.erase(it);
    }
    // a batch still being marked takes this one on when it is done
    if (waiting && !found_.empty()) applyWords(generation);
}

// Asks the check callback about the batch's new words for a slice of time at most (a
// word not met before costs a dictionary look-up), then marks the batch's paragraphs.
void TLiveSpelling::applyWords(quint64 generation) {
    if (generation != generation_ || found_.empty() || inFlight_.empty()) return;
    QElapsedTimer clock;
    clock.start();
    const TFoundWords& found = found_.front();
    while (bad_.size() < found.words.size()) {
        bad_.append(verdict(found.words[bad_.size()]));
        if (clock.elapsed() >= kBatchMs && bad_.size() < found.words.size()) {
            batchChars_ = kMinBatchChars;
            QMetaObject::invokeMethod(this, [this, generation] { applyWords(generation); }, Qt::QueuedConnection);
            return;
        }
    }
    const QVector<TSent> sent = std::move(inFlight_.front());
    inFlight_.pop_front();
    int lo = INT_MAX, hi = -1;
    QTextBlock block;  // the paragraph before, whose next one is most often the one sent next
    int at = 0;        // position of block
    const QVector<bool>& verdicts = bad_;
    for (int i = 0; i < sent.size() && i + 1 < found.firstSpan.size(); ++i) {
        const TSent& s = sent[i];
        if (s.position < 0) continue;
        if (block.isValid()) {
            at += block.length();
            block = block.next();
        }
        if (!block.isValid() || at != s.position) {
            block = doc_->findBlock(s.position);
            at = block.isValid() ? block.position() : -1;
        }
        // the paragraph changed meanwhile: its new text is queued already
        if (!block.isValid() || at != s.position || block.length() != s.length || block.revision() != s.revision ||
            block.userState() != kSent)
            continue;
        QVector<TWordSpan> marks;
        for (int k = found.firstSpan[i]; k < found.firstSpan[i + 1]; ++k)
            if (verdicts[found.ids[k]]) marks.append(found.spans[k]);
        const bool had = block.userData();
        if (marks.isEmpty()) {
            clearMarks(block);
        } else {
            auto* m = new TBlockMarks;
            m->marks = std::move(marks);
            block.setUserData(m);
        }
        block.setUserState(kChecked);
        if (had || block.userData()) {
            lo = std::min(lo, s.position);
            hi = std::max(hi, s.position + s.length);
        }
    }
    // freed on the word finder's thread that made its many small pieces
    TWordEnumerator* maker = finders_[(arrivedBatches_ - found_.size()) % finders_.size()];
    QMetaObject::invokeMethod(maker, [spent = std::move(found_.front())] {}, Qt::QueuedConnection);
    found_.pop_front();
    bad_.clear();
    if (clock.elapsed() < kBatchMs / 2) batchChars_ = std::min(kMaxBatchChars, batchChars_ * 4);
    // the next batch goes at once: a turn of the event loop may be long while the window
    // lays out a long document
    sendBatch();
    // the words of the batch after this one came back meanwhile
    if (!found_.empty()) QMetaObject::invokeMethod(this, [this, generation] { applyWords(generation); }, Qt::QueuedConnection);
    if (hi >= lo) emit MarksChanged(lo, hi);
}

QVector<TLiveSpelling::TMark> TLiveSpelling::Marks() const { return MarksIn(0, INT_MAX); }

QVector<TLiveSpelling::TMark> TLiveSpelling::MarksIn(int from, int to) const {
    QVector<TMark> out;
    from = std::max(0, from);
    for (QTextBlock b = doc_->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const TBlockMarks* m = marksOf(b);
        if (!m) continue;
        for (const TWordSpan& w : m->marks) {
            const int start = b.position() + w.offset;
            if (start + w.length >= from && start < to) out.append({start, start + w.length});
        }
    }
    return out;
}

bool TLiveSpelling::MarkAt(int position, TMark* mark) const {
    const QTextBlock b = doc_->findBlock(position);
    const TBlockMarks* m = b.isValid() ? marksOf(b) : nullptr;
    if (!m) return false;
    const int o = position - b.position();
    for (const TWordSpan& w : m->marks) {
        if (w.offset <= o && o <= w.offset + w.length) {
            if (mark) *mark = {b.position() + w.offset, b.position() + w.offset + w.length};
            return true;
        }
        if (w.offset > o) break;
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
    verdicts_.remove(word);
    int lo = INT_MAX, hi = -1;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        TBlockMarks* m = marksOf(b);
        if (!m) continue;
        const QString text = b.text();
        const auto kept = std::remove_if(m->marks.begin(), m->marks.end(), [&](const TWordSpan& w) {
            if (QStringView(text).mid(w.offset, w.length) != word) return false;
            lo = std::min(lo, b.position() + w.offset);
            hi = std::max(hi, b.position() + w.offset + w.length);
            return true;
        });
        m->marks.erase(kept, m->marks.end());
        if (m->marks.isEmpty()) clearMarks(b);
    }
    if (hi >= 0) emit MarksChanged(lo, hi);
}

void TLiveSpelling::RemoveMarkAt(int position) {
    TMark mark;
    if (!MarkAt(position, &mark)) return;
    QTextBlock b = doc_->findBlock(position);
    TBlockMarks* m = marksOf(b);
    const int offset = mark.start - b.position();
    m->marks.erase(std::remove_if(m->marks.begin(), m->marks.end(), [&](const TWordSpan& w) { return w.offset == offset; }),
                   m->marks.end());
    if (m->marks.isEmpty()) clearMarks(b);
    emit MarksChanged(mark.start, mark.end);
}

} // namespace richview
