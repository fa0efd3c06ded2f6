/*
 * Keeps a rich text document in a QTextDocument and edits it through one shared caret. Editing
 * methods read the caret, open an undo group and change the text, so a removal and the insertion
 * after it undo together. Style numbers index lists of format values kept beside the document;
 * text carries its own copy of a format, not the number. Item and paragraph numbers are worked out
 * afresh from the document on each call, so they go stale after an edit. The undo kinds live in
 * two lists beside Qt's history, matched to it by command count before they are read.
 */
#include "RichDocument.h"

#include "text/Cp1251.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace richview {

// Indexed by the numeric value of UndoType, so the order must follow the enum: List is 14 and
// finds "bullets". A new kind needs its entry at the same place here.
const std::array<const char*, 16> UndoTypeNames = {
    "",
    "removing",
    "inserting",
    "paragraph modification",
    "editing",
    "page break",
    "removing page break",
    "typing",
    "tag modification",
    "changing text style",
    "inserting checkpoint",
    "removing checkpoint",
    "editing checkpoint",
    "modifying",
    "bullets",
    "",
};

namespace {

// The document's base font. Text of the scripts that need no shaping (Latin, Cyrillic,
// Greek...) is measured and drawn without the shaper, which lays a long document out
// several times faster; scripts that need shaping still get it.
QFont baseFont(const QTextCharFormat& style) {
    QFont f = style.font();
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QTextCharFormat defaultTextStyle() {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    return f;
}

// Scoped undo group of the document's own operations.
class Group {
public:
    // Opening in the constructor and closing in the destructor keeps begin and end paired on early
    // returns too. Groups may nest: the outermost one decides the kind, the inner ones only count
    // depth.
    Group(TRichDocument& doc, UndoType kind) : doc_(doc) { doc_.BeginUndoGroup(kind); }
    ~Group() { doc_.EndUndoGroup(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

private:
    TRichDocument& doc_;
};

// Plain text of a selection: paragraphs and line breaks as CR LF; pictures and the
// frame marks of tables leave nothing.
QString crlfText(const QString& selected) {
    QString out;
    // Each break turns one character into two, so the reserve leaves room for one break per 32
    // characters: 3200 selected characters reserve 3300. More breaks than that only cost a
    // reallocation.
    out.reserve(selected.size() + selected.size() / 32);
    for (QChar c : selected) {
        switch (c.unicode()) {
        case 0x2029:
        case 0x2028: out += QStringLiteral("\r\n"); break;
        case 0xFFFC:
        case 0xFDD0:
        case 0xFDD1: break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// The document is a child of this object and dies with it. The caret is built from doc_, so doc_
// must stay declared before caret_. Both style lists get an entry 0 here, which every fallback to
// style 0 relies on; the last two calls make the new document start unmodified and with no
// history.
TRichDocument::TRichDocument(QObject* parent) : QObject(parent), doc_(new QTextDocument(this)), caret_(doc_) {
    textStyles_.append(defaultTextStyle());
    paraStyles_.append(QTextBlockFormat());
    doc_->setDefaultFont(baseFont(textStyles_[0]));
    doc_->setDocumentMargin(0);
    connect(doc_, &QTextDocument::undoCommandAdded, this, &TRichDocument::onUndoCommandAdded);
    caret_.setCharFormat(textStyles_[0]);
    doc_->clearUndoRedoStacks();
    doc_->setModified(false);
}

TRichDocument::~TRichDocument() = default;

void TRichDocument::SetTextCursor(const QTextCursor& cursor) {
    // A cursor of another document is ignored, since all edits here go through caret_ and would
    // otherwise land in that other document.
    if (cursor.document() == doc_) caret_ = cursor;
}

// --- styles -------------------------------------------------------------------------

QTextCharFormat TRichDocument::TextStyle(int no) const { return styleFormat(no); }

QTextCharFormat TRichDocument::styleFormat(int no) const {
    // An unknown number falls back to style 0. The list is never empty: the constructor adds entry
    // 0 and DeleteUnusedStyles() keeps it.
    if (no < 0 || no >= textStyles_.size()) return textStyles_[0];
    return textStyles_[no];
}

void TRichDocument::SetTextStyle(int no, const QTextCharFormat& format) {
    // The upper bound stops a wild number from growing the list without end. Gaps are filled with
    // copies of style 0: setting style 3 when only 0 exists creates 1 and 2 as copies first.
    if (no < 0 || no > 100000) return;
    while (textStyles_.size() <= no) textStyles_.append(textStyles_[0]);
    textStyles_[no] = format;
    if (no == 0) {
        // Starts from the present default font rather than a new one, so the no-shaping strategy
        // set by baseFont() survives; only a family list or a size that the style really gives is
        // taken over.
        QFont f = doc_->defaultFont();
        if (!format.fontFamilies().toStringList().isEmpty()) f.setFamilies(format.fontFamilies().toStringList());
        if (format.fontPointSize() > 0) f.setPointSizeF(format.fontPointSize());
        doc_->setDefaultFont(f);
    }
}

int TRichDocument::AddTextStyle(const QTextCharFormat& format) {
    // Compares whole formats, so two formats differing in a single property get separate numbers.
    // With equal entries in the list the lowest number is returned.
    const int found = textStyles_.indexOf(format);
    if (found >= 0) return found;
    textStyles_.append(format);
    return int(textStyles_.size()) - 1;
}

QTextBlockFormat TRichDocument::ParaStyle(int no) const {
    if (no < 0 || no >= paraStyles_.size()) return paraStyles_[0];
    return paraStyles_[no];
}

void TRichDocument::SetParaStyle(int no, const QTextBlockFormat& format) {
    if (no < 0 || no > 100000) return;
    while (paraStyles_.size() <= no) paraStyles_.append(paraStyles_[0]);
    paraStyles_[no] = format;
}

void TRichDocument::SetCurTextStyleNo(int no) {
    // A bad number selects style 0. With a selection, setCharFormat() also reformats the selected
    // text; without one it only sets the format of what is inserted next.
    curTextStyle_ = (no >= 0 && no < textStyles_.size()) ? no : 0;
    caret_.setCharFormat(styleFormat(curTextStyle_));
}

void TRichDocument::SetCurParaStyleNo(int no) { curParaStyle_ = (no >= 0 && no < paraStyles_.size()) ? no : 0; }

void TRichDocument::DeleteUnusedStyles() {
    // Marks the styles in use, then closes the gaps, so numbers held by a caller may change. With
    // styles 0 to 3, where only 2 is current and used, 0 and 2 stay and the old 2 becomes 1.
    QVector<bool> used(textStyles_.size(), false);
    used[0] = true;
    if (curTextStyle_ < used.size()) used[curTextStyle_] = true;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const int i = textStyles_.indexOf(it.fragment().charFormat());
            if (i > 0) used[i] = true;
        }
    // Copied before the list is replaced, because the current style is found again by value, not
    // by its old number.
    const QTextCharFormat current = textStyles_[curTextStyle_];
    QVector<QTextCharFormat> kept;
    for (int i = 0; i < textStyles_.size(); ++i)
        if (used[i]) kept.append(textStyles_[i]);
    textStyles_ = kept;
    curTextStyle_ = std::max<int>(0, int(textStyles_.indexOf(current)));
    // Paragraph styles are not renumbered: the list is cut after the current one, and at least
    // entry 0 stays. Current style 2 out of six leaves three.
    paraStyles_.resize(std::min<qsizetype>(paraStyles_.size(), std::max(1, curParaStyle_ + 1)));
}

// --- selection and text -----------------------------------------------------------

void TRichDocument::SelectAll() { caret_.select(QTextCursor::Document); }

void TRichDocument::Deselect() { caret_.clearSelection(); }

QString TRichDocument::GetSelText() const {
    if (!caret_.hasSelection()) return QString();
    return crlfText(caret_.selectedText());
}

QByteArray TRichDocument::GetSelTextA() const { return text::ToCp1251(GetSelText()); }

QString TRichDocument::GetPlainText() const {
    // A cursor of its own selects the whole text, so the user's caret and selection stay as they
    // are.
    QTextCursor all(doc_);
    all.select(QTextCursor::Document);
    return crlfText(all.selectedText());
}

// Collects characters up to a break, inserts them as one run, then opens a paragraph with the same
// block format. For "a\r\nb" it inserts "a", skips the LF after the CR, opens a block and inserts
// "b" at the end. A trailing break therefore leaves an empty last paragraph, and two breaks in a
// row an empty one between.
void TRichDocument::insertLines(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Runs one step past the last character so that text after the last break is inserted too.
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        const QChar c = end ? QChar() : text[i];
        if (end || c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            if (i > start) cursor.insertText(text.mid(start, i - start), format);
            if (end) break;
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            cursor.insertBlock(cursor.blockFormat(), format);
            start = i + 1;
        }
    }
}

void TRichDocument::InsertText(const QString& text, UndoType kind) {
    Group g(*this, kind);
    // Read before the selection is removed, since the caret's format may be another one once that
    // text is gone.
    const QTextCharFormat format = caret_.charFormat();
    if (caret_.hasSelection()) caret_.removeSelectedText();
    insertLines(caret_, text, format);
}

void TRichDocument::InsertTextA(const QByteArray& cp1251, UndoType kind) { InsertText(text::FromCp1251(cp1251), kind); }

void TRichDocument::InsertTextAtCaret(const QString& text, UndoType kind) {
    Group g(*this, kind);
    const QTextCharFormat format = caret_.charFormat();
    // The selected text stays in the document but is no longer selected. The insertion goes to the
    // caret's end of the selection, which is its start when the user selected backwards.
    caret_.clearSelection();
    insertLines(caret_, text, format);
}

void TRichDocument::InsertStyledText(const QString& text, int textStyleNo, int paraStyleNo) {
    Group g(*this, UndoType::Insert);
    if (caret_.hasSelection()) caret_.removeSelectedText();
    // Applies to the whole paragraph holding the caret, including text already in it.
    // insertLines() copies this block format to each further paragraph it opens.
    caret_.setBlockFormat(ParaStyle(paraStyleNo));
    insertLines(caret_, text, styleFormat(textStyleNo));
}

bool TRichDocument::DeleteSelection() {
    if (!caret_.hasSelection()) return false;
    Group g(*this, UndoType::Delete);
    caret_.removeSelectedText();
    return true;
}

void TRichDocument::Clear() {
    // Emptying the document would otherwise change the modified flag, so it is saved here and put
    // back last. Clearing cannot be undone, as both histories go with the text; the numbered
    // styles stay.
    const bool modified = doc_->isModified();
    doc_->clear();
    doc_->setDefaultFont(baseFont(textStyles_[0]));
    doc_->clearUndoRedoStacks();
    undo_.clear();
    redo_.clear();
    caret_ = QTextCursor(doc_);
    caret_.setCharFormat(styleFormat(curTextStyle_));
    doc_->setModified(modified);
}

// --- items and paragraphs ---------------------------------------------------------

QVector<TItemInfo> TRichDocument::Items() const {
    // Walks the root frame only, so a table is one item whatever its cells hold. Each root entry
    // takes one paragraph number, as in ParagraphCount(). A paragraph of "ab" plain, "cd" bold and
    // a picture at the document's start gives items at 0, 2 and 4 with lengths 2, 2 and 1; the
    // next paragraph starts at 6, after the separator.
    QVector<TItemInfo> items;
    int paragraph = 0;
    QTextFrame* root = doc_->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            TItemInfo t;
            t.kind = ItemKind::Table;
            t.paragraph = paragraph++;
            t.position = frame->firstPosition();
            t.length = frame->lastPosition() - frame->firstPosition();
            t.startsParagraph = true;
            items.append(t);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        bool first = true;
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            const QString text = frag.text();
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                // every picture is an item of its own
                for (int k = 0; k < text.size(); ++k) {
                    // Neighbouring pictures of equal format share one fragment with one object
                    // character each. A fragment at 7 holding two pictures yields items at 7 and
                    // 8.
                    TItemInfo t;
                    t.kind = ItemKind::Picture;
                    t.paragraph = paragraph;
                    t.position = frag.position() + k;
                    t.length = 1;
                    t.startsParagraph = first;
                    t.format = cf;
                    first = false;
                    items.append(t);
                }
                continue;
            }
            TItemInfo t;
            t.paragraph = paragraph;
            t.position = frag.position();
            t.length = frag.length();
            t.startsParagraph = first;
            t.text = text;
            t.format = cf;
            first = false;
            items.append(t);
        }
        // Still true only when the paragraph had no fragment. The zero-length item gives an empty
        // paragraph an item number too, so the caret in it can be found.
        if (first) {
            TItemInfo t;
            t.paragraph = paragraph;
            t.position = block.position();
            t.startsParagraph = true;
            t.format = block.charFormat();
            items.append(t);
        }
        ++paragraph;
    }
    return items;
}

int TRichDocument::ParagraphCount() const {
    int n = 0;
    for (auto it = doc_->rootFrame()->begin(); !it.atEnd(); ++it) ++n;
    return n;
}

QString TRichDocument::ParagraphText(int index) const {
    // Counts root entries as ParagraphCount() does, so the indexes agree. A negative index or one
    // past the end matches nothing and gives an empty string.
    int n = 0;
    for (auto it = doc_->rootFrame()->begin(); !it.atEnd(); ++it, ++n) {
        if (n != index) continue;
        if (QTextFrame* frame = it.currentFrame()) {
            QTextCursor c(doc_);
            c.setPosition(frame->firstPosition());
            c.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
            return crlfText(c.selectedText());
        }
        return it.currentBlock().text();
    }
    return QString();
}

int TRichDocument::GetCurrentItemNo() const {
    const QVector<TItemInfo> items = Items();
    const int pos = caret_.position();
    // the caret between two items of a line belongs to the one before
    for (int i = 0; i < items.size(); ++i)
        if (pos >= items[i].position && pos <= items[i].position + items[i].length) return i;
    // Reached when the caret is in none of the item ranges; the last item stands in. -1 comes back
    // only when there are no items at all.
    return items.isEmpty() ? -1 : int(items.size()) - 1;
}

int TRichDocument::GetOffsetInCurrentItem() const {
    const QVector<TItemInfo> items = Items();
    const int i = GetCurrentItemNo();
    if (i < 0 || i >= items.size()) return 0;
    // The clamp matters when GetCurrentItemNo() fell back to the last item, as the caret can then
    // lie outside it.
    return std::clamp(caret_.position() - items[i].position, 0, items[i].length);
}

bool TRichDocument::SetSelectionInItem(int itemNo, int from, int to) {
    const QVector<TItemInfo> items = Items();
    if (itemNo < 0 || itemNo >= items.size()) return false;
    const TItemInfo& t = items[itemNo];
    // Both ends may equal the length, and from may equal to, which just places the caret. A
    // refused range leaves the old selection untouched. The caret ends up at "to", the anchor at
    // "from".
    if (from < 0 || to < from || to > t.length) return false;
    caret_.setPosition(t.position + from);
    caret_.setPosition(t.position + to, QTextCursor::KeepAnchor);
    return true;
}

// --- formatting -----------------------------------------------------------------------

void TRichDocument::ApplyTextFormat(const QTextCharFormat& format, UndoType kind) {
    // Without a selection only the format for the next insertion changes, not the document, so no
    // undo group is opened.
    if (!caret_.hasSelection()) {
        caret_.mergeCharFormat(format);
        return;
    }
    Group g(*this, kind);
    caret_.mergeCharFormat(format);
}

void TRichDocument::ApplyParagraphFormat(const QTextBlockFormat& format, UndoType kind) {
    Group g(*this, kind);
    caret_.mergeBlockFormat(format);
}

void TRichDocument::SetAlignment(Qt::Alignment alignment) {
    QTextBlockFormat f;
    f.setAlignment(alignment);
    ApplyParagraphFormat(f);
}

void TRichDocument::SetListStyle(QTextListFormat::Style style) {
    Group g(*this, UndoType::List);
    // A copy, so the caret and its selection are not moved by the list work. Its ends are sorted
    // below because the user may have selected backwards.
    QTextCursor c = caret_;
    const int start = std::min(c.position(), c.anchor());
    const int end = std::max(c.position(), c.anchor());
    if (style == QTextListFormat::ListStyleUndefined) {
        // The end is inclusive: with a selection from 0 to 6, a paragraph starting exactly at 6
        // loses its bullet as well.
        for (QTextBlock b = doc_->findBlock(start); b.isValid() && b.position() <= end; b = b.next())
            if (QTextList* list = b.textList()) {
                list->remove(b);
                QTextCursor bc(b);
                // Read after the removal, because the earlier format still names the list and
                // setting it again would put the paragraph back. QTextList::remove() also hands
                // the list's indent to the paragraph, hence the reset to 0.
                QTextBlockFormat bf = bc.blockFormat();
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
        return;
    }
    QTextListFormat lf;
    lf.setStyle(style);
    if (QTextList* list = c.currentList()) {
        // Starts from the list's own format so that its indent and other settings stay. The new
        // style reaches every paragraph of that list, selected or not.
        QTextListFormat current = list->format();
        current.setStyle(style);
        list->setFormat(current);
    } else {
        c.createList(lf);
    }
}

void TRichDocument::InsertPageBreak() {
    Group g(*this, UndoType::InsertPageBreak);
    QTextBlockFormat f = caret_.blockFormat();
    // The break belongs to the start of a paragraph, so a caret inside one splits it: "abcd" with
    // the caret at 2 becomes "ab" and, on the new page, "cd". A block's length counts its
    // separator, so 1 means empty; there a new paragraph is added to carry the break.
    if (caret_.positionInBlock() > 0 || caret_.block().length() <= 1) {
        caret_.insertBlock();
        f = caret_.blockFormat();
    }
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    caret_.setBlockFormat(f);
}

void TRichDocument::RemovePageBreak() {
    QTextBlockFormat f = caret_.blockFormat();
    // Checked before the group opens, so a paragraph without a break adds no undo step.
    if (!(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) return;
    Group g(*this, UndoType::RemovePageBreak);
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    caret_.setBlockFormat(f);
}

QString TRichDocument::AddPicture(const QImage& image, const QByteArray& original, PictureFormat format) {
    // The counter is not reset by Clear(), so a name is not given out twice by one document
    // object. The first picture is "richview-picture:1", its file bytes are at
    // "richview-picture:1/original". Registering alone puts nothing into the text.
    const QString name = QStringLiteral("richview-picture:%1").arg(++pictureCounter_);
    doc_->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // resources are keyed by address alone: the file bytes need an address of their own
    doc_->addResource(QTextDocument::UserResource, QUrl(name + QStringLiteral("/original")), original);
    Q_UNUSED(format);
    return name;
}

QImage TRichDocument::PictureImage(const QString& name) const {
    return doc_->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

QByteArray TRichDocument::PictureData(const QString& name) const {
    return doc_->resource(QTextDocument::UserResource, QUrl(name + QStringLiteral("/original"))).toByteArray();
}

bool TRichDocument::InsertPicture(const QByteArray& bytes, int widthPx, int heightPx) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The kind is detected from the bytes, not from a file name. Both this check and the decoding
    // come before any change, so refused bytes leave the text, the selection and the undo history
    // alone.
    const QByteArray kind = reader.format().toLower();
    PictureFormat format;
    if (kind == "png") format = PictureFormat::Png;
    else if (kind == "jpeg" || kind == "jpg") format = PictureFormat::Jpeg;
    else if (kind == "bmp" || kind == "dib") format = PictureFormat::Bmp;
    else return false;
    const QImage image = reader.read();
    if (image.isNull()) return false;
    QTextImageFormat f;
    f.setName(AddPicture(image, bytes, format));
    // Each side falls back to the image's own size separately, without keeping proportions: a 200
    // by 100 image with width 50 and height 0 is shown 50 by 100.
    f.setWidth(widthPx > 0 ? widthPx : image.width());
    f.setHeight(heightPx > 0 ? heightPx : image.height());
    f.setProperty(PicturePropertyFormat, int(format));
    Group g(*this, UndoType::Insert);
    if (caret_.hasSelection()) caret_.removeSelectedText();
    caret_.insertImage(f);
    return true;
}

void TRichDocument::InsertTable(int rows, int columns) {
    if (rows <= 0 || columns <= 0) return;
    Group g(*this, UndoType::Insert);
    if (caret_.hasSelection()) caret_.removeSelectedText();
    QTextTableFormat f;
    f.setBorder(1);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setBorderCollapse(true);
    caret_.insertTable(rows, columns, f);
}

void TRichDocument::InsertHyperlink(const QString& text, const QString& target) {
    Group g(*this, UndoType::Insert);
    if (caret_.hasSelection()) caret_.removeSelectedText();
    QTextCharFormat f = caret_.charFormat();
    f.setAnchor(true);
    f.setAnchorHref(target);
    caret_.insertText(text, f);
    // The caret would go on with the link's format, so the anchor is switched off for what is
    // typed next; the other properties stay.
    QTextCharFormat after = f;
    after.setAnchor(false);
    after.setAnchorHref(QString());
    caret_.setCharFormat(after);
}

void TRichDocument::AddCheckpoint(const QString& name) {
    if (name.isEmpty()) return;
    Group g(*this, UndoType::AddCheckpoint);
    // A separate cursor leaves the caret and selection alone. In "abc" a caret at 1 marks "b"; a
    // caret at 3 has no character after it in the paragraph, so "c" is marked. An empty paragraph
    // has no character to mark and keeps the name in its block character format.
    QTextCursor c(doc_);
    c.setPosition(caret_.position());
    // a checkpoint sits on the character after the caret (or the empty paragraph)
    if (c.atBlockEnd()) {
        if (c.block().length() > 1) {
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        } else {
            QTextCharFormat bf = c.block().charFormat();
            QStringList names = bf.anchorNames();
            names.append(name);
            bf.setAnchorNames(names);
            c.setBlockCharFormat(bf);
            return;
        }
    } else {
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
    QTextCharFormat f = c.charFormat();
    // Merging replaces the name list as a whole, so the names read are carried over and the new
    // one appended.
    QStringList names = f.anchorNames();
    names.append(name);
    QTextCharFormat add;
    add.setAnchorNames(names);
    c.mergeCharFormat(add);
}

int TRichDocument::FindCheckpoint(const QString& name) const {
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        // Empty paragraphs have no fragments, so their names are read from the block format, where
        // AddCheckpoint() put them. The first match in document order wins, and the answer is the
        // start of the fragment carrying the name.
        if (b.length() <= 1 && b.charFormat().anchorNames().contains(name)) return b.position();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) return it.fragment().position();
    }
    return -1;
}

QStringList TRichDocument::Checkpoints() const {
    QStringList out;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        if (b.length() <= 1) out += b.charFormat().anchorNames();
        // Names are listed per fragment in document order; one carried by several fragments
        // appears several times.
        for (auto it = b.begin(); !it.atEnd(); ++it) out += it.fragment().charFormat().anchorNames();
    }
    return out;
}

// --- state ------------------------------------------------------------------------------

void TRichDocument::BeginUpdate() {
    // Calls nest and only the outermost pair signals: Begin, Begin, End, End emits true once and
    // false once. A surplus EndUpdate() is ignored, so the depth never goes below zero.
    if (updateDepth_++ == 0) emit UpdateStateChanged(true);
}

void TRichDocument::EndUpdate() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) emit UpdateStateChanged(false);
}

