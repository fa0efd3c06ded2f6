#pragma once
// The editor the user is working in: the rich page or the markup editor. Text, clipboard,
// find, counting, mail and read-only commands ask the window for the active one
// (TMainForm::ActiveSurface), so none of them can reach the hidden editor by accident.
#include "editing/find/RichSearch.h"
#include "editing/texttools/Statistics.h"

#include <QString>

#include <functional>

class QWidget;

class TEditingSurface {
public:
    using Rewrite = std::function<QString(const QString&)>;
    virtual ~TEditingSurface() = default;

    virtual bool IsMarkup() const = 0;
    virtual QWidget* Widget() const = 0;

    // ---- text; line breaks as CR LF
    virtual bool HasSelection() const = 0;
    virtual QString SelectedText() const = 0;
    virtual QString WholeText() const = 0;
    // The selection, or the whole text when nothing is selected, replaced in one undo step.
    virtual void ReplaceText(const QString& text) = 0;
    // Replaces the selection, or goes in at the caret.
    virtual void InsertText(const QString& text) = 0;
    // The selection, or the whole text, rewritten in one undo step; where the surface has
    // formatting, every run keeps its own.
    virtual void RewriteText(const Rewrite& rewrite) = 0;
    virtual int WordCount() const = 0;
    virtual TextStatistics Statistics() const = 0;

    // ---- clipboard and undo
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    // The selection, or the character after the caret.
    virtual void DeleteSelectionOrNext() = 0;
    virtual void SelectAll() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;

    // ---- search from the caret; what is found is selected and scrolled into view
    virtual bool Find(const QString& text, const findtools::TSearchOptions& options) = 0;
    // Replaces the selection when it is the text searched for.
    virtual bool ReplaceFound(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) = 0;
    // Every occurrence in the whole text, one undo step; answers the count.
    virtual int ReplaceAll(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) = 0;

    // ---- state
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool wrap) = 0;
};
