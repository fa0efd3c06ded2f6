#include "PlainText.h"

#include "RichDocument.h"
#include "Rtf.h"

#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace richview {
namespace {

QString utf16(QByteArrayView bytes, bool bigEndian) {
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1]) : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    return out;
}

void blockText(const QTextBlock& block, QString& out) {
    // A list item keeps its marker: the number as the list spells it, or a bullet.
    if (QTextList* list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare;
        out += (bullet ? QString(QChar(0x2022)) : list->itemText(block)) + u'\t';
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (frag.charFormat().isImageFormat()) continue;
        for (QChar c : frag.text()) {
            if (c.unicode() == 0x2028) out += QStringLiteral("\r\n");
            else if (c.unicode() != QChar::ObjectReplacementCharacter) out += c;
        }
    }
}

void frameText(QTextFrame* frame, QString& out, bool& first) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                frameText(child, out, first);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                if (!first) out += QStringLiteral("\r\n");
                first = false;
                for (int c = 0; c < table->columns(); ++c) {
                    if (c > 0) out += u'\t';
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c) continue;
                    bool firstBlock = true;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                        if (!ci.currentBlock().isValid()) continue;
                        if (!firstBlock) out += u' ';
                        blockText(ci.currentBlock(), out);
                        firstBlock = false;
                    }
                }
            }
            continue;
        }
        // The empty paragraph that a document starting with a table always has is no text.
        if (first && it.currentBlock().length() <= 1) {
            auto next = it;
            ++next;
            if (!next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame())) continue;
        }
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        blockText(it.currentBlock(), out);
    }
}

bool writeAtomically(const QString& path, const QByteArray& bytes) { return WriteFileSafely(path, bytes); }

QString firstLineEnd(QByteArrayView bytes, int codePage) {
    // Unicode forms: look at the text; 8-bit forms and UTF-8 at the bytes.
    if (IsUnicodeCodePage(codePage)) {
        const QString text = DecodeText(bytes.first(std::min<qsizetype>(bytes.size(), 1 << 16) & ~qsizetype(1)), codePage);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') return QStringLiteral("\n");
            if (text[i] == u'\r') return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
        }
        return QStringLiteral("\r\n");
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return QStringLiteral("\n");
        if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

// Control characters that no text file holds (tab, line ends, form feed and escape do).
bool isBinaryControl(char16_t u) { return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != 0x0C && u != 0x1B && u != 0x1A; }

bool looksLikeText(const QString& text) {
    qsizetype controls = 0;
    for (QChar c : text)
        if (isBinaryControl(c.unicode())) ++controls;
    return controls == 0;
}

// UTF-16 without a mark: zero bytes fall on one side of each pair.
int utf16ByZeroPattern(QByteArrayView bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        if (bytes[i] == 0) ++evenZeros;
        if (bytes[i + 1] == 0) ++oddZeros;
    }
    if (oddZeros > 0 && evenZeros == 0) return kUtf16LE;
    if (evenZeros > 0 && oddZeros == 0) return kUtf16BE;
    // Mixed scripts: the side with more zeros is the high byte of Latin characters.
    if (oddZeros >= 4 * evenZeros && oddZeros > 0) return kUtf16LE;
    if (evenZeros >= 4 * oddZeros && evenZeros > 0) return kUtf16BE;
    return 0;
}

bool readAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool IsUnicodeCodePage(int codePage) { return codePage == kUtf16LE || codePage == kUtf16BE; }

bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) more = 1, cp = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) more = 2, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) more = 3, cp = b & 0x07;
        else return false;
        if (i + more >= n) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // overlong forms, surrogates and values past the last code point
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

TextDetection DetectTextEncoding(QByteArrayView bytes) {
    TextDetection found;
    TextEncoding& e = found.encoding;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
        e.codePage = kUtf16LE;
        e.byteOrderMark = true;
    } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
        e.codePage = kUtf16BE;
        e.byteOrderMark = true;
    } else if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        e.codePage = kUtf8;
        e.byteOrderMark = true;
        found.isText = IsValidUtf8(bytes.sliced(3)) && looksLikeText(DecodeText(bytes, kUtf8));
    } else if (bytes.contains('\0')) {
        e.codePage = bytes.size() % 2 == 0 ? utf16ByZeroPattern(bytes) : 0;
        if (e.codePage == 0) {
            e.codePage = kAnsi;
            found.isText = false;
        }
    } else if (IsValidUtf8(bytes)) {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        e.codePage = ascii ? kAnsi : kUtf8;
        found.isText = looksLikeText(QString::fromLatin1(bytes.data(), std::min<qsizetype>(bytes.size(), 1 << 16)));
    } else {
        e.codePage = kAnsi;
        found.isText = looksLikeText(QString::fromLatin1(bytes.data(), std::min<qsizetype>(bytes.size(), 1 << 16)));
    }
    if (IsUnicodeCodePage(e.codePage)) {
        if (bytes.size() % 2 != 0) found.isText = false;
        else found.isText = looksLikeText(DecodeText(bytes.first(std::min<qsizetype>(bytes.size(), 1 << 16)), e.codePage));
    }
    e.lineEnd = firstLineEnd(bytes, e.codePage);
    return found;
}

