/*
 * Puts two different editors behind one set of editing calls, so that the main window's commands
 * can work on either without knowing which. A command reads the selection or the whole text and
 * hands the result back through ReplaceText, or passes a rewrite function to RewriteText. IsMarkup
 * lets a caller branch where the two must differ, as the number-to-words command does when it
 * insists on a selection in markup. Both classes work on editors held by reference, and the markup
 * one also keeps a word-count cache.
 */
#pragma once
// The two editing surfaces of the main window.
#include "EditingSurface.h"

#include <memory>

namespace richview {
class TRichDocument;
class TPageEditor;
}
namespace synedit {
class TSynEdit;
}

// The rich page: the document and the page editor that shows it.
class TRichSurface final : public TEditingSurface {
public:
    // Only references are stored, so the document and the page editor must both outlive this
    // surface.
    TRichSurface(richview::TRichDocument& doc, richview::TPageEditor& page) : doc_(doc), page_(page) {}
    bool IsMarkup() const override { return false; }
    QWidget* Widget() const override;
    bool HasSelection() const override;
    QString SelectedText() const override;
    QString WholeText() const override;
    void ReplaceText(const QString& text) override;
    void InsertText(const QString& text) override;
    void RewriteText(const Rewrite& rewrite) override;
    int WordCount() const override;
    TextStatistics Statistics() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void DeleteSelectionOrNext() override;
    void SelectAll() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    bool Find(const QString& text, const findtools::TSearchOptions& options) override;
    bool ReplaceFound(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) override;
    int ReplaceAll(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    bool WordWrap() const override;
    void SetWordWrap(bool wrap) override;

private:
    void showCaret();
    void scrollToTop();
    richview::TRichDocument& doc_;
    richview::TPageEditor& page_;
};

// The markup editor.
class TMarkupSurface final : public TEditingSurface {
public:
    explicit TMarkupSurface(synedit::TSynEdit& editor);
    // Has to be defined in a source file where TMarkupWords is complete: the unique_ptr member
    // deletes one, and an inline or defaulted destructor here would not compile for callers that
    // see only the forward declaration.
    ~TMarkupSurface() override;
    bool IsMarkup() const override { return true; }
    QWidget* Widget() const override;
    bool HasSelection() const override;
    QString SelectedText() const override;
    QString WholeText() const override;
    void ReplaceText(const QString& text) override;
    void InsertText(const QString& text) override;
    void RewriteText(const Rewrite& rewrite) override;
    int WordCount() const override;
    TextStatistics Statistics() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void DeleteSelectionOrNext() override;
    void SelectAll() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    bool Find(const QString& text, const findtools::TSearchOptions& options) override;
    bool ReplaceFound(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) override;
    int ReplaceAll(const QString& text, const QString& replacement, const findtools::TSearchOptions& options) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    bool WordWrap() const override;
    void SetWordWrap(bool wrap) override;

private:
    // Not owned: the editor must outlive the surface, and deleting the surface leaves the editor
    // in place.
    synedit::TSynEdit& editor_;
    // the word count, kept per line from the first time it is asked for
    mutable std::unique_ptr<class TMarkupWords> words_;
};
