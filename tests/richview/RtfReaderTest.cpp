// RTF written by hand the way other word processors write it.
#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace richview;

namespace {

// Reads into a fresh document. The check is EXPECT_TRUE because ASSERT macros return without a
// value and don't compile in a function that returns a QString.
QString plain(const QByteArray& rtf) {
    TRichDocument doc;
    EXPECT_TRUE(ReadRtf(doc, rtf));
    return doc.GetPlainText();
}

// Format of the character at a position.
QTextCharFormat formatAt(const TRichDocument& doc, int position) {
    QTextCursor c(doc.Document());
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // wanted one: position 0 is read with the cursor at 1.
    c.setPosition(position + 1);
    return c.charFormat();
}

QByteArray hex(const QByteArray& bytes) { return bytes.toHex(); }

TEST(RtfReader, TextAndCodePages) {
    struct Case { const char* what; QByteArray rtf; QString text; } cases[] = {
        {"Cyrillic in \\ansicpg1251",
         "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0\\fs20 "
         "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\'ec\\'e8\\'f0!\\par}",
         QStringLiteral("Привет, мир!")},
        {"Cyrillic in \\u with one fallback", "{\\rtf1\\ansi\\uc1 \\u1055?\\u1088?\\u1080\\'3f\\u1074 ?}",
         QStringLiteral("Прив")},
        {"\\uc2 and \\uc0", "{\\rtf1\\ansi{\\uc2 \\u1040\\'c0\\'c0}{\\uc0 \\u1041}\\u1042?}", QStringLiteral("АБВ")},
        {"negative \\u and a surrogate pair", "{\\rtf1\\ansi\\u-3913?\\u-10179?\\u-8704?}",
         QStringLiteral("\uF0B7\U0001F600")},
        {"fallback skipping stops at a group end", "{\\rtf1\\ansi\\uc3{\\u1044?}x}", QStringLiteral("Дx")},
        {"mixed code pages by font charset",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}{\\f2\\fcharset238 C;}"
         "{\\f3\\fcharset0 D;}{\\f4\\fnil\\cpg866 E;}}\\f0\\'c0\\f1\\'c1\\f2\\'8a\\f3\\'e9\\f4\\'80}",
         QStringLiteral("АΑŠéА")},
        {"document code page without a font", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", QStringLiteral("Аб")},
        {"8-bit bytes taken raw", "{\\rtf1\\ansi\\ansicpg1251 \xC0\xE1}", QStringLiteral("Аб")},
        {"double-byte page", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0x}",
         QStringLiteral("あx")},
        {"special characters",
         "{\\rtf1\\ansi a\\tab b\\line c\\~d\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\{\\}\\\\}",
         QStringLiteral("a\tb\r\nc\u00A0d—–‘’“”•{}\\")},
        {"paragraphs", "{\\rtf1\\ansi one\\par two\\par\\par four}", QStringLiteral("one\r\ntwo\r\n\r\nfour")},
        {"line ends in the source are no text", "{\\rtf1\\ansi on\r\ne\ntwo}", QStringLiteral("onetwo")},
        {"nested groups", "{\\rtf1\\ansi a{\\b b{\\i c}d}e}", QStringLiteral("abcde")},
        {"unknown destinations skipped",
         "{\\rtf1\\ansi{\\*\\unknowndest junk {nested junk}}{\\info{\\title T}{\\author A}}a"
         "{\\*\\generator G;}b{\\header head}{\\footnote note}c}",
         QStringLiteral("abc")},
        {"unknown control words ignored", "{\\rtf1\\ansi \\fakeword123 a\\zz-5 b{\\newthing c}}", QStringLiteral("abc")},
        {"hidden text", "{\\rtf1\\ansi a{\\v hidden}b}", QStringLiteral("ab")},
        {"list text is not content", "{\\rtf1\\ansi{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}item}",
         QStringLiteral("item")},
        {"leading white space", "  \r\n{\\rtf1 x}", QStringLiteral("x")},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(c.rtf).toStdString(), c.text.toStdString()) << c.what;
}

