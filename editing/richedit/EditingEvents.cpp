// Events of the page editor: change and selection, caret and page panes, undo captions,
// clipboard commands with the plain-text paste rule, delete, overwrite typing, links.
#include "main/MainForm.h"
#include "editing/richedit/RichActionSet.h"
#include "editing/richedit/SpeedButton.h"
#include "editing/richedit/AutoLinks.h"
#include "editing/surface/EditingSurface.h"
#include "main/language/SafeFormat.h"
#include "richview/ActionTexts.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"
#include "win/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QString undoCaption(const QString& lead, richview::UndoType kind, const QString& customName) {
    const int k = static_cast<int>(kind);
    const QString name = kind == richview::UndoType::Custom ? customName : richview::PackText(richview::UndoTypeNames[k]);
    return lead + QLatin1Char(' ') + name;
}

} // namespace

void TMainForm::UpdateUndoRedoItems() {
    if (MarkupEditorVisible()) {
        // The items are bound to the markup editor's actions, which follow its own undo list.
        const TEditingSurface& markup = ActiveSurface();
        if (auto* undo = findChild<vcl::TAction*>(QStringLiteral("aSynUndo1"))) undo->SetEnabled(markup.CanUndo());
        if (auto* redo = findChild<vcl::TAction*>(QStringLiteral("aSynRedo1"))) redo->SetEnabled(markup.CanRedo());
        CustomItem67->SetEnabled(markup.CanUndo());
        EditRedoItem->SetEnabled(markup.CanRedo());
        SeSkinSpeedButton13->SetCaption(LngMenu45);
        SeSkinSpeedButton13->SetEnabled(CustomItem67->Enabled());
        RedoBtn->SetEnabled(EditRedoItem->Enabled());
        clickNamed("Button93");
        ActionList2Update();
        return;
    }
    const richview::UndoType u = RichDoc->UndoAction();
    CustomItem67->SetEnabled(u != richview::UndoType::None);
    CustomItem67->SetCaption(undoCaption(LngMenu45, u, RichDoc->UndoName()));
    const richview::UndoType r = RichDoc->RedoAction();
    EditRedoItem->SetEnabled(r != richview::UndoType::None);
    EditRedoItem->SetCaption(undoCaption(LngMenu148, r, RichDoc->RedoName()));
    if (!SeSkinSpeedButton13->Enabled()) SeSkinSpeedButton13->SetCaption(LngMenu45);
    if (!EditRedoItem->Enabled()) EditRedoItem->SetCaption(LngMenu148);
    SeSkinSpeedButton13->SetEnabled(CustomItem67->Enabled());
    RedoBtn->SetEnabled(EditRedoItem->Enabled());
    clickNamed("Button93");
    ActionList2Update();
}

void TMainForm::rve_2Change() {
    Timer31->SetEnabled(true);
    Button6->Click();
    UpdateUndoRedoItems();
    UpdateModifiedPane(DocumentModified());
}

void TMainForm::rve_2Select() {
    AlignButtonsDirty = 1;
    Timer30->SetEnabled(true);  // the alignment buttons are stale
    ActionList2Update();
}

// Copy and Cut follow the selection of the surface the user works in.
void TMainForm::updateClipboardCommands() {
    const bool copyable = ActiveSurface().HasSelection();
    CustomItem70->SetEnabled(copyable);
    CustomItem69->SetEnabled(copyable);
    SeSkinSpeedButton5->SetEnabled(copyable);
    SeSkinSpeedButton11->SetEnabled(copyable);
    for (const char* name : {"MenuItem1", "MenuItem2", "TeItem1", "TeItem2"}) setNamedEnabled(name, copyable);
    for (const char* name : {"aSynCut1", "aSynCopy1"})
        if (auto* a = qobject_cast<vcl::TAction*>(namedObject(name))) a->SetEnabled(copyable);
}

void TMainForm::writeCaretPane(int line, int column) {
    RzStatusPane->setText(language::SafeFormat(LngSpelling24, {language::FormatArg::Number(line, 3),
                                                               language::FormatArg::Number(column, 3)}) +
                          SelectionLengthSuffix);
}

void TMainForm::rve_2CaretMove() {
    const auto [line, column] = rve_2->CaretLineAndColumn();
    writeCaretPane(line, column);
}

void TMainForm::rve_2CurrentPageChange() {
    const QString size = fileSizeText_.isEmpty() ? LngSpelling29 : fileSizeText_;
    RzStatusPane2->setText(size + QStringLiteral(" / ") + QString::number(rve_2->PageCount()) +
                           QLatin1Char(' ') + LngMenu175);
}

void TMainForm::rve_2Click() {
    if (RzProgressBar->isVisible()) vcl::Abort();
    // A click shows the caret's line and column, as a caret move does.
    rve_2CaretMove();
    Timer31->SetEnabled(true);
}

void TMainForm::EditCopy(QObject*) {
    ActiveSurface().Copy();
    flashActionGlyph("MENAL9");
}

