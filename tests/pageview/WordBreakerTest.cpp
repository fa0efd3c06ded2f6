// The lines of plain paragraphs added up from their words are those QTextLayout breaks.
#include "richview/WordBreaker.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QTextLayout>


using richview::TWordBreaker;

namespace {

// Holds one result of either way of breaking a paragraph, so both can be compared field by field.
struct Broken {
    std::vector<TWordBreaker::TLine> lines;
    float height = 0;
    float widest = 0;
};

// Gives the reference result: a real QTextLayout with the same font, device and options, read out
// through BreakLines into the same line type the breaker fills.
Broken ByTextLayout(const QString& text, const QFont& font, const QPaintDevice* device, const QTextOption& option, double width) {
    // QTextLayout takes a non-const device, so the const is cast away for its constructor.
    QTextLayout tl(text, font, const_cast<QPaintDevice*>(device));
    tl.setTextOption(option);
    Broken out;
    richview::BreakLines(tl, width, out.lines, out.height, out.widest);
    return out;
}

// Paragraphs of words such as text files hold: Latin and Cyrillic words, capitals a font
// kerns with the space before them, numbers after words of either script, sentence marks,
// runs of spaces; and some the breaker must leave to the text layout.
QStringList Paragraphs() {
    const QStringList words = {
        QStringLiteral("дом"),    QStringLiteral("окно"),  QStringLiteral("Ёлка"),   QStringLiteral("человек,"), QStringLiteral("время."),
        QStringLiteral("house"),  QStringLiteral("Table"), QStringLiteral("AVATAR"), QStringLiteral("Louvre!"),  QStringLiteral("Yes?"),
        QStringLiteral("1984"),   QStringLiteral("3.14"),  QStringLiteral("42nd"),   QStringLiteral("x1"),       QStringLiteral("ΑΒΓ"),
        QStringLiteral("fifty"),  QStringLiteral("office"), QStringLiteral("T"),      QStringLiteral("P."),       QStringLiteral("word;"),
        QStringLiteral("жизнь:"), QStringLiteral("straße"), QStringLiteral("Wolf"),   QStringLiteral("VA"),       QStringLiteral("ff"),
    };
    // A fixed seed produces the same paragraphs on each run, so a reported difference can be
    // reproduced.
    QRandomGenerator rng(7);
    QStringList out;
    for (int p = 0; p < 300; ++p) {
        QString text;
        // From 1 to 60 words, which gives single-line paragraphs as well as ones wrapping many
        // times in the narrow widths. About one gap in twelve is a double space.
        const int n = 1 + int(rng.bounded(60));
        for (int i = 0; i < n; ++i) {
            if (i > 0) text += rng.bounded(12) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
            text += words[int(rng.bounded(words.size()))];
        }
        // About one paragraph in ten ends in a space, to cover blanks at the very end of the last
        // line.
        if (rng.bounded(10) == 0) text += QLatin1Char(' ');
        out << text;
    }
    // Cases the random words cannot give: an empty paragraph, nothing but spaces, spaces at the
    // start, one unbroken run of 200 letters, and characters such as hyphens, tabs, ideographs and
    // combining marks.
    out << QString() << QStringLiteral("   ") << QStringLiteral("  leading spaces") << QString(200, QLatin1Char('w'))
        << QStringLiteral("word-with hyphens and/slashes") << QStringLiteral("a\ttab") << QStringLiteral("中文 text")
        << QStringLiteral("(brackets) \"quotes\"") << QStringLiteral("e\u0301 combining");
    return out;
}

} // namespace

