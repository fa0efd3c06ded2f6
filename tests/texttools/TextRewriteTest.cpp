/*
 * Checks the text conversions on plain strings and bytes: letter case, transliteration, keyboard
 * layout, DOS code places, RTF source and duplicate lines. Inputs are UTF-8 literals turned into
 * QString by u and compared with the converted text. The case and layout tests also run some
 * results back the other way, which fixes where a conversion is reversible.
 */
#include "editing/texttools/core/TextRewrite.h"

#include "text/Cp1251.h"

#include <gtest/gtest.h>

using namespace texttools;

namespace {

struct Pair {
    const char* in;
    const char* out;
};

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(TextCase, UpperAndLowerWithYoAndUkrainianLetters) {
    // The pairs are used in both directions, so a left-hand text has to be entirely lower case.
    const Pair upper[] = {{"ёлка ёж", "ЁЛКА ЁЖ"}, {"їжак, ґанок, є, і", "ЇЖАК, ҐАНОК, Є, І"}, {"abc 12 ўз", "ABC 12 ЎЗ"}, {"", ""}};
    for (const Pair& p : upper) {
        EXPECT_EQ(ToUpperCase(u(p.in)), u(p.out)) << p.in;
        EXPECT_EQ(ToLowerCase(u(p.out)), u(p.in)) << p.out;
    }
}

TEST(TextCase, TitleAndInvertedTitle) {
    // A digit does not use up the capital, so "1st" becomes "1St". Underscore, comma and semicolon
    // start a new word, but a tab does not, and letters inside a word are lowered.
    const Pair title[] = {
        {"hello world. new_line", "Hello World. New_Line"},
        {"1st", "1St"},
        {"one\r\ntwo", "One\r\ntwo"},  // a line break is not a separator
        {"ЁЛКА;ёж,їжак", "Ёлка;Ёж,Їжак"},
        {"a\tb", "A\tb"},
        {"", ""},
    };
    for (const Pair& p : title) EXPECT_EQ(ToTitleCase(u(p.in)), u(p.out)) << p.in;
    const Pair inverted[] = {{"Hello World", "hELLO wORLD"}, {"привет мир", "пРИВЕТ мИР"}, {"", ""}};
    for (const Pair& p : inverted) EXPECT_EQ(ToInvertedTitleCase(u(p.in)), u(p.out)) << p.in;
}

TEST(Transliteration, RussianToLatin) {
    // A capital that needs several Latin letters raises just the first, so "Ж" gives "Zh" even
    // among capitals. The hard and soft signs become an apostrophe in either case, and Ukrainian
    // letters stay.
    const Pair cases[] = {
        {"Щука", "Shchuka"}, {"объём", "ob'yom"}, {"ЖЁЛТЫЙ ЧАЙ", "ZhYoLTYY ChAY"}, {"Юля, Эхо!", "Yulya, Ekho!"},
        {"Ъ Ь х ц", "' ' kh ts"}, {"abc Їє 123", "abc Їє 123"},
    };
    for (const Pair& p : cases) EXPECT_EQ(TransliterateCyrillic(u(p.in)), u(p.out)) << p.in;
}

TEST(KeyboardLayout, SwapBothWays) {
    // Capitals on the punctuation keys lose their case: "БХЖЪ" gives the same ",[;]" as "бхжъ".
    // That is why the round trip below runs over lower-case letters.
    const Pair cases[] = {
        {"ghbdtn", "привет"}, {"Руддщ", "Hello"}, {"a\tb", "ф\tи"}, {"Ntcn? 123 @#$%", "Тест? 123 @#$%"},
        {"~`", "Ёё"}, {"{}<:/", "{}<:/"}, {"БХЖЪ", ",[;]"}, {"бхжъ", ",[;]"}, {"Ёё№", "Ёё№"}, {">\"", "ЮЭ"},
    };
    for (const Pair& p : cases) EXPECT_EQ(SwapKeyboardLayout(u(p.in)), u(p.out)) << p.in;
    // every Russian letter typed on the Latin layout comes back
    for (char16_t c = u'а'; c <= u'я'; ++c)
        EXPECT_EQ(SwapLayoutChar(SwapLayoutChar(QChar(c))), QChar(c)) << int(c);
}

TEST(AnsiToAsciiCommand, LettersToDosPlacesAndCarriageReturnsToSpaces) {
    EXPECT_EQ(AnsiToAscii(text::ToCp1251(u("Ёж"))), QByteArray("\xF0\xA6"));
    // Lower-case letters go to two separate blocks: а to п land at A0 to AF, р to я at E0 to EF.
    // The carriage return becomes a space and the line feed stays.
    EXPECT_EQ(AnsiToAscii(text::ToCp1251(u("Ааппрряё\r\nx"))), QByteArray("\x80\xA0\xAF\xAF\xE0\xE0\xEF\xF1 \nx"));
    EXPECT_EQ(AnsiToAscii("\x85\xB0"), QByteArray("\x85\xB0"));
}

TEST(RtfSource, OnlyRtfIsReduced) {
    EXPECT_EQ(RtfSourceToPlainText(QStringLiteral("{\\rtf1\\ansi {\\b bold} text\\par second}")),
              QStringLiteral("bold text\r\nsecond"));
    // One leading space is enough for the text to count as plain and come back unchanged.
    EXPECT_EQ(RtfSourceToPlainText(QStringLiteral(" {\\rtf1 x}")), QStringLiteral(" {\\rtf1 x}"));
    EXPECT_EQ(RtfSourceToPlainText(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(DuplicateLines, FirstOccurrenceStays) {
    // The comparison is case-sensitive, so "A" stays beside "a". An empty line is a line like the
    // others, and its repeat goes too.
    EXPECT_EQ(RemoveDuplicateLines(QStringList{"a", "b", "a", "A", "b", "", ""}), (QStringList{"a", "b", "A", ""}));
    EXPECT_EQ(RemoveDuplicateLines(QStringLiteral("x\r\ny\r\nx\r\nz")), QStringLiteral("x\r\ny\r\nz"));
    // The break in front of a dropped last line goes with it, and a lone "\n" is not turned into
    // "\r\n".
    EXPECT_EQ(RemoveDuplicateLines(QStringLiteral("x\ny\nx")), QStringLiteral("x\ny"));
    EXPECT_EQ(RemoveDuplicateLines(QString()), QString());
}

} // namespace
