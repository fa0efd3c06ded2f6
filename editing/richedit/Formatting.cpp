// Glue between the formatting controls and the page editor: font name and size boxes,
// the alignment group and its mirror, word wrap, the default font, the font list and the
// tool-bar state taken from the work buffer.
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "editing/richedit/RichActionSet.h"
#include "editing/richedit/SpeedButton.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

// First item that begins with the text, case-insensitively; -1 when none does.
int prefixIndex(vcl::TStrings& items, const QString& text) {
    // The first hit wins, so the result depends on the list's order. With sorted faces, "Arial"
    // finds "Arial" before "Arial Black". An empty text matches item 0, because every string
    // starts with it.
    for (int i = 0; i < items.Count(); ++i)
        if (items[i].startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}

void beepWhenVisible(const QWidget* window) {
    if (window->isVisible()) QApplication::beep();
}

} // namespace

// Both lists get the same faces in the same order. SelectionChange and Button33Click rely on this
// when they use an index found in ListBox1 to select in FontName_ch. Names are cut to 32
// characters before duplicates are removed, so two families that differ only after that point
// become one entry.
void TMainForm::FillFontNameList() {
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) faces << family.left(32);
    faces.sort(Qt::CaseInsensitive);
    faces.removeDuplicates();
    FontName_ch->Items().Assign(faces);
    ListBox1->Items().Assign(faces);
}

// Applies the picked face, or the typed caption when no item is selected. A typed name has to be
// found in the list before it reaches the action; otherwise nothing is applied and the form beeps.
// While FontComboUpdating is set the method returns early, so showing the caret's face does not
// format the text.
void TMainForm::FontName_chClick(QObject*) {
    const int selected = FontName_ch->ItemIndex();
    const QString text = selected >= 0 ? FontName_ch->Items()[selected] : FontName_ch->Caption();
    if (FontComboUpdating) return;
    if (selected < 0) {
        const int match = FontName_ch->Items().IndexOf(text);
        if (match >= 0) FontName_ch->SetItemIndex(match);
    }
    if (FontName_ch->ItemIndex() >= 0)
        rvActions->ApplyFontName(FontName_ch->Items()[FontName_ch->ItemIndex()]);
    else
        beepWhenVisible(this);
    rve_2->setFocus();
}

// The timer stops itself first, so each start applies the face once.
void TMainForm::Timer29Timer(QObject* sender) {
    Timer29->SetEnabled(false);
    FontName_chClick(sender);
}

// Each call starts the wait again, so Timer25Timer applies the size only after a full interval
// without another call.
void TMainForm::FontSizeArm(QObject*) {
    Timer25->SetEnabled(false);  // restart the count
    Timer25->SetEnabled(true);
}

// Only a whole number above zero is applied: " 12 " gives 12, while "10.5", "0" and an empty box
// beep and leave the text alone.
void TMainForm::Timer25Timer(QObject*) {
    bool ok = false;
    const int size = FontSize->Caption().trimmed().toInt(&ok);
    if (!ok || size <= 0)
        beepWhenVisible(this);
    else
        rvActions->ApplyFontSize(size);
    rve_2->setFocus();
    Timer25->SetEnabled(false);
}

void TMainForm::rve_2CurTextStyleChanged() {
    FontComboUpdating = true;
    AlignButtonsDirty = 1;
    Timer30->SetEnabled(true);
    // The flag has to be cleared on an exception too, or FontName_chClick would ignore every later
    // pick.
    try {
        // The text at the caret: its own face and size, else the document's defaults.
        const QTextCharFormat at = RichDoc->TextCursor().charFormat();
        const QFont base = RichDoc->Document()->defaultFont();
        const QStringList families = at.fontFamilies().toStringList();
        FontName_ch->SetCaption(families.isEmpty() || families.front().isEmpty() ? base.family() : families.front());
        FontName_chClick(FontName_ch);
        // A format that carries no size reports 0, and the document's default stands in. The box
        // shows whole points, so 10.5 appears as 11.
        const double points = at.fontPointSize() > 0 ? at.fontPointSize() : base.pointSizeF();
        FontSize->SetCaption(QString::number(qRound(points)));
    } catch (...) {
        FontComboUpdating = false;
        Timer31->SetEnabled(true);
        throw;
    }
    FontComboUpdating = false;
    Timer31->SetEnabled(true);
}

void TMainForm::AlignButtonClick(QObject* sender) {
    auto* c = qobject_cast<vcl::TComponent*>(sender);
    // A sender that is not a component gives -1: no action is triggered and pressAlignment
    // releases all four buttons.
    const int tag = c ? c->Tag : -1;
    QAction* const actions[] = {rvActions->AlignLeft, rvActions->AlignCenter, rvActions->AlignRight,
                                rvActions->AlignJustify};
    if (tag >= 0 && tag < 4) actions[tag]->trigger();
    Timer31->SetEnabled(true);
    rve_2->setFocus();
    Timer31->SetInterval(100);
    // Switching off and on restarts the count, so the delayed refresh comes 100 ms after the last
    // click.
    Timer31->SetEnabled(false);
    Timer31->SetEnabled(true);
    pressAlignment(tag);
}

void TMainForm::N51Click(QObject* sender) { AlignButtonClick(sender); }

void TMainForm::pressAlignment(int tag) {
    int i = 0;
    // The position in each list is the tag, in the order left, centre, right, justify. RightAlign
    // therefore stands for centring and CenterAlign for right alignment: tag 1 triggers
    // AlignCenter and presses RightAlign. Timer30Timer and SelectionChange use the same pairing.
    for (TSpeedButton* b : {LeftAlign, RightAlign, CenterAlign, TeEffectSpeedButton13}) b->SetDown(i++ == tag);
    i = 0;
    for (vcl::TMenuItem* m : {N51, N61, N71, CustomItem11}) m->SetChecked(i++ == tag);
}

