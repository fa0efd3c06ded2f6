/*
 * Checks the code page conversions of the text tools, the UTF-8 coder behind two of them and the
 * guess of a file's code page. ConvertCodePage() works on strings, so converted bytes are carried
 * as the characters Windows-1251 gives them; most tests therefore turn results back into bytes
 * with text::ToCp1251() before comparing. The expected bytes come from the separate
 * codepages::Encode() or are written out in the test.
 */
#include "editing/texttools/core/CodePageConvert.h"

#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

using namespace texttools;

namespace {

// Takes ints because values such as 0xE0 in braces would be a narrowing error for a signed char.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) b.append(char(v));
    return b;
}

// А to я is one unbroken run of 64 letters in Unicode. Ё and ё lie outside it and are added by
// hand.
QString russianAlphabet() {
    QString s;
    for (char16_t c = u'А'; c <= u'я'; ++c) s += QChar(c);
    return s + QStringLiteral("Ёё");
}

// One target page with its pair of menu codes. In the rows below the way back is the way there
// minus 6, as in 7 and 1 for DOS.
struct RoundTrip {
    const char* name;
    int to;    // conversion code from Windows-1251
    int back;  // conversion code back to Windows-1251
    int page;  // the target page, to check the bytes
    const char* extraLetters;
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, LettersSurviveAndLandOnThePagesOwnBytes) {
    const RoundTrip& p = GetParam();
    const QString letters = russianAlphabet() + QString::fromUtf8(p.extraLetters) + QStringLiteral(" abc 123\r\n");
    // For DOS, the letter А becomes byte 0x80, which appears in this string as Ђ, the Windows-1251
    // character of that byte.
    const QString there = ConvertCodePage(p.to, letters);
    // the Windows-1251 bytes of the result are the target page's bytes of the letters
    EXPECT_EQ(text::ToCp1251(there), codepages::Encode(p.page, letters)) << p.name;
    EXPECT_EQ(ConvertCodePage(p.back, there), letters) << p.name;
}

