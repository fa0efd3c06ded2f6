/*
 * Checks the skin file parser, the file reader around it and the colour arithmetic behind hue and
 * brightness shifts. The parser tests start from one well-formed skin held in memory and change a
 * single piece of it, so a failure points at one rule of the format. Refusals are compared by
 * message text, because that text carries the position and the reason. The reader tests put real
 * files in the test program folder, and the shift tests compare exact colours with fixed answers.
 */
#include "TestEnvironment.h"
#include "theme/ColorShift.h"
#include "theme/SkinFile.h"

#include <QDir>
#include <gtest/gtest.h>

using theme::ParseSkin;
using theme::SkinFileError;

namespace {

const QByteArray kGood = "; a comment\r\n"
                         "[Skin]\r\n"
                         "Format=1\r\n"
                         "Name = Sea breeze \r\n"
                         "\r\n"
                         "[Palette]\n"
                         "Window=#102030\n"
                         "WindowText=#ffffff\n"
                         "Base=#000000\n"
                         "Text=#FFEEDD\n"
                         "Button=#203040\n"
                         "ButtonText=#fefefe\n"
                         "Highlight=#ff0000\n"
                         "HighlightedText=#00ff00\n"
                         "Link=#0000ff\n"
                         "[Style]\n"
                         "; kept: a style sheet line, not a comment\n"
                         "QToolBar { background: #102030; }\n";

// kGood with one line replaced.
QByteArray withLine(const QByteArray& from, const QByteArray& to) {
    QByteArray b = kGood;
    // Only the first match is replaced, so the search text has to be long enough to hit the
    // intended line: "#102030" alone also occurs in the style section.
    const qsizetype at = b.indexOf(from);
    EXPECT_GE(at, 0) << from.constData();
    return b.replace(at, from.size(), to);
}

// Turns a refusal into its message. Only SkinFileError is caught, so another exception type still
// fails the calling test, and an accepted skin yields a text that neither holds an expected
// message nor starts with the file name.
std::string errorOf(const QByteArray& bytes) {
    try {
        ParseSkin(bytes, QStringLiteral("t.xskn"));
    } catch (const SkinFileError& e) {
        return e.Message().toStdString();
    }
    return "<accepted>";
}

} // namespace

TEST(SkinFile, GoodFileGivesNameColoursAndStyle) {
    const theme::Skin skin = ParseSkin(kGood);
    EXPECT_EQ(skin.name, QStringLiteral("Sea breeze"));
    EXPECT_EQ(skin.colours.size(), 9u);
    EXPECT_EQ(skin.colours.at(QPalette::Text), QColor(0xff, 0xee, 0xdd));
    EXPECT_EQ(skin.colours.at(QPalette::Link), QColor(0, 0, 0xff));
    // In the style section the leading semicolon is content, while the same character on the first
    // line of the file starts a comment. The final line break is dropped.
    EXPECT_EQ(skin.styleSheet, QStringLiteral("; kept: a style sheet line, not a comment\nQToolBar { background: #102030; }"));
    // The disabled text checked below is the midpoint of Window #102030 and WindowText #ffffff,
    // rounded down per channel: (16 + 255) / 2 = 135 = 0x87, (32 + 255) / 2 = 143 = 0x8f, (48 +
    // 255) / 2 = 151 = 0x97.
    const QPalette p = skin.Palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), QColor(0xff, 0, 0));
    // Disabled text lies between the text and its background.
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), QColor(0x87, 0x8f, 0x97));
}

TEST(SkinFile, StyleSectionIsOptionalAndByteOrderMarkIsSkipped) {
    // Cutting just before [Style] leaves the palette as the last section, and the three leading
    // bytes are the UTF-8 mark, which must not count as text before [Skin].
    QByteArray b = "\xEF\xBB\xBF" + kGood.left(kGood.indexOf("[Style]"));
    const theme::Skin skin = ParseSkin(b);
    EXPECT_EQ(skin.name, QStringLiteral("Sea breeze"));
    EXPECT_TRUE(skin.styleSheet.isEmpty());
}

