/*
 * Checks the markup rules that need no window: the tag palette, the clip lists, colour conversion
 * and the choice of highlighter. Both palette and clip commands yield an Insertion, which pairs
 * the text that replaces the selection with the number of characters the caret steps back from its
 * end. Colours go between HTML text in red, green, blue order and TColor, whose bytes run the
 * other way. The palette table is looked up by button name, so a name must occur once.
 */
#include "editing/markup/MarkupCore.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <set>

using namespace markup;

namespace {
language::TMainFormTexts texts() {
    language::TMainFormTexts t;
    t.LngWab1 = QStringLiteral("Кнопка");
    t.LngWab2 = QStringLiteral("Send");
    t.LngWab3 = QStringLiteral("Clear");
    return t;
}
// Builds the insertion a button would make, with fixed texts, user name and date so that the
// results can be compared literally. The texts are static because their address is handed on.
Insertion tag(const char* button, const QString& selected = {}) {
    static const language::TMainFormTexts t = texts();
    const TagCommand* c = FindTagCommand(QString::fromLatin1(button));
    // The function returns a value, so a fatal ASSERT cannot be used here; a missing button is
    // recorded as a failure and gives an empty insertion.
    EXPECT_NE(c, nullptr) << button;
    if (!c) return {};
    return TagInsertion(*c, selected, {&t, QStringLiteral("ivan"), QStringLiteral("01.02.2027")});
}
} // namespace

TEST(TagPalette, EveryButtonIsOnAKnownPageOnce) {
    const QStringList pages = PaletteTabs();
    ASSERT_EQ(pages.size(), 9);
    std::set<std::string> names;
    for (const TagCommand& c : TagCommands()) {
        EXPECT_TRUE(pages.contains(QString::fromLatin1(c.page))) << c.button;
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate button is caught.
        EXPECT_TRUE(names.insert(c.button).second) << c.button;
    }
    // With the two colour buttons, 56 buttons insert markup.
    EXPECT_EQ(TagCommands().size(), 54u);
}

TEST(TagPalette, InsertionsWrapTheSelectionAndPlaceTheCaret) {
    struct Case {
        const char* button;
        // back is counted from the end of the inserted text. For a wrapped word it is the length
        // of the closing tag, so "</b>" gives 4 and "</textarea>" gives 11. The paragraph button
        // depends on the selection: without one it inserts the opening tag alone and steps back 0,
        // with one it adds "</p>" and steps back 4.
        QString selected, text;
        int back;
    } cases[] = {
        {"SeSkinSpeedButton9", "", "<b></b>", 4},
        {"SeSkinSpeedButton9", "word", "<b>word</b>", 4},
        {"SeSkinSpeedButton16", "x", "<sup>x</sup>", 6},
        {"SeSkinSpeedButton22", "", "<h1></h1>", 5},
        {"SeSkinSpeedButton27", "T", "<h6>T</h6>", 5},
        {"SeSkinSpeedButton18", "", "<p>", 0},
        {"SeSkinSpeedButton18", "word", "<p>word</p>", 4},
        {"SeSkinSpeedButton64", "term", "<dt>term</dt>", 5},
        {"SeSkinSpeedButton58", "", "<p align=\"Justify\">", 0},
        {"SeSkinSpeedButton60", "", "<ol>\n <li></li>\n</ol>", 5},
        {"SeSkinSpeedButton59", "", "<br>", 4},
        {"SeSkinSpeedButton34", "", "<hr>", 0},
        {"SeSkinSpeedButton31", "site", "<a href=\"\">site</a>", 4},
        {"SeSkinSpeedButton67", "a.png", "<img src=\"a.png\" height=\"0\" width=\"0\" alt=\"\" border=\"0\">", 0},
        {"SeSkinSpeedButton68", "note", "<!--note-->", 0},
        {"SeSkinSpeedButton40", "",
         "<table border=\"1\">\n  <tr><td> </td><td> </td></tr>\n  <tr><td> </td><td> </td></tr>\n</table>", 8},
        {"SeSkinSpeedButton35", "", "<input type=\"Button\" value=\"Кнопка\" onclick=\"\">", 0},
        {"SeSkinSpeedButton36", "", "<input type=\"Submit\" name=\"Submit1\" value=\"Send\">", 0},
        {"TeEffectSpeedButton5", "", "<textarea name=\"Memo1\"></textarea>", 11},
        {"SeSkinSpeedButton42", "",
         "<frameset cols=\"*,*\">\n <frame name=\"Frame1\" src=\"\">\n <frame name=\"Frame2\" src=\"\">\n</frameset>", 11},
        {"SeSkinSpeedButton52", "", "<meta name=\"Copyright\" content=\"© 01.02.2027 by ivan\">", 0},
        {"SeSkinSpeedButton53", "", "<meta name=\"Author\" content=\"ivan\">", 0},
    };
    for (const Case& c : cases) {
        const Insertion i = tag(c.button, c.selected);
        EXPECT_EQ(i.text, c.text) << c.button;
        EXPECT_EQ(i.caretBack, c.back) << c.button;
    }
}

