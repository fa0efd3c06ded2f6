#include "DocumentWords.h"
#include "NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace texttools {

// --- counts per unit ---------------------------------------------------------------

void TUnitCounts::Reset(int units) {
    counts_.assign(size_t(std::max(0, units)), -1);
    total_ = 0;
    dirty_.clear();
    if (units > 0) dirty_.push_back({0, units});
}

void TUnitCounts::Replace(int first, int before, int now) {
    if (first < 0 || before < 0 || now < 0 || first + before > int(counts_.size())) {
        Reset(int(counts_.size()) - before + now);
        return;
    }
    // Waiting units hold -1 and were not added to the total, so they must not be subtracted
    // either.
    for (int i = first; i < first + before; ++i)
        if (counts_[i] > 0) total_ -= counts_[i];
    const int shift = now - before;
    if (shift > 0) counts_.insert(counts_.begin() + first, size_t(shift), -1);
    else if (shift < 0) counts_.erase(counts_.begin() + first, counts_.begin() + first - shift);
    std::fill(counts_.begin() + first, counts_.begin() + first + now, -1);

    // the waiting ranges move with the units after the edit; the edited ones join them
    std::vector<std::pair<int, int>> moved;
    moved.reserve(dirty_.size() + 1);
    const int oldEnd = first + before;
    // Example: {2, 8} waits and units 4 and 5 become three units, so shift is 1 and oldEnd is 6.
    // The range leaves {2, 4} and {7, 9}; the edit adds {4, 7}, and the merge below gives {2, 9}.
    for (auto [a, b] : dirty_) {
        if (b <= first) {
            moved.push_back({a, b});
        } else if (a >= oldEnd) {
            moved.push_back({a + shift, b + shift});
        } else {
            if (a < first) moved.push_back({a, first});
            if (b > oldEnd) moved.push_back({oldEnd + shift, b + shift});
        }
    }
    moved.push_back({first, first + now});
    std::sort(moved.begin(), moved.end());
    dirty_.clear();
    for (auto r : moved) {
        if (r.first >= r.second) continue;
        if (!dirty_.empty() && r.first <= dirty_.back().second) dirty_.back().second = std::max(dirty_.back().second, r.second);
        else dirty_.push_back(r);
    }
}

bool TUnitCounts::Update(int budgetMs, const std::function<int(int unit)>& count) {
    QElapsedTimer clock;
    clock.start();
    int counted = 0;
    while (!dirty_.empty()) {
        auto& [a, b] = dirty_.front();
        for (; a < b; ++a, ++counted) {
            // The clock is read once per 64 units, so even a zero budget makes progress. `a`
            // refers into the queue, so on an early return the front range already starts at the
            // first uncounted unit.
            if (budgetMs >= 0 && counted > 0 && (counted & 63) == 0 && clock.elapsed() >= budgetMs) return false;
            counts_[a] = count(a);
            total_ += counts_[a];
        }
        dirty_.erase(dirty_.begin());
    }
    return true;
}

void TUnitCounts::Take(int first, const std::vector<int>& words) {
    const int end = first + int(words.size());
    if (first < 0 || end > Units()) return;
    std::vector<std::pair<int, int>> left;
    left.reserve(dirty_.size() + 1);
    for (auto [a, b] : dirty_) {
        if (b <= first || a >= end) {
            left.push_back({a, b});
            continue;
        }
        if (a < first) left.push_back({a, first});
        for (int i = std::max(a, first); i < std::min(b, end); ++i) {
            counts_[i] = words[size_t(i - first)];
            total_ += counts_[i];
        }
        if (b > end) left.push_back({end, b});
    }
    dirty_ = std::move(left);
}

// --- a plain text as it is loaded ---------------------------------------------------

namespace {

// Words of each paragraph of text[from, to), split at the document's line ends: a
// paragraph of a plain text is one text run, counted as Update counts a run.
std::vector<int> paragraphWords(const QString& text, qsizetype from, qsizetype to) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    std::vector<int> words;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (s[i] != u'\n' && s[i] != u'\u2029') continue;
        words.push_back(CountWords(QStringView(s + start, i - start)));
        start = i + 1;
    }
    words.push_back(CountWords(QStringView(s + start, to - start)));
    return words;
}

} // namespace

// Counts the paragraphs of one load on a thread of its own, in the order they went in;
// each text is let go once counted, so only the counts stay.
class TDocumentWords::TLoadCount {
public:
    struct Counted {
        int first;
        std::vector<int> words;
    };