// The extra letters differ by row because a round trip needs a place for each of them on the
// target page. The name field becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, CodePageRoundTrip,
                         testing::Values(RoundTrip{"dos", 7, 1, 866, "ЄєЇїЎў°№"}, RoundTrip{"koi8r", 8, 2, 20866, "°"},
                                         RoundTrip{"iso", 9, 3, 28595, "ЂђЃѓЉљЊњЋћЌќЎўЏџІіЇїЈјЅѕЄє№§"},
                                         RoundTrip{"mac", 10, 4, 10007, "ЂђЃѓЉљЊњЋћЌќЎўЏџІіЇїЈјЅѕЄє№§©®™«»…–—"},
                                         RoundTrip{"koi8u", 11, 5, 21866, "ІіЇїЄєҐґ"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageTables, EveryByteHasAnEntryAndAsciiStays) {
    const QByteArray ascii = QByteArray("Hello, world! 0123456789 {}[]\r\n\t");
    for (int code = kFirstConversion; code <= kLastConversion; ++code) {
        // The two UTF-8 directions are left out; the loop is about the table conversions.
        if (code == kUtf8ToWin || code == 12) continue;
        EXPECT_EQ(ConvertCodePage(code, QString::fromLatin1(ascii)), QString::fromLatin1(ascii)) << code;
    }
}

TEST(CodePageTables, FixedSubstitutesOfTheDosTables) {
    struct Case {
        CodeTable table;
        int from, to;
    } cases[] = {
        {CodeTable::Win1251ToDos866, 0x85, 0x3A}, {CodeTable::Win1251ToDos866, 0x95, 0x07},
        {CodeTable::Win1251ToDos866, 0x99, 0x54}, {CodeTable::Win1251ToDos866, 0xA9, 0x63},
        {CodeTable::Win1251ToDos866, 0xB5, 0xE7}, {CodeTable::Win1251ToDos866, 0xA8, 0xF0},
        {CodeTable::Win1251ToDos866, 0xB0, 0xF8}, {CodeTable::Dos866ToWin1251, 0xC4, 0x2D},
        {CodeTable::Dos866ToWin1251, 0xC9, 0xE3}, {CodeTable::Dos866ToWin1251, 0xF9, 0x95},
        {CodeTable::Dos866ToWin1251, 0xF0, 0xA8}, {CodeTable::Koi8RToDos866, 0x9D, 0xF8},
        {CodeTable::Koi8RToDos866, 0xBF, 0xFD}, {CodeTable::Koi8RToDos866, 0xE1, 0x80},
    };
    // A table covers only the upper half of the bytes, so the index is the byte minus 0x80: 0x85
    // is read at index 5 and must give 0x3A.
    for (const Case& c : cases) EXPECT_EQ(Table(c.table)[c.from - 0x80], c.to) << std::hex << c.from;
}

TEST(CodePageConversions, DirectionsOfTheMenu) {
    // DOS 866 -> WIN-1251 of 0x80 0xA0 0xE0 0xF0 and a box character
    EXPECT_EQ(ConvertCodePage(1, text::FromCp1251(bytes({0x80, 0xA0, 0xE0, 0xF0, 0xC4}))), QStringLiteral("АарЁ-"));
    // KOI8-R goes through code page 866: superscript two ends as the degree sign
    EXPECT_EQ(ConvertCodePage(2, text::FromCp1251(bytes({0xE1, 0x9D}))), QStringLiteral("А°"));
    EXPECT_EQ(text::ToCp1251(ConvertCodePage(11, QStringLiteral("Ёё"))), bytes({0xB3, 0xA3}));
    // Ж is U+0416, in UTF-8 the bytes 0xD0 0x96; the result has one character for each of them.
    EXPECT_EQ(text::ToCp1251(ConvertCodePage(12, QStringLiteral("Ж"))), bytes({0xD0, 0x96}));
    EXPECT_EQ(ConvertCodePage(6, text::FromCp1251(bytes({0xD0, 0x96}))), QStringLiteral("Ж"));
    // missing characters become look-alikes or "?"
    EXPECT_EQ(ConvertCodePage(9, QStringLiteral("„…™«")), text::FromCp1251("\":T<"));
    // A code outside the known range returns the text unchanged.
    EXPECT_EQ(ConvertCodePage(99, QStringLiteral("x")), QStringLiteral("x"));
}

TEST(CodePageConversions, ProgressEveryThousandBytes) {
    std::vector<int> seen;
    const QByteArray text(2500, char(0xE0));
    // The callback is expected after each full thousand and not at the end: 2500 bytes report 1000
    // and 2000, and the single byte further down reports nothing.
    const QByteArray out = ApplyTable(CodeTable::Win1251ToDos866, text, [&](int pos, int len) {
        EXPECT_EQ(len, 2500);
        seen.push_back(pos);
    });
    EXPECT_EQ(seen, (std::vector<int>{1000, 2000}));
    EXPECT_EQ(out, QByteArray(2500, char(0xA0)));
    seen.clear();
    ApplyTable(CodeTable::Win1251ToDos866, "a", [&](int pos, int) { seen.push_back(pos); });
    EXPECT_TRUE(seen.empty());
}

// The coder works on single UTF-16 units, so its results differ from standard UTF-8 outside the
// basic plane: the emoji gives 6 bytes instead of 4. Truncated input is not an error either.
TEST(Utf8Coder, ByTheConversionsRules) {
    EXPECT_EQ(WideToUtf8(u"aЖ€"), bytes({'a', 0xD0, 0x96, 0xE2, 0x82, 0xAC}));
    // a surrogate pair is written as two three-byte units
    EXPECT_EQ(WideToUtf8(QString::fromUtf8("😀")).size(), 6);
    EXPECT_EQ(Utf8ToWide(bytes({'a', 0xD0, 0x96, 0xE2, 0x82, 0xAC})), QString::fromUtf8("aЖ€"));
    EXPECT_EQ(Utf8ToWide(bytes({'a', 0xD0})), QStringLiteral("a"));       // lead byte at the end dropped
    // The lead byte contributes 2 and the next byte 2, and 2 * 64 + 2 = 130, which is 0x82.
    EXPECT_EQ(Utf8ToWide(bytes({0xE2, 0x82})), QString(QChar(0x82)));     // two bytes left of three
    EXPECT_EQ(Utf8ToWide({}), QString());
}

// The letter е is 0xA5 in code page 866, 0xC5 in KOI8-R and 0xE5 in Windows-1251, so the last row
// has one letter for each page, and that tie is expected to count as DOS. Input without letters
// counts as DOS too. In those cases the pane first reads "WIN" and changes to "DOS" when
// refreshed.
TEST(CodePageGuess, CountsLettersOfTheFirst4096Bytes) {
    struct Case {
        QByteArray head;
        bool dos;
        const char* pane;
        const char* paneAfterRefresh;
    } cases[] = {
        {QByteArray(), true, "WIN", "DOS"},
        {QByteArray("12345"), true, "WIN", "DOS"},
        {bytes({0xE5, 0xE8, 0xED}), false, "WIN", "WIN"},
        {bytes({0xA5, 0xA8, 0xE5}), true, "WIN", "DOS"},
        {bytes({0xC5, 0xC9, 0xCE, 0xE5}), false, "KOI8", "KOI8"},
        {bytes({0xC5, 0xE5, 0xA5}), true, "WIN", "DOS"},
    };
    for (const Case& c : cases) {
        const CodePageGuess g = GuessCodePage(c.head);
        EXPECT_EQ(g.dos, c.dos) << c.head.toHex().constData();
        EXPECT_EQ(g.pane, QLatin1String(c.pane)) << c.head.toHex().constData();
        EXPECT_EQ(CodePagePaneText(g, u"text"), QLatin1String(c.paneAfterRefresh));
    }
    // only the first 4096 bytes count
    QByteArray big(4096, '1');
    // The digits fill the counted part exactly. If the 5904 bytes after them counted as well, they
    // would make the guess Windows-1251 and dos false.
    big += QByteArray(5904, char(0xE5));
    EXPECT_TRUE(GuessCodePage(big).dos);
}

TEST(CodePageGuess, FilesAndTheRtfPane) {
    QTemporaryDir dir;
    const QString name = dir.filePath("koi.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes({0xC5, 0xC9, 0xCE, 0xCF}));
    // Closing flushes the bytes to disk before the file is read again by name.
    f.close();
    EXPECT_EQ(GuessCodePageOfFile(name).pane, QStringLiteral("KOI8"));
    // A file that cannot be opened is expected to give the same refreshed pane as empty input.
    const CodePageGuess missing = GuessCodePageOfFile(dir.filePath("none.txt"));
    EXPECT_EQ(CodePagePaneText(missing, u""), QStringLiteral("DOS"));
    // Text starting with an RTF header overrides whatever was guessed from the bytes.
    EXPECT_EQ(CodePagePaneText(missing, u"{\\rtf1 x}"), QStringLiteral("RTF(ANSI)"));
    EXPECT_EQ(CodePagePaneWidth(QStringLiteral("RTF(ANSI)")), 65);
    EXPECT_EQ(CodePagePaneWidth(QStringLiteral("KOI8")), 35);
}

TEST(CodePageConversion, CharactersOutsideWindows1251AreNeverNarrowed) {
    const QString han = QStringLiteral("\u4E2D");
    // to UTF-8 as themselves, and back
    const QString utf8 = ConvertCodePage(12, QStringLiteral("Ж") + han + QStringLiteral("x"));
    // The Chinese character is U+4E2D, three bytes in UTF-8: 0xE4 0xB8 0xAD.
    EXPECT_EQ(text::ToCp1251(utf8), bytes({0xD0, 0x96, 0xE4, 0xB8, 0xAD, 'x'}));
    EXPECT_EQ(ConvertCodePage(6, utf8), QStringLiteral("Ж") + han + QStringLiteral("x"));
    // the table conversions leave them where they are
    for (int code = kFirstConversion; code <= kLastConversion; ++code) {
        if (code == 6 || code == 12) continue;
        const QString out = ConvertCodePage(code, QStringLiteral("a") + han + QStringLiteral("b"));
        EXPECT_EQ(out, QStringLiteral("a") + han + QStringLiteral("b")) << code;
    }
    // In one string the letter is converted, Ж going to 0x86 of code page 866, while the character
    // beside it passes through unchanged.
    EXPECT_EQ(ConvertCodePage(7, QStringLiteral("Ж") + han), text::FromCp1251(bytes({0x86})) + han);
}

} // namespace