void TMainForm::EditCutClick(QObject*) {
    if (RzProgressBar->isVisible()) return;
    ActiveSurface().Cut();
    flashActionGlyph("MENAL8");
}

void TMainForm::EditPaste(QObject*) {
    if (RzProgressBar->isVisible()) return;
    ActiveSurface().Paste();
    flashActionGlyph("MENAL10");
}

// A document that is not RTF takes only the clipboard's text.
void TMainForm::rve_2Paste(bool& cancel) {
    const bool rtf = RzStatusPane7->text() == QLatin1String("RTF");
    if (rtf) return;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (mime && mime->hasText()) rve_2->InsertPlainText(mime->text());
    cancel = true;
}

void TMainForm::EditClearCmdExecute(QObject*) {
    if (RzProgressBar->isVisible()) return;
    TEditingSurface& surface = ActiveSurface();
    if (surface.ReadOnly()) return;
    surface.DeleteSelectionOrNext();
    if (!surface.IsMarkup()) rve_2Change();
}

// The edit actions follow the selection of the surface the user works in (the hidden work
// buffer never has one, which would leave Copy and Cut dead).
void TMainForm::ActionList2Update() {
    const TEditingSurface& surface = ActiveSurface();
    const bool selection = surface.HasSelection();
    for (vcl::TAction* a : {EditCutCmd, EditCopyCmd, EditClearCmd}) a->SetEnabled(selection);
    updateClipboardCommands();
    if (CustomItem36 && !ReadDefaultPrinterName().isEmpty()) CustomItem36->SetEnabled(selection);
    ShowMarkupCaretPosition();
    EditUndoCmd->SetEnabled(surface.CanUndo());
    EditPasteCmd->SetEnabled(!surface.ReadOnly());
    // The additional menu is left to the read-only and mode switches, which keep it locked in
    // plain-text mode.
}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Insert && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        InsertMode = !InsertMode;
}

void TMainForm::rve_2KeyDown(int key, Qt::KeyboardModifiers modifiers, bool& handled) {
    // Overwrite typing is reachable while the surface has the focus too.
    if (key == Qt::Key_Insert) {
        FormKeyDown(key, modifiers);
        handled = true;
        return;
    }
    SkipOverwrite = !InsertMode && RichDoc->SelectionExists();
    if ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !rve_2->ReadOnly())
        richedit::DetectHyperlinkBeforeCaret(*RichDoc);
}

void TMainForm::rve_2KeyPress(QString& text, bool& handled) {
    if (InsertMode || SkipOverwrite) {
        SkipOverwrite = false;
        return;
    }
    SkipOverwrite = false;
    if (RzProgressBar->isVisible()) {
        handled = true;
        return;
    }
    if (text.isEmpty() || (text != QLatin1String("\t") && text.at(0).unicode() < 32)) return;
    if (RichDoc->SelectionExists()) return;
    // The items of a paragraph (text runs, pictures) follow one another: at the end of one
    // the next begins, so the character after the caret is typed over unless the caret
    // ends its paragraph (or table cell). Only the caret's paragraph is looked at.
    QTextCursor over = RichDoc->TextCursor();
    const QTextBlock block = over.block();
    if (over.position() >= block.position() + block.length() - 1) return;
    over.setPosition(over.position() + 1, QTextCursor::KeepAnchor);
    RichDoc->SetTextCursor(over);  // the typed character replaces it
    rve_2->viewport()->update();
    if (text == QLatin1String("\t") || text == QLatin1String(" ") || text == QLatin1String(",") || text == QLatin1String(";"))
        richedit::DetectHyperlinkBeforeCaret(*RichDoc);
}

void TMainForm::rve_2Jump(const QString& target, int) {
    if (target.startsWith(QLatin1Char('#'))) {
        const int position = RichDoc->FindCheckpoint(target.mid(1));
        if (position < 0) return;
        QTextCursor c(RichDoc->Document());
        c.setPosition(position);
        RichDoc->SetTextCursor(c);
        rve_2->EnsureCaretVisible();
        rve_2->viewport()->update();
        return;
    }
    win::Shell().OpenDocument(target);
}

void TMainForm::Timer23Timer(QObject*) {
    if (Panel3->Visible()) {
        RVRuler1_s->setEnabled(BoldButton->Enabled());
        rulVertical_s->setEnabled(RVRuler1_s->isEnabled());
    }
#ifdef ORVIK_PRINT_AREA
    // A printer set up after the start enables printing within a second.
    UpdatePrintCommands();
#endif
}

void TMainForm::CustomItem156Click(QObject*) {
    CustomItem156->SetChecked(!CustomItem156->Checked());
    EditorLinkDetection = CustomItem156->Checked();
    if (EditorLinkDetection) richedit::MarkLinks(*Editor->document());
    Editor->viewport()->update();
}

void TMainForm::EditorLinkClicked(int from, int to) {
    QTextCursor c = Editor->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
    win::Shell().OpenDocument(c.selectedText());
}
