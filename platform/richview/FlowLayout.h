#pragma once
// The layout of a document of plain paragraphs: no tables, frames, pictures, lists or
// paragraph spacing, which is what a text file becomes. Lines are broken by QTextLayout
// with the options the text document's own layout uses, but each paragraph keeps only
// its line starts and heights, and the paragraphs of a long document are broken on
// several threads while the window goes on. A paragraph gets a full QTextLayout only
// once it is drawn or the caret comes to it; after an edit only the changed paragraphs
// are broken again and those after it are moved, not laid out anew.
#include "richview/PlainLoadTap.h"
#include "richview/WordBreaker.h"

#include <QAbstractTextDocumentLayout>
#include <QThreadPool>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QTextBlock;
class QTextBlockFormat;

namespace richview {

class TFlowLayout : public QAbstractTextDocumentLayout, private TPlainLoadTap {
    Q_OBJECT
public:
    // A line: its first character in the paragraph and its top in the paragraph.
    using TLine = TWordBreaker::TLine;

    explicit TFlowLayout(QTextDocument* doc);
    ~TFlowLayout() override;

    // Whether the paragraphs holding the positions [from, to] and the document's frame
    // can be laid out here.
    static bool IsFlat(const QTextDocument* doc, int from = 0, int to = INT_MAX);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // These build no QTextLayout of a paragraph; what they need laid out first is.
    bool IsLaidOut(int blockNumber) const;
    // Paragraphs are being broken on the other threads (LinesReady follows).
    bool Busy() const;
    double BlockTop(int blockNumber) const;
    double BlockHeight(int blockNumber) const;
    const std::vector<TLine>& Lines(int blockNumber) const;
    int BlockAtY(double y) const;  // clamped to the paragraphs
    int LinesBefore(int blockNumber) const;  // lines of the paragraphs before it, at least one each
    double Height() const;

signals:
    // More paragraphs were broken in the background.
    void LinesReady();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct TBlock;
    struct TJob;
    // What a job of a plain text being loaded breaks its paragraphs with.
    struct TLoadShape {
        double width = 0;
        const QPaintDevice* device = nullptr;
        QFont font;
        QTextOption option;
        Qt::Alignment alignment;
        bool textDirection = false;
    };
    enum class TState : std::uint8_t { Dirty, Queued, Done };

    double lineWidth() const;
    QTextOption optionFor(const QTextBlock& block) const;
    // Lays the paragraph out in its own QTextLayout and keeps its lines.
    void layOutHere(const QTextBlock& block, int number) const;
    QTextLayout* realLayout(const QTextBlock& block, int number) const;
    // Breaks the paragraph into lines here without keeping a QTextLayout for it.
    void breakHere(const QTextBlock& block, int number) const;
    // Waits for the jobs on the threads holding paragraphs of [from, to] and takes their lines.
    void takeJobs(int from, int to) const;
    // The width, device and font that the jobs' paragraphs share.
    void prepareJob(TJob& job) const;
    // The paragraph's text, font and options for another thread; false when its
    // formats differ within it (it is laid out here then).
    bool takeForJob(const QTextBlock& block, int number, TJob& job) const;
    Qt::Alignment alignmentOf(const QTextBlockFormat& format) const;
    std::shared_ptr<TJob> makeJob(QTextBlock& block, int& number, int lastNumber, int maxChars) const;
    void ensureDone(int from, int to) const;
    void ensureTops(int upTo) const;
    void scheduleFeed() const;
    void feed() const;
    void handOut() const;
    static void run(TJob& job, bool otherThread);
    void submit(const std::shared_ptr<TJob>& job, bool report) const;
    void jobDone(std::uint64_t id);
    void applyJob(TJob& job) const;
    // Drops the jobs holding paragraphs of [from, to]; their paragraphs are dirty again.
    void dropJobs(int from, int to);

    // A plain text being loaded is broken on the threads as it goes in.
    void LoadBegins(const QTextCharFormat& text, const QTextBlockFormat& paragraph) override;
    void LoadParagraphs(int firstBlock, int firstPosition, const QString& text, qsizetype from, qsizetype to) override;
    void LoadEnds(int paragraphs) override;
    // The shape of paragraphs in these formats; false when they are not laid out here.
    bool loadShape(const QTextCharFormat& text, const QTextBlockFormat& paragraph, TLoadShape& shape) const;
    void startJob(const std::shared_ptr<TJob>& job, bool report) const;

    mutable std::vector<TBlock> blocks_;
    mutable std::vector<double> tops_;  // tops_[i]: top of block i; valid up to topsValid_
    mutable int topsValid_ = 0;
    mutable int feedFrom_ = 0;  // no block before it is dirty
    mutable bool feedQueued_ = false;
    mutable std::uint64_t nextJob_ = 1;
    mutable std::map<std::uint64_t, std::shared_ptr<TJob>> jobs_;  // in flight
    // Jobs of the load going on, in the order of their paragraphs, the last still taking
    // paragraphs; they join jobs_ once the document holds the paragraphs.
    std::vector<std::shared_ptr<TJob>> loadJobs_;
    std::shared_ptr<TJob> loadJob_;
    std::unique_ptr<TLoadShape> load_;  // while a load is tapped
    mutable bool fontsKnown_ = false;
    mutable bool oneFont_ = false;  // every character format has font_
    mutable QFont font_;
    mutable QThreadPool pool_;
};

} // namespace richview
