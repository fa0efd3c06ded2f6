#include "richview/PlainLoadTap.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"

#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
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

// UTF-8 validity the plain way, a character at a time: the oracle for the reader's scan.
bool plainUtf8Check(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int more = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
        if (more < 0 || i + more >= bytes.size()) return false;
        char32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// The scan runs over a long text in parallel quarters: a fault or a character cut anywhere,
// at the quarters' seams too, is found, and nothing valid is refused.
TEST(PlainTextCodecs, Utf8ScanAgreesWithACharacterByCharacterCheck) {
    const QByteArray pieces[] = {"a", "ж", "中", "\xF0\x9F\x98\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE0\x80",
                                 "\xF4\x90\x80\x80", "\x80", "\xBF\xBF\xBF\xBF", "\xEF\xBB\xBF", "\xF0\x9F", "\xFF"};
    QRandomGenerator random(15);
    int valid = 0, invalid = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i) {
            // mostly good characters, a bad piece now and then
            const int pick = random.bounded(10) < 8 ? int(random.bounded(4)) : int(random.bounded(int(std::size(pieces))));
            bytes += pieces[pick];
        }
        const bool expected = plainUtf8Check(bytes);
        (expected ? valid : invalid) += 1;
        ASSERT_EQ(IsValidUtf8(bytes), expected) << bytes.toHex().constData();
    }
    EXPECT_GT(valid, 300);
    EXPECT_GT(invalid, 300);
    // a fault at each place of a long text, next to each seam of the quarters
    const QByteArray good = QByteArray("Привет, мир 中文 ").repeated(40);
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray cut = good;
        cut[at] = '\xFF';
        ASSERT_FALSE(IsValidUtf8(cut)) << at;
        ASSERT_EQ(IsValidUtf8(good.first(at)), plainUtf8Check(good.first(at))) << at;
    }
    EXPECT_TRUE(IsValidUtf8(good));
}

// A file of many megabytes is scanned in parts side by side: a character across a seam of
// the parts is whole, a fault next to a seam or in the last part is found.
TEST(PlainTextCodecs, Utf8ScanOfALargeFileFindsFaultsAtThePartsSeams) {
    constexpr qsizetype kPart = 8 << 20;
    QByteArray big = QByteArray("Привет, мир. Hello, world. ").repeated(int(3 * kPart / 40));
    ASSERT_GT(big.size(), 2 * kPart);
    EXPECT_TRUE(IsValidUtf8(big));
    const QByteArray ascii(int(2 * kPart + 5), 'a');
    EXPECT_EQ(DetectTextEncoding(ascii).encoding.codePage, DetectTextEncoding(QByteArray("aaa")).encoding.codePage);
    // a file of a few megabytes has seams at every megabyte, a larger one farther apart
    const QByteArray small(int(3 << 20) + 5, 'a');
    for (const auto& [text, seam] : {std::pair{small, qsizetype(1 << 20)}, {small, qsizetype(2 << 20)}, {ascii, kPart}, {ascii, 2 * kPart}}) {
        for (qsizetype at = seam - 4; at <= seam + 4; ++at) {
            // a four-byte character over the seam, starting at each place near it
            QByteArray across = text;
            across.replace(at, 4, "\xF0\x9F\x98\x80");
            EXPECT_TRUE(IsValidUtf8(across)) << at;
            QByteArray fault = text;
            fault[at] = '\x80';
            EXPECT_FALSE(IsValidUtf8(fault)) << at;
        }
    }
    QByteArray last = big;
    last[last.size() - 2] = '\xFF';
    EXPECT_FALSE(IsValidUtf8(last));
    QByteArray cutShort = ascii;
    cutShort[cutShort.size() - 1] = '\xD0';  // a character cut off by the end
    EXPECT_FALSE(IsValidUtf8(cutShort));
}