TEST(HtmlColors, ToAndFromText) {
    EXPECT_EQ(ColorToHtml(0x0080FF), QStringLiteral("#FF8000"));  // TColor is BGR
    EXPECT_EQ(ColorToHtml(vcl::clBlack, true), QStringLiteral("bg#000000"));
    EXPECT_EQ(HtmlColorToColor(QStringLiteral("#FF8000")), 0x0080FF);
    EXPECT_EQ(HtmlColorToColor(QStringLiteral("00ff00")), 0x00FF00);
    // Too few digits give black without an exception, whereas six characters that are not hex
    // digits throw.
    EXPECT_EQ(HtmlColorToColor(QStringLiteral("#12")), vcl::clBlack);
    EXPECT_THROW(HtmlColorToColor(QStringLiteral("#GG0000")), vcl::Exception);
    // Signs are refused too, although a lenient number parser could read the pairs as +1, +2 and
    // +3.
    EXPECT_THROW(HtmlColorToColor(QStringLiteral("+1+2+3")), vcl::Exception);
    EXPECT_EQ(HtmlColorOrBlack(QStringLiteral("#00FF00")), 0x00FF00);
    EXPECT_EQ(HtmlColorOrBlack(QStringLiteral("orange")), vcl::clBlack);
}

TEST(HtmlColors, SwatchAcceptsOnlyHashAndSixUpperCaseDigits) {
    // Starts at a value that is not the expected colour, so the check below proves that the parser
    // wrote its result.
    vcl::TColor c = -1;
    EXPECT_TRUE(ParseHtmlColor(QStringLiteral("#FF8000"), c));
    EXPECT_EQ(c, 0x0080FF);
    for (const char* bad : {"#ff8000", "#FACADZ", "FF8000", "#FF800", "#FF80000", "#", ""})
        EXPECT_FALSE(ParseHtmlColor(QString::fromLatin1(bad), c)) << bad;
}

TEST(Highlighter, ChosenByExtensionIgnoringCase) {
    using K = synedit::THighlighterKind;
    struct Case {
        const char* name;
        K kind;
    } cases[] = {{"page.XSL", K::Xml}, {"a.xml", K::Xml},  {"b.Config", K::Xml}, {"c.dtd", K::Xml},
                 {"x.targets", K::Xml}, {"page.url", K::Ini}, {"page.htm", K::Html}, {"page.html", K::Html},
                 {"noext", K::Html},   {"x.php", K::Html}};
    // Names without an extension, and extensions outside the XML and INI groups such as php, fall
    // back to Html.
    for (const Case& c : cases) EXPECT_EQ(HighlighterForFile(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(SelectionSuffix, EmptyForNothingSelected) {
    EXPECT_EQ(SelectionLengthSuffix(0), QString());
    EXPECT_EQ(SelectionLengthSuffix(12), QStringLiteral(" [12] "));
}

TEST(Clips, ListsHoldTheirEntries) {
    EXPECT_EQ(ClipTags().size(), 87);
    EXPECT_EQ(ClipAttributes().size(), 117);
    int single = 0;
    // A trailing slash marks a tag that is inserted as a pair; 11 of the 87 entries lack it, which
    // leaves 76 pairs.
    for (const QString& t : ClipTags()) single += t.endsWith(QLatin1Char('/')) ? 0 : 1;
    EXPECT_EQ(single, 11);
}

TEST(Clips, PairedSingleAndAttributeInsertions) {
    Insertion i = ClipTagInsertion(QStringLiteral("A/"), {});
    EXPECT_EQ(i.text, QStringLiteral("<A></A>"));
    EXPECT_EQ(i.caretBack, 4);
    i = ClipTagInsertion(QStringLiteral("BLOCKQUOTE/"), QStringLiteral("q"));
    EXPECT_EQ(i.text, QStringLiteral("<BLOCKQUOTE>q</BLOCKQUOTE>"));
    EXPECT_EQ(i.caretBack, 13);
    // A tag without the slash goes in front of the selection and closes nothing, so the caret
    // stays at the end.
    i = ClipTagInsertion(QStringLiteral("BR"), QStringLiteral("x"));
    EXPECT_EQ(i.text, QStringLiteral("<BR>x"));
    EXPECT_EQ(i.caretBack, 0);
    // Attribute names are written in lower case, and stepping back 1 puts the caret between the
    // quotes.
    i = ClipAttributeInsertion(QStringLiteral("HREF"), {});
    EXPECT_EQ(i.text, QStringLiteral("href=\"\""));
    EXPECT_EQ(i.caretBack, 1);
    i = ClipAttributeInsertion(QStringLiteral("ALT"), QStringLiteral("pic"));
    EXPECT_EQ(i.text, QStringLiteral("alt=\"pic\""));
}
