/*
 * Adapts QScintilla to callers that count in UTF-16 units, while the editor itself addresses bytes
 * of a UTF-8 buffer. Offsets for the selection and caret pass through toPosition on the way in and
 * toCharOffset on the way out. Bookmarks are held as marker handles, with -1 for a free slot, and
 * the font is remembered so that it can be given to each new highlighter.
 */
#include "SynEdit.h"

#include <Qsci/qscilexer.h>

namespace synedit {

TSynEdit::TSynEdit(QWidget* parent) : QsciScintilla(parent) {
    // The bookmark methods take any handle of 0 or more as set, so the slots must start at -1.
    bookmarkHandles_.fill(-1);
    setUtf8(true);
    setEolMode(EolWindows);
    setWrapMode(WrapWord);
    setEdgeMode(EdgeNone);  // the edge column is kept but not drawn
    setEdgeColumn(80);
    setCaretLineVisible(false);
    setMarginWidth(0, 0);
    setMarginWidth(1, 14);
    setMarginSensitivity(1, false);
    bookmarkMarker_ = markerDefine(QsciScintilla::Bookmark, 1);
    // The mask has one bit per marker number: marker 1 gives 1 << 1 = 2, so margin 1 shows
    // bookmarks alone.
    setMarginMarkerMask(1, 1 << bookmarkMarker_);
    QFont f(QStringLiteral("Courier New"));
    // 13 pixels at the usual 96 dots per inch; the editor takes point sizes only.
    f.setPointSizeF(13 * 72.0 / 96.0);
    f.setStyleHint(QFont::Monospace);
    SetEditorFont(f);
}

void TSynEdit::SetEditorFont(const QFont& font) {
    font_ = font;
    setFont(font);
    // A lexer draws with its own fonts, so the widget's font alone would not reach highlighted
    // text.
    if (QsciLexer* l = lexer()) l->setFont(font);
}

int TSynEdit::toPosition(int charOffset) const {
    if (charOffset <= 0) return 0;
    // Counts UTF-16 units from byte 0. In "яb" offset 1 is byte 2, because я takes two bytes in
    // UTF-8.
    const long pos = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0UL, static_cast<long>(charOffset));
    // Past the end the call answers 0; clamp to the end instead.
    if (pos == 0) return static_cast<int>(SendScintilla(SCI_GETLENGTH));
    return static_cast<int>(pos);
}

int TSynEdit::toCharOffset(int position) const {
    return static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, 0UL, static_cast<long>(position)));
}

void TSynEdit::SetTextUndoable(const QString& text) {
    beginUndoAction();
    // Replacing a full selection keeps the earlier undo history, and the surrounding group joins
    // removal and insertion into one step.
    selectAll(true);
    replaceSelectedText(text);
    endUndoAction();
}

void TSynEdit::ClearAll() {
    ClearBookmarks();
    clear();
    // Clearing the text is itself an undoable edit, so the history is emptied after it, not
    // before.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
}

int TSynEdit::SelStart() const {
    return toCharOffset(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)));
}

int TSynEdit::SelLength() const {
    // Both ends are converted before subtracting; a plain byte difference would count я as two.
    return toCharOffset(static_cast<int>(SendScintilla(SCI_GETSELECTIONEND))) - SelStart();
}

void TSynEdit::SetSel(int start, int length) {
    const int from = toPosition(start);
    const int to = toPosition(start + length);
    // The second position is where the caret goes, so it ends up at start + length.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

void TSynEdit::SetSelText(const QString& text) {
    if (isReadOnly()) return;
    replaceSelectedText(text);
}

int TSynEdit::CaretPos() const { return toCharOffset(static_cast<int>(SendScintilla(SCI_GETCURRENTPOS))); }

void TSynEdit::SetCaretPos(int pos) { SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(toPosition(pos))); }

int TSynEdit::CaretY() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

int TSynEdit::CaretX() const {
    const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
    const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const int lineStart = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    // Counts characters from the line start, so a tab is one: after "яb" the result is 2 - 0 + 1 =
    // 3 on the first line.
    return toCharOffset(pos) - toCharOffset(lineStart) + 1;
}

void TSynEdit::SetHighlighter(QsciLexer* l) {
    // The lexer gets the remembered font before it is attached; with no lexer the widget's own
    // font is set again.
    if (l) l->setFont(font_);
    setLexer(l);
    if (!l) setFont(font_);
}

void TSynEdit::SetBookmark(int number, int line) {
    if (number < 0 || number >= kBookmarkCount || line < 0 || line >= lines()) return;
    // The old marker goes first: once its handle is overwritten, nothing here could remove it from
    // the margin.
    ClearBookmark(number);
    bookmarkHandles_[number] = markerAdd(line, bookmarkMarker_);
}

void TSynEdit::ClearBookmark(int number) {
    if (number < 0 || number >= kBookmarkCount || bookmarkHandles_[number] < 0) return;
    markerDeleteHandle(bookmarkHandles_[number]);
    bookmarkHandles_[number] = -1;
}

int TSynEdit::BookmarkLine(int number) const {
    if (number < 0 || number >= kBookmarkCount || bookmarkHandles_[number] < 0) return -1;
    // The handle follows its line when text above is inserted or removed, so the line is asked for
    // each time instead of being stored.
    return markerLine(bookmarkHandles_[number]);
}

bool TSynEdit::GotoBookmark(int number) {
    const int line = BookmarkLine(number);
    if (line < 0) return false;
    setCursorPosition(line, 0);
    // The line may lie inside a closed fold, which this opens.
    ensureLineVisible(line);
    return true;
}

void TSynEdit::ClearBookmarks() {
    for (int i = 0; i < kBookmarkCount; ++i) ClearBookmark(i);
}

} // namespace synedit
