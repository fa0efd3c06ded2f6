#include "DocumentWords.h"
#include "NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace texttools {

TDocumentWords::TDocumentWords(QTextDocument* doc, QObject* parent) : QObject(parent), doc_(doc) {
    doc_->documentLayout();  // a document without a layout reports no changes
    connect(doc_, &QTextDocument::contentsChange, this, &TDocumentWords::onContentsChange);
    markAllDirty();
}

void TDocumentWords::markAllDirty() {
    counts_.assign(size_t(doc_->blockCount()), -1);
    total_ = 0;
    dirty_.assign(1, {0, int(counts_.size())});
}

// The paragraphs before the change keep their numbers, and so do those after it counted
// from the end: the change replaced some paragraphs from the one holding `from` on.
void TDocumentWords::onContentsChange(int from, int, int added) {
    const int count = doc_->blockCount();
    const int last = doc_->characterCount() - 1;
    const QTextBlock firstBlock = doc_->findBlock(std::clamp(from, 0, last));
    const QTextBlock lastBlock = doc_->findBlock(std::clamp(from + added, 0, last));
    if (!firstBlock.isValid() || !lastBlock.isValid()) {
        markAllDirty();
        return;
    }
    const int first = firstBlock.blockNumber();
    const int now = lastBlock.blockNumber() - first + 1;     // paragraphs of the change now
    const int before = now - (count - int(counts_.size()));  // ... and before it
    if (before < 0 || first + before > int(counts_.size())) {
        markAllDirty();
        return;
    }
    for (int i = first; i < first + before; ++i)
        if (counts_[i] > 0) total_ -= counts_[i];
    const int shift = now - before;
    if (shift > 0) counts_.insert(counts_.begin() + first, size_t(shift), -1);
    else if (shift < 0) counts_.erase(counts_.begin() + first, counts_.begin() + first - shift);
    std::fill(counts_.begin() + first, counts_.begin() + first + now, -1);

    // the waiting ranges move with the paragraphs after the change; the changed ones join them
    std::vector<std::pair<int, int>> moved;
    moved.reserve(dirty_.size() + 1);
    const int oldEnd = first + before;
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

bool TDocumentWords::Update(int budgetMs) {
    if (dirty_.empty()) return true;
    if (int(counts_.size()) != doc_->blockCount()) markAllDirty();  // never expected; stay correct
    QElapsedTimer clock;
    clock.start();
    QTextFrame* root = doc_->rootFrame();
    const bool frames = !root->childFrames().isEmpty();
    int counted = 0;
    while (!dirty_.empty()) {
        auto& [a, b] = dirty_.front();
        QTextBlock block = doc_->findBlockByNumber(a);
        for (; a < b && block.isValid(); ++a, block = block.next(), ++counted) {
            if (budgetMs >= 0 && counted > 0 && (counted & 63) == 0 && clock.elapsed() >= budgetMs) return false;
            int words = 0;
            if (!frames || doc_->frameAt(block.position()) == root) {
                for (auto f = block.begin(); !f.atEnd(); ++f)
                    if (!f.fragment().charFormat().isImageFormat()) words += CountWords(f.fragment().text());
            }
            counts_[a] = words;
            total_ += words;
        }
        dirty_.erase(dirty_.begin());
    }
    return true;
}

} // namespace texttools
