#include "richview/PlainText.h"
#include "richview/RichDocument.h"

#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace richview;

namespace {

const QString kSample = QStringLiteral("Привет, мир! Hello\r\nВторая строка ёЁ\r\n\r\nlast");

TEST(PlainTextCodecs, EachEncodingRoundTrips) {
    struct Case { const char* name; int page; bool bom; const char* prefix; } cases[] = {
        {"windows-1251", kAnsi, false, ""},
        {"koi8-r", 20866, false, ""},
        {"koi8-u", 21866, false, ""},
        {"cp866", 866, false, ""},
        {"iso-8859-5", 28595, false, ""},
        {"x-mac-cyrillic", 10007, false, ""},
        {"utf-8", kUtf8, false, ""},
        {"utf-8", kUtf8, true, "\xEF\xBB\xBF"},
        {"utf-16le", kUtf16LE, false, ""},
        {"utf-16le", kUtf16LE, true, "\xFF\xFE"},
        {"utf-16be", kUtf16BE, false, ""},
        {"utf-16be", kUtf16BE, true, "\xFE\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bom ? " with mark" : ""));
        ASSERT_EQ(FindTextCodePage(QString::fromLatin1(c.name)), c.page);
        const QByteArray bytes = EncodeText(kSample, c.page, c.bom);
        EXPECT_TRUE(bytes.startsWith(c.prefix));
        EXPECT_EQ(DecodeText(bytes, c.page), kSample);
        // the empty text
        EXPECT_EQ(DecodeText(EncodeText(QString(), c.page, c.bom), c.page), QString());
        EXPECT_EQ(DecodeText(QByteArray(), c.page), QString());
    }
}

TEST(PlainTextCodecs, Utf16Details) {
    // a mark of the other byte order wins over the page asked for
    EXPECT_EQ(DecodeText(QByteArray("\xFE\xFF\x04\x1F", 4), kUtf16LE), QStringLiteral("П"));
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE\x1F\x04", 4), kUtf16BE), QStringLiteral("П"));
    // an odd last byte is dropped
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE" "A\0B", 5), kUtf16LE), QStringLiteral("A"));
    EXPECT_EQ(DecodeText(QByteArray("A", 1), kUtf16LE), QString());
    // characters outside an 8-bit page become '?'
    EXPECT_EQ(EncodeText(QStringLiteral("a\u4E2Db"), kAnsi, false), QByteArray("a?b"));
}

TEST(PlainTextCodecs, UnicodeTest) {
    struct Case { const char* what; QByteArray bytes; bool unicode; } cases[] = {
        {"empty", QByteArray(), false},
        {"mark FF FE", QByteArray("\xFF\xFE" "a\0", 4), true},
        {"mark FE FF", QByteArray("\xFE\xFF\0a", 4), true},
        {"mark only", QByteArray("\xFF\xFE"), true},
        {"odd size with zero bytes", QByteArray("a\0b\0c", 5), false},
        {"odd size with a mark", QByteArray("\xFF\xFE" "a", 3), false},
        {"zero byte early", QByteArray("a\0b\0", 4), true},
        {"no zero byte", QByteArray("abcd"), false},
        {"zero byte at 501", QByteArray(500, 'x') + QByteArray(1, '\0') + QByteArray(1, 'x'), true},
        {"zero byte after 502", QByteArray(502, 'x') + QByteArray(1, '\0') + QByteArray(1, 'x'), false},
        {"zero in the first two only", QByteArray("\0abc", 4), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUnicodeText(c.bytes, c.bytes.size()), c.unicode) << c.what;
        testsupport::WriteProgramFile(QStringLiteral("u.txt"), c.bytes);
        EXPECT_EQ(IsUnicodeFile(testsupport::ProgramFolder() + QStringLiteral("u.txt")), c.unicode) << c.what;
    }
    EXPECT_FALSE(IsUnicodeFile(testsupport::ProgramFolder() + QStringLiteral("missing.txt")));
}

TEST(PlainTextFiles, SaveWritesCrLfAndLoadReadsParagraphs) {
    TRichDocument doc;
    SetDocumentText(doc, QStringLiteral("one\ntwo\r\nthree\rfour"));
    EXPECT_EQ(doc.ParagraphCount(), 4);
    const QString path = testsupport::ProgramFolder() + QStringLiteral("out.txt");
    ASSERT_TRUE(SaveTextFile(doc, path, kUtf16LE, true));
    EXPECT_EQ(testsupport::ReadProgramFile(QStringLiteral("out.txt")),
              EncodeText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"), kUtf16LE, true));
    TRichDocument back;
    ASSERT_TRUE(LoadTextFile(back, path, kUtf16LE));
    EXPECT_EQ(back.GetPlainText(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    // long paragraphs are kept whole
    SetDocumentText(doc, QString(200, u'ж'));
    ASSERT_TRUE(SaveTextFile(doc, path, kAnsi, false, 80));
    EXPECT_EQ(testsupport::ReadProgramFile(QStringLiteral("out.txt")), QByteArray(200, '\xE6'));
    EXPECT_FALSE(LoadTextFile(back, testsupport::ProgramFolder() + QStringLiteral("none.txt"), kAnsi));
    EXPECT_FALSE(SaveTextFile(doc, testsupport::ProgramFolder() + QStringLiteral("no/such/dir/x.txt"), kAnsi, false));
}

TEST(PlainTextFiles, TablesAndPicturesInText) {
    TRichDocument doc;
    doc.InsertText(QStringLiteral("before"));
    doc.InsertTable(2, 2);
    doc.InsertText(QStringLiteral("a"));
    const QString text = DocumentText(doc);
    EXPECT_TRUE(text.startsWith(QStringLiteral("before\r\na\t\r\n\t"))) << text.toStdString();
}

TEST(HtmlExport, HasTextLinksAndEmbeddedPictures) {
    TRichDocument doc;
    doc.InsertText(QStringLiteral("Текст "));
    doc.InsertHyperlink(QStringLiteral("link"), QStringLiteral("http://example.org/"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
    }
    ASSERT_TRUE(doc.InsertPicture(png));
    const QString html = DocumentHtml(doc, QStringLiteral("T"));
    EXPECT_TRUE(html.contains(QStringLiteral("Текст")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://example.org/\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
    EXPECT_FALSE(html.contains(QStringLiteral("richview-picture:")));
    const QString path = testsupport::ProgramFolder() + QStringLiteral("x.html");
    ASSERT_TRUE(SaveHtmlFile(doc, path));
    EXPECT_TRUE(QString::fromUtf8(testsupport::ReadProgramFile(QStringLiteral("x.html"))).contains(QStringLiteral("Текст")));
}

} // namespace
