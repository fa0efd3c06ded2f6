/*
 * Finds and replaces text in the rich document through Qt's own document search. A match is made
 * the document's selection, and a replacement is then inserted over that selection, so search and
 * replace share the caret as their only state. The three functions turn down an empty search text
 * before they touch the document. ReplaceSelection does not move on to the next match; a caller
 * that wants it calls SearchText afterwards.
 */
#include "RichSearch.h"

#include "richview/RichDocument.h"

#include <QTextDocument>

namespace findtools {

namespace {

QTextDocument::FindFlags flagsOf(const TSearchOptions& o, bool forceDown = false) {
    QTextDocument::FindFlags flags;
    if (!o.down && !forceDown) flags |= QTextDocument::FindBackward;
    if (o.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (o.wholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}

} // namespace

bool SearchText(richview::TRichDocument& doc, const QString& text, const TSearchOptions& options) {
    if (text.isEmpty()) return false;
    const QTextCursor caret = doc.TextCursor();
    QTextCursor from(doc.Document());
    // Starting beyond the current selection makes a repeated search move on instead of finding the
    // same match again.
    from.setPosition(options.down ? caret.selectionEnd() : caret.selectionStart());
    const QTextCursor found = doc.Document()->find(text, from, flagsOf(options));
    if (found.isNull()) return false;
    doc.SetTextCursor(found);
    return true;
}

bool ReplaceSelection(richview::TRichDocument& doc, const QString& text, const QString& replacement,
                      const TSearchOptions& options) {
    const QTextCursor caret = doc.TextCursor();
    if (!caret.hasSelection() || text.isEmpty()) return false;
    QTextCursor start(doc.Document());
    start.setPosition(caret.selectionStart());
    // The search is forced downwards because it starts at the selection's start: only a forward
    // search can hit the selection itself, even when the user is searching upwards.
    const QTextCursor found = doc.Document()->find(text, start, flagsOf(options, true));
    if (found.isNull() || found.selectionStart() != caret.selectionStart() ||
        found.selectionEnd() != caret.selectionEnd())
        return false;
    doc.InsertText(replacement);
    return true;
}

int ReplaceAll(richview::TRichDocument& doc, const QString& text, const QString& replacement,
               const TSearchOptions& options) {
    if (text.isEmpty()) return 0;
    int count = 0;
    // A new cursor stands at position 0, so the whole document is covered wherever the caret is.
    QTextCursor from(doc.Document());
    doc.BeginUndoGroup(richview::UndoType::Insert);
    for (;;) {
        const QTextCursor found = doc.Document()->find(text, from, flagsOf(options, true));
        if (found.isNull()) break;
        doc.SetTextCursor(found);
        doc.InsertText(replacement);
        ++count;
        from = doc.TextCursor();  // after the replacement: no re-finding inside it
    }
    doc.EndUndoGroup();
    return count;
}

} // namespace findtools