// First of two stages: it marks the alignment buttons stale and starts Timer30, whose handler
// copies the tool buttons' state and clears the mark.
void TMainForm::Timer31Timer(QObject*) {
    Timer31->SetEnabled(false);
    Timer31->SetInterval(100);
    AlignButtonsDirty = 1;
    Timer30->SetEnabled(true);
}

void TMainForm::Timer30Timer(QObject*) {
    Timer30->SetEnabled(false);
    if (AlignButtonsDirty != 1) return;
    LeftAlign->SetDown(ToolButton49->Down());
    RightAlign->SetDown(ToolButton50->Down());
    CenterAlign->SetDown(ToolButton51->Down());
    TeEffectSpeedButton13->SetDown(ToolButton8->Down());
    AlignButtonsDirty = 0;
}

QTextCharFormat TMainForm::CurrentTextAttributes() const {
    QTextCursor c = Editor->textCursor();
    // The word is selected in a copy of the cursor, so the user's selection stays as it is.
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    if (!c.hasSelection()) return Editor->currentCharFormat();
    // The format of the selection's first character.
    QTextCursor first(Editor->document());
    // A cursor reports the format of the character before it, hence the added 1: for a selection
    // from 5 to 9, position 6 yields the format of character 5.
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
}

// Merging changes only the properties set in the format; the rest of the text's formatting stays.
void TMainForm::SetCurrentTextAttributes(const QTextCharFormat& format) { Editor->mergeCurrentCharFormat(format); }

void TMainForm::SelectionChange() {
    if (HighlightingActive) return;
    const QTextCursor c = Editor->textCursor();
    N33->SetChecked(c.currentList() != nullptr);
    SeSkinSpeedButton7->SetDown(Editor->currentCharFormat().fontStrikeOut());

    const QString family = Editor->currentCharFormat().font().family();
    const int match = prefixIndex(ListBox1->Items(), family);
    if (match >= 0) ListBox1->SetItemIndex(match);
    if (ListBox1->ItemIndex() >= 0) FontName_ch->SetItemIndex(ListBox1->ItemIndex());

    // The menu marks are read from the buttons, so the strikeout button must be set before N42 is.
    N111->SetChecked(BoldButton->Down());
    N22Italic->SetChecked(ItalicButton->Down());
    N32->SetChecked(UnderlineButton->Down());
    N42->SetChecked(SeSkinSpeedButton7->Down());

    const Qt::Alignment align = Editor->alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignJustify)
        TeEffectSpeedButton13->SetDown(true);
    else if (align & Qt::AlignHCenter)
        RightAlign->SetDown(true);
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        CenterAlign->SetDown(true);
    else
        LeftAlign->SetDown(true);
    if (LeftAlign->Down())
        for (vcl::TMenuItem* m : {N51, N61, N71, CustomItem11}) m->SetChecked(m == N51);
    else if (CenterAlign->Down())
        for (vcl::TMenuItem* m : {N51, N61, N71, CustomItem11}) m->SetChecked(m == N71);
    else if (RightAlign->Down())
        for (vcl::TMenuItem* m : {N51, N61, N71, CustomItem11}) m->SetChecked(m == N61);
}

void TMainForm::Button33Click(QObject*) {
    QString name;
    {
        // The block ends the options object's life before the controls change.
        const win::TIniFile ini = options::OpenOptions();
        name = options::ReadText(ini, options::OptionId::PorametrFontindText);
    }
    FontName_ch->SetCaption(name);
    QTextCharFormat f;
    f.setFontFamilies({name});
    Editor->mergeCurrentCharFormat(f);
    const int match = prefixIndex(ListBox1->Items(), name);
    if (match >= 0) ListBox1->SetItemIndex(match);
    // A face that is not installed keeps its name in the box, without a selected item.
    if (ListBox1->ItemIndex() >= 0) FontName_ch->SetItemIndex(ListBox1->ItemIndex());
    if (rve_2) FontSize->SetCaption(QString::number(qRound(RichDoc->Document()->defaultFont().pointSizeF())));
    if (!DocumentModified()) UpdateModifiedPane(false);
}

void TMainForm::N2Click(QObject*) {
    if (CustomItem4->Checked()) return;
    // The new state comes from the page editor, not from the menu mark, which is then set to
    // match.
    const bool wrap = !rve_2->WordWrap();
    pere->SetChecked(wrap);
    // One setting for both surfaces, so switching mode keeps it.
    RichSurface->SetWordWrap(wrap);
    if (MarkupSurface) MarkupSurface->SetWordWrap(wrap);
    UpdateUndoRedoItems();
    rve_2->verticalScrollBar()->setValue(0);
    ShowIndicator(RzStatusPane3, pere->Checked());
    if (!DocumentModified()) UpdateModifiedPane(false);
}

void TMainForm::CustomItem111Click(QObject*) { rvActions->Fonts->trigger(); }

void TMainForm::TeEffectSpeedButton12ChevronClick(QObject*) {
    rvActions->SetTableSize(-1, -1);
    rvActions->InsertTable->trigger();
}

void TMainForm::BackgroundItemClick(QObject* sender) {
    auto* item = qobject_cast<vcl::TMenuItem*>(sender);
    if (!item) return;
    item->SetChecked(true);
    // The tag holds red in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green
    // 128, blue 255. The one value compared here takes the palette's base colour instead, so it
    // follows the current theme.
    const unsigned color = static_cast<unsigned>(item->Tag);
    const QColor c = color == 0xFF000005u ? QApplication::palette().color(QPalette::Base)
                                          : QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QTextCharFormat f;
    f.setBackground(c);
    SetCurrentTextAttributes(f);
}
