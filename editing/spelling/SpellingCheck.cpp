/*
 * Walks the words of a document range and settles each one by a remembered replacement, by the
 * checker's acceptance or by the user's answer. A caller makes its ranges first and then passes
 * them one at a time to CheckRange with the same session, whose changeAll table carries decisions
 * from one range to the next. The document is edited during the walk, so positions are recomputed
 * after each replacement and the end of the range is held by a cursor.
 */
#include "SpellingCheck.h"

#include "richview/SpellMarks.h"
#include "spell/SpellChecker.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace spelling {

QVector<TCheckRange> SelectionRange(int selectionStart, int selectionEnd) {
    return {{selectionStart, selectionEnd}};
}

// A selection 10 to 20 in a document ending at 50 gives {20, 50} and then {0, 10}. With both
// arguments at a caret 10 it gives {10, 50} and {0, 10}, the whole document starting from the
// caret.
QVector<TCheckRange> RestRanges(int selectionStart, int selectionEnd, int documentEnd) {
    return {{selectionEnd, documentEnd}, {0, selectionStart}};
}

namespace {

struct FoundWord {
    // Stays -1 when no word was found; CheckRange ends on it.
    int start = -1;
    QString text;
};

// The first word starting at or after `from` and before `to`.
FoundWord nextWord(QTextDocument* doc, int from, int to) {
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const QString text = block.text();
        for (const richview::TWordSpan& w : richview::FindWords(text)) {
            const int start = block.position() + w.offset;
            // findBlock gives the paragraph that contains `from`, so its earlier words have to be
            // passed over. A word that began before `from` is skipped too: it belongs to the range
            // where it starts.
            if (start < from) continue;
            if (start >= to) return {};
            return {start, text.mid(w.offset, w.length)};
        }
    }
    return {};
}

} // namespace

bool CheckRange(TCheckSession& session, TCheckRange range) {
    QTextDocument* doc = session.surface.Document();
    // The end moves with the replacements made before it.
    QTextCursor end(doc);
    // characterCount includes the final paragraph separator, so the last position a cursor can
    // take is one less: a document holding "abc" counts 4 and the end is held to 3.
    end.setPosition(std::clamp(range.to, 0, doc->characterCount() - 1));
    int pos = std::max(range.from, 0);
    for (;;) {
        const FoundWord w = nextWord(doc, pos, end.position());
        if (w.start < 0) return true;
        const int length = static_cast<int>(w.text.size());
        // Moved past the word before anything is decided, so the branches that leave the text
        // alone can simply go on.
        pos = w.start + length;
        // The match is exact, case included: a Change All for "teh" does not touch "Teh".
        if (auto it = session.changeAll.constFind(w.text); it != session.changeAll.constEnd()) {
            const QString replacement = *it;
            session.surface.Replace(w.start, length, replacement);
            // Goes on behind the replacement, which is not checked itself: "teh" at 10 replaced by
            // "the best" resumes at 18. Without this a replacement containing the word could be
            // found again and again.
            pos = w.start + static_cast<int>(replacement.size());
            continue;
        }
        if (session.checker.IsAccepted(w.text)) continue;
        session.surface.Select(w.start, length);
        const TSpellAnswer answer = session.ask({w.text, w.start, session.checker.Suggest(w.text)});
        switch (answer.action) {
        case TSpellAction::Cancel:
            // Replacements made so far stay in the document.
            return false;
        case TSpellAction::Ignore:
            if (session.ignored) session.ignored(w.text, w.start, answer.action);
            break;
        case TSpellAction::IgnoreAll:
            session.checker.IgnoreAll(w.text);
            if (session.ignored) session.ignored(w.text, w.start, answer.action);
            break;
        case TSpellAction::Add:
            if (!session.checker.AddWord(w.text) && session.addFailed) session.addFailed();
            break;
        case TSpellAction::ChangeAll:
            session.changeAll.insert(w.text, answer.replacement);
            // Change All also has to replace the occurrence being asked about; the table only
            // serves the later ones.
            [[fallthrough]];
        case TSpellAction::Change:
            session.checker.Learn(w.text, answer.replacement);
            session.surface.Replace(w.start, length, answer.replacement);
            pos = w.start + static_cast<int>(answer.replacement.size());
            break;
        }
    }
}

} // namespace spelling