// A text longer than the reader's pieces (a megabyte of bytes each) reads as it does whole,
// wherever the first piece ends: in a character, between CR and LF, in a surrogate pair,
// before a mark inside the text.
TEST(PlainTextFiles, LongTextReadInPiecesEqualsTheWholeRead) {
    const QString unicodePattern = QStringLiteral("ab\r\nж\r中😀\n\uFEFF");
    const QString ansiPattern = QStringLiteral("ab\r\nж\rё\n");
    struct Case { const char* name; int page; bool mark; const QString& pattern; } cases[] = {
        {"UTF-8", kUtf8, false, unicodePattern},         {"UTF-8 with mark", kUtf8, true, unicodePattern},
        {"UTF-16 LE", kUtf16LE, false, unicodePattern},  {"UTF-16 BE with mark", kUtf16BE, true, unicodePattern},
        {"Windows-1251", kAnsi, false, ansiPattern},
    };
    for (const Case& c : cases) {
        const int unit = IsUnicodeCodePage(c.page) ? 2 : 1;
        const int period = int(EncodeText(c.pattern, c.page, false).size()) / unit;
        // the patterns sit around the end of the first megabyte, shifted through every place
        for (int shift = 0; shift < period; ++shift) {
            SCOPED_TRACE(std::string(c.name) + " shifted by " + std::to_string(shift));
            const QString text = QString(((1 << 20) - 32) / unit + shift, u'x') + c.pattern.repeated(64 / period + 2) +
                                 QStringLiteral("end");
            const QByteArray bytes = EncodeText(text, c.page, c.mark);
            TRichDocument read;
            LoadTextBytes(read, bytes, c.page);
            TRichDocument whole;
            SetDocumentText(whole, DecodeText(bytes, c.page));
            ASSERT_EQ(read.ParagraphCount(), whole.ParagraphCount());
            ASSERT_EQ(read.GetPlainText(), whole.GetPlainText());
        }
    }
    // UTF-8 with a fault read with replacement characters, as whole
    const QByteArray faulty = QByteArray("жж\n").repeated(300000) + "\xFF\xC0\xAF end";
    TRichDocument read, whole;
    LoadTextBytes(read, faulty, kUtf8);
    SetDocumentText(whole, DecodeText(faulty, kUtf8));
    EXPECT_TRUE(read.GetPlainText().endsWith(QStringLiteral("\uFFFD\uFFFD\uFFFD end")));
    EXPECT_EQ(read.GetPlainText(), whole.GetPlainText());
    // a second mark after the file's own is text
    TRichDocument doc;
    LoadTextBytes(doc, "\xEF\xBB\xBF\xEF\xBB\xBFok", kUtf8);
    EXPECT_EQ(doc.GetPlainText(), QStringLiteral("\uFEFFok"));
}

// What a tap of the load is handed is each paragraph of the document, at its place, also
// where a paragraph or a CR LF straddles the pieces a large file is decoded in.
class RecordingTap : public TPlainLoadTap {
public:
    using TPlainLoadTap::TPlainLoadTap;
    struct Paragraph { int block, position; QString text; };
    std::vector<Paragraph> got;
    int ended = -2, begun = 0;
    void LoadBegins(const QTextCharFormat&, const QTextBlockFormat&) override { ++begun; got.clear(); }
    void LoadParagraphs(int firstBlock, int firstPosition, const QString& text, qsizetype from, qsizetype to) override {
        qsizetype start = from;
        for (qsizetype i = from; i <= to; ++i) {
            if (i < to && text[i] != u'\n' && text[i] != QChar::ParagraphSeparator) continue;
            got.push_back({firstBlock++, firstPosition, text.mid(start, i - start)});
            firstPosition += int(i - start) + 1;
            start = i + 1;
        }
    }
    void LoadEnds(int paragraphs) override { ended = paragraphs; }
};