TEST(RtfReader, CharacterFormatting) {
    TRichDocument doc;
    // The empty entry before the first ; of the colour table is number 0, so \cf1 is red and \cb2
    // green. \fs counts half points: 20 is 10 pt.
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
                        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                        "\\f0\\fs20 a{\\b b}{\\i i}{\\ul u}{\\strike s}{\\sub 2}{\\super 3}{\\f1\\fs32 T}"
                        "{\\cf1 r}{\\cb2 g}{\\highlight1 h}{\\b\\b0 n}{\\ul\\ulnone n}}"));
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("abius23Trghnn"));
    const QString text = doc.GetPlainText();
    auto at = [&](QChar ch) { return formatAt(doc, int(text.indexOf(ch))); };
    EXPECT_EQ(at(u'a').fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(at(u'a').fontPointSize(), 10);
    EXPECT_EQ(at(u'b').fontWeight(), QFont::Bold);
    EXPECT_TRUE(at(u'i').fontItalic());
    EXPECT_TRUE(at(u'u').fontUnderline());
    EXPECT_TRUE(at(u's').fontStrikeOut());
    EXPECT_EQ(at(u'2').verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(at(u'3').verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(at(u'T').fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(at(u'T').fontPointSize(), 16);
    EXPECT_EQ(at(u'r').foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(at(u'g').background().color(), QColor(0, 128, 0));
    EXPECT_EQ(at(u'h').background().color(), QColor(255, 0, 0));
    EXPECT_NE(at(u'n').fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, int(text.size()) - 1).fontUnderline());
}

TEST(RtfReader, ParagraphFormattingAndStyles) {
    TRichDocument doc;
    // Title carries just \s1, so its centring, space above, bold and size have to come from the
    // style sheet. Lengths are in twips, and the document uses pixels at 96 per inch: 1440 / 96 =
    // 15 twips to a pixel, so \sb240 is 16 and \li600 is 40.
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\sb240\\b\\fs32 Heading 1;}}"
                        "\\pard\\s1 Title\\par"
                        "\\pard\\qj\\fi300\\li600\\ri150\\sa120\\sl360\\slmult1\\tx1500\\tqr\\tx4500 Body\\par"
                        "\\pard\\qr Right\\page Next\\par}"));
    QTextBlock b = doc.Document()->begin();
    EXPECT_EQ(b.text(), QStringLiteral("Title"));
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(b.blockFormat().topMargin(), 16);
    EXPECT_EQ(formatAt(doc, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, 0).fontPointSize(), 16);
    b = b.next();
    const QTextBlockFormat f = b.blockFormat();
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(f.textIndent(), 20);
    EXPECT_EQ(f.leftMargin(), 40);
    EXPECT_EQ(f.rightMargin(), 10);
    EXPECT_EQ(f.bottomMargin(), 8);
    EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // With \slmult1 the \sl value is a multiple of single spacing, which is 240: 360 / 240 gives
    // 150 percent.
    EXPECT_EQ(f.lineHeight(), 150);
    ASSERT_EQ(f.tabPositions().size(), 2);
    EXPECT_EQ(f.tabPositions()[0].position, 100);
    // \tqr applies to the \tx that follows it, so the stop at 4500 is the right-aligned one.
    EXPECT_EQ(f.tabPositions()[1].type, QTextOption::RightTab);
    b = b.next();
    // \page inside a paragraph splits it: the text after the break gets a new block, which carries
    // the page-break property.
    EXPECT_EQ(b.text(), QStringLiteral("Right"));
    b = b.next();
    EXPECT_EQ(b.text(), QStringLiteral("Next"));
    EXPECT_TRUE(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // The closing \par ends the last paragraph and doesn't open an empty one after it.
    EXPECT_FALSE(b.next().isValid());
}

TEST(RtfReader, ListsOldAndNew) {
    TRichDocument doc;
    // \ls leads to a list through the override table: \ls1 to \listid7, whose \levelnfc23 is a
    // bullet, and \ls2 to \listid8, whose \levelnfc0 is decimal. The \listtext groups repeat the
    // marker for readers without list support.
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}"
                        "{\\listlevel\\levelnfc0}\\listid7}{\\list{\\listlevel\\levelnfc0}\\listid8}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
                        "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
                        "{\\listtext\\f1 \\'b7\\tab}\\pard\\ls1 one\\par{\\listtext\\f1 \\'b7\\tab}\\pard\\ls1 two\\par"
                        "\\pard\\ls2 first\\par\\pard\\ls2 second\\par"
                        "\\pard plain\\par"
                        "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\pard{\\*\\pn\\pnlvlblt\\pnf1}old\\par}"));
    QTextBlock b = doc.Document()->begin();
    ASSERT_NE(b.textList(), nullptr);
    EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
    QTextList* bullets = b.textList();
    b = b.next();
    // The same QTextList object, not merely an equal style: paragraphs with one \ls number have to
    // join one list.
    EXPECT_EQ(b.textList(), bullets);
    b = b.next();
    ASSERT_NE(b.textList(), nullptr);
    EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDecimal);
    // itemNumber() counts from 0, so the second item is 1. b itself stays on the first item, hence
    // the two steps that follow.
    EXPECT_EQ(b.textList()->itemNumber(b.next()), 1);
    b = b.next().next();
    EXPECT_EQ(b.text(), QStringLiteral("plain"));
    EXPECT_EQ(b.textList(), nullptr);
    b = b.next();
    EXPECT_EQ(b.text(), QStringLiteral("old"));
    ASSERT_NE(b.textList(), nullptr);
    // The older form describes its bullet in a \pn group beside the paragraph, without a list
    // table, and has to give the same style.
    EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
}

