#include "FlowLayout.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QThread>

#include <algorithm>

namespace richview {

namespace {

constexpr int kJobChars = 64 * 1024;        // characters one job on another thread breaks
constexpr int kParallelChars = 128 * 1024;  // a wait for more than this is shared among threads
constexpr int kFeedMs = 10;                 // the longest the window is held handing out jobs
constexpr double kUnwrappedWidth = 1e7;

// Left and right turned for right-to-left paragraphs, unless the alignment is absolute.
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft) alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

// The direction of a paragraph's text: that of its first letter with a strong direction.
Qt::LayoutDirection directionOf(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) c = QChar::surrogateToUcs4(char16_t(c), *p++);
        switch (QChar::direction(c)) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return Qt::LeftToRight;
}

// A paragraph format the flow layout can lay out paragraphs in.
bool isFlatParagraph(const QTextBlockFormat& f) {
    return f.leftMargin() == 0 && f.rightMargin() == 0 && f.topMargin() == 0 && f.bottomMargin() == 0 && f.indent() == 0 &&
           f.textIndent() == 0 && f.lineHeightType() == QTextBlockFormat::SingleHeight &&
           f.pageBreakPolicy() == QTextFormat::PageBreak_Auto && !f.nonBreakableLines() &&
           !f.hasProperty(QTextFormat::BackgroundBrush) && !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
           !f.hasProperty(QTextFormat::TabPositions) && f.marker() == QTextBlockFormat::MarkerType::NoMarker;
}

bool sameOption(const QTextOption& a, const QTextOption& b) {
    return a.alignment() == b.alignment() && a.textDirection() == b.textDirection() && a.wrapMode() == b.wrapMode() &&
           a.flags() == b.flags() && a.tabStopDistance() == b.tabStopDistance() && a.tabs() == b.tabs();
}

} // namespace

struct TFlowLayout::TBlock {
    std::vector<TLine> lines;
    float height = 0;
    float width = 0;  // of the widest line
    TState state = TState::Dirty;
    bool real = false;  // the paragraph's own QTextLayout holds these lines
};

// Paragraphs handed to another thread: their text, font and options go, their lines come back.
// A job of a load holds pieces of the text instead of items and finds the paragraphs itself.
struct TFlowLayout::TJob {
    struct Item {
        QString text;
        QFont font;
        QTextOption option;
        int number;
        Qt::Alignment alignment;  // set when the direction is to be found from the text
    };
    std::uint64_t id = 0;
    bool oneFont = false;  // every character format has this font
    QFont font;
    // the paragraph format of the last paragraph taken
    int paraFormat = -1;
    QTextOption option;
    Qt::Alignment alignment;
    bool textDirection = false;
    int first = 0;
    int count = 0;
    int chars = 0;
    double width = 0;
    const QPaintDevice* device = nullptr;
    std::vector<Item> items;
    // text[from, to) split at the paragraph separators: paragraphs first, first + 1, ...
    struct Piece {
        QString text;
        qsizetype from;
        qsizetype to;
    };
    std::vector<Piece> pieces;
    bool load = false;
    bool reported = false;  // done while its load was still going in
    std::vector<TBlock> out;
    QSemaphore finished;
};

namespace {

// A font of the calling thread's own. A font shared with other threads hands its glyph
// engines back and forth between their caches, under the font database's lock.
QFont ownFont(const QFont& font, const QPaintDevice* device) {
    QFont own = device ? QFont(font, device) : font;
    // a change and back gives the font data of its own
    if (own.pointSizeF() > 0) {
        const qreal size = own.pointSizeF();
        own.setPointSizeF(size * 2);
        own.setPointSizeF(size);
    } else {
        const int size = own.pixelSize();
        own.setPixelSize(size + 1);
        own.setPixelSize(size);
    }
    return own;
}

} // namespace

TFlowLayout::TFlowLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc), TPlainLoadTap(doc) {
    // the window's thread and the spelling's keep a processor each
    pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 2));
}

TFlowLayout::~TFlowLayout() {
    pool_.clear();
    pool_.waitForDone();
}