// Runs the 309 paragraphs through four widths, two wrap modes and two flag settings, 16
// combinations for each face. The breaker may decline a paragraph, but one it takes must match the
// text layout exactly.
TEST(WordBreaker, BreaksAsTheTextLayoutInEveryFontWidthAndWrapMode) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre are 96 dpi, so point sizes turn into pixels the same way whatever screen
    // the test runs on.
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    const QStringList paragraphs = Paragraphs();
    struct Face {
        const char* family;
        bool bold, italic;
        double points;
    };
    const Face faces[] = {
        {"Liberation Sans", false, false, 10},  {"Liberation Serif", false, true, 12}, {"Liberation Mono", false, false, 10},
        {"DejaVu Sans", true, false, 9},        {"DejaVu Serif", false, true, 14},     {"Liberation Sans Narrow", true, true, 11},
    };
    for (const Face& face : faces) {
        QFont font(QString::fromLatin1(face.family));
        font.setPointSizeF(face.points);
        font.setBold(face.bold);
        font.setItalic(face.italic);
        // Ties the font to the image's resolution, so the breaker and the reference layout measure
        // with the same metrics.
        font = QFont(font, &device);
        // One breaker serves all widths and options of a face, so anything it keeps from one call
        // must not disturb the results of later ones.
        TWordBreaker breaker(font, &device);
        int taken = 0;
        for (const double width : {90.0, 243.3, 480.0, 617.7}) {
            for (const QTextOption::WrapMode wrap : {QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::WordWrap}) {
                for (const QTextOption::Flags flags : {QTextOption::Flags(), QTextOption::Flags(QTextOption::ShowTabsAndSpaces)}) {
                    QTextOption option;
                    option.setWrapMode(wrap);
                    option.setFlags(flags);
                    int differing = 0;
                    for (const QString& p : paragraphs) {
                        Broken fast;
                        // False means the paragraph is left to the text layout, which is a valid
                        // answer, so it is skipped and not counted as a difference.
                        if (!breaker.Break(p, option, width, fast.lines, fast.height, fast.widest)) continue;
                        ++taken;
                        const Broken real = ByTextLayout(p, font, &device, option, width);
                        // Heights and line tops are compared without a tolerance: the sums have to
                        // equal the layout's own values, not just come close. The widest line is
                        // collected but not compared.
                        bool same = fast.lines.size() == real.lines.size() && fast.height == real.height;
                        for (std::size_t i = 0; same && i < fast.lines.size(); ++i)
                            same = fast.lines[i].start == real.lines[i].start && fast.lines[i].top == real.lines[i].top;
                        // The counter rises for each mismatch, yet only the first three print
                        // their text, which keeps the log short when a whole face goes wrong.
                        if (!same && ++differing <= 3)
                            ADD_FAILURE() << face.family << " at " << width << ": \"" << p.left(60).toStdString() << "\" "
                                          << fast.lines.size() << " lines vs " << real.lines.size();
                    }
                    EXPECT_EQ(differing, 0) << face.family << " at " << width;
                }
            }
        }
        // Without this the loop would also pass if the breaker declined everything.
        EXPECT_GT(taken, 0) << face.family;
        // words of letters and digits are added up in every font, not left to the text layout
        std::vector<TWordBreaker::TLine> lines;
        float height = 0, widest = 0;
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        EXPECT_TRUE(breaker.Break(QStringLiteral("Город и река 1984 года, the river and 42 roads."), wrapping, 200, lines, height, widest))
            << face.family;
    }
}

// Checks the refusals: each text or option here must make Break answer false, so that the caller
// falls back on the text layout.
TEST(WordBreaker, LeavesToTheTextLayoutWhatBreaksInsideWordsOrRunsRightToLeft) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    TWordBreaker breaker(QFont(QStringLiteral("DejaVu Sans"), 10), &device);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The call needs these to write into, but only its answer is checked here.
    std::vector<TWordBreaker::TLine> lines;
    float height = 0, widest = 0;
    const struct {
        const char* what;
        QString text;
    } left[] = {
        {"a word longer than the line", QString(400, QLatin1Char('m'))},
        {"a hyphen", QStringLiteral("well-known")},
        {"a slash", QStringLiteral("and/or")},
        {"a tab", QStringLiteral("a\tb")},
        {"a no-break space", QStringLiteral("a\u00A0b")},
        {"ideographs", QStringLiteral("中文")},
        {"a combining mark", QStringLiteral("e\u0301")},
        {"a sentence mark inside a word", QStringLiteral("a.b")},
        {"a line separator", QStringLiteral("a\u2028b")},
    };
    // The short texts fit easily into 300 pixels, so their refusal must come from the characters
    // they hold. Only the run of 400 letters is refused for its width.
    for (const auto& c : left) EXPECT_FALSE(breaker.Break(c.text, wrapping, 300, lines, height, widest)) << c.what;
    // The counterpart to the refusals: ordinary words with a full stop at the end are taken under
    // the same width and wrapping.
    EXPECT_TRUE(breaker.Break(QStringLiteral("plain words."), wrapping, 300, lines, height, widest));
    QTextOption other = wrapping;
    other.setTextDirection(Qt::RightToLeft);
    EXPECT_FALSE(breaker.Break(QStringLiteral("plain words"), other, 300, lines, height, widest));
    // Starting again from the accepted options leaves a single setting changed, so each refusal
    // can be traced to that one setting.
    other = wrapping;
    other.setWrapMode(QTextOption::NoWrap);
    EXPECT_FALSE(breaker.Break(QStringLiteral("plain words"), other, 300, lines, height, widest));
    other = wrapping;
    other.setUseDesignMetrics(true);
    EXPECT_FALSE(breaker.Break(QStringLiteral("plain words"), other, 300, lines, height, widest));
}
