/*
 * Builds documents in code, writes them as RTF, reads that into a second document and compares the
 * two through DumpDocument(), so writer and reader are checked against each other. buildFixture()
 * takes one cursor from the top of the document to its end, and the order of its steps matters, as
 * each block goes in where the last step left the cursor. Two tests differ: one searches the RTF
 * for expected pieces, the other inserts RTF at the caret and undoes it.
 */
#include "DocumentDump.h"

#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QBuffer>
#include <QPainter>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace richview;

namespace {

// insertText() uses a given format as it is, so family and size have to be set for each run
// instead of carrying over from the one before.
QTextCharFormat run(const char* family, double size) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromLatin1(family)});
    f.setFontPointSize(size);
    return f;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Two colours in opposite corners make a flipped or mirrored picture show. At 16x12 both blocks
// cover pixel (8, 6), where the red one, painted last, wins.
QImage sampleImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(1, 1, w / 2, h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w / 2, h / 2, QColor(200, 30, 40));
    return image;
}

void insertPicture(TRichDocument& doc, QTextCursor& c, const QImage& image, const char* format, PictureFormat kind,
                   double w, double h) {
    const QByteArray bytes = encoded(image, format);
    // The document gets the pixels decoded from the bytes, not the source image: JPEG is lossy,
    // and a picture read back from RTF is decoded from such bytes too.
    QImage decoded;
    decoded.loadFromData(bytes, format);
    QTextImageFormat f;
    // A BMP is handed over as pixels alone; the other kinds bring their encoded bytes along.
    f.setName(doc.AddPicture(decoded, kind == PictureFormat::Bmp ? QByteArray() : bytes, kind));
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(PicturePropertyFormat, int(kind));
    c.insertImage(f);
}

// A document with every feature the layer keeps.
void buildFixture(TRichDocument& doc) {
    QTextCursor c(doc.Document());
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    centre.setBottomMargin(8);
    c.setBlockFormat(centre);
    QTextCharFormat title = run("Times New Roman", 16);
    title.setFontWeight(QFont::Bold);
    // Braces and the backslash are RTF syntax, so the writer has to escape them here.
    c.insertText(QStringLiteral("Заголовок {главы} \\ 1"), title);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    // Whole pixels convert exactly at 15 twips each (24 is 360), so these lengths can come back
    // without rounding.
    body.setTextIndent(24);
    body.setLeftMargin(10);
    body.setRightMargin(12);
    body.setTopMargin(4);
    body.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    body.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
    c.insertBlock(body);
    c.insertText(QStringLiteral("Обычный текст, "), run("Arial", 10));
    QTextCharFormat f = run("Arial", 10);
    f.setFontItalic(true);
    c.insertText(QStringLiteral("курсив"), f);
    f = run("Arial", 10);
    f.setFontUnderline(true);
    c.insertText(QStringLiteral(" underline"), f);
    f = run("Courier New", 12);
    f.setFontStrikeOut(true);
    c.insertText(QStringLiteral(" strike\tTab"), f);
    f = run("Arial", 10);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("2"), f);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("3"), f);
    f = run("Arial", 10);
    f.setForeground(QColor(255, 0, 0));
    f.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral(" красный на жёлтом"), f);
    c.insertText(QStringLiteral(" Ελληνικά 中文 \U0001F600 €№ hard\u00A0space line\u2028break"), run("Arial", 10));

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("Ссылка: "), run("Arial", 10));
    QTextCharFormat link = run("Arial", 10);
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("http://example.org/путь?a=1&b=2"));
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("пример"), link);
    QTextCharFormat inner = run("Arial", 10);
    inner.setAnchor(true);
    inner.setAnchorHref(QStringLiteral("#mark"));
    c.insertText(QStringLiteral(" to mark"), inner);

    // an empty paragraph, then a checkpoint
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat mark = run("Arial", 10);
    // The name goes on the M alone, because it marks a place and not a stretch of text. The #mark
    // link above points here.
    mark.setAnchorNames({QStringLiteral("mark")});
    c.insertText(QStringLiteral("M"), mark);
    c.insertText(QStringLiteral("ark here"), run("Arial", 10));

    // bullets and numbering
    QTextBlockFormat plain;
    c.insertBlock(plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    QTextList* list = c.createList(bullets);
    c.insertText(QStringLiteral("первый пункт"), run("Arial", 10));
    c.insertBlock(plain);
    list->add(c.block());
    c.insertText(QStringLiteral("второй пункт"), run("Arial", 10));
    c.insertBlock(plain);
    // QTextList::remove() adds the list's indent to the block's own, here 0 + 1, so the indent is
    // set back to 0 before the block is used.
    list->remove(c.block());
    QTextBlockFormat noIndent = c.blockFormat();
    noIndent.setIndent(0);
    c.setBlockFormat(noIndent);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    list = c.createList(numbers);
    c.insertText(QStringLiteral("one"), run("Arial", 10));
    for (const char* item : {"two", "three"}) {
        c.insertBlock(plain);
        list->add(c.block());
        c.insertText(QString::fromLatin1(item), run("Arial", 10));
    }
    c.insertBlock(plain);
    list->remove(c.block());
    noIndent = c.blockFormat();
    noIndent.setIndent(0);
    c.setBlockFormat(noIndent);
    c.insertText(QStringLiteral("Перед таблицей"), run("Arial", 10));

    // a table with widths
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    // RTF stores right edges instead of widths, here 100, 250 and 330 pixels, and the reader has
    // to subtract neighbours to get these three numbers back.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 150),
                                  QTextLength(QTextLength::FixedLength, 80)});
    QTextTable* table = c.insertTable(2, 3, tf);
    const char* cells[2][3] = {{"Имя", "Name", "№"}, {"Иван", "Ivan", "1"}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
            QTextBlockFormat cb;
            cb.setAlignment(col == 2 ? Qt::AlignRight : Qt::AlignLeft);
            cc.setBlockFormat(cb);
            QTextCharFormat cf = run("Arial", 9);
            if (r == 0) cf.setFontWeight(QFont::Bold);
            cc.insertText(QString::fromUtf8(cells[r][col]), cf);
        }
    // a second paragraph in one cell
    QTextCursor cc = table->cellAt(1, 0).lastCursorPosition();
    cc.insertBlock(QTextBlockFormat());
    cc.insertText(QStringLiteral("Петрович"), run("Arial", 9));

    // insertTable() leaves the cursor in the first cell. Going to the end of the last cell and on
    // to the next block reaches the paragraph that follows the table.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.setBlockFormat(plain);
    c.insertText(QStringLiteral("Картинки: "), run("Arial", 10));
    // Shown at twice its pixel size, so the displayed size has to survive apart from the 16x12
    // pixels.
    insertPicture(doc, c, sampleImage(16, 12), "PNG", PictureFormat::Png, 32, 24);
    insertPicture(doc, c, sampleImage(20, 10), "JPEG", PictureFormat::Jpeg, 20, 10);
    insertPicture(doc, c, sampleImage(9, 7), "BMP", PictureFormat::Bmp, 9, 7);

    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(pageBreak);
    c.insertText(QStringLiteral("С новой страницы"), run("Arial", 10));
}