TEST(SkinFile, EveryMalformedPartIsRefusedWithItsLine) {
    struct Case {
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {QByteArray(), "no [Skin] section"},
        {"Name=x\n", "line 1: text before [Skin]"},
        {withLine("Format=1", "Format=2"), "line 3: unknown format"},
        {withLine("Format=1\r\n", ""), "no Format"},
        {withLine("Name = Sea breeze ", "Name="), "line 4: the name must have 1 to 64"},
        {withLine("Name = Sea breeze ", "Name=" + QByteArray(65, 'n')), "line 4: the name must have"},
        {withLine("Name = Sea breeze ", "Name=a\x01" "b"), "line 4: a control character"},
        {withLine("Name = Sea breeze \r\n", ""), "no Name"},
        {withLine("Format=1\r\n", "Format=1\r\nFormat=1\r\n"), "line 4: Format given twice"},
        {withLine("Format=1", "Author=me"), "line 3: unknown key Author in [Skin]"},
        {withLine("Window=#102030", "Window #102030"), "line 7: a line without \"=\""},
        {withLine("Window=#102030", "Window=#10203"), "line 7: Window is not #RRGGBB"},
        {withLine("Window=#102030", "Window=102030"), "line 7: Window is not #RRGGBB"},
        {withLine("Window=#102030", "Window=#10203g"), "line 7: Window is not #RRGGBB"},
        {withLine("Window=#102030", "Window=#+10203"), "line 7: Window is not #RRGGBB"},
        {withLine("Window=#102030", "Window=red"), "line 7: Window is not #RRGGBB"},
        {withLine("Window=#102030\n", ""), "the palette lacks Window"},
        {withLine("Link=#0000ff", "Link=#0000ff\nLink=#0000ff"), "line 16: Link given twice"},
        {withLine("Link=#0000ff", "Frame=#0000ff"), "line 15: unknown palette role Frame"},
        {withLine("[Palette]\n", ""), "line 6: unknown key Window in [Skin]"},
        {kGood.left(kGood.indexOf("[Palette]")), "no [Palette] section"},
        {withLine("[Palette]", "[Colours]"), "line 6: unexpected section [Colours]"},
        {withLine("[Skin]", "[Skin]\r\n[Skin]"), "line 3: unexpected section [Skin]"},
        {withLine("[Style]", "[Style]\nQWidget { color: #000000; \n"), "\"{\" without \"}\""},
        {withLine("[Style]", "[Style]\n} QWidget {"), "line 17: \"}\" without \"{\""},
        {withLine("[Style]", "[Style]\nQWidget { background: URL(/etc/passwd); }"), "line 17: the style sheet refers to a file"},
        {withLine("[Style]", "[Style]\nQWidget {}\rQMenu {}"), "a bare carriage return"},
        {withLine("[Style]", "[Style]\n" + QByteArray(theme::kMaxStyleSize, ' ')), "the style sheet is larger"},
        {kGood + QByteArray(theme::kMaxFileSize, ' '), "larger than 262144 bytes"},
        {withLine("Sea", QByteArray("S\0a", 3)), "NUL byte"},
        {withLine("Sea", "S\xff\xfe" "a"), "not UTF-8"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.bytes);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got \"" << error << "\"";
        // A search from the end limited to position 0 is a prefix test.
        EXPECT_EQ(error.rfind("t.xskn", 0), 0u) << error;  // the message names the file
    }
}

TEST(SkinFile, MissingEmptyNamedAndFolderPathsAreNoSkin) {
    const QString folder = testsupport::ProgramFolder();
    // The folder itself exists but is not a file, so mere existence of the path is not enough.
    for (const QString& path : {folder + QStringLiteral("none.xskn"), QString(), folder})
        EXPECT_THROW(theme::ReadSkinFile(path), SkinFileError) << path.toStdString();
    // The valid skin alone would load; the padding of kMaxFileSize bytes is what takes it over the
    // limit.
    testsupport::WriteProgramFile(QStringLiteral("big.xskn"), kGood + QByteArray(theme::kMaxFileSize, ';'));
    EXPECT_THROW(theme::ReadSkinFile(folder + QStringLiteral("big.xskn")), SkinFileError);
    testsupport::WriteProgramFile(QStringLiteral("good.xskn"), kGood);
    EXPECT_EQ(theme::ReadSkinFile(folder + QStringLiteral("good.xskn")).name, QStringLiteral("Sea breeze"));
}

