// The wizard's page text byte for byte, its file, and the colour texts.
#include "TestEnvironment.h"

#include "companion/web/WebColors.h"
#include "companion/web/WebPage.h"
#include "text/Cp1251.h"
#include "vcl/SysUtils.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vaskel::web;

namespace {

// Puts CR LF only between the lines, so the expected text never ends in a line end, and then
// converts it from UTF-8 source text to Windows-1251. A Cyrillic letter therefore counts as one
// byte in the comparison.
QByteArray Lines(std::initializer_list<const char*> lines) {
    QStringList l;
    for (const char* s : lines) l << QString::fromUtf8(s);
    return text::ToCp1251(l.join(QStringLiteral("\r\n")));
}

// Empty fields still give a complete page: no title, keyword, description or colour line appears,
// and an empty line stands between the body tags. Nine lines are parted by eight CR LF pairs, with
// none after the last tag.
TEST(WebPage, DefaultsGiveNineLinesInWindows1251WithoutFinalLineEnd) {
    const QByteArray page = WebPageBytes(WebPageFields{});
    // The bytes are spelled out here without Lines, so line ends and leading blanks are checked
    // independently of that helper.
    EXPECT_EQ(page, QByteArray("<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                               "<html>\r\n"
                               "<head>\r\n"
                               " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=windows-1251\">\r\n"
                               "</head>\r\n"
                               "<body>\r\n"
                               "\r\n"
                               "</body>\r\n"
                               "</html>"));
}

// Each case starts from the default fields and changes only what it names, so a difference in the
// page can be traced to those fields. The expected text is always the whole page, which also
// catches a line that appears where it should not.
TEST(WebPage, OptionalLinesAndChoicesStandWhereTheyBelong) {
    const auto base = [] { return WebPageFields{}; };
    struct Case {
        const char* name;
        WebPageFields fields;
        QByteArray expected;
    };
    std::vector<Case> cases;
    {
        WebPageFields f = base();
        // The code is appended directly to the document type, which already ends in "//":
        // "Transitional//" and "RU" give "Transitional//RU".
        f.language = QStringLiteral("RU");
        cases.push_back({"language code follows the identifier", f,
                         Lines({"<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 4.01 Transitional//RU\">", "<html>", "<head>",
                                " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=windows-1251\">",
                                "</head>", "<body>", "", "</body>", "</html>"})});
    }
    {
        WebPageFields f = base();
        // Document types are picked by position, so the order of the list matters. Entry 0 ends in
        // a blank and "//", which is why the expected line reads "HTML 3.2 //EN".
        f.documentType = DocumentTypes().at(0);
        f.characterSet = QStringLiteral("utf-8");
        cases.push_back({"HTML 3.2 and another character set", f,
                         Lines({"<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 3.2 //EN\">", "<html>", "<head>",
                                " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=utf-8\">", "</head>",
                                "<body>", "", "</body>", "</html>"})});
    }
    {
        WebPageFields f = base();
        f.title = QStringLiteral("Моя страница");
        cases.push_back({"a title alone adds only its line", f,
                         Lines({"<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 4.01 Transitional//EN\">", "<html>", "<head>",
                                "<title>Моя страница</title>",
                                " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=windows-1251\">",
                                "</head>", "<body>", "", "</body>", "</html>"})});
    }
    {
        WebPageFields f = base();
        // Clearing this flag is enough to write all five colours with their defaults. With the
        // flag set, as in the cases above, no colour attribute is written at all.
        f.standardColours = false;
        cases.push_back({"own colours: the body line before </head>, in attribute order", f,
                         Lines({"<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 4.01 Transitional//EN\">", "<html>", "<head>",
                                " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=windows-1251\">",
                                "<body text=\"#000000\" link=\"#0000FF\" alink=\"#FF0000\" vlink=\"#7F007F\" "
                                "bgcolor=\"#FFFFFF\">",
                                "</head>", "<body>", "", "</body>", "</html>"})});
    }
    {
        WebPageFields f = base();
        f.title = QStringLiteral("T & \"q\"");
        f.keywords = QStringLiteral("ключ, слово");
        // The "%1" must come out unchanged. If the page were built with chained QString::arg
        // calls, text inserted earlier could be taken for a placeholder by a later call.
        f.description = QStringLiteral("Описание %1");
        f.standardColours = false;
        // A colour field is copied as it stands, not normalised: "#12#34#56" stays in the page
        // although HexColorToColor could read it as a colour, and "red" is accepted too.
        f.textColour = QStringLiteral("#12#34#56");
        f.linkColour = QStringLiteral("red");
        // Index 7 is the last of the eight document types.
        f.documentType = DocumentTypes().at(7);
        cases.push_back({"every line; fields go in as typed", f,
                         Lines({"<!DOCTYPE html PUBLIC\"-//W3C//DTD XHTML 1.1 //EN\">", "<html>", "<head>",
                                "<title>T & \"q\"</title>",
                                " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=windows-1251\">",
                                " <meta name=\"KeyWords\" content=\"ключ, слово\">",
                                " <meta name=\"Description\" content=\"Описание %1\">",
                                "<body text=\"#12#34#56\" link=\"red\" alink=\"#FF0000\" vlink=\"#7F007F\" "
                                "bgcolor=\"#FFFFFF\">",
                                "</head>", "<body>", "", "</body>", "</html>"})});
    }
    // The checks are non-fatal, so one wrong page does not hide the later cases; the case name
    // marks the one that failed.
    for (const Case& c : cases) EXPECT_EQ(WebPageBytes(c.fields), c.expected) << c.name;
}

// The conversion replaces character by character: two characters without a Windows-1251 byte give
// two question marks, so the length of the title is kept.
TEST(WebPage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    WebPageFields f;
    f.title = QStringLiteral("日本");
    EXPECT_TRUE(WebPageBytes(f).contains("<title>?" "?</title>"));
}

// The default document type is an index, while the default character set is a text that must occur
// in its list. Inserting an entry before the default type shifts what that index selects, and a
// changed count has to be followed here.
TEST(WebPage, ListsHoldTheOfferedChoices) {
    EXPECT_EQ(DocumentTypes().size(), 8);
    EXPECT_EQ(DocumentTypes().at(kDefaultDocumentType), QStringLiteral("-//W3C//DTD HTML 4.01 Transitional//"));
    EXPECT_EQ(LanguageCodes(), (QStringList{"EN", "RU", "DU", "FR"}));
    const QStringList sets = CharacterSets();
    EXPECT_EQ(sets.size(), 27);
    EXPECT_EQ(sets.first(), QStringLiteral("big5"));
    EXPECT_EQ(sets.last(), QStringLiteral("windows-874"));
    EXPECT_TRUE(sets.contains(QLatin1String(kDefaultCharacterSet)));
}

// The old file is much longer than the new page: 5000 bytes against 8. Writing without truncating
// would leave 4992 old bytes behind the new text, and the comparison would fail.
TEST(WebPageFile, ReplacesAnExistingFileWithTheBytes) {
    const QString path = testsupport::ProgramFolder() + QStringLiteral("page.html");
    testsupport::WriteProgramFile(QStringLiteral("page.html"), QByteArray(5000, 'x'));
    WriteWebPage(path, "new page");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new page"));
}

// The folder "missing" is never made, so the file cannot be created. Only the start of the message
// is compared, up to the closing quote after the path; what follows is left open.
TEST(WebPageFile, AnUnwritablePlaceRaisesTheFileCreationError) {
    const QString path = testsupport::ProgramFolder() + QStringLiteral("missing/page.html");
    try {
        WriteWebPage(path, "x");
        FAIL() << "no error";
    } catch (const vcl::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\"")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A text that begins with "#" loses every "#" in it, so "#12#34#56" becomes "123456". A text
// without one at the start is returned whole, inner signs included: "12#34" stays as it is.
TEST(WebColors, StripLeadingHash) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"#12#34#56", "123456"}, {"12#34", "12#34"}, {"#", ""}, {"", ""}, {"FF0000", "FF0000"}};
    for (const auto& c : cases) EXPECT_EQ(StripLeadingHash(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

// The colour value holds red in its lowest byte, so the pairs swap ends: "#12#34#56" is first
// reduced to "123456" and then gives 0x563412. Fewer than six digits mean black, as for "#12345",
// and digits after the sixth are ignored, as in "#FFFFFFAA".
TEST(WebColors, HexTextToColourReadsRedGreenBlueIntoTheColourValue) {
    const struct {
        const char* text;
        vcl::TColor colour;
    } cases[] = {
        {"#0000FF", 0xFF0000},   {"#FF0000", 0x0000FF},  {"#12#34#56", 0x563412}, {"12", vcl::clBlack},
        {"#12345", vcl::clBlack}, {"#FFFFFFAA", 0xFFFFFF}, {"7f007f", 0x7F007F},   {"", vcl::clBlack},
    };
    for (const auto& c : cases) EXPECT_EQ(HexColorToColor(QLatin1String(c.text)), c.colour) << c.text;
}

TEST(WebColors, NonHexadecimalTextIsAConversionError) {
    // Each text still has at least six characters after the hash rule, so the black result for
    // short text does not apply. Blanks, signs and an "0x" prefix are refused here, and "ab#cd#ef"
    // keeps its inner signs because it does not start with one.
    for (const char* text : {"#GG0000", "ab#cd#ef", "# 12345", "-12345", "0x1234", "#12345Z"}) {
        try {
            HexColorToColor(QLatin1String(text));
            ADD_FAILURE() << text << " converted";
        } catch (const vcl::Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("is not a valid integer value"))) << e.Message().toStdString();
        }
    }
}

// The reverse of HexColorToColor: the lowest byte is written first, so 0x563412 becomes "#123456".
TEST(WebColors, ColourToHexTextIsUpperCaseRedGreenBlue) {
    EXPECT_EQ(ColorToHexText(0x7F007F), QStringLiteral("#7F007F"));
    EXPECT_EQ(ColorToHexText(vcl::clRed), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHexText(0x563412), QStringLiteral("#123456"));
    EXPECT_EQ(ColorToHexText(vcl::clBlack), QStringLiteral("#000000"));
    // A system colour is written as its current value.
    EXPECT_EQ(ColorToHexText(vcl::clWindow), vcl::ColorToQColor(vcl::clWindow).name().toUpper());
}

} // namespace