TEST(PlainTextFiles, ALoadsTapsAreHandedEveryParagraphAtItsPlace) {
    const QString pattern = QStringLiteral("ab\r\nж\r中😀\n\n\u2029x\u2028y\n");
    for (const bool fromBytes : {true, false}) {
        for (int shift = 0; shift < int(pattern.size()); ++shift) {
            SCOPED_TRACE(std::string(fromBytes ? "bytes" : "text") + " shifted by " + std::to_string(shift));
            const QString text = QString((1 << 20) - 40 + shift, u'x') + pattern.repeated(4) + QStringLiteral("end");
            TRichDocument doc;
            RecordingTap tap(doc.Document());
            if (fromBytes) LoadTextBytes(doc, EncodeText(text, kUtf8, false), kUtf8);
            else SetDocumentText(doc, text);
            QTextDocument* d = doc.Document();
            ASSERT_EQ(tap.begun, 1);
            ASSERT_EQ(tap.ended, d->blockCount());
            ASSERT_EQ(int(tap.got.size()), d->blockCount());
            QTextBlock b = d->begin();
            for (const auto& p : tap.got) {
                ASSERT_EQ(p.block, b.blockNumber());
                ASSERT_EQ(p.position, b.position());
                ASSERT_EQ(p.text, b.text());
                b = b.next();
            }
        }
    }
    // an empty text is one empty paragraph; a text ending in a line end has an empty last one
    for (const QString& text : {QString(), QStringLiteral("a\n"), QStringLiteral("\n")}) {
        TRichDocument doc;
        RecordingTap tap(doc.Document());
        SetDocumentText(doc, text);
        ASSERT_EQ(tap.ended, doc.Document()->blockCount());
        EXPECT_EQ(tap.got.back().text, QString());
    }
}

// Bytes handed over to the loader give their memory back as they are decoded: the text read
// is the one read from lent bytes, faults included; bytes still held elsewhere stay whole.
TEST(PlainTextFiles, TakenBytesReadAsLentOnesAndSharedOnesStayWhole) {
    const QByteArray line = QByteArray("abc жёлтый 中😀\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        int page;
    } cases[] = {
        {"UTF-8 of several pieces", line.repeated(200000), kUtf8},
        {"UTF-8 with a fault in its first piece", "x\xFF\xC0" + line.repeated(200000), kUtf8},
        {"UTF-16 with its mark", EncodeText(QString::fromUtf8(line.repeated(100000)), kUtf16LE, true), kUtf16LE},
        {"Windows-1251", EncodeText(QStringLiteral("ab ж\r\n").repeated(500000), kAnsi, false), kAnsi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRichDocument lent;
        LoadTextBytes(lent, c.bytes, c.page);
        // a copy of its own: held nowhere else
        TRichDocument taken;
        TakeTextBytes(taken, QByteArray(c.bytes.constData(), c.bytes.size()), c.page);
        ASSERT_EQ(taken.ParagraphCount(), lent.ParagraphCount());
        ASSERT_EQ(taken.GetPlainText(), lent.GetPlainText());
        // shared with the caller, who reads them afterwards
        const QByteArray kept = c.bytes;
        const QByteArray before(c.bytes.constData(), c.bytes.size());
        TRichDocument shared;
        TakeTextBytes(shared, kept, c.page);
        EXPECT_EQ(kept, before);
        EXPECT_EQ(shared.GetPlainText(), lent.GetPlainText());
    }
}

// A large file is read in parts side by side: every byte lands in its place, whatever the
// size's remainder, and a file opened elsewhere than its start is read from where it is.
TEST(PlainTextFiles, AWholeFileReadInPartsIsTheFileAsItIs) {
    const QString path = testsupport::ProgramFolder() + QStringLiteral("large.bin");
    for (const qsizetype size : {qsizetype(100), qsizetype(5 << 20) + 3, qsizetype(16 << 20), qsizetype(33 << 20) + 7}) {
        SCOPED_TRACE(size);
        QByteArray written(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) written[i] = char((i * 7 + i / 4093) & 0xFF);  // no period of a part
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(written), size);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray read;
        ASSERT_TRUE(ReadWholeFile(file, read));
        ASSERT_EQ(read.size(), size);
        ASSERT_TRUE(read == written);
        ASSERT_TRUE(file.seek(3));
        ASSERT_TRUE(ReadWholeFile(file, read));
        ASSERT_TRUE(read == written.sliced(3));
    }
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
