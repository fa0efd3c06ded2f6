// Where each stored shortcut goes: one row per key of the options file, naming the menu
// items and actions of its command. A name the window does not have is passed over.
#include "main/MainForm.h"

#include "main/NamedObjects.h"
#include "main/interface/InterfaceTexts.h"
#include "main/options/OptionsFile.h"
#include "vcl/Menus.h"

#include <QAction>

#include <vector>

using options::OptionId;

namespace {

enum class When { Always, StartupOnly };

struct ShortCutRow {
    OptionId key;
    std::vector<const char*> targets;
    When when = When::Always;
};

const std::vector<ShortCutRow>& shortCutRows() {
    // The Find and Replace items of the Edit menu and the program-code colouring item are
    // reached through their members (their names are not unique in the window).
    static const std::vector<ShortCutRow> rows = {
        {OptionId::HotKeyHelp, {"Spr", "N20"}},
        {OptionId::HotKeyText1, {"Filen2", "n2", "TxtSaveFile1"}},
        {OptionId::HotKeyRtf1, {"FileNewCmd", "n1", "RTFNEWFIL"}},
        {OptionId::HotKeyHot20, {"ActionHotKey20", "CustomItem21"}},
        {OptionId::HotKeyHot21, {"ActionHotKey21", "CustomItem22"}},
        {OptionId::HotKeyHot32, {"mastershif", "CustomItem26"}},
        {OptionId::HotKeyHot33, {"ActionHotKey33", "wintodos", "CustomItem62"}},
        {OptionId::HotKeyHot34, {"ActionHotKey34", "wintokoi", "CustomItem63"}},
        {OptionId::HotKeyHot35, {"ActionHotKey35", "dostowin", "CustomItem77"}},
        {OptionId::HotKeyHot36, {"ActionHotKey36", "koitowin", "CustomItem78"}},
        {OptionId::HotKeyHot37, {"pasteFile"}},
        {OptionId::HotKeyHot38, {"WIN_ISO1", "CustomItem72"}},
        {OptionId::HotKeyHot39, {"ISO_WIN1", "CustomItem79"}},
        {OptionId::HotKeyHot41, {"toemail"}},
        {OptionId::HotKeyHot42, {"CustomItem57"}},
        {OptionId::HotKeyHot43, {"CustomItem56", "CustomItem82", "CustomItem103"}},
        {OptionId::HotKeyHot44, {"WIN_MAC1"}},
        {OptionId::HotKeyHot45, {"CustomItem105"}},
        {OptionId::HotKeyHot46, {"MAC_WIN1"}},
        {OptionId::HotKeyHot47, {"CustomItem107"}},
        {OptionId::HotKeyHot48, {"CustomItem92", "CustomItem104"}},
        {OptionId::HotKeyHot49, {"CustomItem93"}},
        {OptionId::HotKeyHot50, {"CustomItem152"}},
        {OptionId::HotKeyHot51, {"CustomItem18"}},
        {OptionId::HotKeyHot52, {"CustomItem43"}},
        {OptionId::HotKeyHot53, {"CustomItem33"}},
        {OptionId::HotKeySavecompr, {"Action18", "CustomItem27"}},
        {OptionId::HotKeyNewhtml, {"Action19", "CustomItem48"}},
        {OptionId::HotKeyTethar, {"Action20", "CustomItem44", "CustomItem42"}},
        {OptionId::HotKeyVerhreg, {"Action21", "CustomItem24", "CustomItem52"}},
        {OptionId::HotKeyNejreg, {"Action22", "CustomItem25"}},
        {OptionId::HotKeyTimest, {"Action23", "CustomItem8"}},
        {OptionId::HotKeyDatast, {"Action24", "CustomItem6"}},
        {OptionId::HotKeyTimadatst, {"Action25", "CustomItem7"}},
        {OptionId::HotKeyTablsimb, {"Action26", "CustomItem34"}},
        {OptionId::HotKeySvethtml, {"Action27", "CustomItem47"}},
        {OptionId::HotKeyTolcht, {"tolchten", "CustomItem4"}},
        {OptionId::HotKeyPerenosposlov, {"perenos", "pere"}},
        {OptionId::HotKeyNastr, {"param1", "CustomItem512"}},
        {OptionId::HotKeyRuseng, {"RusEng", "CustomItem39"}},
        {OptionId::HotKeyTra, {"translit", "CustomItem38", "CustomItem84"}, When::StartupOnly},
        {OptionId::HotKeyKon, {"konver", "CustomItem37", "CustomItem86"}, When::StartupOnly},
        {OptionId::HotKey2Open1, {"FileOpenCmd", "OpenFileItem"}},
        {OptionId::HotKey2Save1, {"FileSaveCmd", "Save11fil"}},
        {OptionId::HotKey2Print1, {"FilePrintCmd", "PrintItem"}},
        {OptionId::HotKey2Exit1, {"FileExitCmd", "FileExitItem"}},
        {OptionId::HotKey2Cut3, {"Action1"}},
        {OptionId::HotKey2Copy3, {"Action2", "N17"}},
        {OptionId::HotKey2Rep1, {"prover"}},
        {OptionId::HotKey2Peror1, {"paror"}},
    };
    return rows;
}

} // namespace