bool TFlowLayout::IsFlat(const QTextDocument* doc, int from, int to) {
    if (!doc->rootFrame()->childFrames().isEmpty() || doc->documentMargin() != 0) return false;
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    if (root.border() != 0 || root.padding() != 0) return false;
    // the paragraphs' characters are looked at only when the document knows a picture or
    // another object at all, and each paragraph format once
    const QList<QTextFormat> formats = doc->allFormats();
    const bool objects = std::any_of(formats.begin(), formats.end(), [](const QTextFormat& f) {
        return f.isCharFormat() && f.toCharFormat().objectType() != QTextFormat::NoObject;
    });
    const int last = std::max(0, doc->characterCount() - 1);
    QTextBlock block = doc->findBlock(std::clamp(from, 0, last));
    const QTextBlock end = doc->findBlock(std::clamp(to, 0, last)).next();
    int flatFormat = -1;
    for (; block.isValid() && block != end; block = block.next()) {
        if (!block.isVisible()) return false;
        if (block.blockFormatIndex() != flatFormat) {
            if (block.textList() || !isFlatParagraph(block.blockFormat())) return false;
            flatFormat = block.blockFormatIndex();
        }
        if (!objects) continue;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().objectType() != QTextFormat::NoObject) return false;
    }
    return true;
}

// --- lines -----------------------------------------------------------------------------------

double TFlowLayout::lineWidth() const {
    const double w = document()->pageSize().width();
    return w > 0 ? w : kUnwrappedWidth;
}

Qt::Alignment TFlowLayout::alignmentOf(const QTextBlockFormat& format) const {
    return format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : document()->defaultTextOption().alignment();
}

QTextOption TFlowLayout::optionFor(const QTextBlock& block) const {
    const QTextDocument* doc = document();
    QTextOption o = doc->defaultTextOption();
    const Qt::LayoutDirection direction = block.textDirection();
    o.setTextDirection(direction);
    const QTextBlockFormat f = block.blockFormat();
    o.setAlignment(visualAlignment(direction, alignmentOf(f)));
    if (f.nonBreakableLines() || doc->pageSize().width() < 0) o.setWrapMode(QTextOption::ManualWrap);
    return o;
}

void TFlowLayout::layOutHere(const QTextBlock& block, int number) const {
    QTextLayout* tl = block.layout();
    tl->setTextOption(optionFor(block));
    tl->setCursorMoveStyle(document()->defaultCursorMoveStyle());
    TBlock& b = blocks_[number];
    const bool wasDone = b.state == TState::Done;
    const float height = b.height;
    BreakLines(*tl, lineWidth(), b.lines, b.height, b.width);
    b.state = TState::Done;
    b.real = true;
    if (wasDone && height != b.height) topsValid_ = std::min(topsValid_, number);
}

QTextLayout* TFlowLayout::realLayout(const QTextBlock& block, int number) const {
    if (!blocks_[number].real) layOutHere(block, number);
    QTextLayout* tl = block.layout();
    tl->setPosition(QPointF(0, BlockTop(number)));
    return tl;
}

void TFlowLayout::prepareJob(TJob& job) const {
    job.width = lineWidth();
    job.device = paintDevice();
    // Text with one font throughout (a text file) needs no look at each paragraph's formats.
    if (!fontsKnown_) {
        fontsKnown_ = true;
        oneFont_ = false;
        bool first = true;
        for (const QTextFormat& f : document()->allFormats()) {
            if (!f.isCharFormat()) continue;
            const QTextCharFormat c = f.toCharFormat();
            if (c.verticalAlignment() != QTextCharFormat::AlignNormal || (!first && c.font() != font_)) {
                oneFont_ = false;
                break;
            }
            font_ = c.font();
            oneFont_ = true;
            first = false;
        }
    }
    job.oneFont = oneFont_;
    job.font = font_;
}