// --- undo -----------------------------------------------------------------------------------

// QTextDocument counts undo commands, not steps: each step we know of records the
// command count at its end, and the kinds follow undo and redo by those counts, also
// when the view moves the history itself.
void TRichDocument::BeginUndoGroup(UndoType kind, const QString& customName) {
    // Only the outermost call sets kind and name. The history is synced first, then the command
    // count is noted, so that EndUndoGroup() can tell whether the group changed anything.
    if (groupDepth_++ == 0) {
        syncUndo();
        pending_ = UndoEntry{kind, kind == UndoType::Custom ? customName : QString(), 0};
        stepsAtBegin_ = doc_->availableUndoSteps();
        caret_.beginEditBlock();
    }
}

void TRichDocument::EndUndoGroup() {
    if (groupDepth_ == 0) return;
    // the step is announced inside endEditBlock, while the group's kind is still pending
    if (groupDepth_ == 1) caret_.endEditBlock();
    if (--groupDepth_ > 0) return;
    // Read after the edit block is closed, when its commands are in the history. A count that has
    // not grown means nothing was recorded, and no entry is added.
    const int commands = doc_->availableUndoSteps();
    if (commands <= stepsAtBegin_) return;
    while (!undo_.empty() && undo_.back().end > stepsAtBegin_) undo_.pop_back();
    // Entries past the count at the start were popped above, including the one the signal added,
    // so the group has one entry. If it began at 4 and ended at 9, a single entry with end 9
    // remains.
    UndoEntry step = pending_;
    step.end = commands;
    undo_.push_back(step);
}

