// Events of the page editor: change and selection, caret and page panes, undo captions,
// clipboard commands with the plain-text paste rule, delete, overwrite typing, links.
#include "main/MainForm.h"
#include "editing/richedit/RichActionSet.h"
#include "editing/richedit/SpeedButton.h"
#include "main/language/SafeFormat.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"
#include "win/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QTextCursor>

namespace {

QString undoCaption(const QString& lead, richview::UndoType kind, const QString& customName) {
    const int k = static_cast<int>(kind);
    const QString name = kind == richview::UndoType::Custom ? customName : QString::fromUtf8(richview::UndoTypeNames[k]);
    return lead + QLatin1Char(' ') + name;
}

} // namespace

void TMainForm::UpdateUndoRedoItems() {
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
}

void TMainForm::rve_2Change() {
    Timer31->SetEnabled(true);
    Button6->Click();
    UpdateUndoRedoItems();
    UpdateModifiedPane(DocumentModified());
}

void TMainForm::rve_2Select() {
    AlignButtonsDirty = 1;
    Timer30->SetEnabled(true);
    bool copyable = false;  // the markup editor's selection, when it is part of the window
    if (!MarkupEditorVisible()) copyable = RichDoc->SelectionExists();
    CustomItem70->SetEnabled(copyable);
    CustomItem69->SetEnabled(copyable);
    SeSkinSpeedButton5->SetEnabled(copyable);
    SeSkinSpeedButton11->SetEnabled(copyable);
    for (const char* name : {"MenuItem1", "MenuItem2", "TeItem1", "TeItem2"}) setNamedEnabled(name, copyable);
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
    RzStatusPane2->setText(LngSpelling29 + QStringLiteral(" / ") + QString::number(rve_2->PageCount()) +
                           QLatin1Char(' ') + LngMenu175);
}

void TMainForm::rve_2Click() {
    if (RzProgressBar->isVisible()) vcl::Abort();
    // A click shows the caret's line and column, as a caret move does.
    rve_2CaretMove();
    Timer31->SetEnabled(true);
}

void TMainForm::EditCopy(QObject*) {
    rve_2->Copy();  // the markup editor copies its own selection once it is part of the window
    flashActionGlyph("MENAL9");
}

void TMainForm::EditPaste(QObject*) {
    if (RzProgressBar->isVisible()) return;
    rve_2->Paste();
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
    if (!RichDoc->SelectionExists()) {
        const int offset = RichDoc->GetOffsetInCurrentItem();
        RichDoc->SetSelectionInItem(RichDoc->GetCurrentItemNo(), offset, offset + 1);
    }
    if (RichDoc->SelectionExists()) RichDoc->DeleteSelection();
    rve_2->viewport()->update();
    rve_2Change();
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
    const QVector<richview::TItemInfo> items = RichDoc->Items();
    int i = RichDoc->GetCurrentItemNo();
    int o = RichDoc->GetOffsetInCurrentItem();
    if (i < 0 || i >= items.size()) return;
    if (o >= items[i].length) {
        if (i + 1 >= items.size() || items[i + 1].startsParagraph) return;
        ++i;
        o = 0;
    }
    RichDoc->SetSelectionInItem(i, o, o + 1);  // the typed character replaces it
    rve_2->viewport()->update();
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
    if (!Panel3->Visible()) return;
    RVRuler1_s->setEnabled(BoldButton->Enabled());
    rulVertical_s->setEnabled(RVRuler1_s->isEnabled());
}
