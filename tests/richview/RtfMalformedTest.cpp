// Bad RTF is read as far as it makes sense, never with a crash or a hang.
#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace richview;

namespace {

// Leaves the result of ReadRtf aside, so the tests see whatever text was read before the input
// went wrong.
QString read(const QByteArray& rtf) {
    TRichDocument doc;
    ReadRtf(doc, rtf);
    return doc.GetPlainText();
}

TEST(RtfMalformed, ReadsWhatItCan) {
    // The expected texts fix how far reading goes. A group closed too early ends the document, so
    // the "c" in "a{b}}c}" is lost. A \bin count beyond the input swallows the rest, while a
    // negative one skips nothing. One hex digit cut off by the end is taken as the value, so \'4
    // gives U+0004, but \'zz loses only the \' and keeps "zz".
    struct Case { const char* what; QByteArray rtf; QString text; } cases[] = {
        {"missing closing braces", "{\\rtf1 {{{abc", QStringLiteral("abc")},
        {"extra closing braces", "{\\rtf1 abc}}}} more", QStringLiteral("abc")},
        {"stray closing brace inside", "{\\rtf1 a{b}}c}", QStringLiteral("ab")},
        {"huge \\bin", "{\\rtf1 a{\\pict\\pngblip\\bin999999999 xx}}", QStringLiteral("a")},
        {"huge \\bin in text", "{\\rtf1 a\\bin99999999999999999999 xyz}", QStringLiteral("a")},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        {"truncated hex", "{\\rtf1 a\\'4", QStringLiteral("a\u0004")},
        {"hex that is none", "{\\rtf1 a\\'zz}", QStringLiteral("azz")},
        {"lone backslash at the end", "{\\rtf1 a\\", QStringLiteral("a")},
        {"overlong control word", "{\\rtf1 a\\" + QByteArray(5000, 'x') + " b}", QStringLiteral("ab")},
        {"huge numbers", "{\\rtf1 \\fs99999999999999\\u99999999 \\uc999999999 a\\f-1 b\\li-99999999999 c}",
         QStringLiteral("abc")},
        {"\\u in the font table", "{\\rtf1{\\fonttbl{\\f0\\u1040?;}}x}", QStringLiteral("x")},
        {"\\par inside the colour table", "{\\rtf1{\\colortbl\\par;\\red300\\green-4;}{\\cf99 x}}",
         QStringLiteral("x")},
        {"empty", "{\\rtf1}", QString()},
        {"bare header", "{\\rtf", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.rtf).toStdString(), c.text.toStdString()) << c.what;
}

TEST(RtfMalformed, DeepNesting) {
    // Deep enough that a reader calling itself once for each open brace would run out of stack.
    // The second input never closes its groups, so the end of the input must unwind them all.
    const int depth = 200000;
    const QByteArray rtf = "{\\rtf1 " + QByteArray(depth, '{') + "\\b x" + QByteArray(depth, '}') + " y}";
    EXPECT_EQ(read(rtf), QStringLiteral("x y"));
    EXPECT_EQ(read("{\\rtf1 " + QByteArray(depth, '{') + "z"), QStringLiteral("z"));
}

TEST(RtfMalformed, TablesGoneWrong) {
    // a row with many more cells than any table should have
    QByteArray wide = "{\\rtf1\\trowd";
    for (int i = 0; i < 1000; ++i) wide += "\\cellx" + QByteArray::number(i * 10);
    wide += "\\pard\\intbl ";
    for (int i = 0; i < 1000; ++i) wide += "c\\cell ";
    wide += "\\row\\pard end}";
    // Only the text after the table is checked, so the reader is free to limit the number of
    // columns.
    EXPECT_TRUE(read(wide).endsWith(QStringLiteral("end")));
    // cells without a row definition start a table of their own
    const QString loose = read("{\\rtf1 a\\cell b\\row c\\nestcell d}");
    // Each letter must survive, but where it lands in the tables is left open.
    for (QChar c : QStringLiteral("abcd")) EXPECT_TRUE(loose.contains(c));
    // unfinished table at the end of the input
    EXPECT_TRUE(read("{\\rtf1\\trowd\\cellx100\\pard\\intbl a\\cell b").contains(u'a'));
    // a picture inside a table and a table inside a field result
    EXPECT_FALSE(read("{\\rtf1\\trowd\\cellx100\\intbl{\\pict\\pngblip 00}\\cell\\row"
                      "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt\\intbl t\\cell\\row}}}")
                     .isNull());
}

TEST(RtfMalformed, BrokenPictures) {
    // Sizes, counts and row widths here disagree with the few data bytes that follow, so a reader
    // that trusted them would allocate far too much or read past the data.
    const QByteArray cases[] = {
        "{\\rtf1{\\pict\\dibitmap0 28000000ffffff7f01000000}}",          // absurd width
        "{\\rtf1{\\pict\\dibitmap0 0c00}}",                              // cut-off core header
        "{\\rtf1{\\pict\\dibitmap0 28000000020000000200000001001800ffffffff}}",  // colour count too big
        "{\\rtf1{\\pict\\wbitmap0\\picw100000\\pich100000\\wbmbitspixel1\\wbmwidthbytes2 00}}",
        "{\\rtf1{\\pict\\wbitmap0\\picw4\\pich4\\wbmbitspixel24\\wbmwidthbytes1 000000}}",
        "{\\rtf1{\\pict\\jpegblip\\picwgoal-5\\pichgoal999999999 ffd8ff}}",
        "{\\rtf1{\\pict\\emfblip\\picw-100\\pich0 0}}",
        "{\\rtf1{\\pict\\pngblip 8950 4e47 0d0a 1a0a 0000 000d 4948 4452 7fff ffff 7fff ffff 0806 0000 00}}",
    };
    for (const QByteArray& rtf : cases) {
        TRichDocument doc;
        // A bad picture does not make the whole read fail, and the document still has at least one
        // item, since even an empty paragraph counts as one.
        EXPECT_TRUE(ReadRtf(doc, rtf)) << rtf.constData();
        const QVector<TItemInfo> items = doc.Items();
        ASSERT_FALSE(items.isEmpty());
    }
}

// Random damage to a real document: every variant is read to its end.
TEST(RtfMalformed, RandomMutations) {
    TRichDocument source;
    ReadRtf(source,
            "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
            "{\\stylesheet{\\s1\\b Head;}}\\pard\\s1 \\'c0\\u1041?{\\b\\cf1 b}\\par"
            "\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\\pard"
            "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt y}}{\\pict\\pngblip 89504e47}\\page z\\par}");
    // The damage is done to the writer's own output, so the mutations start from RTF in the form
    // this program saves.
    const QByteArray base = WriteRtf(source);
    // The fixed seed gives the same 500 variants in each run, so a failure can be repeated.
    QRandomGenerator random(12345);
    const char tokens[] = "{}\\'0a9 -";
    for (int round = 0; round < 500; ++round) {
        QByteArray damaged = base;
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits; ++e) {
            // bounded(n) gives 0 to n - 1 and so needs a non-empty array. Eight edits remove at
            // most 8 * 19 = 152 bytes, so the base text must stay longer than that.
            const int at = random.bounded(int(damaged.size()));
            switch (random.bounded(3)) {
            // sizeof counts the closing zero of the literal; taking 1 off leaves the nine real
            // characters, most of which have a meaning in RTF syntax.
            case 0: damaged[at] = tokens[random.bounded(int(sizeof tokens) - 1)]; break;
            case 1: damaged.remove(at, random.bounded(20)); break;
            // Copies up to 39 bytes from elsewhere in the text, which repeats braces and control
            // words in places where they do not belong.
            default: damaged.insert(at, damaged.mid(random.bounded(int(damaged.size())), random.bounded(40))); break;
            }
        }
        TRichDocument doc;
        ReadRtf(doc, damaged);
        WriteRtf(doc);  // whatever was read can be written again
    }
    // Nothing is compared: the test passes by getting here, with all variants read and written
    // without a crash or a hang.
    SUCCEED();
}

} // namespace