bool TFlowLayout::takeForJob(const QTextBlock& block, int number, TJob& job) const {
    QFont font = job.font;
    if (!job.oneFont) {
        int index = -1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const int i = it.fragment().charFormatIndex();
            if (index >= 0 && i != index) return false;
            index = i;
        }
        // an empty paragraph takes its height from the paragraph's own format
        const QTextCharFormat format = index < 0 ? block.charFormat() : block.begin().fragment().charFormat();
        if (format.verticalAlignment() != QTextCharFormat::AlignNormal) return false;
        font = format.font();
    }
    // The paragraph format is looked at only when it differs from the one before.
    if (block.blockFormatIndex() != job.paraFormat) {
        job.paraFormat = block.blockFormatIndex();
        const QTextBlockFormat f = block.blockFormat();
        job.option = optionFor(block);
        job.alignment = alignmentOf(f);
        // the direction of the text, unless set, is found from it on the other thread
        job.textDirection = f.layoutDirection() == Qt::LayoutDirectionAuto &&
                            document()->defaultTextOption().textDirection() == Qt::LayoutDirectionAuto;
    }
    job.items.push_back({block.text(), font, job.option, number, job.textDirection ? job.alignment : Qt::Alignment()});
    job.chars += block.length();
    return true;
}

std::shared_ptr<TFlowLayout::TJob> TFlowLayout::makeJob(QTextBlock& block, int& number, int lastNumber, int maxChars) const {
    auto job = std::make_shared<TJob>();
    prepareJob(*job);
    job->first = number;
    // a job's paragraphs follow each other and are no other job's
    while (block.isValid() && number <= lastNumber && job->chars < maxChars) {
        TBlock& b = blocks_[number];
        if (b.state != TState::Dirty && job->items.empty()) {
            // up to the first paragraph taken they are skipped on their states alone: after a
            // load nearly all are queued
            int n = number + 1;
            while (n <= lastNumber && blocks_[n].state != TState::Dirty) ++n;
            if (n - number > 16) {
                block = document()->findBlockByNumber(n);
            } else {
                for (int i = number; i < n; ++i) block = block.next();
            }
            number = n;
            job->first = n;
            continue;
        }
        if (b.state == TState::Queued) {
            break;
        } else if (b.state == TState::Dirty) {
            if (takeForJob(block, number, *job)) {
                b.state = TState::Queued;
            } else {
                layOutHere(block, number);
                job->chars += block.length();  // the window's share of the work counts too
            }
        }
        block = block.next();
        ++number;
    }
    job->count = number - job->first;
    return job;
}

void TFlowLayout::applyJob(TJob& job) const {
    const bool load = job.load;
    if (load && int(job.out.size()) != job.count) {
        // not the paragraphs the document holds: laid out as any others
        for (int n = job.first; n < job.first + job.count; ++n)
            if (blocks_[n].state == TState::Queued) blocks_[n].state = TState::Dirty;
        feedFrom_ = std::min(feedFrom_, job.first);
        scheduleFeed();
        job.out.clear();
        return;
    }
    for (std::size_t i = 0; i < job.out.size(); ++i) {
        TBlock& b = blocks_[load ? std::size_t(job.first) + i : std::size_t(job.items[i].number)];
        if (b.state != TState::Queued) continue;  // laid out here meanwhile
        b = std::move(job.out[i]);
        b.state = TState::Done;
        b.real = false;
    }
    job.out.clear();
    // freed by the thread that made them: a free from another thread waits for the lock
    // of this thread's memory
    job.items.clear();
    job.items.shrink_to_fit();
}

void TFlowLayout::breakHere(const QTextBlock& block, int number) const {
    TJob job;
    prepareJob(job);
    if (!takeForJob(block, number, job)) {
        layOutHere(block, number);
        return;
    }
    run(job, false);
    TBlock& b = blocks_[number];
    b = std::move(job.out[0]);
    b.state = TState::Done;
    b.real = false;
}