bool FitsCodePage(const QString& text, int codePage) {
    if (IsUnicodeCodePage(codePage) || codePage == kUtf8) return true;
    if (codePage == kAnsi) return text::FitsCp1251(text);
    return DecodeText(EncodeText(text, codePage, false), codePage) == text;
}

QByteArray EncodeDocumentText(const QString& text, const TextEncoding& encoding) {
    if (encoding.lineEnd == QLatin1String("\r\n")) return EncodeText(text, encoding.codePage, encoding.byteOrderMark);
    QString spelled = text;
    spelled.replace(QStringLiteral("\r\n"), encoding.lineEnd);
    return EncodeText(spelled, encoding.codePage, encoding.byteOrderMark);
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes) {
    // The saver follows a link to its target, writes a new file beside it with the old
    // file's permissions and renames it into place on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int FindTextCodePage(const QString& name) {
    QString n = name.trimmed().toLower();
    n.remove(u'-');
    n.remove(u'_');
    if (n == u"utf16le" || n == u"utf16" || n == u"unicode" || n == u"ucs2") return kUtf16LE;
    if (n == u"utf16be" || n == u"unicodebigunmarked" || n == u"unicodefffe") return kUtf16BE;
    if (n == u"ansi") return kAnsi;
    return codepages::FindCodePage(name);
}

bool IsUnicodeText(QByteArrayView head, qint64 fileSize) {
    if (fileSize <= 0 || fileSize % 2 != 0 || head.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(head[0]);
    const auto b1 = static_cast<unsigned char>(head[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
    const qsizetype end = std::min<qsizetype>(head.size(), 502);
    for (qsizetype i = 2; i < end; ++i)
        if (head[i] == 0) return true;
    return false;
}

bool IsUnicodeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return IsUnicodeText(file.read(502), file.size());
}

QString DecodeText(QByteArrayView bytes, int codePage) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (codePage == kUtf16LE || codePage == kUtf16BE) {
        bool big = codePage == kUtf16BE;
        if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
            big = false;
            bytes = bytes.sliced(2);
        } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
            big = true;
            bytes = bytes.sliced(2);
        }
        return utf16(bytes, big);
    }
    if (codePage == kUtf8) {
        if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) bytes = bytes.sliced(3);
        return QString::fromUtf8(bytes);
    }
    if (codePage == kAnsi) return text::FromCp1251(bytes.toByteArray());
    return codepages::Decode(codePage, bytes);
}

QByteArray EncodeText(const QString& text, int codePage, bool byteOrderMark) {
    QByteArray out;
    if (codePage == kUtf16LE || codePage == kUtf16BE) {
        const bool big = codePage == kUtf16BE;
        out.resize((text.size() + (byteOrderMark ? 1 : 0)) * 2);
        auto* p = reinterpret_cast<unsigned char*>(out.data());
        auto put = [&](char16_t u) {
            *p++ = static_cast<unsigned char>(big ? u >> 8 : u & 0xFF);
            *p++ = static_cast<unsigned char>(big ? u & 0xFF : u >> 8);
        };
        if (byteOrderMark) put(0xFEFF);
        for (QChar c : text) put(c.unicode());
        return out;
    }
    if (codePage == kUtf8) {
        if (byteOrderMark) out = QByteArray("\xEF\xBB\xBF");
        return out + text.toUtf8();
    }
    if (codePage == kAnsi) return text::ToCp1251(text);
    return codepages::Encode(codePage, text);
}

QString DocumentText(const TRichDocument& doc, int lineWidth) {
    Q_UNUSED(lineWidth);
    QString out;
    out.reserve(doc.Document()->characterCount() + doc.Document()->blockCount());
    bool first = true;
    frameText(doc.Document()->rootFrame(), out, first);
    return out;
}

