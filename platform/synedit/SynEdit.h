#pragma once
// The markup editor: a QScintilla editor with the editing calls the window's commands use.
// Positions and lengths are in characters of the text as a QString (UTF-16 code units),
// whatever the editor keeps internally.
#include <Qsci/qsciscintilla.h>

#include <QString>
#include <array>

class QsciLexer;

namespace synedit {

class TSynEdit : public QsciScintilla {
    Q_OBJECT
public:
    static constexpr int kBookmarkCount = 10;

    explicit TSynEdit(QWidget* parent = nullptr);

    // ---- text
    QString Text() const { return text(); }
    // Replaces the whole text as one undoable step.
    void SetTextUndoable(const QString& text);
    int LineCount() const { return lines(); }
    // Clears lines, bookmarks, undo and redo lists and the modified flag.
    void ClearAll();

    // ---- caret and selection
    int SelStart() const;
    int SelLength() const;
    QString SelText() const { return selectedText(); }
    void SetSel(int start, int length);
    // Replaces the selection; the caret ends after the inserted text.
    void SetSelText(const QString& text);
    int CaretPos() const;
    void SetCaretPos(int pos);
    // Caret line and the caret's character position within the line, both from 1.
    int CaretY() const;
    int CaretX() const;
    // The word (letters, digits, '_') under a point of the viewport; empty when none.
    QString WordAt(const QPoint& point) const { return wordAtPoint(point); }

    // ---- state
    bool Modified() const { return isModified(); }
    void SetModified(bool modified) { setModified(modified); }
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }

    // ---- highlighter (not owned; nullptr for none)
    void SetHighlighter(QsciLexer* lexer);
    QsciLexer* Highlighter() const { return lexer(); }

    // ---- bookmarks 0..9, one line each
    void SetBookmark(int number, int line);
    void ClearBookmark(int number);
    // Line of a bookmark, -1 when it is not set.
    int BookmarkLine(int number) const;
    // Moves the caret to the start of the bookmarked line; false when not set.
    bool GotoBookmark(int number);
    void ClearBookmarks();

    // Font the editor and its highlighter draw with.
    void SetEditorFont(const QFont& font);

private:
    int toPosition(int charOffset) const;
    int toCharOffset(int position) const;
    std::array<int, kBookmarkCount> bookmarkHandles_;
    int bookmarkMarker_ = 1;
    QFont font_;
};

} // namespace synedit