void TFlowLayout::takeJobs(int from, int to) const {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        TJob& job = *it->second;
        if (job.first <= to && job.first + job.count - 1 >= from) {
            job.finished.acquire();
            applyJob(job);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void TFlowLayout::ensureDone(int from, int to) const {
    to = std::min(to, int(blocks_.size()) - 1);
    while (from <= to && blocks_[from].state == TState::Done) ++from;
    if (from > to) return;
    QTextBlock block = document()->findBlockByNumber(from);
    int chars = 0;
    if (to - from >= 16) {
        int n = from;
        for (QTextBlock b = block; b.isValid() && n <= to && chars <= kParallelChars; b = b.next(), ++n)
            if (blocks_[n].state != TState::Done) chars += b.length();
    }
    // A long wait is shared with the threads: the paragraphs not handed out yet go to them as
    // well, and those handed out are waited for. A few paragraphs (a page to show) are broken
    // here at once, even when a thread has them too: its first job may still be loading fonts.
    if (chars > kParallelChars) {
        for (int n = from; n <= to && block.isValid();) {
            auto job = makeJob(block, n, to, kJobChars);
            if (!job->items.empty()) submit(job, false);
        }
        takeJobs(from, to);
        block = document()->findBlockByNumber(from);
    }
    for (int n = from; block.isValid() && n <= to; block = block.next(), ++n)
        if (blocks_[n].state != TState::Done) breakHere(block, n);
}

void TFlowLayout::ensureTops(int upTo) const {
    upTo = std::clamp(upTo, 0, int(blocks_.size()));
    if (upTo <= topsValid_) return;
    ensureDone(topsValid_, upTo - 1);
    for (int i = topsValid_; i < upTo; ++i) tops_[i + 1] = tops_[i] + blocks_[i].height;
    topsValid_ = upTo;
}

// --- background ------------------------------------------------------------------------------

void TFlowLayout::scheduleFeed() const {
    if (feedQueued_) return;
    feedQueued_ = true;
    QMetaObject::invokeMethod(
        const_cast<TFlowLayout*>(this),
        [this] {
            feedQueued_ = false;
            feed();
        },
        Qt::QueuedConnection);
}

void TFlowLayout::feed() const {
    handOut();
    // paragraphs laid out here while handing out (their formats differ within them) are
    // ready too: whoever waits for lines goes on with them
    emit const_cast<TFlowLayout*>(this)->LinesReady();
}

void TFlowLayout::handOut() const {
    // a document being loaded has no width yet: it is laid out once it has
    if (document()->pageSize().isNull()) return;
    const int size = int(blocks_.size());
    int number = feedFrom_;
    while (number < size && blocks_[number].state != TState::Dirty) ++number;
    feedFrom_ = number;
    if (number >= size) return;
    QTextBlock block = document()->findBlockByNumber(number);
    // little to do: done here at once rather than waited for
    int chars = 0;
    for (QTextBlock b = block; b.isValid() && chars < kJobChars; b = b.next()) chars += b.length();
    if (chars < kJobChars) {
        ensureDone(number, size - 1);
        feedFrom_ = size;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const std::size_t maxJobs = 3 * std::size_t(pool_.maxThreadCount());
    while (jobs_.size() < maxJobs && number < size && block.isValid()) {
        if (clock.elapsed() >= kFeedMs) {
            scheduleFeed();
            break;
        }
        auto job = makeJob(block, number, size - 1, kJobChars);
        if (job->items.empty()) continue;
        submit(job, true);
    }
    feedFrom_ = number;  // those before it are handed out or laid out
}

void TFlowLayout::run(TJob& job, bool otherThread) {
    if (job.load) {
        const QFont font = otherThread ? ownFont(job.font, job.device) : job.font;
        TWordBreaker& breaker = TWordBreaker::ForThread(font, job.device);
        QTextOption option = job.option;
        for (TJob::Piece& piece : job.pieces) {
            const QStringView all(piece.text);
            for (qsizetype at = piece.from;;) {
                const QStringView rest = all.sliced(at, piece.to - at);
                qsizetype end = rest.indexOf(u'\n');
                if (end < 0) end = rest.size();
                const qsizetype separator = rest.first(end).indexOf(QChar::ParagraphSeparator);
                if (separator >= 0) end = separator;
                const QString text = rest.first(end).toString();
                if (job.textDirection) {
                    const Qt::LayoutDirection direction = directionOf(text);
                    option.setTextDirection(direction);
                    option.setAlignment(visualAlignment(direction, job.alignment));
                }
                TBlock& out = job.out.emplace_back();
                if (!breaker.Break(text, option, job.width, out.lines, out.height, out.width)) {
                    QTextLayout tl(text, font, job.device);
                    tl.setTextOption(option);
                    BreakLines(tl, job.width, out.lines, out.height, out.width);
                }
                at += end + 1;
                if (at > piece.to) break;
            }
            // the document holds the text: the piece goes as soon as it is broken
            piece.text = QString();
        }
        return;
    }
    job.out.resize(job.items.size());
    std::vector<std::pair<QFont, QFont>> fonts;  // the paragraphs' fonts and this thread's copies
    for (std::size_t i = 0; i < job.items.size(); ++i) {
        TJob::Item& item = job.items[i];
        auto font = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f.first == item.font; });
        if (font == fonts.end())
            font = fonts.insert(fonts.end(), {item.font, otherThread ? ownFont(item.font, job.device) : item.font});
        if (item.alignment) {
            const Qt::LayoutDirection direction = directionOf(item.text);
            item.option.setTextDirection(direction);
            item.option.setAlignment(visualAlignment(direction, item.alignment));
        }
        TBlock& out = job.out[i];
        if (TWordBreaker::ForThread(font->second, job.device).Break(item.text, item.option, job.width, out.lines, out.height, out.width))
            continue;
        QTextLayout tl(item.text, font->second, job.device);
        tl.setTextOption(item.option);
        BreakLines(tl, job.width, out.lines, out.height, out.width);
    }
}

void TFlowLayout::submit(const std::shared_ptr<TJob>& job, bool report) const {
    job->id = nextJob_++;
    jobs_.emplace(job->id, job);
    startJob(job, report);
}

void TFlowLayout::startJob(const std::shared_ptr<TJob>& job, bool report) const {
    auto* self = const_cast<TFlowLayout*>(this);
    pool_.start([self, job, report] {
        run(*job, true);
        job->finished.release();
        if (report) QMetaObject::invokeMethod(self, [self, id = job->id] { self->jobDone(id); }, Qt::QueuedConnection);
    });
}

void TFlowLayout::jobDone(std::uint64_t id) {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) {
        // of a load still going in (events handled meanwhile): applied once it has ended
        for (const std::shared_ptr<TJob>& job : loadJobs_)
            if (job->id == id) job->reported = true;
        return;  // taken by a wait, or dropped by an edit
    }
    const std::shared_ptr<TJob> job = it->second;
    jobs_.erase(it);
    job->finished.acquire();
    applyJob(*job);
    scheduleFeed();
    emit LinesReady();
}