void TRichDocument::onUndoCommandAdded() {
    // a new step truncates the redo history
    redo_.clear();
    // Inside a group the step takes the group's kind; anything else, such as typing in the view,
    // takes the default kind.
    UndoEntry step = groupDepth_ > 0 ? pending_ : UndoEntry{defaultKind_, QString(), 0};
    step.end = doc_->availableUndoSteps();
    while (!undo_.empty() && undo_.back().end >= step.end) undo_.pop_back();
    // Entries ending at or after the new step were popped first, as they describe replaced
    // history. With ends 3 and 7, an undo to 3 made by the view and a new step ending at 5, the
    // list becomes 3 and 5.
    undo_.push_back(step);
}

void TRichDocument::syncUndo() const {
    // Moves entries between the lists until they match Qt's count. With ends 2, 5 and 9 and the
    // count back at 5, the entry 9 goes to redo_; when the count reaches 9 again it returns. The
    // back of redo_ is the next step to redo. The lists are mutable because const queries call
    // this.
    const int commands = doc_->availableUndoSteps();
    while (!undo_.empty() && undo_.back().end > commands) {
        redo_.push_back(undo_.back());
        undo_.pop_back();
    }
    while (!redo_.empty() && redo_.back().end <= commands) {
        undo_.push_back(redo_.back());
        redo_.pop_back();
    }
    // availableRedoSteps() answers 0 even with a step to redo; isRedoAvailable() is right.
    if (!doc_->isRedoAvailable()) redo_.clear();
}

