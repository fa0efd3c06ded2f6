#include "richview/WordBreaker.h"

#include <QTextLayout>

#include <cmath>
#include <memory>

namespace richview {

namespace {

// Words a thread keeps per font before it starts afresh: about a megabyte, for each of the
// layout's threads.
constexpr int kMaxWords = 8192;

} // namespace

// The text layout keeps widths in 1/64 pixel and cuts a real width to them.
std::int32_t TWordBreaker::fixed(qreal v) { return std::int32_t(v * 64); }

TWordBreaker::TWordBreaker(const QFont& font, const QPaintDevice* device)
    : font_(font), device_(device), metrics_(font, device) {
    space64_ = fixed(metrics_.horizontalAdvance(QLatin1Char(' ')));
    spacesAdd_ = fixed(metrics_.horizontalAdvance(QStringLiteral("  "))) == 2 * space64_;
    // A line is as high as the highest font of its scripts: one height for all of them, or
    // the text layout breaks the paragraphs.
    float height = -1;
    for (const char16_t sample : {u'a', u'1', u'\u0430', u'\u03B1'}) {
        if (!metrics_.inFont(QChar(sample))) continue;
        QTextLayout tl(QString(QChar(sample)), font, const_cast<QPaintDevice*>(device));
        std::vector<TLine> lines;
        float h = 0, widest = 0;
        BreakLines(tl, 1e6, lines, h, widest);
        if (height >= 0 && h != height) return;
        height = h;
    }
    lineHeight_ = height;
}

TWordBreaker& TWordBreaker::ForThread(const QFont& font, const QPaintDevice* device) {
    struct TKept {
        QFont font;
        const QPaintDevice* device;
        int dpi;
        std::unique_ptr<TWordBreaker> breaker;
    };
    thread_local std::vector<TKept> kept;
    const int dpi = device ? device->logicalDpiX() * 10000 + device->logicalDpiY() : 0;
    for (TKept& k : kept)
        if (k.device == device && k.dpi == dpi && k.font == font) return *k.breaker;
    if (kept.size() >= 8) kept.erase(kept.begin());
    kept.push_back({font, device, dpi, std::make_unique<TWordBreaker>(font, device)});
    return *kept.back().breaker;
}

TWordBreaker::Script TWordBreaker::scriptOf(char16_t c) {
    if (c < 0x0370) return (c >= u'0' && c <= u'9') ? Common : Latin;
    return c < 0x0400 ? Greek : Cyrillic;
}

std::uint8_t TWordBreaker::kindOf(char16_t c) {
    if (c >= kinds_.size()) return Other;
    std::uint8_t& kind = kinds_[c];
    if (kind != Unknown) return kind;
    // Letters and digits do not break between each other; the sentence marks do not break
    // before themselves. Everything else may, and goes to the text layout.
    const QChar ch(c);
    switch (ch.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase: kind = Letter; break;
    default:
        if (c >= u'0' && c <= u'9') kind = Digit;
        else if (QStringView(u".,;:!?").contains(ch)) kind = Tail;
        else kind = Other;
    }
    if (kind != Other && !metrics_.inFont(ch)) kind = Other;  // drawn in another font
    if (kind == Other) return kind;
    // A pair with a space that the font kerns: a character before a space is as wide as
    // the text layout makes it there.
    const std::int32_t alone = fixed(metrics_.horizontalAdvance(ch));
    kernAfter_[c] = fixed(metrics_.horizontalAdvance(QString(ch) + QLatin1Char(' '))) - alone - space64_;
    if (kernAfter_[c] != 0) kind |= KernsAfter;
    if (fixed(metrics_.horizontalAdvance(QLatin1Char(' ') + QString(ch))) != alone + space64_) kind |= KernsBefore;
    return kind;
}

const TWordBreaker::TWord& TWordBreaker::word(const QString& text, int from, int to, Script context) {
    // Digits at a word's start take the script of the text around them, which shapes them.
    const bool digitFirst = scriptOf(text[from].unicode()) == Common;
    QString key;
    if (digitFirst) {
        key.reserve(to - from + 1);
        key.append(QChar(u'0' + context));
        key.append(QStringView(text).mid(from, to - from));
    } else {
        key = QString::fromRawData(text.constData() + from, to - from);
    }
    auto it = words_.constFind(key);
    if (it != words_.constEnd()) return it.value();
    if (words_.size() >= kMaxWords) words_.clear();
    const QString w = text.mid(from, to - from);
    // The word as the text layout shapes it alone: its advance, and how far its last glyph
    // (maybe a ligature of the last characters) reaches past it.
    QTextLayout tl(w, font_, const_cast<QPaintDevice*>(device_));
    tl.beginLayout();
    QTextLine line = tl.createLine();
    line.setLineWidth(1e6);
    const qreal advance = line.horizontalAdvance();
    const std::int32_t overhang = std::max<std::int32_t>(0, fixed(line.naturalTextWidth()) - fixed(advance));
    tl.endLayout();
    qreal width = advance;
    if (digitFirst && context != Common) {
        const QString lead = QString(QChar(context == Latin ? u'a' : context == Greek ? u'\u03B1' : u'\u0430')) + QLatin1Char(' ');
        width = metrics_.horizontalAdvance(lead + w) - metrics_.horizontalAdvance(lead);
    }
    return words_.insert(digitFirst ? key : w, TWord{fixed(width), overhang}).value();
}

bool TWordBreaker::Break(const QString& text, const QTextOption& option, double width, std::vector<TLine>& lines, float& height,
                         float& widest) {
    if (lineHeight_ < 0) return false;
    if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere && option.wrapMode() != QTextOption::WordWrap) return false;
    if (option.textDirection() == Qt::RightToLeft || option.useDesignMetrics()) return false;
    const auto shownOnly = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators | QTextOption::ShowDocumentTerminator;
    if (option.flags() & ~QTextOption::Flags(shownOnly)) return false;

    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const int n = int(text.size());
    // The script that digits at the paragraph's start take: its first letter's.
    Script script = Common;
    for (int i = 0; i < n && script == Common; ++i)
        if (kindOf(s[i]) & Letter) script = scriptOf(s[i]);

