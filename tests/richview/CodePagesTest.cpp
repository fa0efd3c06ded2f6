/*
 * Checks the code page conversions in both directions: bytes to text, text to bytes, and the
 * lookups that turn a name or an RTF charset number into a page number. Known characters pin
 * single places of the tables, and a round trip over all 256 byte values covers the rest of each
 * single-byte page. The tests share only the page list and can run in any order.
 */
#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>

namespace {

// A page belongs here only if it turns every byte into exactly one UTF-16 unit and back; a
// double-byte page would fail the size check of the round trip.
const int kSingleBytePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
                                437, 850, 866, 10000, 10007, 20866, 21866, 28591, 28595};

TEST(CodePages, KnownCharacters) {
    struct Case { int page; unsigned char byte; char16_t ch; } cases[] = {
        {20866, 0xC1, u'а'}, {20866, 0xB3, u'Ё'}, {21866, 0xA4, u'є'}, {21866, 0xAD, u'ґ'},
        {866, 0x80, u'А'}, {866, 0xF1, u'ё'}, {866, 0xFC, u'№'}, {28595, 0xB0, u'А'}, {28595, 0xF0, u'№'},
        {10007, 0x80, u'А'}, {10007, 0xDF, u'я'}, {10007, 0xDD, u'Ё'}, {1252, 0x80, u'€'}, {1250, 0x8A, u'Š'},
        {1253, 0xC1, u'Α'}, {1254, 0xD0, u'Ğ'}, {1255, 0xE0, u'א'}, {1256, 0xC7, u'ا'}, {1257, 0xC0, u'Ą'},
        {1258, 0xC3, u'Ă'}, {874, 0xA1, u'ก'}, {1251, 0xC0, u'А'}, {1251, 0xB9, u'№'},
    };
    for (const auto& c : cases) {
        const QString s = codepages::Decode(c.page, QByteArray(1, char(c.byte)));
        // Must stop the test on failure, since s[0] is read next.
        ASSERT_EQ(s.size(), 1) << c.page;
        EXPECT_EQ(s[0].unicode(), c.ch) << c.page << " " << int(c.byte);
        unsigned char back = 0;
        ASSERT_TRUE(codepages::EncodeChar(c.page, QChar(c.ch), back)) << c.page;
        EXPECT_EQ(back, c.byte) << c.page;
    }
}

TEST(CodePages, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    for (int page : kSingleBytePages) {
        const QString s = codepages::Decode(page, all);
        ASSERT_EQ(s.size(), 256) << page;
        // Bytes with no assigned character count too: 0x98 in page 1251 must still decode to
        // something that encodes back to 0x98.
        EXPECT_EQ(codepages::Encode(page, s), all) << page;
    }
}

TEST(CodePages, Windows1251IsTheTextLayersTable) {
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(codepages::Decode(1251, QByteArray(1, char(b)))[0], text::Cp1251ToChar(static_cast<unsigned char>(b)));
}

TEST(CodePages, MissingCharactersBecomeTheReplacement) {
    EXPECT_EQ(codepages::Encode(20866, QStringLiteral("я€x")), QByteArray("\xD1?x"));
    // The emoji is a surrogate pair, two QChars, yet must give one '?'. The literal is split so
    // that "b" is not read as a further hex digit of \x80.
    EXPECT_EQ(codepages::Encode(866, QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
}

TEST(CodePages, Names) {
    struct Case { const char* name; int page; } cases[] = {
        {"KOI8-R", 20866}, {"koi8_u", 21866}, {"IBM866", 866}, {"cp866", 866}, {"ISO-8859-5", 28595},
        {"x-mac-cyrillic", 10007}, {"windows-1251", 1251}, {"Windows-1252", 1252}, {"UTF-8", 65001},
        {"1250", 1250}, {"no such page", 0}, {"", 0}, {"99999", 0},
    };
    // Case and the choice of '-' or '_' do not matter, and a bare number is accepted only if it is
    // a known page: "1250" gives 1250, "99999" gives 0.
    for (const auto& c : cases) EXPECT_EQ(codepages::FindCodePage(QString::fromLatin1(c.name)), c.page) << c.name;
}

TEST(CodePages, RtfCharsets) {
    EXPECT_EQ(codepages::CodePageOfCharset(204), 1251);
    EXPECT_EQ(codepages::CodePageOfCharset(0), 1252);
    EXPECT_EQ(codepages::CodePageOfCharset(238), 1250);
    // 0 and -1 are different answers, so a caller must not fold them into one "not found" value.
    EXPECT_EQ(codepages::CodePageOfCharset(2), 0);
    EXPECT_EQ(codepages::CodePageOfCharset(1), -1);
    EXPECT_EQ(codepages::CodePageOfCharset(12345), -1);
}

TEST(CodePages, DoubleBytePages) {
    EXPECT_EQ(codepages::Decode(932, QByteArray("\x82\xA0")), QStringLiteral("あ"));
    EXPECT_EQ(codepages::Decode(936, QByteArray("\xC4\xE3")), QStringLiteral("你"));
    EXPECT_EQ(codepages::Encode(936, QStringLiteral("你")), QByteArray("\xC4\xE3"));
    // a cut-off sequence gives a replacement character, not a crash
    EXPECT_FALSE(codepages::Decode(932, QByteArray("\x82")).isNull());
}

} // namespace
