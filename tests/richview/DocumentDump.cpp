/*
 * Turns a rich document into text by walking its root frame in order. A paragraph gives one
 * "P[...]" line with its block format, followed by one line for each of its fragments: "R[...]"
 * for text, "IMG[...]" for a picture. A table gives a header line and then its cells row by row,
 * whose paragraphs go through the same paragraph code. All output is appended to one string, so
 * the order of the lines is the order of the document.
 */
#include "DocumentDump.h"

#include "richview/RichDocument.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

namespace {

// One fixed decimal hides rounding noise from unit conversions: 12.04 and 12 both become "12.0".
QString num(double v) { return QString::number(v, 'f', 1); }

void dumpBlock(const richview::TRichDocument& doc, const QTextBlock& b, QString& out) {
    const QTextBlockFormat f = b.blockFormat();
    // The call with six strings fills %2 to %7 in one pass, and the later calls take the lowest
    // marker left, so the order of the arg() calls must follow the marker numbers.
    out += QStringLiteral("P[a%1 fi%2 li%3 ri%4 sb%5 sa%6 lh%7/%8 pb%9")
               .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
               .arg(num(f.textIndent()), num(f.leftMargin()), num(f.rightMargin()), num(f.topMargin()),
                    num(f.bottomMargin()), num(f.lineHeight()))
               .arg(f.lineHeightType())
               .arg(int(f.pageBreakPolicy()));
    for (const auto& tab : f.tabPositions()) out += QStringLiteral(" tab%1:%2").arg(num(tab.position)).arg(tab.type);
    if (QTextList* list = b.textList())
        out += QStringLiteral(" list%1/%2#%3").arg(list->format().style()).arg(list->format().indent()).arg(list->itemNumber(b));
    // A block's length counts its separator, so 1 means an empty paragraph. It has no fragment to
    // carry anchor names, so they are taken from the block's own character format.
    if (b.length() <= 1 && !b.charFormat().anchorNames().isEmpty())
        out += QStringLiteral(" cp=") + b.charFormat().anchorNames().join(u',');
    out += QStringLiteral("]\n");
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat c = frag.charFormat();
        if (c.isImageFormat()) {
            const QTextImageFormat img = c.toImageFormat();
            // One common pixel format makes the hash depend on the pixels and not on how the
            // picture was stored. At four bytes a pixel the rows have no padding that could
            // differ.
            const QImage image = doc.PictureImage(img.name()).convertToFormat(QImage::Format_ARGB32);
            const QByteArray hash = QCryptographicHash::hash(
                QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                QCryptographicHash::Sha1);
            out += QStringLiteral("  IMG[%1x%2 %3x%4 %5]\n")
                       .arg(num(img.width()), num(img.height()))
                       .arg(image.width())
                       .arg(image.height())
                       .arg(QString::fromLatin1(hash.toHex().left(12)));
            continue;
        }
        // value(0) gives an empty string when no family is set, where indexing would fail.
        const QStringList families = c.fontFamilies().toStringList();
        out += QStringLiteral("  R[%1 %2 w%3 i%4 u%5 s%6 v%7 fg%8 bg%9")
                   .arg(families.value(0), num(c.fontPointSize()))
                   .arg(c.fontWeight())
                   .arg(int(c.fontItalic()))
                   .arg(int(c.fontUnderline()))
                   .arg(int(c.fontStrikeOut()))
                   .arg(int(c.verticalAlignment()))
                   .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : QString("-"),
                        c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : QString("-"));
        if (c.isAnchor()) out += QStringLiteral(" href=") + c.anchorHref();
        if (!c.anchorNames().isEmpty()) out += QStringLiteral(" cp=") + c.anchorNames().join(u',');
        out += QStringLiteral("] '") + frag.text() + QStringLiteral("'\n");
    }
}

// The iterator stands either on a child frame or on a block, so currentBlock() may be used only
// once currentFrame() has given null.
void dumpFrame(const richview::TRichDocument& doc, QTextFrame* frame, QString& out) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) continue;
            const QTextTableFormat tf = table->format();
            out += QStringLiteral("TABLE[%1x%2 border%3").arg(table->rows()).arg(table->columns()).arg(num(tf.border()));
            for (const QTextLength& l : tf.columnWidthConstraints()) out += QStringLiteral(" w%1").arg(num(l.rawValue()));
            out += QStringLiteral("]\n");
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    out += QStringLiteral(" CELL %1,%2\n").arg(r).arg(c);
                    // A merged cell is returned for each grid position it covers, so one spanning
                    // two columns is written twice, under both coordinates.
                    const QTextTableCell cell = table->cellAt(r, c);
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        if (ci.currentBlock().isValid()) dumpBlock(doc, ci.currentBlock(), out);
                }
            continue;
        }
        dumpBlock(doc, it.currentBlock(), out);
    }
}

} // namespace

QString DumpDocument(const richview::TRichDocument& doc) {
    QString out;
    dumpFrame(doc, doc.Document()->rootFrame(), out);
    return out;
}