TEST(RtfReader, Table) {
    TRichDocument doc;
    // \cellx gives the right edge of a cell, not its width: 1500 / 15 = 100 for the first column,
    // (4500 - 1500) / 15 = 200 for the second. \trleft-108 adds nothing to the first width. The
    // rows declare two and three cells, and the table takes the larger number.
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}Before\\par"
                        "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10 \\cellx1500\\cellx4500\r\n"
                        "\\pard\\intbl\\'c01\\cell B1\\cell\\row\r\n"
                        "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx6000\r\n"
                        "\\pard\\intbl A2\\par second\\cell\\cell C2\\cell\\row\r\n"
                        "\\pard After\\par}"));
    const QVector<TItemInfo> items = doc.Items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("Before"));
    EXPECT_EQ(items[1].kind, ItemKind::Table);
    EXPECT_EQ(items[2].text, QStringLiteral("After"));
    QTextCursor c(doc.Document());
    c.setPosition(items[1].position + 1);
    QTextTable* table = c.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->format().border(), 1);
    ASSERT_GE(table->format().columnWidthConstraints().size(), 2);
    EXPECT_EQ(table->format().columnWidthConstraints()[0].rawValue(), 100);
    EXPECT_EQ(table->format().columnWidthConstraints()[1].rawValue(), 200);
    // selectedText() gives U+2029 for a paragraph end, so the cell with \par inside reads as A2,
    // U+2029, second.
    auto cellText = [&](int r, int col) {
        QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
        cc.setPosition(table->cellAt(r, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cc.selectedText();
    };
    // \' takes exactly two hex digits: \'c01 is the byte C0, Cyrillic А in code page 1251, and
    // then the digit 1.
    EXPECT_EQ(cellText(0, 0), QStringLiteral("А1"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("B1"));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("A2\u2029second"));
    // \cell straight after \cell is an empty cell that still fills its column, so C2 lands in
    // column 2.
    EXPECT_EQ(cellText(1, 1), QString());
    EXPECT_EQ(cellText(1, 2), QStringLiteral("C2"));
}

TEST(RtfReader, Pictures) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
    }
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "BMP");
    }
    // A BMP file opens with a 14-byte file header that RTF leaves out; the data starts at the info
    // header.
    const QByteArray dib = bmp.mid(14);  // the packed DIB a \dibitmap carries
    // a 2x2 monochrome device bitmap, rows of 2 bytes: 10.. / 01..
    const QByteArray ddb("\x80\x00\x40\x00", 4);
    TRichDocument doc;
    // Six \pict groups give five pictures, because \shppict and \nonshppict offer two forms of one
    // picture. The last has \bin4, so four raw bytes follow instead of hex: the start of a PNG
    // signature, which can't be decoded.
    ASSERT_TRUE(ReadRtf(doc, "{\\rtf1\\ansi a{\\*\\shppict{\\pict\\pngblip\\picw3\\pich2\\picwgoal90\\pichgoal60 " +
                                 hex(png) + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
                                 "b{\\pict\\dibitmap0\\picw3\\pich2 " + hex(dib) + "}"
                                 "c{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel1\\wbmwidthbytes2 " + hex(ddb) + "}"
                                 "d{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750 0102ff}"
                                 "e{\\pict\\pngblip\\bin4 \x89PNG}f}"));
    const QVector<TItemInfo> items = doc.Items();
    QVector<QTextImageFormat> pictures;
    for (const TItemInfo& t : items)
        if (t.kind == ItemKind::Picture) pictures.append(t.format.toImageFormat());
    ASSERT_EQ(pictures.size(), 5);
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("abcdef"));
    // PNG: its own pixels and bytes, shown at the goal size
    EXPECT_EQ(pictures[0].width(), 6);
    // \pichgoal60 / 15 = 4 for an image 2 pixels high: the goal size scales the display and leaves
    // the pixels alone.
    EXPECT_EQ(pictures[0].height(), 4);
    EXPECT_EQ(doc.PictureImage(pictures[0].name()).pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_EQ(doc.PictureData(pictures[0].name()), png);
    // DIB
    EXPECT_EQ(pictures[1].property(PicturePropertyFormat).toInt(), int(PictureFormat::Bmp));
    EXPECT_EQ(doc.PictureImage(pictures[1].name()).size(), QSize(3, 2));
    EXPECT_EQ(doc.PictureImage(pictures[1].name()).pixelColor(2, 1), QColor(10, 200, 30));
    // device bitmap
    const QImage mono = doc.PictureImage(pictures[2].name());
    ASSERT_EQ(mono.size(), QSize(2, 2));
    // A set bit is white: row 0 is 0x80, so pixel 0 is white and pixel 1 black; row 1 is 0x40, the
    // other way round.
    EXPECT_EQ(mono.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(mono.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(mono.pixelColor(1, 1), QColor(Qt::white));
    // a metafile becomes a frame of the same size
    EXPECT_EQ(pictures[3].property(PicturePropertyFormat).toInt(), int(PictureFormat::Frame));
    // The goal size decides: 1500 / 15 = 100 and 750 / 15 = 50. \picw and \pich play no part in
    // it.
    EXPECT_EQ(pictures[3].width(), 100);
    EXPECT_EQ(pictures[3].height(), 50);
    // broken PNG data: a frame too
    EXPECT_EQ(pictures[4].property(PicturePropertyFormat).toInt(), int(PictureFormat::Frame));
}

TEST(RtfReader, HyperlinksAndBookmarks) {
    TRichDocument doc;
    // The doubled backslash is an escaped one in RTF, so the field instruction itself reads \o and
    // \l. The address may stand in a group of its own inside \fldinst or directly in it.
    ASSERT_TRUE(ReadRtf(doc,
                        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}"
                        "See {\\field{\\*\\fldinst{HYPERLINK \"http://example.org/a b\" \\\\o \"tip\"}}"
                        "{\\fldrslt{\\ul\\cf1 the site}}} and "
                        "{\\field{\\*\\fldinst HYPERLINK \\\\l \"part2\"}{\\fldrslt here}}."
                        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\par"
                        "{\\*\\bkmkstart part2}Part{\\*\\bkmkend part2} two}"));
    const QString text = doc.GetPlainText();
    EXPECT_EQ(text, QStringLiteral("See the site and here.7\r\nPart two"));
    const QTextCharFormat site = formatAt(doc, int(text.indexOf(u't')));
    EXPECT_TRUE(site.isAnchor());
    EXPECT_EQ(site.anchorHref(), QStringLiteral("http://example.org/a b"));
    EXPECT_TRUE(site.fontUnderline());
    // \l names a place in the same document, and the link stores it as # plus the name.
    EXPECT_EQ(formatAt(doc, int(text.indexOf(QStringLiteral("here")))).anchorHref(), QStringLiteral("#part2"));
    EXPECT_FALSE(formatAt(doc, int(text.indexOf(QStringLiteral(" and")))).isAnchor());
    // A field that isn't a link still shows its saved result, as ordinary text.
    EXPECT_FALSE(formatAt(doc, int(text.indexOf(u'7'))).isAnchor());
    // A line end is \r\n in the plain text but one position in the document: Part starts at 25 in
    // the text, after one line end, so the checkpoint is at 24.
    EXPECT_EQ(doc.FindCheckpoint(QStringLiteral("part2")), int(text.indexOf(QStringLiteral("Part"))) - 1);
}

TEST(RtfReader, PlainTextOfRtfSource) {
    EXPECT_EQ(RtfToPlainText("{\\rtf1\\ansi a\\par b}"), QStringLiteral("a\r\nb"));
    EXPECT_EQ(RtfToPlainText("not rtf"), QString());
    TRichDocument doc;
    doc.InsertText(QStringLiteral("kept"));
    // Refused input must leave the document as it was.
    EXPECT_FALSE(ReadRtf(doc, "plain text"));
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("kept"));
    // White space may come before the opening brace, but the cut-off {\rt isn't enough.
    EXPECT_TRUE(LooksLikeRtf(" {\\rtf1}"));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

} // namespace
