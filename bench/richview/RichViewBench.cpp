// Reading and writing a large RTF document and loading a large plain text, each beside
// Qt's own reader of the same content (HTML and plain text) as the reference.
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QApplication>
#include <QBuffer>
#include <QTextCursor>
#include <QTextTable>
#include <benchmark/benchmark.h>

using namespace richview;

namespace {

// The generators below index this table modulo 16, so that number has to follow when the count of
// words changes. Cyrillic letters take two bytes each in UTF-8.
const char* const kWords[] = {"Привет", "world", "документ", "text", "формат", "editor", "строка", "Orvik",
                              "съешь", "ещё", "этих", "мягких", "французских", "булок", "quick", "brown"};

// 20,000 paragraphs of mixed Cyrillic and Latin with formatting every few words,
// 20 tables and 10 pictures.
QByteArray makeRtf() {
    TRichDocument doc;
    QTextCursor c(doc.Document());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat colour = plain;
    colour.setForeground(QColor(200, 0, 0));
    colour.setFontItalic(true);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // The encoded file is handed to AddPicture() together with the decoded image. The buffer
    // writes straight into this array.
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
    }
    // A fixed seed, so the document is the same on each run.
    unsigned seed = 1;
    for (int p = 0; p < 20000; ++p) {
        if (p > 0) c.insertBlock();
        for (int w = 0; w < 21; ++w) {
            seed = seed * 1103515245u + 12345u;
            const QString word = QString::fromUtf8(kWords[(seed >> 16) % 16]) + u' ';
            // Words 3, 7, 11, 15 and 19 of the 21 draw a kind from 0 to 2, so about two thirds of
            // those five become bold or red italic and the remaining words stay plain.
            const int kind = w % 4 == 3 ? int((seed >> 8) % 3) : 0;
            c.insertText(word, kind == 1 ? bold : kind == 2 ? colour : plain);
        }
        // True for paragraphs 500, 1500 and so on up to 19500, which makes 20 tables.
        if (p % 1000 == 500) {
            QTextTable* t = c.insertTable(4, 3);
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 3; ++col) t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("ячейка"), plain);
            // Goes to the end of the last cell and then one block further, out of the table.
            // Without this step the following paragraphs would be inserted into that cell.
            c = t->lastCursorPosition();
            c.movePosition(QTextCursor::NextBlock);
        }
        // True for paragraphs 1000, 3000 and so on up to 19000, which makes 10 pictures.
        if (p % 2000 == 1000) {
            QTextImageFormat f;
            // The name that AddPicture() returns ties the image in the text to the stored picture,
            // and the property records its format.
            f.setName(doc.AddPicture(image, png, PictureFormat::Png));
            f.setWidth(64);
            f.setHeight(48);
            f.setProperty(PicturePropertyFormat, int(PictureFormat::Png));
            c.insertImage(f);
        }
    }
    return WriteRtf(doc);
}

// Generated once and shared by the RTF and HTML benchmarks, which fetch it before their loops.
const QByteArray& rtf() {
    static const QByteArray bytes = makeRtf();
    return bytes;
}

void BM_RtfRead(benchmark::State& state) {
    const QByteArray& bytes = rtf();
    for (auto _ : state) {
        // A new document per iteration, so reading starts from an empty one. Building and
        // destroying it belong to the measured time, as in the HTML reference.
        TRichDocument doc;
        ReadRtf(doc, bytes);
        benchmark::DoNotOptimize(doc.Document()->characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["rtf_bytes"] = double(bytes.size());
}

void BM_RtfWrite(benchmark::State& state) {
    // Written from a document that was itself read from RTF, and loaded before the loop so that
    // only writing is timed.
    TRichDocument doc;
    ReadRtf(doc, rtf());
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray out = WriteRtf(doc);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

// Reference: Qt's HTML reader on the same document.
void BM_QtHtmlReadReference(benchmark::State& state) {
    TRichDocument doc;
    ReadRtf(doc, rtf());
    const QString html = doc.Document()->toHtml();
    for (auto _ : state) {
        QTextDocument d;
        d.setHtml(html);
        benchmark::DoNotOptimize(d.characterCount());
    }
    // QString holds UTF-16, two bytes per unit. The rate refers to the size of the HTML, not of
    // the RTF, so compare the two readers by time and not by bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size() * 2);
}

QByteArray makePlainText() {
    QByteArray out;
    // The loop stops after the first word that reaches 50 MiB, so the text overshoots by a few
    // bytes; the extra 200 avoid a reallocation for them.
    out.reserve(50 * 1024 * 1024 + 200);
    unsigned seed = 7;
    int column = 0;
    while (out.size() < 50 * 1024 * 1024) {
        seed = seed * 1103515245u + 12345u;
        const QByteArray word = QString::fromUtf8(kWords[(seed >> 16) % 16]).toUtf8();
        out += word;
        column += int(word.size());
        // The column counts UTF-8 bytes without the spaces, so a line breaks once its words exceed
        // 70 bytes, and Cyrillic lines hold fewer letters than Latin ones.
        if (column > 70) {
            out += "\r\n";
            column = 0;
        } else {
            out += ' ';
        }
    }
    return out;
}

// Decoding from UTF-8 is part of the measured time here, whereas the Qt reference starts from text
// that is already decoded.
void BM_PlainText50MB(benchmark::State& state) {
    static const QByteArray bytes = makePlainText();
    for (auto _ : state) {
        TRichDocument doc;
        SetDocumentText(doc, DecodeText(bytes, kUtf8));
        benchmark::DoNotOptimize(doc.Document()->blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Reference: QTextDocument::setPlainText on the same text.
void BM_QtPlainTextReference(benchmark::State& state) {
    static const QString text = QString::fromUtf8(makePlainText());
    for (auto _ : state) {
        QTextDocument d;
        d.setPlainText(text);
        benchmark::DoNotOptimize(d.blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

// The RTF benchmarks run for at least two seconds each; the others have fixed small counts, as a
// single round over so much text is long enough.
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QtHtmlReadReference)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainText50MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtPlainTextReference)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // A platform chosen from outside wins; otherwise no display is needed. It must be set before
    // the application object exists.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
