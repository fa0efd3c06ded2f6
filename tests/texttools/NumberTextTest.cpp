/*
 * Checks the number and text helpers by comparing their results with tables of literal cases:
 * numbers spelled out in English and Russian, Roman numerals written and read, input checks and
 * word counting. The tests share no state, so they can run in any order. Two go beyond tables: the
 * Roman one feeds the writer's output back to the reader, and the long-text one compares the word
 * counter with a regular-expression split of random strings.
 */
#include "editing/texttools/core/NumberText.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using namespace texttools;

namespace {

// The words are compared whole, including the blank that ends each expected text.
struct Words {
    const char* digits;
    const char* words;
};

// A leading hundred has no "one" before it, while thousand and million keep theirs. Only million
// takes a plural: 5000007 gives "five millions seven ", but 12000 stays "twelve thousand ".
TEST(NumberWords, English) {
    const Words cases[] = {
        {"0", "zero "}, {"15", "fifteen "}, {"10", "ten "}, {"21", "twenty one "}, {"100", "hundred "},
        {"111", "hundred eleven "}, {"1000", "one thousand "}, {"12000", "twelve thousand "},
        {"21000", "twenty one thousand "}, {"100000", "hundred thousand "}, {"1000000", "one million "},
        {"5000007", "five millions seven "}, {"13000000", "thirteen millions "}, {"007", "seven "}, {"000", "zero "},
        {"999999999", "nine hundred ninety nine millions nine hundred ninety nine thousand nine hundred ninety nine "},
    };
    for (const Words& w : cases) EXPECT_EQ(NumberToWordsEnglish(QString::fromUtf8(w.digits)), QString::fromUtf8(w.words)) << w.digits;
}

// Thousands take feminine numerals and units masculine ones, so 101001 has both "одна" and "один".
// An exact 1000 drops its numeral, and only zero is capitalised.
TEST(NumberWords, Russian) {
    const Words cases[] = {
        {"0", "Ноль "}, {"1", "один "}, {"19", "девятнадцать "}, {"45", "сорок пять "}, {"200", "двести "},
        {"1000", "тысяча "}, {"2000", "две тысячи "}, {"5000", "пять тысяч "}, {"11000", "одиннадцать тысяч "},
        {"21000", "двадцать одна тысяча "}, {"101001", "сто одна тысяча один "},
        {"1000000", "один миллион "}, {"2300000", "два миллиона триста тысяч "},
        {"15000000", "пятнадцать миллионов "},
    };
    for (const Words& w : cases) EXPECT_EQ(NumberToWordsRussian(QString::fromUtf8(w.digits)), QString::fromUtf8(w.words)) << w.digits;
}

// The limit is on the value, not the length: 000999999999 passes with twelve digits, while
// 1000000000 fails with ten.
TEST(NumberWords, InputCheck) {
    const struct {
        const char* text;
        NumberCheck check;
    } cases[] = {
        {"999999999", NumberCheck::Ok}, {"000999999999", NumberCheck::Ok}, {"1000000000", NumberCheck::TooLarge},
        {"12345678901", NumberCheck::TooLarge}, {"12a", NumberCheck::NotNumber}, {"-5", NumberCheck::NotNumber},
        {" 5", NumberCheck::NotNumber}, {"1.5", NumberCheck::NotNumber}, {"", NumberCheck::Empty},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNumberText(QString::fromUtf8(c.text)), c.check) << c.text;
}

TEST(RomanNumerals, AllOfOneTo3999GoThereAndBack) {
    for (int n = 1; n <= 3999; ++n) {
        const QString roman = IntToRoman(n);
        ASSERT_EQ(RomanToInt(roman), n) << roman.toStdString();
    }
    EXPECT_EQ(IntToRoman(1994), QStringLiteral("MCMXCIV"));
    EXPECT_EQ(IntToRoman(3999), QStringLiteral("MMMCMXCIX"));
    EXPECT_EQ(IntToRoman(4000), QStringLiteral("MMMM"));
    // Zero and negative numbers have no numeral. QString compares null and empty as equal, so
    // either would pass here.
    EXPECT_EQ(IntToRoman(0), QString());
    EXPECT_EQ(IntToRoman(-7), QString());
}

// What was read before the misfit is kept: IM gives 1, because M cannot follow I, and XIIabc gives
// 12. Lower case is a misfit at once, hence 0 for mmx. Reading is looser than writing, as IIII is
// accepted.
TEST(RomanNumerals, ReadingStopsAtTheFirstMisfit) {
    const struct {
        const char* text;
        long long value;
    } cases[] = {{"MCMXCIV", 1994}, {"IIII", 4}, {"VX", 5}, {"mmx", 0}, {"", 0}, {"XIIabc", 12}, {"IM", 1}, {"MMMM", 4000}};
    for (const auto& c : cases) EXPECT_EQ(RomanToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(RomanNumerals, IntegerReading) {
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {{"1994", true, 1994}, {"-5", true, -5}, {"+7", true, 7}, {"2147483647", true, 2147483647},
                 {"2147483648", false, 0}, {"12a", false, 0}, {" 1", false, 0}, {"", false, 0}, {"-", false, 0},
                 {"99999999999999999999999", false, 0}};
    for (const auto& c : cases) {
        long long v = 0;
        EXPECT_EQ(ParseInteger(QString::fromLatin1(c.text), v), c.ok) << c.text;
        // After a refusal only the result is checked, not what v holds.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The bound is only an upper one: 0 and -3 are accepted, although IntToRoman answers them with an
// empty text.
TEST(RomanNumerals, TheCommandTakesNumbersUpToItsBoundOnly) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"999999", true}, {"4000", true}, {"0", true}, {"-3", true},
                 {"1000000", false}, {"2147483647", false}, {"12a", false}};
    for (const auto& c : cases) {
        long long v = -1;
        EXPECT_EQ(ParseRomanCandidate(QString::fromLatin1(c.text), v), c.ok) << c.text;
    }
    long long largest = 0;
    ASSERT_TRUE(ParseRomanCandidate(u"999999", largest));
    // With one M per thousand, 999999 takes 999 of them plus CMXCIX, 1005 characters in all.
    EXPECT_LT(IntToRoman(largest).size(), 1100);  // the text stays short enough to lay out at once
}

TEST(WordCount, RunsBetweenBlanks) {
    const struct {
        const char* text;
        int words;
    } cases[] = {{" hello  world ", 2}, {"", 0}, {"a", 1}, {"one\ttwo\r\nthree\nfour", 4}, {"  \r\n\t ", 0},
                 {"a,b;c", 1}, {"слово ещё", 2}};
    for (const auto& c : cases) EXPECT_EQ(CountWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Long texts are counted in blocks of characters: words across a block's edge, blanks at
// its first or last place and a tail shorter than a block count as in a short text.
TEST(WordCount, WordsAcrossTheEdgesOfLongTextsCountOnce) {
    const QString alphabet = QStringLiteral(" \t\r\nab\u0416\u00a0,");  // no-break space is no blank
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int length = 0; length < 80; ++length) {
        for (int round = 0; round < 40; ++round) {
            QString text;
            for (int i = 0; i < length; ++i) text += alphabet[int(random() % alphabet.size())];
            int words = 0;
            // Blanks at either end leave empty pieces, which must be skipped: " a " splits into
            // three pieces but holds one word.
            for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[ \t\r\n]+")), Qt::SkipEmptyParts)) {
                Q_UNUSED(piece);
                ++words;
            }
            ASSERT_EQ(CountWords(text), words) << text.toStdString();
            // the same text not starting at a block's edge in memory
            ASSERT_EQ(CountWords(QStringView(QStringLiteral(" ") + text).mid(1)), words) << text.toStdString();
        }
    }
    // The extremes: one word spanning all blocks, no word at all, and a word starting at every
    // second character.
    EXPECT_EQ(CountWords(QString(100000, u'x')), 1);
    EXPECT_EQ(CountWords(QString(100000, u' ')), 0);
    EXPECT_EQ(CountWords(QStringLiteral("w ").repeated(50000)), 50000);
}

} // namespace
