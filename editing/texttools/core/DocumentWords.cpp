/*
 * Keeps a word total for a rich document by storing one count per paragraph and recounting just
 * the paragraphs an edit touched. The document's change signal leads to Replace, which takes the
 * old counts out of the total and queues the new range. Update later works through that queue
 * within a time budget and adds the fresh counts. Both share one invariant: a count of -1 means
 * the unit is queued and adds nothing to the total.
 */
#include "DocumentWords.h"
#include "NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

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

// --- rich document -----------------------------------------------------------------

TDocumentWords::TDocumentWords(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc) {
    doc_->documentLayout();  // a document without a layout reports no changes
    connect(doc_, &QTextDocument::contentsChange, this, &TDocumentWords::onContentsChange);
    counts_.Reset(doc_->blockCount());
}

// The paragraphs before the change keep their numbers, and so do those after it counted
// from the end: the change replaced some paragraphs from the one holding `from` on.
void TDocumentWords::onContentsChange(int from, int, int added) {
    const int last = doc_->characterCount() - 1;
    const QTextBlock firstBlock = doc_->findBlock(std::clamp(from, 0, last));
    const QTextBlock lastBlock = doc_->findBlock(std::clamp(from + added, 0, last));
    if (!firstBlock.isValid() || !lastBlock.isValid()) {
        counts_.Reset(doc_->blockCount());
        return;
    }
    const int first = firstBlock.blockNumber();
    const int now = lastBlock.blockNumber() - first + 1;
    // The number of replaced paragraphs comes from the change in block count. Splitting one
    // paragraph of ten gives now = 2 and 11 blocks, so before = 2 - (11 - 10) = 1.
    counts_.Replace(first, now - (doc_->blockCount() - counts_.Units()), now);
}

bool TDocumentWords::Update(int budgetMs) {
    if (counts_.Current()) return true;
    if (counts_.Units() != doc_->blockCount()) counts_.Reset(doc_->blockCount());  // never expected; stay correct
    QTextFrame* root = doc_->rootFrame();
    const bool frames = !root->childFrames().isEmpty();
    QTextBlock block;
    int at = -1;  // number of `block`
    return counts_.Update(budgetMs, [&](int number) {
        // Neighbouring paragraphs are reached by next(); a lookup by number is needed just at the
        // start of a waiting range.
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
