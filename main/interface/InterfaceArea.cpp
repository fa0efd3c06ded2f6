// The window's command surfaces that the text and shortcut tables name beyond the menu bar:
// the file tool bar, the context menus of the page and of the markup editor, the read-only
// toggle with its key and the text-clips command.
#include "main/MainForm.h"

#include "editing/richedit/SpeedButton.h"
#include "main/interface/InterfaceTexts.h"
#include "vcl/Menus.h"

#ifdef ORVIK_MARKUP_AREA
#include "editing/markup/SynEditor.h"
#include "editing/markup/WebKlips.h"
#endif
#ifdef ORVIK_EDITING_AREA
#include "richview/PageEditor.h"
#endif

#include <QAbstractItemView>
#include <QComboBox>
#include <QLayout>
#include <QStyledItemDelegate>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Draws each face of the font-name list in that face, while the option asks for it.
class FontFaceDelegate : public QStyledItemDelegate {
public:
    FontFaceDelegate(const bool& ownFace, QObject* parent) : QStyledItemDelegate(parent), ownFace_(ownFace) {}
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!ownFace_) return;
        QFont face(index.data(Qt::DisplayRole).toString());
        face.setPointSizeF(option->font.pointSizeF());
        option->font = face;
    }

private:
    const bool& ownFace_;
};

// A context-menu item that repeats a command of the main menu: a click runs the main item,
// and each time the menu opens it takes the main item's state (and its caption when no
// language text is set on it by name).
struct Twin {
    vcl::TMenuItem* item;
    vcl::TMenuItem* main;
    bool ownCaption;
};

} // namespace