void TFlowLayout::dropJobs(int from, int to) {
    int lowest = INT_MAX;
    int highest = -1;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const int first = it->second->first;
        const int last = first + it->second->count - 1;
        if (last >= from && first <= to) {
            lowest = std::min(lowest, first);
            highest = std::max(highest, last);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    if (lowest == INT_MAX) return;
    // the paragraphs of dropped jobs are handed out again (after a change of the number of
    // paragraphs they may have moved anywhere after it)
    const std::size_t end = to == INT_MAX ? blocks_.size() : std::min(blocks_.size(), std::size_t(highest) + 1);
    for (std::size_t i = std::size_t(lowest); i < end; ++i)
        if (blocks_[i].state == TState::Queued) blocks_[i].state = TState::Dirty;
    feedFrom_ = std::min(feedFrom_, lowest);
}

// --- a plain text being loaded ------------------------------------------------------------

bool TFlowLayout::loadShape(const QTextCharFormat& text, const QTextBlockFormat& paragraph, TLoadShape& shape) const {
    const QTextDocument* doc = document();
    if (doc->pageSize().isNull() || !doc->rootFrame()->childFrames().isEmpty() || doc->documentMargin() != 0) return false;
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    if (root.border() != 0 || root.padding() != 0) return false;
    if (paragraph.hasProperty(QTextFormat::ObjectIndex) || !isFlatParagraph(paragraph)) return false;
    if (text.objectType() != QTextFormat::NoObject || text.verticalAlignment() != QTextCharFormat::AlignNormal) return false;
    shape.width = lineWidth();
    shape.device = paintDevice();
    // as the document keeps the format: resolved against its default font
    if (text.hasProperty(QTextFormat::FontSizeAdjustment)) return false;
    const QFont own = text.font();
    shape.font = own.resolve(doc->defaultFont());
    shape.font.setResolveMask(own.resolveMask());
    // as optionFor and takeForJob give it to a paragraph in this format
    QTextOption o = doc->defaultTextOption();
    Qt::LayoutDirection direction = paragraph.layoutDirection();
    if (direction == Qt::LayoutDirectionAuto) direction = o.textDirection();
    shape.textDirection = direction == Qt::LayoutDirectionAuto;
    if (shape.textDirection) direction = Qt::LeftToRight;  // found from each paragraph's text
    shape.alignment = alignmentOf(paragraph);
    o.setTextDirection(direction);
    o.setAlignment(visualAlignment(direction, shape.alignment));
    if (doc->pageSize().width() < 0) o.setWrapMode(QTextOption::ManualWrap);
    shape.option = o;
    return true;
}

void TFlowLayout::LoadBegins(const QTextCharFormat& text, const QTextBlockFormat& paragraph) {
    loadJobs_.clear();
    loadJob_.reset();
    auto shape = std::make_unique<TLoadShape>();
    load_ = loadShape(text, paragraph, *shape) ? std::move(shape) : nullptr;
}

void TFlowLayout::LoadParagraphs(int firstBlock, int firstPosition, const QString& text, qsizetype from, qsizetype to) {
    Q_UNUSED(firstPosition);
    if (!load_) return;
    if (firstBlock == 0 && (from == to || text[from] == u'\n' || text[from] == QChar::ParagraphSeparator)) {
        // an empty first paragraph has the height of the document's own character format
        if (from == to) return;
        ++from;
        firstBlock = 1;
    }
    if (!loadJob_) {
        loadJob_ = std::make_shared<TJob>();
        TJob& job = *loadJob_;
        job.load = true;
        job.first = firstBlock;
        job.width = load_->width;
        job.device = load_->device;
        job.font = load_->font;
        job.oneFont = true;
        job.option = load_->option;
        job.alignment = load_->alignment;
        job.textDirection = load_->textDirection;
    }
    loadJob_->pieces.push_back({text, from, to});
    loadJob_->chars += int(to - from);
    if (loadJob_->chars < kJobChars) return;
    loadJob_->id = nextJob_++;
    loadJobs_.push_back(loadJob_);
    startJob(loadJob_, true);
    loadJob_.reset();
}

void TFlowLayout::LoadEnds(int paragraphs) {
    std::vector<std::shared_ptr<TJob>> jobs = std::move(loadJobs_);
    loadJobs_.clear();
    std::shared_ptr<TJob> last = std::move(loadJob_);
    loadJob_.reset();
    const std::unique_ptr<TLoadShape> shape = std::move(load_);
    if (!shape || paragraphs < 0 || paragraphs != document()->blockCount() || paragraphs != int(blocks_.size())) return;
    // the width, device and formats may have changed since the jobs went out
    const QTextBlock probe = document()->lastBlock();
    TLoadShape now;
    TJob job;
    prepareJob(job);
    const QTextCharFormat format = probe.begin().atEnd() ? probe.charFormat() : probe.begin().fragment().charFormat();
    if (!loadShape(format, probe.blockFormat(), now) || now.width != shape->width || now.device != shape->device ||
        (job.oneFont ? job.font : now.font) != shape->font || !sameOption(now.option, shape->option) ||
        now.alignment != shape->alignment || now.textDirection != shape->textDirection)
        return;
    if (last) {
        last->id = nextJob_++;
        jobs.push_back(last);
        startJob(last, true);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TJob& j = *jobs[i];
        j.count = (i + 1 < jobs.size() ? jobs[i + 1]->first : paragraphs) - j.first;
        for (int n = j.first; n < j.first + j.count; ++n)
            if (blocks_[n].state == TState::Dirty) blocks_[n].state = TState::Queued;
        jobs_.emplace(j.id, jobs[i]);
        if (j.reported) QMetaObject::invokeMethod(this, [this, id = j.id] { jobDone(id); }, Qt::QueuedConnection);
    }
}

void TFlowLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    Q_UNUSED(charsRemoved);
    const QTextDocument* doc = document();
    const int oldCount = int(blocks_.size());
    const int newCount = doc->blockCount();
    const int last = std::max(0, doc->characterCount() - 1);
    int first = doc->findBlock(std::clamp(from, 0, last)).blockNumber();
    const int lastChanged = doc->findBlock(std::clamp(from + charsAdded, 0, last)).blockNumber();
    int newSpan = lastChanged - first + 1;
    int oldSpan = newSpan + oldCount - newCount;
    // the paragraphs known before the change and after it: the changed ones replaced
    if (first < 0 || newSpan < 1 || oldSpan < 0 || first + oldSpan > oldCount) {
        first = 0;
        oldSpan = oldCount;
        newSpan = newCount;
    }
    // jobs for the changed paragraphs are dropped, and those after them too when the
    // paragraphs were renumbered
    dropJobs(first, newSpan == oldSpan ? first + oldSpan - 1 : INT_MAX);
    fontsKnown_ = false;  // a new format may have come with the change
    // a key typed keeps the paragraphs' count: those after it stay where they are in memory
    if (oldSpan == newSpan) {
        std::fill(blocks_.begin() + first, blocks_.begin() + first + newSpan, TBlock{});
    } else {
        blocks_.erase(blocks_.begin() + first, blocks_.begin() + first + oldSpan);
        blocks_.insert(blocks_.begin() + first, std::size_t(newSpan), TBlock{});
    }
    tops_.resize(std::size_t(newCount) + 1);
    tops_[0] = 0;
    topsValid_ = std::min(topsValid_, first);
    feedFrom_ = std::min(feedFrom_, first);
    // A small change (a key typed) is laid out at once, in the paragraphs' own layouts
    // since it is about to be shown: nothing waits for the other threads for it.
    if (!doc->pageSize().isNull()) {
        int chars = 0;
        QTextBlock b = doc->findBlockByNumber(first);
        for (int n = 0; n < newSpan && b.isValid() && chars < kJobChars; ++n, b = b.next()) chars += b.length();
        if (chars < kJobChars) {
            b = doc->findBlockByNumber(first);
            for (int n = first; n < first + newSpan && b.isValid(); ++n, b = b.next()) layOutHere(b, n);
        }
    }
    scheduleFeed();
}