UndoType TRichDocument::UndoAction() const {
    syncUndo();
    const int commands = doc_->availableUndoSteps();
    if (commands > (undo_.empty() ? 0 : undo_.back().end)) return defaultKind_;  // a step we were not told of
    return undo_.empty() ? UndoType::None : undo_.back().kind;
}

UndoType TRichDocument::RedoAction() const {
    syncUndo();
    // An empty list with a redo still available means a step with no entry, so the default kind is
    // answered.
    if (redo_.empty()) return doc_->isRedoAvailable() ? defaultKind_ : UndoType::None;
    return redo_.back().kind;
}

QString TRichDocument::UndoName() const {
    // UndoAction() has to run before undo_.back() is read, since it is what brings the list in
    // line with the document.
    return UndoAction() == UndoType::Custom ? undo_.back().name : QString();
}

QString TRichDocument::RedoName() const {
    return RedoAction() == UndoType::Custom && !redo_.empty() ? redo_.back().name : QString();
}

bool TRichDocument::Undo() {
    if (!doc_->isUndoAvailable()) return false;
    // Passing the caret lets Qt place it where the change was undone. The sync afterwards moves
    // the step's entry to redo_; Redo() works the same way in the other direction.
    doc_->undo(&caret_);
    syncUndo();
    return true;
}

bool TRichDocument::Redo() {
    if (!doc_->isRedoAvailable()) return false;
    doc_->redo(&caret_);
    syncUndo();
    return true;
}

void TRichDocument::ClearUndo() {
    // All three are emptied together, or the entries would name steps that Qt no longer has. Text
    // and modified flag are not touched by the lists.
    doc_->clearUndoRedoStacks();
    undo_.clear();
    redo_.clear();
}

} // namespace richview