void TMainForm::createInterfaceArea() {
    const QStringList named = uitexts::TextDestinationNames();
    auto twins = std::make_shared<std::vector<Twin>>();
    const auto twin = [&](vcl::TMenuItem* menu, const char* name, vcl::TMenuItem* main) -> vcl::TMenuItem* {
        if (!main) return nullptr;
        auto* i = new vcl::TMenuItem(this, QString::fromLatin1(name), main->Caption());
        i->OnClick = [main](QObject*) { main->Click(); };
        menu->Add(i);
        twins->push_back({i, main, !named.contains(QString::fromLatin1(name))});
        return i;
    };
    const auto findItem = [this](const char* name) { return findChild<vcl::TMenuItem*>(QString::fromLatin1(name)); };
    // An item of the menu that runs an action and shows its caption.
    const auto linked = [this](vcl::TMenuItem* menu, const char* name, vcl::TAction* action) {
        auto* i = new vcl::TMenuItem(this, QString::fromLatin1(name));
        i->SetLinkedAction(action);
        if (menu) menu->Add(i);
        return i;
    };
    const auto submenu = [&](vcl::TMenuItem* menu, vcl::TMenuItem* main, const char* name = "") {
        auto* s = new vcl::TMenuItem(this, QString::fromLatin1(name), main ? main->Caption() : QString());
        menu->Add(s);
        if (main) twins->push_back({s, main, true});
        return s;
    };
    const auto separator = [this](vcl::TMenuItem* menu) { menu->Add(new vcl::TMenuItem(this, QString(), QStringLiteral("-"))); };
    // Cut, copy, paste and select all, as a context menu opens with them.
    const auto clipboardItems = [&](vcl::TMenuItem* menu, const char* cut, const char* copy, const char* paste, const char* all) {
        twin(menu, cut, CustomItem69);
        twin(menu, copy, CustomItem70);
        twin(menu, paste, CustomItem71);
        linked(menu, all, rvActionSelectAll1);
        separator(menu);
    };
    SyncContextMenus = [twins] {
        for (const Twin& t : *twins) {
            if (t.ownCaption) t.item->SetCaption(t.main->Caption());
            t.item->SetEnabled(t.main->Enabled());
            t.item->SetVisible(t.main->Visible());
            if (t.main->Checked() != t.item->Checked()) t.item->SetChecked(t.main->Checked());
        }
    };
    const auto refreshOnShow = [this](vcl::TMenuItem* menu) {
        connect(menu->Menu(), &QMenu::aboutToShow, menu, [this] { SyncContextMenus(); });
    };

    // ---- the font-name list, each face in its own face
#ifdef ORVIK_EDITING_AREA
    if (auto* faces = qobject_cast<QComboBox*>(FontName_ch->Widget()))
        faces->view()->setItemDelegate(new FontFaceDelegate(FontListInOwnFace, faces));
#endif

    // ---- Exit closes the File menu, below the commands the areas added to it
    if (auto* exitItem = findItem("FileExitItem"); exitItem && FileMenu->IndexOf(exitItem) >= 0) {
        FileMenu->Remove(exitItem);
        separator(FileMenu);
        FileMenu->Add(exitItem);
    }

    // ---- "Only reading" in the Format menu, with the action that carries its key
    FormatMenu->Insert(0, CustomItem4);
    tolchten = new vcl::TAction(this, QStringLiteral("tolchten"), CustomItem4->Caption());
    tolchten->OnExecute = [this](QObject*) { CustomItem4->Click(); };
    tolchten->AttachTo(this);

#ifdef ORVIK_EDITING_AREA
    // ---- Select all in the Edit menu; the markup mode binds the same items to its own action
    rvActionSelectAll1 = new vcl::TAction(this, QStringLiteral("rvActionSelectAll1"), LngMenu50);
    rvActionSelectAll1->OnExecute = [this](QObject*) { rve_2->SelectAll(); };
    auto* selectAll = linked(nullptr, "CustomItem75", rvActionSelectAll1);
    EditMenu->Insert(std::max(0, EditMenu->IndexOf(N1_OLD_OLD) + 1), selectAll);

    // ---- context menu of the page
    std::function<void()> showExtended = [] {};
    auto* pagePopup = new vcl::TMenuItem(this, QStringLiteral("SeSkinPopupMenu1"));
    clipboardItems(pagePopup, "MenuItem1", "MenuItem2", "MenuItem3", "CustomItem3");
    twin(pagePopup, "ContextFontItem", CustomItem111);
    twin(pagePopup, "ContextParagraphItem", CustomItem159);
#ifdef ORVIK_SPELLING_AREA
    separator(pagePopup);
    linked(pagePopup, "CustomItem42", Action20);
#endif
#ifdef ORVIK_TEXTTOOLS_AREA
    // The extended part: text conversion, number conversion, letter case and a separator,
    // shown while the option for it is on.
    separator(pagePopup);
    vcl::TMenuItem* convert = submenu(pagePopup, CustomItem35, "CustomItem58");
    twin(convert, "CustomItem62", findItem("wintodos"));
    twin(convert, "CustomItem63", findItem("wintokoi"));
    twin(convert, "CustomItem77", findItem("dostowin"));
    twin(convert, "CustomItem78", findItem("koitowin"));
    twin(convert, "CustomItem72", findItem("WIN_ISO1"));
    twin(convert, "CustomItem79", findItem("ISO_WIN1"));
    separator(convert);
    twin(convert, "CustomItem84", CustomItem38);
    twin(convert, "CustomItem86", CustomItem37);
    twin(convert, "CustomItem82", findItem("CustomItem56"));
    vcl::TMenuItem* numbers = submenu(pagePopup, NumberWordsMenu, "CustomItem205");
    twin(numbers, "CustomItem103", findItem("CustomItem56"));
    twin(numbers, "CustomItem104", findItem("CustomItem92"));
    vcl::TMenuItem* register_ = submenu(pagePopup, RegisterMenu, "CustomItem50");
    twin(register_, "CustomItem52", CustomItem24);
    twin(register_, "ContextLowerCaseItem", CustomItem25);
    auto* extendedEnd = new vcl::TMenuItem(this, QStringLiteral("CustomItem144"), QStringLiteral("-"));
    pagePopup->Add(extendedEnd);
    showExtended = [this, convert, numbers, register_, extendedEnd] {
        for (vcl::TMenuItem* i : {convert, numbers, register_, extendedEnd}) i->SetVisible(ExtendedContextMenu);
    };
#endif
#ifdef ORVIK_DOCUMENTS_AREA
    // New text and New RTF, as in File > New.
    separator(pagePopup);
    vcl::TMenuItem* newItems = submenu(pagePopup, findItem("NewMenu"));
    n2 = linked(newItems, "n2", Filen2);
    n1 = linked(newItems, "n1", FileNewCmd);
#endif
    refreshOnShow(pagePopup);
    connect(pagePopup->Menu(), &QMenu::aboutToShow, pagePopup, showExtended);  // after the twins took their state
    // The page shows it through the spelling road (misspelled words get their own menu);
    // without that road the page asks for it itself.
#ifndef ORVIK_SPELLING_AREA
    rve_2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rve_2, &QWidget::customContextMenuRequested, pagePopup,
            [this, pagePopup](const QPoint& p) { pagePopup->Menu()->popup(rve_2->mapToGlobal(p)); });
#endif
#endif