// --- queries ---------------------------------------------------------------------------------

bool TFlowLayout::IsLaidOut(int blockNumber) const {
    return blockNumber >= 0 && blockNumber < int(blocks_.size()) && blocks_[blockNumber].state == TState::Done;
}

bool TFlowLayout::Busy() const { return !jobs_.empty(); }

double TFlowLayout::BlockTop(int blockNumber) const {
    ensureTops(blockNumber);
    return tops_[std::clamp(blockNumber, 0, topsValid_)];
}

double TFlowLayout::BlockHeight(int blockNumber) const {
    if (blockNumber < 0 || blockNumber >= int(blocks_.size())) return 0;
    ensureDone(blockNumber, blockNumber);
    return blocks_[blockNumber].height;
}

const std::vector<TFlowLayout::TLine>& TFlowLayout::Lines(int blockNumber) const {
    static const std::vector<TLine> none;
    if (blockNumber < 0 || blockNumber >= int(blocks_.size())) return none;
    ensureDone(blockNumber, blockNumber);
    return blocks_[blockNumber].lines;
}

int TFlowLayout::BlockAtY(double y) const {
    const int size = int(blocks_.size());
    if (size == 0) return 0;
    // laid out no further than about twice the way to y
    for (int step = 32; topsValid_ < size && tops_[topsValid_] <= y; step *= 2) ensureTops(topsValid_ + step);
    auto it = std::upper_bound(tops_.begin(), tops_.begin() + topsValid_ + 1, y);
    return std::clamp(int(it - tops_.begin()) - 1, 0, size - 1);
}

