/*
 * Carries out the editing surface's commands on the rich page, which has two sides: doc_ holds the
 * text, selection and undo state, and page_ is the widget that shows it. Text changes and searches
 * work on the document, and the view is then repainted or scrolled here to follow. Clipboard,
 * undo, read-only and wrapping go through the page. Word and character counts are sums over the
 * document's text items.
 */
#include "Surfaces.h"

#include "editing/texttools/core/NumberText.h"
#include "editing/texttools/core/RunRewrite.h"
#include "richview/FlowLayout.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The caret's line in the laid-out document, from 1.
int caretLineOf(const QTextCursor& caret) {
    // Counts the lines above the caret, from 0, and adds one at the end. With paragraphs of 3 and
    // 1 lines before it and the caret in the second line of its own, that is 3 + 1 + 1, answered
    // as 6.
    int line = 0;
    const QTextBlock caretBlock = caret.block();
    if (const auto* flow = qobject_cast<const richview::TFlowLayout*>(caret.document()->documentLayout())) {
        // the lines of plain paragraphs are known without laying each one out
        line = flow->LinesBefore(caretBlock.blockNumber());
    } else {
        // Without the flow layout each earlier paragraph is visited. One that has no lines laid
        // out counts as one line.
        for (QTextBlock b = caret.document()->begin(); b.isValid() && b != caretBlock; b = b.next())
            line += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    }
    caret.document()->documentLayout()->blockBoundingRect(caretBlock);  // lays the caret's paragraph out
    const QTextLayout* layout = caretBlock.layout();
    // If there are still no lines, the caret is taken to be in the first line of its paragraph.
    if (layout && layout->lineCount() > 0) {
        const QTextLine current = layout->lineForTextPosition(caret.positionInBlock());
        if (current.isValid()) line += current.lineNumber();
    }
    return line + 1;
}

} // namespace

QWidget* TRichSurface::Widget() const { return &page_; }
bool TRichSurface::HasSelection() const { return doc_.SelectionExists(); }
QString TRichSurface::SelectedText() const { return doc_.GetSelText(); }
QString TRichSurface::WholeText() const { return doc_.GetPlainText(); }

void TRichSurface::scrollToTop() { page_.verticalScrollBar()->setValue(0); }

void TRichSurface::ReplaceText(const QString& text) {
    // Selecting everything first lets the insertion below replace the whole text the same way as a
    // selection.
    if (!doc_.SelectionExists()) doc_.SelectAll();
    doc_.BeginUpdate();
    doc_.InsertText(text);
    doc_.EndUpdate();
    scrollToTop();
}

void TRichSurface::InsertText(const QString& text) {
    doc_.InsertText(text);
    page_.viewport()->update();
}

void TRichSurface::RewriteText(const Rewrite& rewrite) {
    const QTextCursor caret = doc_.TextCursor();
    const bool selection = caret.hasSelection();
    const int from = selection ? caret.selectionStart() : 0;
    // characterCount includes the final paragraph separator, which is not part of the text to
    // rewrite.
    const int to = selection ? caret.selectionEnd() : doc_.Document()->characterCount() - 1;
    doc_.BeginUpdate();
    // The rewrite may change the length, so the end is taken from the result and not from `to`:
    // "cat" at 4 to 7 rewritten as "horse" ends at 9.
    const int end = texttools::RewriteRuns(doc_, from, to, rewrite);
    QTextCursor c(doc_.Document());
    c.setPosition(from);
    // A selection is restored around the new text. Without one the caret goes to the start, and
    // the view follows it to the top below.
    if (selection) c.setPosition(end, QTextCursor::KeepAnchor);
    doc_.SetTextCursor(c);
    doc_.EndUpdate();
    if (!selection) scrollToTop();
}

int TRichSurface::WordCount() const {
    int words = 0;
    for (const richview::TItemInfo& item : doc_.Items())
        if (item.kind == richview::ItemKind::Text) words += texttools::CountWords(item.text);
    return words;
}

TextStatistics TRichSurface::Statistics() const {
    TextStatistics stats;
    const auto items = doc_.Items();
    for (const richview::TItemInfo& item : items) {
        // Items of other kinds add neither words nor characters.
        if (item.kind != richview::ItemKind::Text) continue;
        stats.words += texttools::CountWords(item.text);
        stats.characters += int(item.text.size());
    }
    stats.caretLine = caretLineOf(doc_.TextCursor());
    // The number of items of every kind, so it is taken from the list and not counted in the loop,
    // which skips those that are not text.
    stats.lines = int(items.size());
    return stats;
}

void TRichSurface::Copy() { page_.Copy(); }
void TRichSurface::Cut() { page_.Cut(); }
void TRichSurface::Paste() { page_.Paste(); }

void TRichSurface::DeleteSelectionOrNext() {
    if (!doc_.SelectionExists()) {
        // With no selection, one position after the caret is selected within the current item:
        // offset 3 selects 3 to 4. The test below then deletes only if a selection resulted.
        const int offset = doc_.GetOffsetInCurrentItem();
        doc_.SetSelectionInItem(doc_.GetCurrentItemNo(), offset, offset + 1);
    }
    if (doc_.SelectionExists()) doc_.DeleteSelection();
    page_.viewport()->update();
}

void TRichSurface::SelectAll() { page_.SelectAll(); }
// The document names the kind of the next undo step; None means there is nothing to undo.
bool TRichSurface::CanUndo() const { return doc_.UndoAction() != richview::UndoType::None; }
bool TRichSurface::CanRedo() const { return doc_.RedoAction() != richview::UndoType::None; }
void TRichSurface::Undo() { page_.Undo(); }
void TRichSurface::Redo() { page_.Redo(); }

void TRichSurface::showCaret() {
    page_.EnsureCaretVisible();
    page_.viewport()->update();
}

bool TRichSurface::Find(const QString& text, const findtools::TSearchOptions& options) {
    const bool found = findtools::SearchText(doc_, text, options);
    // Runs after a failed search too, so the caret is brought into view either way.
    showCaret();
    return found;
}

bool TRichSurface::ReplaceFound(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) {
    // The read-only state is kept by the page, while the search functions are given only the
    // document, so it is checked before they are called.
    if (page_.ReadOnly()) return false;
    const bool replaced = findtools::ReplaceSelection(doc_, text, replacement, options);
    if (replaced) showCaret();
    return replaced;
}

int TRichSurface::ReplaceAll(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) {
    if (page_.ReadOnly()) return 0;
    const int count = findtools::ReplaceAll(doc_, text, replacement, options);
    // Needed even though the document is already changed: the replacing works on doc_, and this
    // scrolls and repaints the page.
    showCaret();
    return count;
}

bool TRichSurface::ReadOnly() const { return page_.ReadOnly(); }
void TRichSurface::SetReadOnly(bool readOnly) { page_.SetReadOnly(readOnly); }
bool TRichSurface::WordWrap() const { return page_.WordWrap(); }
void TRichSurface::SetWordWrap(bool wrap) { page_.SetWordWrap(wrap); }