#ifdef ORVIK_MARKUP_AREA
    // ---- context menu of the markup editor
    auto* markupPopup = new vcl::TMenuItem(this, QStringLiteral("TePopupMenu3"));
    clipboardItems(markupPopup, "TeItem1", "TeItem2", "TeItem3", "TeItem7");
    auto* clipsItem = new vcl::TMenuItem(this, QStringLiteral("CustomItem148"), LngSpelling107);
    clipsItem->OnClick = [this](QObject* s) { TextClipsClick(s); };
    markupPopup->Add(clipsItem);
    refreshOnShow(markupPopup);
    SynEditor1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEditor1, &QWidget::customContextMenuRequested, markupPopup, [this, markupPopup](const QPoint& p) {
        markupPopup->Menu()->popup(SynEditor1->viewport()->mapToGlobal(p));
    });
    // The clips button of the palette's first tab.
    TeEffectSpeedButton10 = new TSpeedButton(this, QStringLiteral("TeEffectSpeedButton10"), QStringLiteral("{ }"));
    TeEffectSpeedButton10->button()->setCheckable(false);
    TeEffectSpeedButton10->OnClick = [this](QObject* s) { TextClipsClick(s); };
    if (SeSkinTabControl3 && SeSkinTabControl3->count() > 0 && SeSkinTabControl3->widget(0)->layout())
        SeSkinTabControl3->widget(0)->layout()->addWidget(TeEffectSpeedButton10->Widget());
    else
        TeEffectSpeedButton10->Widget()->setParent(this);
#endif

    // ---- the file tool bar, before the formatting bars
    auto* bar = new QToolBar(QStringLiteral("File"), this);
    bar->setObjectName(QStringLiteral("FileToolBar"));
#ifdef ORVIK_EDITING_AREA
    // A row of its own, so the formatting bars keep their room for the font boxes.
    insertToolBar(TeToolBar1, bar);
    insertToolBarBreak(TeToolBar1);
#else
    addToolBar(Qt::TopToolBarArea, bar);
#endif
    const auto toolButton = [this, bar](const char* name, const QString& text, vcl::TNotifyEvent run) {
        auto* b = new TSpeedButton(this, QString::fromLatin1(name), text);
        b->button()->setCheckable(false);
        b->OnClick = std::move(run);
        bar->addWidget(b->Widget());
        return b;
    };
    const auto runs = [](vcl::TAction* action) -> vcl::TNotifyEvent {
        return [action](QObject*) {
            if (action) action->Execute();
        };
    };
#ifdef ORVIK_DOCUMENTS_AREA
    // New repeats the last choice of its drop-down list.
    TeEffectSpeedButton6 = toolButton("TeEffectSpeedButton6", QString(), [this](QObject*) {
        for (vcl::TMenuItem* i : {CustomItem113, CustomItem198, CustomItem114, CustomItem115})
            if (i->Checked()) return NewPopupItemClick(i);
        NewPopupItemClick(CustomItem113);
    });
    if (auto* newPopup = findItem("TePopupMenu1")) {
        TeEffectSpeedButton6->button()->setMenu(newPopup->Menu());
        TeEffectSpeedButton6->button()->setPopupMode(QToolButton::MenuButtonPopup);
    }
    SeSkinSpeedButton1 = toolButton("SeSkinSpeedButton1", QString(), runs(FileNewCmd));
    SeSkinSpeedButton3 = toolButton("SeSkinSpeedButton3", QString(), runs(Filen2));
    ToolButton22 = toolButton("ToolButton22", QString(), runs(FileOpenCmd));
    ToolButton23 = toolButton("ToolButton23", QString(), runs(FileSaveCmd));
#endif
#ifdef ORVIK_PRINT_AREA
    PrintToolButton = toolButton("PrintToolButton", QString(), runs(QuickPrintCmd));
    SeSkinSpeedButton4 = toolButton("SeSkinSpeedButton4", QString(), runs(PreviewCmd));
#endif
#ifdef ORVIK_SPELLING_AREA
    ToolButton24 = toolButton("ToolButton24", QString(), [this](QObject* s) { ToolButton24Click(s); });
#endif
#ifdef ORVIK_MARKUP_AREA
    TeEffectSpeedButton11 = toolButton("TeEffectSpeedButton11", QStringLiteral("{ }"), [this](QObject* s) { TextClipsClick(s); });
#endif
#ifdef ORVIK_THEME_AREA
    ApplyCommandIcons();
#endif

}

#ifdef ORVIK_MARKUP_AREA
// One clips window at a time, beside the window, for the markup editor.
void TMainForm::TextClipsClick(QObject*) {
    static QPointer<TWeb_klips> open;
    if (ClipsWindowOpen && open) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!SynEditor1) return;
    auto* clips = new TWeb_klips(*SynEditor1, *this, [this] { activateWindow(); }, this);
    clips->setAttribute(Qt::WA_DeleteOnClose);
    open = clips;
    ClipsWindowOpen = true;
    clips->show();
}
#endif