int TFlowLayout::LinesBefore(int blockNumber) const {
    blockNumber = std::clamp(blockNumber, 0, int(blocks_.size()));
    ensureDone(0, blockNumber - 1);
    int lines = 0;
    for (int n = 0; n < blockNumber; ++n) lines += std::max<int>(1, int(blocks_[n].lines.size()));
    return lines;
}

double TFlowLayout::Height() const {
    ensureTops(int(blocks_.size()));
    return tops_[topsValid_];
}

QSizeF TFlowLayout::documentSize() const {
    const double height = Height();
    double width = document()->pageSize().width();
    const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
    if (width <= 0 || wrap == QTextOption::NoWrap || wrap == QTextOption::ManualWrap) {
        width = std::max(0.0, width);
        for (const TBlock& b : blocks_) width = std::max(width, double(b.width));
    }
    return {width, height};
}

QRectF TFlowLayout::frameBoundingRect(QTextFrame* frame) const {
    return frame == document()->rootFrame() ? QRectF(QPointF(0, 0), documentSize()) : QRectF();
}

QRectF TFlowLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid() || block.document() != document()) return {};
    const int n = block.blockNumber();
    if (n < 0 || n >= int(blocks_.size())) return {};
    realLayout(block, n);
    const double width = std::max(document()->pageSize().width(), double(blocks_[n].width));
    return QRectF(0, BlockTop(n), width, blocks_[n].height);
}

int TFlowLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    const int size = int(blocks_.size());
    if (size == 0) return -1;
    if (accuracy == Qt::ExactHit && point.y() < 0) return -1;
    const int n = BlockAtY(point.y());
    const QTextBlock block = document()->findBlockByNumber(n);
    QTextLayout* tl = realLayout(block, n);
    const double y = point.y() - tops_[n];
    const TBlock& b = blocks_[n];
    if (accuracy == Qt::ExactHit && y >= b.height) return -1;
    int i = 0;
    while (i + 1 < int(b.lines.size()) && y >= b.lines[std::size_t(i) + 1].top) ++i;
    if (i >= tl->lineCount()) return block.position();
    const QTextLine line = tl->lineAt(i);
    if (accuracy == Qt::ExactHit) {
        const QRectF text = line.naturalTextRect();
        if (point.x() < text.left() || point.x() > text.right()) return -1;
        return block.position() + line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    }
    return block.position() + line.xToCursor(point.x());
}

void TFlowLayout::draw(QPainter* painter, const PaintContext& context) {
    const int size = int(blocks_.size());
    if (size == 0) return;
    const QRectF clip = context.clip;
    int n = clip.isValid() ? BlockAtY(clip.top()) : 0;
    for (QTextBlock block = document()->findBlockByNumber(n); block.isValid() && n < size; block = block.next(), ++n) {
        if (clip.isValid() && BlockTop(n) > clip.bottom()) break;
        QTextLayout* tl = realLayout(block, n);
        const int position = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> ranges;
        for (const Selection& s : context.selections) {
            const int a = s.cursor.selectionStart() - position;
            const int b = s.cursor.selectionEnd() - position;
            if (a < length && b > 0 && b > a) {
                ranges.append({a, b - a, s.format});
            } else if (!s.cursor.hasSelection() && s.format.hasProperty(QTextFormat::FullWidthSelection) &&
                       block.contains(s.cursor.position())) {
                const QTextLine line = tl->lineForTextPosition(s.cursor.position() - position);
                if (line.isValid()) ranges.append({line.textStart(), line.textLength() + 1, s.format});
            }
        }
        painter->setPen(context.palette.color(QPalette::Text));
        tl->draw(painter, QPointF(0, 0), ranges, clip);
        if (context.cursorPosition >= position && context.cursorPosition < position + length)
            tl->drawCursor(painter, QPointF(0, 0), context.cursorPosition - position);
    }
}

} // namespace richview
