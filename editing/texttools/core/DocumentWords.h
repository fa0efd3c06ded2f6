#pragma once
// Word counts kept per unit of a text (a paragraph of the rich document, a line of the
// markup editor). An edit marks only the units it touched, so bringing the total up to
// date after a key costs the length of the edited unit, not of the document.
#include <QObject>

#include "richview/PlainLoadTap.h"

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace texttools {

class TUnitCounts {
public:
    // Every one of `units` units waits to be counted.
    void Reset(int units);
    // Units [first, first + before) were replaced by [first, first + now); those after them
    // keep their counts. An edit that does not fit the units kept starts over (Reset).
    void Replace(int first, int before, int now);
    // Counts the waiting units with count(unit), asked in increasing order within a run,
    // for at most budgetMs milliseconds (negative: until done). True when the total is
    // up to date.
    bool Update(int budgetMs, const std::function<int(int unit)>& count);
    // words[i] is the count of unit first + i, counted elsewhere: those of them still
    // waiting take it (the others keep theirs). Ignored unless all of them exist.
    void Take(int first, const std::vector<int>& words);
    bool Current() const { return dirty_.empty(); }
    int Units() const { return int(counts_.size()); }
    // Sum of the counted units (of all units when Current()).
    qint64 Total() const { return total_; }

private:
    std::vector<int> counts_;  // per unit; -1 while waiting
    qint64 total_ = 0;
    // Sorted, disjoint ranges [first, second) of units waiting to be counted.
    std::vector<std::pair<int, int>> dirty_;
};

// The words of a rich document's body (text runs of the top-level paragraphs; table
// cells and pictures hold none), kept per paragraph. A plain text loaded into it is
// counted on a thread of its own while it goes in.
class TDocumentWords : public QObject, public richview::TPlainLoadTap {
public:
    explicit TDocumentWords(QTextDocument* doc, QObject* parent = nullptr);
    ~TDocumentWords() override;

    // Counts paragraphs changed since the last call, for at most budgetMs milliseconds
    // (a negative budget: until done). True when the total is up to date.
    bool Update(int budgetMs = -1);
    bool Current() const { return counts_.Current(); }
    // Words of the paragraphs counted so far (the whole document when Current()).
    qint64 Total() const { return counts_.Total(); }

    void LoadBegins(const QTextCharFormat& text, const QTextBlockFormat& paragraph) override;
    void LoadParagraphs(int firstBlock, int firstPosition, const QString& text, qsizetype from, qsizetype to) override;
    void LoadEnds(int paragraphs) override;

private:
    class TLoadCount;
    void onContentsChange(int from, int removed, int added);

    QTextDocument* doc_;
    TUnitCounts counts_;
    std::unique_ptr<TLoadCount> load_;  // from LoadBegins to LoadEnds
    int loadChanges_ = 0;               // changes of the document told during the load
};

} // namespace texttools
