#pragma once
// Line breaking of plain paragraphs from the widths of their words. A paragraph of words
// made of letters and digits, separated by spaces, breaks only after its spaces, and its
// lines are as wide as its words and spaces: each word is shaped once per font and thread
// and then only added up, which is many times faster than shaping every paragraph whole.
// Whatever this cannot break exactly as QTextLayout does is left to QTextLayout.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QTextOption>

#include <array>
#include <cstdint>
#include <vector>

class QPaintDevice;
class QTextLayout;

namespace richview {

class TWordBreaker {
public:
    // a line: its first character in the paragraph and its top in the paragraph
    struct TLine {
        int start;
        float top;
    };

    // font: as the layout uses it on the device
    TWordBreaker(const QFont& font, const QPaintDevice* device);

    // The lines of the paragraph and its height and widest line, as QTextLayout breaks it
    // at the width with the option; false when the paragraph needs QTextLayout.
    bool Break(const QString& text, const QTextOption& option, double width, std::vector<TLine>& lines, float& height,
               float& widest);

    // A breaker of the calling thread for the font on the device, kept while the thread lives.
    static TWordBreaker& ForThread(const QFont& font, const QPaintDevice* device);

private:
    // in 1/64 pixel, as the text layout adds widths
    struct TWord {
        std::int32_t width;
        std::int32_t overhang;  // of the last glyph past its advance
    };
    enum Kind : std::uint8_t { Unknown = 0, Letter = 1, Digit = 2, Tail = 4, Other = 8, KernsBefore = 16, KernsAfter = 32 };
    enum Script : std::uint8_t { Common, Latin, Greek, Cyrillic };

    std::uint8_t kindOf(char16_t c);
    static Script scriptOf(char16_t c);
    const TWord& word(const QString& text, int from, int to, Script context);
    static std::int32_t fixed(qreal v);

    QFont font_;
    const QPaintDevice* device_;
    QFontMetricsF metrics_;
    std::int32_t space64_ = 0;
    float lineHeight_ = -1;  // -1: the font's scripts differ in line height; nothing is broken here
    bool spacesAdd_ = false;  // two spaces are as wide as one twice
    std::array<std::uint8_t, 0x530> kinds_{};
    std::array<std::int32_t, 0x530> kernAfter_{};  // before a space, in 1/64 pixel
    QHash<QString, TWord> words_;
};

// The one way a paragraph is broken by the text layout, wherever it is broken: the lines
// follow each other at the font's whole-pixel line spacing.
void BreakLines(QTextLayout& tl, double width, std::vector<TWordBreaker::TLine>& lines, float& height, float& widest);

} // namespace richview