TEST(SkinFile, ShippedSkinsAreReadable) {
    const QDir skins(testsupport::BuiltProgramFolder() + QStringLiteral("Skins"));
    const QStringList files = skins.entryList({QStringLiteral("*.xskn"), QStringLiteral("*.mskn")}, QDir::Files);
    // The two named files keep the loop below from passing on an empty or wrong folder.
    EXPECT_TRUE(files.contains(QStringLiteral("cool 21.xskn")));
    EXPECT_TRUE(files.contains(QStringLiteral("Star sky.mskn")));
    for (const QString& f : files) EXPECT_NO_THROW(theme::ReadSkinFile(skins.filePath(f))) << f.toStdString();
}

TEST(ColourShift, KnownAnswers) {
    // Brightness is added to the lightness, the mean of the largest and smallest channel: #800000
    // has 64, plus 64 gives 128, hence 255 and 1 in #ff0101. Results stop at black and white, a
    // hue of 480 equals 120, and a grey has no hue to turn, so 77 leaves #808080 alone.
    struct Case {
        const char* in;
        int hue, brightness;
        const char* out;
    } cases[] = {
        {"#ff0000", 120, 0, "#00ff00"},  {"#ff0000", 240, 0, "#0000ff"}, {"#0000ff", 120, 0, "#ff0000"},
        {"#ff0000", -120, 0, "#0000ff"}, {"#ff0000", 480, 0, "#00ff00"}, {"#ff0000", 360, 0, "#ff0000"},
        {"#808080", 77, 0, "#808080"},   {"#808080", 0, 27, "#9b9b9b"},  {"#404040", 0, -64, "#000000"},
        {"#f0f0f0", 0, 100, "#ffffff"},  {"#000000", 0, 255, "#ffffff"}, {"#800000", 0, 64, "#ff0101"},
        {"#800000", 120, 64, "#01ff01"}, {"#123456", 0, 0, "#123456"},   {"#ff0000", 0, -64, "#7f0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(theme::ShiftColour(QColor(QString::fromLatin1(c.in)), c.hue, c.brightness).name(), QString::fromLatin1(c.out))
            << c.in << " " << c.hue << " " << c.brightness;
}

TEST(ColourShift, PaletteAndStyleSheetFollow) {
    // The two-colour constructor takes the button colour first and the window colour second, so
    // red is expected to turn while the grey window stays.
    QPalette p(QColor(0xff, 0, 0), QColor(0x80, 0x80, 0x80));
    const QPalette turned = theme::ShiftPalette(p, 120, 0);
    EXPECT_EQ(turned.color(QPalette::Active, QPalette::Button), QColor(0, 0xff, 0));
    EXPECT_EQ(turned.color(QPalette::Disabled, QPalette::Window), p.color(QPalette::Disabled, QPalette::Window));
    EXPECT_EQ(theme::ShiftPalette(p, 0, 0), p);

    // The sheet mixes what must change with look-alikes: #abc is a selector's name outside the
    // braces, and #abcdef0 has seven digits, so neither is a colour. The short form #F00 is a
    // colour and comes back with six digits.
    const QString sheet = QStringLiteral("QToolBar#abc { background: #ff0000; color: #F00; border: 1px solid #abcdef0; }");
    EXPECT_EQ(theme::ShiftStyleSheet(sheet, 120, 0),
              QStringLiteral("QToolBar#abc { background: #00ff00; color: #00ff00; border: 1px solid #abcdef0; }"));
    // With both shifts at zero the text comes back untouched, so even #F00 keeps its short
    // spelling.
    EXPECT_EQ(theme::ShiftStyleSheet(sheet, 0, 0), sheet);
}
