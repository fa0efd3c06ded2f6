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
#include <QTextTable>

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
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        blockText(it.currentBlock(), out);
    }
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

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