    const std::int32_t limit = fixed(width);
    const std::int32_t minBearing = std::abs(fixed(std::min<qreal>(0, metrics_.minRightBearing())));
    lines.clear();
    lines.push_back({0, 0});
    std::int32_t line = 0, wide = 0, lastOverhang = 0;
    bool filled = false;
    int i = 0;
    while (i < n) {
        const int spaceFrom = i;
        while (i < n && s[i] == u' ') ++i;
        const int spaces = i - spaceFrom;
        if (i >= n) break;
        if (spaces > 1 && !spacesAdd_) return false;
        const int from = i;
        std::uint8_t kind = kindOf(s[i]);
        if (!(kind & (Letter | Digit))) return false;
        // a space kerned with the letter after it is left to the text layout
        const std::int32_t spaceWidth = spaces * space64_;
        if (spaces > 0 && (kind & KernsBefore)) return false;
        bool tail = false;
        Script last = (kind & Letter) ? scriptOf(s[from]) : Common;
        while (++i < n && s[i] != u' ') {
            kind = kindOf(s[i]);
            if (kind & Tail) tail = true;
            else if (tail || !(kind & (Letter | Digit))) return false;  // a mark inside a word may break
            if (kind & Letter) last = scriptOf(s[i]);
        }
        const TWord& w = word(text, from, i, script);
        const std::int32_t wordWidth = w.width + (i < n ? kernAfter_[s[i - 1]] : 0);
        if (wordWidth + w.overhang > limit) return false;  // broken inside by the text layout
        if (last != Common) script = last;
        const std::int32_t grown = line + spaceWidth + wordWidth;
        // the last glyph's overhang counts where the line comes near its end
        const bool full = filled && grown + (grown + minBearing > limit ? w.overhang : 0) > limit;
        if (full) {
            wide = std::max(wide, line + lastOverhang);
            lines.push_back({from, float(lines.size()) * lineHeight_});
            line = wordWidth;
        } else {
            line = grown;
        }
        lastOverhang = w.overhang;
        filled = true;
    }
    wide = std::max(wide, line + lastOverhang);
    height = float(lines.size()) * lineHeight_;
    widest = float(wide) / 64;
    return true;
}

void BreakLines(QTextLayout& tl, double width, std::vector<TWordBreaker::TLine>& lines, float& height, float& widest) {
    lines.clear();
    double y = 0;
    double w = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        lines.push_back({line.textStart(), float(y)});
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        w = std::max(w, line.naturalTextWidth());
    }
    tl.endLayout();
    height = float(y);
    widest = float(w);
}

} // namespace richview