QStringList uitexts::ShortCutDestinationNames() {
    QStringList names;
    for (const ShortCutRow& row : shortCutRows())
        for (const char* name : row.targets) names << QString::fromLatin1(name);
    names.removeDuplicates();
    return names;
}

namespace {

// The Qt action that carries a target's key, for actions and menu items.
QAction* keyAction(QObject* target) {
    if (auto* item = qobject_cast<vcl::TMenuItem*>(target)) return item->Action();
    if (auto* action = qobject_cast<vcl::TAction*>(target)) return action->Qt();
    return nullptr;
}

// One command's key set on several actions and menu items of one window would be ambiguous
// and do nothing; all of them show it, and one of them takes the key: an action of the
// window when there is one, else the first menu item that is in a menu.
void keepOneKeyLive(const QList<QObject*>& targets) {
    // Only an action that sits in the window or in a menu reacts to keys at all.
    const auto reachable = [](QObject* t) { return !keyAction(t)->associatedObjects().isEmpty(); };
    QAction* live = nullptr;
    for (QObject* t : targets)
        if (qobject_cast<vcl::TAction*>(t) && reachable(t)) {
            live = keyAction(t);
            break;
        }
    for (QObject* t : targets)
        if (!live && reachable(t)) live = keyAction(t);
    for (QObject* t : targets)
        if (QAction* a = keyAction(t)) a->setShortcutContext(a == live ? Qt::WindowShortcut : Qt::WidgetShortcut);
}

} // namespace

void TMainForm::setShortCutOn(QObject* target, int code, QList<QObject*>& reached, const QList<vcl::TMenuItem*>& items) {
    if (auto* item = qobject_cast<vcl::TMenuItem*>(target)) {
        item->SetShortCut(code);
        reached << item;
        // The item's action may hold the same key of its own.
        if (vcl::TAction* own = item->LinkedAction(); own && code && own->ShortCut() == code && !reached.contains(own))
            reached << own;
    } else if (auto* action = qobject_cast<vcl::TAction*>(target)) {
        action->SetShortCut(code);
        reached << action;
        // Menu items bound to the action show its shortcut.
        for (vcl::TMenuItem* item : items)
            if (item->LinkedAction() == action && !reached.contains(item)) {
                item->SetShortCut(code);
                reached << item;
            }
    }
}

void TMainForm::ApplyShortCuts(ShortCutPass pass) {
    // The code the options readers read last; the file's value for a key they have not read
    // (undo1, paste3, cut3 and copy3 are read by none of them).
    const win::TIniFile ini = options::OpenOptions();
    const auto code = [&](OptionId key) {
        const auto stored = OptShortCuts.find(static_cast<int>(key));
        return stored != OptShortCuts.end() ? stored->second : options::ReadInt(ini, key);
    };
    const TNamedObjects named(*this);
    const QList<vcl::TMenuItem*> items = named.OfType<vcl::TMenuItem>();
    const auto apply = [&](const QList<QObject*>& targets, int c) {
        QList<QObject*> reached;
        for (QObject* t : targets) setShortCutOn(t, c, reached, items);
        keepOneKeyLive(reached);
    };
    for (const ShortCutRow& row : shortCutRows()) {
        if (row.when == When::StartupOnly && pass != ShortCutPass::Startup) continue;
        QList<QObject*> targets;
        for (const char* name : row.targets) targets << named.Named(QString::fromLatin1(name));
        apply(targets, code(row.key));
    }
#ifdef ORVIK_FIND_AREA
    if (FindItem) apply({FindItem}, code(OptionId::HotKey2Undo1));
    if (ReplaceItem) apply({ReplaceItem}, code(OptionId::HotKey2Paste3));
#endif
#ifdef ORVIK_MARKUP_AREA
    if (CustomItem55) apply({CustomItem55}, code(OptionId::HotKeyHot40));
#endif
}