    TLoadCount() : thread_([this] { run(); }) {}
    ~TLoadCount() { stop(true); }

    void Add(int first, const QString& text, qsizetype from, qsizetype to) {
        {
            const std::lock_guard lock(mutex_);
            pieces_.push_back({first, text, from, to});
        }
        wake_.notify_one();
    }
    // The counts of every range added, once all are counted.
    std::vector<Counted> Finish() {
        stop(false);
        return std::move(done_);
    }

private:
    struct Piece {
        int first;
        QString text;
        qsizetype from, to;
    };

    void stop(bool drop) {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            dropped_ = dropped_ || drop;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void run() {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return dropped_ || closed_ || !pieces_.empty(); });
                if (dropped_ || pieces_.empty()) return;
                piece = std::move(pieces_.front());
                pieces_.pop_front();
            }
            Counted counted{piece.first, paragraphWords(piece.text, piece.from, piece.to)};
            piece.text = QString();
            const std::lock_guard lock(mutex_);
            done_.push_back(std::move(counted));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Piece> pieces_;
    std::vector<Counted> done_;
    bool closed_ = false;
    bool dropped_ = false;
    std::thread thread_;  // last: starts once the rest is in place
};

// --- rich document -----------------------------------------------------------------

TDocumentWords::TDocumentWords(QTextDocument* doc, QObject* parent)
    : QObject(parent), richview::TPlainLoadTap(doc), doc_(doc) {
    doc_->documentLayout();  // a document without a layout reports no changes
    connect(doc_, &QTextDocument::contentsChange, this, &TDocumentWords::onContentsChange);
    counts_.Reset(doc_->blockCount());
}

TDocumentWords::~TDocumentWords() = default;

void TDocumentWords::LoadBegins(const QTextCharFormat&, const QTextBlockFormat&) {
    load_ = std::make_unique<TLoadCount>();
    loadChanges_ = 0;
}

void TDocumentWords::LoadParagraphs(int firstBlock, int, const QString& text, qsizetype from, qsizetype to) {
    if (load_) load_->Add(firstBlock, text, from, to);
}

// The counts fit the paragraphs only when the document holds just what went in: the load
// itself tells one change, at its end.
void TDocumentWords::LoadEnds(int paragraphs) {
    const std::unique_ptr<TLoadCount> load = std::move(load_);
    if (!load || paragraphs < 0 || paragraphs != doc_->blockCount() || counts_.Units() != paragraphs ||
        loadChanges_ > 1)
        return;  // Update counts them as after any edit
    for (const auto& counted : load->Finish()) counts_.Take(counted.first, counted.words);
}

// The paragraphs before the change keep their numbers, and so do those after it counted
// from the end: the change replaced some paragraphs from the one holding `from` on.
void TDocumentWords::onContentsChange(int from, int, int added) {
    if (load_) ++loadChanges_;
    const int last = doc_->characterCount() - 1;
    const QTextBlock firstBlock = doc_->findBlock(std::clamp(from, 0, last));
    const QTextBlock lastBlock = doc_->findBlock(std::clamp(from + added, 0, last));
    if (!firstBlock.isValid() || !lastBlock.isValid()) {
        counts_.Reset(doc_->blockCount());
        return;
    }
    const int first = firstBlock.blockNumber();
    const int now = lastBlock.blockNumber() - first + 1;
    counts_.Replace(first, now - (doc_->blockCount() - counts_.Units()), now);
}

bool TDocumentWords::Update(int budgetMs) {
    if (counts_.Current()) return true;
    if (load_ && budgetMs >= 0) return false;  // the load's thread is counting them
    if (counts_.Units() != doc_->blockCount()) counts_.Reset(doc_->blockCount());  // never expected; stay correct
    QTextFrame* root = doc_->rootFrame();
    const bool frames = !root->childFrames().isEmpty();
    QTextBlock block;
    int at = -1;  // number of `block`
    return counts_.Update(budgetMs, [&](int number) {
        block = at >= 0 && at + 1 == number ? block.next() : doc_->findBlockByNumber(number);
        at = number;
        int words = 0;
        if (!frames || doc_->frameAt(block.position()) == root) {
            for (auto f = block.begin(); !f.atEnd(); ++f)
                if (!f.fragment().charFormat().isImageFormat()) words += CountWords(f.fragment().text());
        }
        return words;
    });
}

} // namespace texttools
