// Find and replace of the main window.
#include "FindWindows.h"
#include "editing/surface/EditingSurface.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "vcl/ShortCuts.h"


namespace {

// Turns readable key text such as "Ctrl+F" into the number that SetShortCut takes.
vcl::TShortCut shortCutOf(const char* keys) { return vcl::KeySequenceToShortCut(QKeySequence(QString::fromLatin1(keys))); }

} // namespace

// The order matters: the dialog comes first, then the actions and the menu items, because
// BindFindCommands uses the pointers of both.
void TMainForm::createFindArea() {
    // The dialog gets a function and not a surface, so it can follow whichever surface is active
    // instead of being tied to the one present at creation.
    FindReplaceDialog = new TFindReplaceDialog(this, [this]() -> TEditingSurface& { return ActiveSurface(); });
    // The browse buttons search with what the user last searched for in the dialog.
    FindReplaceDialog->OnSearched = [this](const QString& text, const findtools::TSearchOptions& o) {
        // Text, case and whole word are copied for fdFind to read later; the direction is not
        // taken from the dialog here.
        fd.FindText = text;
        fd.MatchCase = o.matchCase;
        fd.WholeWord = o.wholeWord;
    };
    const auto action = [this](const char* name, const QString& caption, const char* keys, std::function<void()> run) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name), caption);
        a->SetShortCut(shortCutOf(keys));
        // The callback is captured by value because the parameter ends with this call while the
        // action lives on.
        a->OnExecute = [run](QObject*) { run(); };
        a->AttachTo(this);
        return a;
    };
    rvActionFind1 = action("rvActionFind1", QStringLiteral("&Find..."), "Ctrl+F", [this] { ShowFindDialog(false); });
    rvActionFindNext1 = action("rvActionFindNext1", QStringLiteral("Find &Next"), "F3", [this] { FindNextOrAsk(); });
    rvActionReplace1 = action("rvActionReplace1", QStringLiteral("&Replace..."), "Ctrl+H", [this] { ShowFindDialog(true); });
    const auto item = [this](const char* name) {
        auto* i = new vcl::TMenuItem(EditMenu, QString::fromLatin1(name));
        EditMenu->Add(i);
        return i;
    };
    FindItem = item("FindItem");
    FindNextItem = item("FindNextItem");
    ReplaceItem = item("ReplaceItem");
    BindFindCommands(MarkupEditorVisible());
    createInsertTools();
}

void TMainForm::ShowFindDialog(bool replace) {
    // The mode is set before the window is shown; activating it afterwards brings forward a dialog
    // that was already open.
    FindReplaceDialog->SetReplaceMode(replace);
    FindReplaceDialog->Show();
    FindReplaceDialog->activateWindow();
}

// With nothing to search for yet, the command opens the dialog in find mode instead of searching
// for an empty text.
void TMainForm::FindNextOrAsk() {
    if (FindReplaceDialog->FindText().isEmpty()) {
        ShowFindDialog(false);
        return;
    }
    FindReplaceDialog->FindNext();
}

// Points the three Edit menu items at the commands of the editor in use. The page's actions are
// the starting choice, so the items have a target even if no markup action is found.
void TMainForm::BindFindCommands(bool markup) {
    vcl::TAction* find = rvActionFind1;
    vcl::TAction* next = rvActionFindNext1;
    vcl::TAction* replace = rvActionReplace1;
    if (markup) {
        // The markup editor's own search actions, made by its area.
        auto* synFind = findChild<vcl::TAction*>(QStringLiteral("aSynFind1"));
        auto* synNext = findChild<vcl::TAction*>(QStringLiteral("aSynFindNext1"));
        auto* synReplace = findChild<vcl::TAction*>(QStringLiteral("aSynReplace1"));
        // The markup actions are taken as a set: if one is missing, all three items keep the
        // page's actions and no mixture arises.
        if (synFind && synNext && synReplace) {
            find = synFind;
            next = synNext;
            replace = synReplace;
            find->SetCaption(LngMenu51);
            next->SetCaption(LngMenu89);
            replace->SetCaption(LngMenu52);
        }
    }
    FindItem->SetLinkedAction(find);
    FindNextItem->SetLinkedAction(next);
    ReplaceItem->SetLinkedAction(replace);
    // The options are read again on each call, so a changed key takes effect at the next binding.
    // It goes to the replace action chosen above and replaces the Ctrl+H given at creation.
    const win::TIniFile ini = options::OpenOptions();
    replace->SetShortCut(options::ReadInt(ini, options::OptionId::HotKey2Paste3));
}

// Runs a search with the values stored by OnSearched and reports a miss in a message box.
void TMainForm::fdFind(QObject*) {
    findtools::TSearchOptions options;
    options.down = fd.Down;
    options.matchCase = fd.MatchCase;
    options.wholeWord = fd.WholeWord;
    // The browse buttons belong to the page: they search the rich text.
    if (!RichSurface->Find(fd.FindText, options))
        vcl::MessageBox(QString::fromUtf8(kNotFoundText), QString::fromLatin1(kSearchCaption),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION);
    // The view is repainted after a hit and after a miss alike.
    rve_2->viewport()->update();
}
