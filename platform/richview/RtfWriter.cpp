// RTF writer: Windows-1251 as the ANSI code page (every font is written with the
// Cyrillic charset), \u with a '?' fallback for characters outside it.
#include "RichDocument.h"
#include "Rtf.h"

#include "text/Cp1251.h"

#include <QBuffer>
#include <QHash>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

namespace richview {
namespace {

// Total row width in twips that table() splits evenly among columns without a width of their own,
// and the base for percentage widths. Four such columns get 2400 each.
constexpr int kDefaultTableWidthTwips = 9600;

// Builds the whole RTF stream in out_ in one pass over the document. Run() first lets collect()
// fill the font and colour tables, because header() writes those tables before any body text and
// the body refers to them by index only. frame() then walks the top level and hands blocks to
// paragraph() and tables to table(), which calls paragraph() again for cell contents. The document
// is held by reference, so it must outlive the writer, and since out_ is not cleared, one instance
// serves one Run().
class Writer {
public:
    explicit Writer(const TRichDocument& doc) : doc_(doc), d_(doc.Document()) {}
    QByteArray Run();

private:
    void collect();
    void header();
    void frame(QTextFrame* frame);
    void table(QTextTable* table);
    void paragraph(const QTextBlock& block, bool inTable);
    void paragraphProps(const QTextBlock& block, bool inTable);
    void runProps(const QTextCharFormat& f);
    void text(QStringView s);
    void picture(const QTextImageFormat& f);
    void checkpoints(const QStringList& names);
    void number(int n) { out_.append(QByteArray::number(n)); }
    // Appends a control word and its number without a delimiter, so what follows must not be a
    // digit or a space meant as text. Callers follow it with another control word, a brace, a
    // semicolon or an explicit space.
    void word(const char* w, int n) {
        out_.append(w);
        number(n);
    }
    int fontIndex(const QTextCharFormat& f) const;
    // Returns the 1-based position in the colour table, or 0 for a colour that collect() did not
    // register. Entry 0 is the empty one header() writes first, which means the reader's automatic
    // colour.
    int colorIndex(const QColor& c) const { return colors_.value(c.rgb(), 0); }
    static int twips(double px) { return qRound(px * kTwipsPerPixel); }

