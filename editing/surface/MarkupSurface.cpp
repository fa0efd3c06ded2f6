/*
 * Carries out the editing surface's commands on the markup editor, mostly by handing them to
 * TSynEdit. Edits of a selection are grouped into one undo step, and searching and replacing all
 * go through one search routine steered by flags. The word count comes from a helper that follows
 * the editor's change notifications, while the full statistics are worked out from the whole text
 * on each call.
 */
#include "Surfaces.h"

#include "editing/texttools/core/DocumentWords.h"
#include "editing/texttools/core/NumberText.h"
#include "synedit/SynEdit.h"
#include "synedit/SynSearch.h"

// Words of the markup editor's text, kept per line: a key costs the words of its line.
class TMarkupWords : public QObject {
public:
    explicit TMarkupWords(synedit::TSynEdit& editor) : editor_(editor) {
        counts_.Reset(editor_.lines());
        // With `this` as the context object the connection ends when the counter is destroyed, so
        // the lambda cannot run on a dead object.
        connect(&editor_, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
                    const bool inserted = type & QsciScintillaBase::SC_MOD_INSERTTEXT;
                    // SCN_MODIFIED also reports changes that leave the text alone, such as
                    // styling; those do not affect the count.
                    if (!inserted && !(type & QsciScintillaBase::SC_MOD_DELETETEXT)) return;
                    const int line = int(editor_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
                    if (inserted) counts_.Replace(line, 1, 1 + linesAdded);
                    else counts_.Replace(line, 1 - linesAdded, 1);
                });
    }
    // Words are counted here and not in the notification, which only notes the lines concerned, so
    // typing does not read any text until a count is asked for.
    int Count() {
        if (counts_.Units() != editor_.lines()) counts_.Reset(editor_.lines());  // never expected; stay correct
        counts_.Update(-1, [this](int line) { return texttools::CountWords(editor_.text(line)); });
        return int(counts_.Total());
    }

private:
    synedit::TSynEdit& editor_;
    texttools::TUnitCounts counts_;
};

TMarkupSurface::TMarkupSurface(synedit::TSynEdit& editor) : editor_(editor) {}
// Defined here because TMarkupWords is complete only in this file, and deleting words_ needs the
// complete type.
TMarkupSurface::~TMarkupSurface() = default;

QWidget* TMarkupSurface::Widget() const { return &editor_; }
bool TMarkupSurface::HasSelection() const { return editor_.SelLength() > 0; }
QString TMarkupSurface::SelectedText() const { return editor_.SelText(); }
QString TMarkupSurface::WholeText() const { return editor_.Text(); }

void TMarkupSurface::ReplaceText(const QString& text) {
    if (editor_.isReadOnly()) return;
    if (!HasSelection()) {
        editor_.SetTextUndoable(text);
        return;
    }
    // Groups the removal of the old selection and the insertion of the new text, so one undo
    // brings the old text back.
    editor_.beginUndoAction();
    editor_.SetSelText(text);
    editor_.endUndoAction();
}

void TMarkupSurface::InsertText(const QString& text) { editor_.SetSelText(text); }

void TMarkupSurface::RewriteText(const Rewrite& rewrite) {
    if (editor_.isReadOnly()) return;
    if (!HasSelection()) {
        editor_.SetTextUndoable(rewrite(editor_.Text()));
        return;
    }
    // The rewritten text stays selected, as the original was.
    const int start = editor_.SelStart();
    const QString result = rewrite(editor_.SelText());
    ReplaceText(result);
    // SetSel takes a start and a length, and the length is that of the result: "5" rewritten as
    // "five" selects four characters from the same start.
    editor_.SetSel(start, int(result.size()));
}

int TMarkupSurface::WordCount() const {
    // Made at the first request, so an editor whose words are never asked for does no counting
    // work. Later calls reuse it.
    if (!words_) words_ = std::make_unique<TMarkupWords>(editor_);
    return words_->Count();
}

TextStatistics TMarkupSurface::Statistics() const {
    TextStatistics stats;
    const QString text = editor_.Text();
    stats.words = texttools::CountWords(text);
    // Counts UTF-16 units, line breaks included: the lines "ab" and "cd" joined by CR LF make 6.
    stats.characters = int(text.size());
    stats.caretLine = editor_.CaretY();
    stats.lines = editor_.LineCount();
    return stats;
}

void TMarkupSurface::Copy() { editor_.copy(); }
void TMarkupSurface::Cut() {
    if (!editor_.isReadOnly()) editor_.cut();
}
void TMarkupSurface::Paste() {
    if (!editor_.isReadOnly()) editor_.paste();
}

void TMarkupSurface::DeleteSelectionOrNext() {
    if (editor_.isReadOnly()) return;
    // Selects the character after the caret, so both cases end in the same removal. The second
    // test skips it when this selection came out empty.
    if (!HasSelection()) editor_.SetSel(editor_.CaretPos(), 1);
    if (HasSelection()) editor_.removeSelectedText();
}

void TMarkupSurface::SelectAll() { editor_.selectAll(true); }
bool TMarkupSurface::CanUndo() const { return editor_.CanUndo(); }
bool TMarkupSurface::CanRedo() const { return editor_.CanRedo(); }
void TMarkupSurface::Undo() {
    if (!editor_.isReadOnly()) editor_.undo();
}
void TMarkupSurface::Redo() {
    if (!editor_.isReadOnly()) editor_.redo();
}

namespace {
int flagsOf(const findtools::TSearchOptions& o) {
    // The options say whether to search down, the flag says whether to search backwards, hence the
    // negation.
    return synedit::SearchOptionsToFlags(o.matchCase, o.wholeWord, !o.down, true, false);
}
} // namespace

bool TMarkupSurface::Find(const QString& text, const findtools::TSearchOptions& options) {
    const bool found = synedit::SearchReplace(editor_, text, QString(), flagsOf(options)) > 0;
    if (found) editor_.ensureCursorVisible();
    return found;
}

bool TMarkupSurface::ReplaceFound(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) {
    // An empty search text is refused.
    if (editor_.isReadOnly() || text.isEmpty() || !HasSelection()) return false;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The whole selection must equal the text, not merely contain it. With "cat" searched for, a
    // selected "Cat" is replaced only when matchCase is off.
    if (editor_.SelText().compare(text, cs) != 0) return false;
    ReplaceText(replacement);
    return true;
}

int TMarkupSurface::ReplaceAll(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) {
    if (editor_.isReadOnly()) return 0;
    findtools::TSearchOptions all = options;
    // The entire text is covered wherever the caret is, so a backward direction from the options
    // is dropped.
    all.down = true;
    const int count = synedit::SearchReplace(editor_, text, replacement,
                                             flagsOf(all) | synedit::ssoEntireScope | synedit::ssoReplaceAll);
    editor_.ensureCursorVisible();
    return count;
}

bool TMarkupSurface::ReadOnly() const { return editor_.isReadOnly(); }
void TMarkupSurface::SetReadOnly(bool readOnly) { editor_.setReadOnly(readOnly); }
// Any wrapping mode counts as on, though SetWordWrap itself only chooses word wrapping.
bool TMarkupSurface::WordWrap() const { return editor_.wrapMode() != QsciScintilla::WrapNone; }
void TMarkupSurface::SetWordWrap(bool wrap) { editor_.setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); }
