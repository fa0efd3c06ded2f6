/*
 * Checks the Windows-1251 conversions in both directions, the replacement of characters the page
 * lacks, and the case functions built on it.
 */
#include "text/Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, AllBytesRoundTrip) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
    const QString s = text::FromCp1251(all);
    // One character per byte, including 0x98, to which the code page assigns no character. The
    // comparison below also requires that all 256 stay distinguishable.
    ASSERT_EQ(s.size(), 256);
    EXPECT_EQ(text::ToCp1251(s), all);
}

TEST(Cp1251, KnownCharacters) {
    struct Case { unsigned char byte; char16_t ch; } cases[] = {
        {0xC0, u'А'}, {0xFF, u'я'}, {0xA8, u'Ё'}, {0xB8, u'ё'}, {0xB9, u'№'},
        {0x88, u'€'}, {0x96, u'–'}, {0xA5, u'Ґ'}, {0xB4, u'ґ'}, {'A', u'A'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Cp1251ToChar(c.byte).unicode(), c.ch) << int(c.byte);
        unsigned char b = 0;
        ASSERT_TRUE(text::CharToCp1251(QChar(c.ch), b));
        EXPECT_EQ(b, c.byte);
    }
}

TEST(Cp1251, CharactersOutsideBecomeReplacement) {
    EXPECT_EQ(text::ToCp1251(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // The emoji takes two UTF-16 units, yet one "?" is expected for the pair.
    EXPECT_EQ(text::ToCp1251(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
    EXPECT_FALSE(text::FitsCp1251(QStringLiteral("\u00E9")));
    EXPECT_TRUE(text::FitsCp1251(QStringLiteral("Привет, world")));
}

TEST(Cp1251, AnsiCase) {
    EXPECT_EQ(text::AnsiUpperCase(QStringLiteral("привет ёжик abc ґї")), QStringLiteral("ПРИВЕТ ЁЖИК ABC ҐЇ"));
    EXPECT_EQ(text::AnsiLowerCase(QStringLiteral("ПРИВЕТ ЁЖИК ABC ЎІ")), QStringLiteral("привет ёжик abc ўі"));
    // characters outside the code page keep their case
    EXPECT_EQ(text::AnsiUpperCase(QStringLiteral("\u00E9")), QStringLiteral("\u00E9"));
    // Zero means equal, so the comparison must ignore case for Cyrillic letters too.
    EXPECT_EQ(text::AnsiCompareText(QStringLiteral("Файл"), QStringLiteral("фАЙЛ")), 0);
}
