/*
 * Searches a copy of the editor's text and applies the results to the editor as selections and
 * replacements. SearchReplace fixes the scope and the starting point, then repeats findIn, an
 * optional prompt and a replacement until there is no match or no reason to go on. Each
 * replacement is made in both the editor and the copy, because the offsets found in one are used
 * in the other.
 */
#include "SynSearch.h"

#include "SynEdit.h"

namespace synedit {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Looks at the neighbours in the whole text, not the scope, so a selection edge inside a word is
// no word boundary. "cat" is rejected in "cat_1".
bool wholeWordAt(const QString& text, int start, int length) {
    if (start > 0 && isWordChar(text.at(start - 1))) return false;
    const int end = start + length;
    return end >= text.size() || !isWordChar(text.at(end));
}

// Next match in [from, to) forwards, or the last one ending at or before `from` backwards.
int findIn(const QString& text, const QString& search, int from, int lo, int hi, int flags) {
    const Qt::CaseSensitivity cs = (flags & ssoMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool back = flags & ssoBackwards;
    // Backwards, the match must end by `from`: with from 10 and a search of 3 characters the
    // latest start is 7.
    int at = back ? from - search.size() : from;
    while (true) {
        if (back) {
            if (at < lo) return -1;
            at = text.lastIndexOf(search, at, cs);
            if (at < lo) return -1;
        } else {
            at = text.indexOf(search, at, cs);
            if (at < 0 || at + search.size() > hi) return -1;
        }
        if (!(flags & ssoWholeWord) || wholeWordAt(text, at, search.size())) return at;
        // Moves one character, not a whole match, so that overlapping candidates are still tried.
        at += back ? -1 : 1;
    }
}

} // namespace

int SearchOptionsToFlags(bool caseSensitive, bool wholeWord, bool backwards, bool fromCaret, bool selectionOnly) {
    int flags = 0;
    if (caseSensitive) flags |= ssoMatchCase;
    if (wholeWord) flags |= ssoWholeWord;
    if (backwards) flags |= ssoBackwards;
    if (!fromCaret) flags |= ssoEntireScope;
    if (selectionOnly) flags |= ssoSelectedOnly;
    return flags;
}

int SearchReplace(TSynEdit& editor, const QString& search, const QString& replacement, int flags,
                  const std::function<TReplaceAnswer(int, int)>& prompt) {
    if (search.isEmpty()) return 0;
    const bool back = flags & ssoBackwards;
    const bool replace = flags & (ssoReplace | ssoReplaceAll);
    const bool all = flags & ssoReplaceAll;
    // Without a callback the prompt flag has no effect and replacements go ahead unasked.
    bool ask = (flags & ssoPrompt) && prompt;

    QString text = editor.Text();
    int lo = 0, hi = text.size();
    // The bounds are taken now because each match found changes the selection.
    if (flags & ssoSelectedOnly && editor.SelLength() > 0) {
        lo = editor.SelStart();
        hi = lo + editor.SelLength();
    }
    // From the caret, a forward search begins after the selection and a backward one before it, so
    // repeating a search moves on from the match it selected last.
    int from;
    if (flags & ssoEntireScope) from = back ? hi : lo;
    else if (flags & ssoSelectedOnly && editor.SelLength() > 0) from = back ? hi : lo;
    else from = back ? editor.SelStart() : editor.SelStart() + editor.SelLength();

    int count = 0;
    bool grouped = false;
    while (true) {
        const int at = findIn(text, search, from, lo, hi, flags);
        if (at < 0) break;
        editor.SetSel(at, search.size());
        if (!replace) return 1;
        TReplaceAnswer answer = TReplaceAnswer::Yes;
        if (ask) answer = prompt(at, search.size());
        if (answer == TReplaceAnswer::Cancel) break;
        if (answer == TReplaceAnswer::All) ask = false;
        if (answer == TReplaceAnswer::No) {
            from = back ? at : at + search.size();
        } else {
            // The undo group opens at the first replacement, so a run that replaces nothing opens
            // none.
            if (!grouped) {
                editor.beginUndoAction();
                grouped = true;
            }
            editor.SetSelText(replacement);
            ++count;
            text.replace(at, search.size(), replacement);
            // Keeps the end of the scope on the same text: with hi 20, replacing 3 characters by 5
            // makes it 22.
            hi += replacement.size() - search.size();
            // Inserted text is not searched again; otherwise replacing "a" with "aa" everywhere
            // would never end.
            from = back ? at : at + replacement.size();
        }
        if (!all && answer != TReplaceAnswer::All) break;
    }
    if (grouped) editor.endUndoAction();
    return count;
}

} // namespace synedit