    const TRichDocument& doc_;
    QTextDocument* d_;
    QByteArray out_;
    QStringList fonts_;
    // Maps a family name to its position in fonts_, which is also its \f number in the file. The
    // two are filled together in collect() and must stay in step.
    QHash<QString, int> fontIndex_;
    QHash<QRgb, int> colors_;
    QList<QRgb> colorOrder_;
    int symbolFont_ = 0;
};

// Looks up just the first family of the list, the same one collect() registers. A format without a
// family, or with an unregistered one, falls back to 0, the base font named by \deff0.
int Writer::fontIndex(const QTextCharFormat& f) const {
    const QStringList families = f.fontFamilies().toStringList();
    if (families.isEmpty()) return 0;
    return fontIndex_.value(families.first(), 0);
}

// Registers fonts and colours in order of first use, each once. The walk over blocks from begin()
// also passes through table cells, so their formats are covered without visiting frames.
void Writer::collect() {
    auto addFont = [this](const QString& name) {
        if (!fontIndex_.contains(name)) {
            fontIndex_.insert(name, int(fonts_.size()));
            fonts_.append(name);
        }
    };
    auto addColor = [this](const QBrush& b) {
        if (b.style() == Qt::NoBrush) return;
        const QRgb rgb = b.color().rgb();
        if (!colors_.contains(rgb)) {
            // Indexes start at 1 because slot 0 of the RTF colour table is the automatic colour:
            // the first colour found gets 1 while its place in colorOrder_ is 0.
            colors_.insert(rgb, int(colorOrder_.size()) + 1);
            colorOrder_.append(rgb);
        }
    };
    const QStringList base = doc_.TextStyle(0).fontFamilies().toStringList();
    // The base font must be added before the others so that it takes index 0, which \deff0 and the
    // fallback in fontIndex() rely on.
    addFont(base.isEmpty() ? QStringLiteral("Arial") : base.first());
    for (QTextBlock b = d_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            if (!families.isEmpty()) addFont(families.first());
            if (f.hasProperty(QTextFormat::ForegroundBrush)) addColor(f.foreground());
            if (f.hasProperty(QTextFormat::BackgroundBrush)) addColor(f.background());
        }
    // The symbol font for bullets sits right after the collected fonts, so this must be set once
    // no more fonts will be added. With three collected fonts (0 to 2) it is \f3.
    symbolFont_ = int(fonts_.size());
}

void Writer::header() {
    out_.append("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        out_.append("{\\f");
        number(i);
        out_.append("\\fnil\\fcharset204 ");
        text(fonts_[i]);
        out_.append(";}");
    }
    out_.append("{\\f");
    number(symbolFont_);
    // The lone semicolon after \colortbl is the empty entry 0, so the loop below starts at entry 1
    // and agrees with the numbers in colors_.
    out_.append("\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl;");
    for (QRgb rgb : colorOrder_) {
        word("\\red", qRed(rgb));
        word("\\green", qGreen(rgb));
        word("\\blue", qBlue(rgb));
        out_.append(';');
    }
    out_.append("}\r\n\\viewkind4\r\n");
}

// Text in the body: Windows-1251 bytes as \'hh, everything else as \uN?.
void Writer::text(QStringView s) {
    static const char hex[] = "0123456789abcdef";
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            switch (u) {
            case '\\': out_.append("\\\\"); break;
            case '{': out_.append("\\{"); break;
            case '}': out_.append("\\}"); break;
            // The space after the control word is a delimiter that the reader swallows; without
            // it, following letters would be read as part of the word.
            case '\t': out_.append("\\tab "); break;
            case '\r':
            case '\n': out_.append("\\line "); break;
            default:
                // Control characters below 0x20 other than tab and line breaks are dropped.
                if (u >= 0x20) out_.append(char(u));
            }
            continue;
        }
        // U+2028 is how Qt stores a line break inside a paragraph, so it becomes \line and does
        // not end the paragraph.
        if (u == 0x2028) {
            out_.append("\\line ");
            continue;
        }
        if (u == 0x00A0) {
            out_.append("\\~");
            continue;
        }
        // The object placeholder stands for an image, which paragraph() writes through picture(),
        // and paragraph ends are written by the callers, so neither may appear as text.
        if (u == QChar::ObjectReplacementCharacter || u == 0x2029) continue;
        unsigned char b;
        // U+0098 is kept off the byte path because 0x98 is unassigned in Windows-1251. A character
        // mapped to byte 0xC6 is written as \'c6.
        if (text::CharToCp1251(ch, b) && u != 0x0098) {
            const char esc[4] = {'\\', '\'', hex[b >> 4], hex[b & 15]};
            out_.append(esc, 4);
        } else {
            out_.append("\\u");
            number(int(qint16(u)));
            out_.append('?');
        }
    }
}

// Starts each run from \plain, which resets character formatting, so only what is switched on has
// to be written and nothing leaks from the run before.
void Writer::runProps(const QTextCharFormat& f) {
    out_.append("\\plain");
    word("\\f", fontIndex(f));
    const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc_.TextStyle(0).fontPointSize();
    // \fs counts half points: 10.5 pt gives \fs21. A size that is missing or not positive in both
    // the run and the base style becomes 10 pt, \fs20.
    word("\\fs", qRound((size > 0 ? size : 10) * 2));
    if (f.fontWeight() >= QFont::DemiBold) out_.append("\\b");
    if (f.fontItalic()) out_.append("\\i");
    if (f.fontUnderline()) out_.append("\\ul");
    if (f.fontStrikeOut()) out_.append("\\strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out_.append("\\sub");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out_.append("\\super");
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        word("\\cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
        const int c = colorIndex(f.background().color());
        word("\\chcbpat", c);
        word("\\cb", c);
    }
    // Ends the last control word. Without this space, text starting with a digit would merge into
    // its number, turning \fs20 and "5" into \fs205.
    out_.append(' ');
}

// Writes each name as a bookmark that starts and ends at the same spot, so it marks a position and
// encloses no text.
void Writer::checkpoints(const QStringList& names) {
    for (const QString& name : names) {
        out_.append("{\\*\\bkmkstart ");
        text(name);
        out_.append("}{\\*\\bkmkend ");
        text(name);
        out_.append('}');
    }
}

void Writer::picture(const QTextImageFormat& f) {
    const QString name = f.name();
    const QImage image = doc_.PictureImage(name);
    const int format = f.property(PicturePropertyFormat).toInt();
    QByteArray data = doc_.PictureData(name);
    const bool jpeg = format == int(PictureFormat::Jpeg) && !data.isEmpty();
    // Stored JPEG or PNG bytes are embedded unchanged; anything else, or an entry without data, is
    // encoded again from the decoded image.
    if (!(format == int(PictureFormat::Png) || jpeg) || data.isEmpty()) {
        // bitmaps and frames go out as PNG, which every reader takes
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    out_.append(jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip");
    // \picw and \pich give the pixel size of the image, while the goal values give the display
    // size in twips, taken from the format when it sets a positive one.
    word("\\picw", image.width());
    word("\\pich", image.height());
    word("\\picwgoal", twips(w));
    word("\\pichgoal", twips(h));
    out_.append("\r\n");
    static const char hex[] = "0123456789abcdef";
    const qsizetype start = out_.size();
    // Reserves the exact length up front: two hex digits per byte plus a line break after every 64
    // bytes. For 130 bytes that is 260 + 4 = 264 characters. The pointer is taken after the resize
    // because resizing may move the buffer.
    out_.resize(start + data.size() * 2 + data.size() / 64 * 2);
    char* p = out_.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        *p++ = hex[b >> 4];
        *p++ = hex[b & 15];
        if ((i + 1) % 64 == 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    out_.resize(p - out_.data());
    out_.append('}');
}

void Writer::paragraphProps(const QTextBlock& block, bool inTable) {
    const QTextBlockFormat f = block.blockFormat();
    // \pard clears the settings of the previous paragraph, so it must come first, and properties
    // at their default can be left out below.
    out_.append("\\pard");
    if (inTable) out_.append("\\intbl");
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) out_.append("\\qc");
    else if (a & Qt::AlignRight) out_.append("\\qr");
    else if (a & Qt::AlignJustify) out_.append("\\qj");
    else out_.append("\\ql");
    if (f.textIndent() != 0) word("\\fi", twips(f.textIndent()));
    if (f.leftMargin() != 0) word("\\li", twips(f.leftMargin()));
    if (f.rightMargin() != 0) word("\\ri", twips(f.rightMargin()));
    if (f.topMargin() != 0) word("\\sb", twips(f.topMargin()));
    if (f.bottomMargin() != 0) word("\\sa", twips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1 the value is in 240ths of a single line, so 150 percent becomes \sl360.
        word("\\sl", qRound(f.lineHeight() * 240 / 100));
        out_.append("\\slmult1");
        break;
    // The minus sign is part of the word: a negative \sl means an exact height, a positive one a
    // minimum.
    case QTextBlockFormat::FixedHeight: word("\\sl-", twips(f.lineHeight())); break;
    case QTextBlockFormat::MinimumHeight: word("\\sl", twips(f.lineHeight())); break;
    default: break;
    }
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        // The alignment word must precede the \tx it applies to; a left tab has none.
        if (tab.type == QTextOption::RightTab) out_.append("\\tqr");
        else if (tab.type == QTextOption::CenterTab) out_.append("\\tqc");
        else if (tab.type == QTextOption::DelimiterTab) out_.append("\\tqdec");
        word("\\tx", twips(tab.position));
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out_.append("\\pagebb");
    if (QTextList* list = block.textList()) {
        const QTextListFormat lf = list->format();
        const int level = std::max(0, lf.indent() - 1);
        const bool bullet = lf.style() == QTextListFormat::ListDisc || lf.style() == QTextListFormat::ListCircle ||
                            lf.style() == QTextListFormat::ListSquare;
        // the list text for readers without lists, then the list itself
        out_.append("{\\pntext\\f");
        if (bullet) {
            number(symbolFont_);
            out_.append("\\'b7\\tab}");
        } else {
            number(0);
            out_.append(' ');
            out_.append(list->itemText(block).toLatin1());
            out_.append("\\tab}");
        }
        out_.append("{\\*\\pn");
        if (bullet) {
            out_.append("\\pnlvlblt\\pnf");
            number(symbolFont_);
        } else {
            out_.append("\\pnlvlbody");
            switch (lf.style()) {
            case QTextListFormat::ListUpperRoman: out_.append("\\pnucrm"); break;
            case QTextListFormat::ListLowerRoman: out_.append("\\pnlcrm"); break;
            case QTextListFormat::ListUpperAlpha: out_.append("\\pnucltr"); break;
            case QTextListFormat::ListLowerAlpha: out_.append("\\pnlcltr"); break;
            default: out_.append("\\pndec"); break;
            }
            out_.append("\\pnstart1");
        }
        if (level > 0) word("\\pnlvl", level + 1);
        out_.append("\\pnindent360");
        out_.append(bullet ? "{\\pntxtb\\'b7}}" : "{\\pntxta.}}");
        return;  // after a group no space: it would be text
    }
    out_.append(' ');
}

void Writer::paragraph(const QTextBlock& block, bool inTable) {
    paragraphProps(block, inTable);
    // A block's length includes its separator, so 1 means an empty paragraph. It has no fragments
    // to loop over, so its anchors and run properties come from the block's own character format.
    if (block.length() <= 1) {
        checkpoints(block.charFormat().anchorNames());
        runProps(block.charFormat());
        return;
    }
    QString openLink;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat f = frag.charFormat();
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        // A field is opened or closed only where the link target changes, so neighbouring
        // fragments with the same target but different formatting share one hyperlink.
        if (href != openLink) {
            // Closes the three groups left open by the link start: the inner result group,
            // \fldrslt and \field.
            if (!openLink.isEmpty()) out_.append("}}}");
            if (!href.isEmpty()) {
                out_.append("{\\field{\\*\\fldinst{HYPERLINK \"");
                text(href);
                out_.append("\"}}{\\fldrslt{");
            }
            openLink = href;
        }
        checkpoints(f.anchorNames());
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            // Equal images placed side by side can share one fragment, with one placeholder
            // character for each, so the picture is written once per character.
            for (int k = 0; k < frag.length(); ++k) picture(image);
            continue;
        }
        runProps(f);
        text(frag.text());
    }
    if (!openLink.isEmpty()) out_.append("}}}");
}

// Writes each row as its cell definitions followed by the cell contents. The number of \cell marks
// in a row must equal the number of \cellx entries.
void Writer::table(QTextTable* t) {
    const QTextTableFormat tf = t->format();
    const int columns = t->columns();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    QList<int> right;
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        int w = kDefaultTableWidthTwips / std::max(1, columns);
        if (c < widths.size()) {
            const QTextLength& l = widths[c];
            if (l.type() == QTextLength::FixedLength) w = twips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength) w = qRound(kDefaultTableWidthTwips * l.rawValue() / 100);
        }
        // \cellx wants the right edge of a cell, not its width, so widths are summed: four default
        // columns give 2400, 4800, 7200 and 9600. The minimum of 1 keeps the edges strictly rising
        // when a width is zero.
        x += std::max(1, w);
        right.append(x);
    }
    const bool borders = tf.border() > 0;
    for (int r = 0; r < t->rows(); ++r) {
        out_.append("\\trowd\\trgaph30\\trleft0");
        for (int c = 0; c < columns; ++c) {
            if (borders)
                out_.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
            word("\\cellx", right[c]);
        }
        out_.append("\r\n");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt() returns the same cell for each position a merged cell covers. Content is
            // written at its top left position only, and the others get an empty cell so the row
            // keeps its count.
            const bool own = cell.row() == r && cell.column() == c;
            if (own) {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid()) continue;  // nested tables are not written
                    // \par goes between the blocks of a cell and not after the last one, since
                    // \cell ends that paragraph.
                    if (!first) out_.append("\\par\r\n");
                    paragraph(b, true);
                    first = false;
                }
            } else {
                out_.append("\\pard\\intbl ");
            }
            out_.append("\\cell ");
        }
        out_.append("\\row\r\n");
    }
}

// Handles the top level of the document in order. Of the child frames only tables are written;
// other frames are skipped with their contents.
void Writer::frame(QTextFrame* root) {
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child)) table(t);
            continue;
        }
        paragraph(it.currentBlock(), false);
        out_.append("\\par\r\n");
    }
}

QByteArray Writer::Run() {
    out_.reserve(qsizetype(d_->characterCount()) * 3 + 1024);
    collect();
    header();
    frame(d_->rootFrame());
    out_.append("}\r\n");
    return out_;
}

} // namespace

QByteArray WriteRtf(const TRichDocument& doc) { return Writer(doc).Run(); }

} // namespace richview