void SetDocumentText(TRichDocument& doc, const QString& text, int textStyleNo, int paraStyleNo) {
    const bool modified = doc.Modified();
    doc.Clear();
    QTextDocument* d = doc.Document();
    d->setUndoRedoEnabled(false);
    // CR LF and CR become LF; characters QTextDocument takes as frame marks become
    // ordinary replacement characters. A text that needs none of it is taken as it is
    // (a large document is not copied once more).
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    bool clean = true;
    for (qsizetype i = 0; i < n && clean; ++i) {
        const char16_t u = in[i].unicode();
        clean = u != '\r' && u != 0xFDD0 && u != 0xFDD1;
    }
    QString normal;
    if (!clean) {
        normal = QString(n, Qt::Uninitialized);
        QChar* out = normal.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = in[i].unicode();
            if (u == '\r') {
                *out++ = u'\n';
                if (i + 1 < n && in[i + 1].unicode() == '\n') ++i;
            } else if (u == 0xFDD0 || u == 0xFDD1) {
                *out++ = QChar(0xFFFD);
            } else {
                *out++ = in[i];
            }
        }
        normal.truncate(out - normal.constData());
    }
    {
        TDeferredLayout deferred(d);
        QTextCursor c(d);
        c.beginEditBlock();
        c.setBlockFormat(doc.ParaStyle(paraStyleNo));
        c.insertText(clean ? text : normal, doc.TextStyle(textStyleNo));
        c.endEditBlock();
    }
    d->setUndoRedoEnabled(true);
    doc.ClearUndo();
    doc.SetTextCursor(QTextCursor(d));
    doc.SetModified(modified);
}

bool LoadTextFile(TRichDocument& doc, const QString& path, int codePage, int textStyleNo, int paraStyleNo) {
    QString text;
    {
        QByteArray bytes;
        if (!readAll(path, bytes)) return false;
        text = DecodeText(bytes, codePage);
    }  // the file's bytes are let go before the document takes its copy
    SetDocumentText(doc, text, textStyleNo, paraStyleNo);
    return true;
}

bool LoadTextFile(TRichDocument& doc, const QString& path, TextEncoding& found, int textStyleNo, int paraStyleNo) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return false;
    const TextDetection detection = DetectTextEncoding(bytes);
    if (!detection.isText) return false;
    found = detection.encoding;
    SetDocumentText(doc, DecodeText(bytes, found.codePage), textStyleNo, paraStyleNo);
    return true;
}

bool SaveTextFile(const TRichDocument& doc, const QString& path, const TextEncoding& encoding) {
    return writeAtomically(path, EncodeDocumentText(DocumentText(doc), encoding));
}

bool SaveTextFile(const TRichDocument& doc, const QString& path, int codePage, bool byteOrderMark, int lineWidth) {
    return writeAtomically(path, EncodeText(DocumentText(doc, lineWidth), codePage, byteOrderMark));
}

bool LoadRtfFile(TRichDocument& doc, const QString& path) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return false;
    return ReadRtf(doc, bytes);
}

bool SaveRtfFile(const TRichDocument& doc, const QString& path) { return writeAtomically(path, WriteRtf(doc)); }

QString DocumentHtml(const TRichDocument& doc, const QString& title) {
    QTextDocument* d = doc.Document();
    const QString oldTitle = d->metaInformation(QTextDocument::DocumentTitle);
    d->setMetaInformation(QTextDocument::DocumentTitle, title);
    QString html = d->toHtml();
    d->setMetaInformation(QTextDocument::DocumentTitle, oldTitle);
    // pictures live in the document's resources: embed them as data addresses
    const QString prefix = QStringLiteral("src=\"richview-picture:");
    qsizetype at = 0;
    while ((at = html.indexOf(prefix, at)) >= 0) {
        const qsizetype nameStart = at + 5;
        const qsizetype nameEnd = html.indexOf(u'"', nameStart);
        if (nameEnd < 0) break;
        const QString name = html.mid(nameStart, nameEnd - nameStart);
        QByteArray data = doc.PictureData(name);
        QString mime = QStringLiteral("image/png");
        if (data.startsWith("\xFF\xD8")) {
            mime = QStringLiteral("image/jpeg");
        } else if (!data.startsWith("\x89PNG")) {
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            doc.PictureImage(name).save(&buffer, "PNG");
        }
        const QString uri = QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(data.toBase64());
        html.replace(nameStart, nameEnd - nameStart, uri);
        at = nameStart + uri.size();
    }
    return html;
}

bool SaveHtmlFile(const TRichDocument& doc, const QString& path, const QString& title) {
    return writeAtomically(path, DocumentHtml(doc, title).toUtf8());
}

} // namespace richview
