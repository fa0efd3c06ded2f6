#pragma once
// The word count of a rich document's body (text runs of the top-level paragraphs; table
// cells and pictures hold none), kept per paragraph. An edit marks only the paragraphs it
// touched, so bringing the total up to date after a key costs the length of the edited
// paragraph, not of the document.
#include <QObject>
#include <QVector>

#include <vector>

class QTextDocument;

namespace texttools {

class TDocumentWords : public QObject {
public:
    explicit TDocumentWords(QTextDocument* doc, QObject* parent = nullptr);

    // Counts paragraphs changed since the last call, for at most budgetMs milliseconds
    // (a negative budget: until done). True when the total is up to date.
    bool Update(int budgetMs = -1);
    bool Current() const { return dirty_.empty(); }
    // Words of the paragraphs counted so far (the whole document when Current()).
    qint64 Total() const { return total_; }

private:
    void onContentsChange(int from, int removed, int added);
    void markAllDirty();

    QTextDocument* doc_;
    std::vector<int> counts_;  // per paragraph number; -1 while not counted
    qint64 total_ = 0;         // sum of the counted paragraphs
    // Sorted, disjoint ranges [first, second) of paragraph numbers waiting to be counted.
    std::vector<std::pair<int, int>> dirty_;
};

} // namespace texttools