// Equal dumps show that what the dump lists has survived; the second write can also catch
// differences that it doesn't list.
TEST(RtfRoundTrip, EveryFeatureSurvives) {
    TRichDocument doc;
    buildFixture(doc);
    const QByteArray rtf = WriteRtf(doc);
    TRichDocument back;
    ASSERT_TRUE(ReadRtf(back, rtf));
    EXPECT_EQ(DumpDocument(back).toStdString(), DumpDocument(doc).toStdString());
    // and writing again gives the same bytes
    EXPECT_EQ(WriteRtf(back), rtf);
}

TEST(RtfRoundTrip, WriterOutputForm) {
    TRichDocument doc;
    buildFixture(doc);
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\fcharset204"));
    EXPECT_TRUE(rtf.contains("\\'c7\\'e0\\'e3"));       // "Заг" as Windows-1251
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?"));  // a surrogate pair, each half as \u
    EXPECT_TRUE(rtf.contains("\\u20013?"));            // 中
    EXPECT_TRUE(rtf.contains("HYPERLINK \"http://example.org/"));
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(rtf.contains("\\jpegblip"));
    EXPECT_TRUE(rtf.contains("\\trowd"));
    EXPECT_TRUE(rtf.contains("{\\*\\bkmkstart mark}"));
    // char may be signed, and then a byte such as 0xC7 would be negative and pass the comparison
    // without the cast.
    for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);  // 7-bit clean
}

TEST(RtfRoundTrip, SmallDocuments) {
    // The cases differ in their empty paragraphs: "abc\n" is two paragraphs, the second empty, and
    // three breaks alone make four. The reader opens no paragraph after a closing \par, so an
    // empty last one is easily lost.
    struct Case { const char* what; QString text; } cases[] = {
        {"empty", QString()},
        {"one line", QStringLiteral("abc")},
        {"trailing empty paragraph", QStringLiteral("abc\n")},
        {"leading empty paragraphs", QStringLiteral("\n\nabc")},
        {"only breaks", QStringLiteral("\n\n\n")},
    };
    for (const auto& c : cases) {
        TRichDocument doc;
        doc.InsertText(c.text);
        TRichDocument back;
        ASSERT_TRUE(ReadRtf(back, WriteRtf(doc)));
        EXPECT_EQ(DumpDocument(back).toStdString(), DumpDocument(doc).toStdString()) << c.what;
    }
}

TEST(RtfRoundTrip, InsertRtfAtCaretIsOneUndoStep) {
    TRichDocument doc;
    doc.InsertText(QStringLiteral("[]"));
    QTextCursor c = doc.TextCursor();
    c.setPosition(1);
    doc.SetTextCursor(c);
    ASSERT_TRUE(InsertRtf(doc, "{\\rtf1\\ansi {\\b bold} text}"));
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("[bold text]"));
    EXPECT_EQ(doc.UndoAction(), UndoType::Insert);
    // One Undo() takes out both runs, the bold and the plain, and leaves the brackets that were
    // there before.
    doc.Undo();
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("[]"));
    EXPECT_FALSE(InsertRtf(doc, "plain"));
}

} // namespace
