#include "PlainLoadTap.h"

#include <algorithm>

namespace richview {

namespace {

// The taps of every document; used on the window's thread only.
std::vector<TPlainLoadTap*>& allTaps() {
    static std::vector<TPlainLoadTap*> taps;
    return taps;
}

// A tap may go while its document is filled (a layout replaced at the end of the edit).
bool registered(TPlainLoadTap* tap) {
    const auto& taps = allTaps();
    return std::find(taps.begin(), taps.end(), tap) != taps.end();
}

bool isSeparator(char16_t c) { return c == u'\n' || c == u'\u2029'; }

// Qt's search for a character goes many at a time; the paragraph separator is rare.
int countSeparators(QStringView text) {
    int n = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) ++n;
    if (text.contains(QChar::ParagraphSeparator)) n += int(text.count(QChar::ParagraphSeparator));
    return n;
}

} // namespace

TPlainLoadTap::TPlainLoadTap(QTextDocument* doc) : doc_(doc) { allTaps().push_back(this); }

TPlainLoadTap::~TPlainLoadTap() {
    auto& taps = allTaps();
    taps.erase(std::remove(taps.begin(), taps.end(), this), taps.end());
}

TPlainLoadFeed::TPlainLoadFeed(QTextDocument* doc, const QTextCharFormat& text, const QTextBlockFormat& paragraph) {
    for (TPlainLoadTap* tap : allTaps())
        if (tap->TappedDocument() == doc) taps_.push_back(tap);
    for (TPlainLoadTap* tap : taps_) tap->LoadBegins(text, paragraph);
}

TPlainLoadFeed::~TPlainLoadFeed() {
    if (ended_) return;
    for (TPlainLoadTap* tap : taps_)
        if (registered(tap)) tap->LoadEnds(-1);
}

void TPlainLoadFeed::hand(const QString& text, qsizetype from, qsizetype to, int paragraphs) {
    for (TPlainLoadTap* tap : taps_)
        if (registered(tap)) tap->LoadParagraphs(block_, position_, text, from, to);
    block_ += paragraphs;
    position_ += int(to - from) + 1;
}

void TPlainLoadFeed::Add(const QString& piece) {
    if (taps_.empty() || closed_ || piece.isEmpty()) return;
    const char16_t* s = reinterpret_cast<const char16_t*>(piece.constData());
    const qsizetype n = piece.size();
    qsizetype first = 0;
    while (first < n && !isSeparator(s[first])) ++first;
    if (first == n) {
        open_ += piece;
        return;
    }
    // the paragraph open before this piece ends in it
    const QString head = open_.isEmpty() ? piece.first(first) : open_ + piece.first(first);
    open_.clear();
    hand(head, 0, head.size(), 1);
    qsizetype last = n - 1;
    while (!isSeparator(s[last])) --last;
    if (last > first) {
        const int separators = countSeparators(QStringView(piece).sliced(first + 1, last - first - 1));
        hand(piece, first + 1, last, separators + 1);
    }
    open_ = piece.sliced(last + 1);
}

void TPlainLoadFeed::Close() {
    if (taps_.empty() || closed_) return;
    closed_ = true;
    // the last paragraph, empty after a closing line end
    const QString last = std::move(open_);
    hand(last, 0, last.size(), 1);
}

void TPlainLoadFeed::End() {
    if (taps_.empty() || ended_) return;
    Close();
    ended_ = true;
    for (TPlainLoadTap* tap : taps_)
        if (registered(tap)) tap->LoadEnds(block_);
}

} // namespace richview
