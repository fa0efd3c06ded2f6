// View modes, zoom track bars, browse objects and navigation of the page editor.
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QLabel>
#include <QSlider>
#include <QTextCursor>

// Carries the zoom across a change of view mode. Entering the web view stores the current percent
// and mode. The page view takes both back, while the normal view takes its percent from
// TeTrackBar1 and just the mode from the stored value. The range check stands before BeginUpdate,
// so the early return leaves no update open.
void TMainForm::rve_2HMenuClickButton(int index) {
    ViewModeButton = index;
    if (index < 0 || index > 2) return;
    RichDoc->BeginUpdate();
    switch (index) {
    case 0:
        rve_2->SetViewMode(richview::TViewMode::Normal);
        rve_2->SetBackgroundColor(Qt::white);
        rve_2->SetZoomPercent(TeTrackBar1->value());
        rve_2->SetZoomMode(static_cast<richview::TZoomMode>(SavedZoomMode));
        break;
    case 1:
        // Both values are read before SetViewMode, so they hold the zoom of the view being left;
        // the percent is then applied again to the web view.
        SavedZoomPercent = static_cast<float>(rve_2->ZoomPercent());
        SavedZoomMode = static_cast<int>(rve_2->ZoomMode());
        rve_2->SetViewMode(richview::TViewMode::Web);
        rve_2->SetBackgroundColor(Qt::white);
        rve_2->SetZoomPercent(SavedZoomPercent);
        break;
    case 2:
        rve_2->SetViewMode(richview::TViewMode::Page);
        rve_2->SetBackgroundColor(QColor(0xAC, 0xA8, 0x99));
        // Before the web view was ever entered nothing was saved: the zoom stays.
        if (SavedZoomPercent > 0) {
            rve_2->SetZoomPercent(SavedZoomPercent);
            rve_2->SetZoomMode(static_cast<richview::TZoomMode>(SavedZoomMode));
        }
        break;
    }
    RichDoc->EndUpdate();
    rve_2->viewport()->update();
}

void TMainForm::RzTrackBar1Change() {
    const int v = RzTrackBar1->value();
    // Values from 11 to 100 go over one to one. From 102 up each step counts five: 102 gives 111
    // and 150 gives 351.
    if (v > 10 && v < 101) TeTrackBar1->setValue(v);
    if (v > 101) TeTrackBar1->setValue(5 * v - 399);  // the partner stops at 500
    // Reads the partner's value back, so the label shows what TeTrackBar1 accepted and not the raw
    // v.
    Label25->setText(ZoomText(TeTrackBar1->value()));
}

void TMainForm::TeTrackBar1Change() {
    rve_2->SetZoomPercent(TeTrackBar1->value());
    rve_2->setFocus();
}

void TMainForm::Timer26Timer(QObject*) {
    // TeTrackBar1Change leaves the label alone, so this tick brings it in line when that slider
    // was moved by itself.
    const QString text = ZoomText(TeTrackBar1->value());
    if (Label25->text() != text) Label25->setText(text);
}

void TMainForm::srvtlwndw1ClickButton(int index) {
    BrowseObjectButton = index;
    // "Find" asks for the text the Up and Down buttons then search for.
    if (index == 6) ShowFindDialog(false);
}

// Walks the item list forward from the end of the selection, or backward from its start, and
// selects the first match. That selection is where the next call begins: with an item at 40 of
// length 1 selected, forward goes on from 41 and backward accepts positions below 40. Without a
// match the caret stays where it is.
void TMainForm::moveToItem(bool forward, int browseObject) {
    const QVector<richview::TItemInfo> items = RichDoc->Items();
    const QTextCharFormat headline = RichDoc->TextStyleCount() > 1 ? RichDoc->TextStyle(1) : QTextCharFormat();
    const auto matches = [&](const richview::TItemInfo& item) {
        switch (browseObject) {
        case 1: return item.kind == richview::ItemKind::Table;
        case 2: return item.kind == richview::ItemKind::Picture;
        case 3: return item.kind == richview::ItemKind::Text && RichDoc->TextStyleCount() > 1 && item.format == headline;
        case 4: return item.kind == richview::ItemKind::Text && item.format.isAnchor();
        default: return false;
        }
    };
    const QTextCursor caret = RichDoc->TextCursor();
    const int from = caret.selectionStart();
    const int to = caret.selectionEnd();
    int found = -1;
    if (forward) {
        for (int i = 0; i < items.size() && found < 0; ++i)
            if (items[i].position >= to && !(items[i].position == from && caret.hasSelection()) && matches(items[i])) found = i;
    } else {
        for (int i = int(items.size()) - 1; i >= 0 && found < 0; --i)
            if (items[i].position < from && matches(items[i])) found = i;
    }
    if (found < 0) return;
    RichDoc->BeginUpdate();
    QTextCursor c(RichDoc->Document());
    c.setPosition(items[found].position);
    c.setPosition(items[found].position + items[found].length, QTextCursor::KeepAnchor);
    RichDoc->SetTextCursor(c);
    RichDoc->EndUpdate();
    rve_2->EnsureCaretVisible();
    rve_2->viewport()->update();
}

void TMainForm::rve_2VMenuClickButton(int index) {
    if (index == 1) {
        const QRect bar(NavigationBar->mapToGlobal(QPoint(0, 0)), NavigationBar->size());
        srvtlwndw1->adjustSize();
        // Lines up the right edges: a bar at 900 that is 20 wide and a panel 200 wide give 720, so
        // both end at 920. The width enters the sum, hence adjustSize first.
        srvtlwndw1->move(bar.left() - srvtlwndw1->width() + bar.width(), bar.top() + bar.height() / 3);
        srvtlwndw1->show();
        return;
    }
    if (index != 0 && index != 2) return;
    const bool down = index == 2;
    switch (BrowseObjectButton) {
    case -1:
    case 0:
        if (down) rve_2->NextPage();
        else rve_2->PreviousPage();
        break;
    case 1:
    case 2:
    case 3:
    case 4: moveToItem(down, BrowseObjectButton); break;
    case 6:
        fd.Down = down;
        fdFind();
        break;
    default: break;  // "Corrections", "Go to"
    }
}

void TMainForm::rulVertical_sMarginDblClick() { clickNamed("mitPageSetup"); }
