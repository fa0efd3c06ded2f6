// The editing area's controls: formatting tool bars, Edit/Format/View menu items, status
// panes, zoom track bars, view-mode and navigation bars, and the page editor's events.
#include "main/MainForm.h"
#include "editing/richedit/RichActionSet.h"
#include "editing/richedit/SpeedButton.h"
#include "editing/surface/Surfaces.h"
#include "richview/ActionTexts.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Watches the editor's viewport for left presses on a link and reports the start and end of the
// clicked piece of text. Other events and presses pass through untouched. The editor is the
// filter's parent, so the filter lives as long as the editor does.
class TLinkClickFilter : public QObject {
public:
    TLinkClickFilter(QTextEdit* editor, std::function<void(int, int)> clicked)
        : QObject(editor), editor_(editor), clicked_(std::move(clicked)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // anchorAt and cursorForPosition expect viewport coordinates, which is why the filter
        // belongs on the viewport and not on the editor.
        if (mouse->button() != Qt::LeftButton || editor_->anchorAt(mouse->position().toPoint()).isEmpty()) return false;
        QTextCursor c = editor_->cursorForPosition(mouse->position().toPoint());
        QTextBlock::iterator it = c.block().begin();
        // A fragment is a run of text with one format. A link that is partly bold therefore
        // consists of several fragments, and the range reported is that of the clicked one, not of
        // the whole link.
        for (; !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.contains(c.position()) && f.charFormat().isAnchor()) {
                // The fragment is copied into the closure, which keeps it independent of the loop.
                vcl::Dispatch(editor_, [this, f] { clicked_(f.position(), f.position() + f.length()); });
                // The press is consumed, so the editor neither moves the caret nor starts a
                // selection.
                return true;
            }
        }
        return false;
    }

private:
    QTextEdit* editor_;
    std::function<void(int, int)> clicked_;
};

// The zoom slider is 120 pixels wide while the status bar has room; when the panes' texts
// (a large file's size and page count) need more, it gives way before any text is cut.
class TZoomSlider : public QSlider {
public:
    static constexpr int kWidth = 120;
    static constexpr int kNarrowest = 48;
    // The maximum equals the preferred width, so spare room does not stretch the slider; the
    // layout can shrink it from 120 down to the 48 of minimumSizeHint.
    explicit TZoomSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setMaximumWidth(kWidth); }
    QSize sizeHint() const override { return {kWidth, QSlider::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {kNarrowest, QSlider::minimumSizeHint().height()}; }
};

// The modifier bits are combined with a key code: kCtrl | 'C' is 0x4000 | 0x43 = 0x4043, and kAlt
// | 'W' is 0x8057.
constexpr int kCtrl = 0x4000;
constexpr int kAlt = 0x8000;
constexpr int kDelete = 0x2E;

} // namespace

// The markup surface counts when it exists and its editor is visible; in every other case the rich
// surface answers. RichSurface is dereferenced without a test, so createEditingArea has to run
// before the first call. Ask again for each command instead of keeping the reference, as the
// answer changes with the view.
TEditingSurface& TMainForm::ActiveSurface() {
    if (MarkupSurface && MarkupEditorVisible()) return *MarkupSurface;
    return *RichSurface;
}

// The order of the steps matters. The action set comes before the bars and menus, whose buttons
// and items are bound to its actions. The formatting bar comes before the menus, because
// createEditingMenus gives the clipboard and undo buttons their handlers. The view controls come
// before the timer wiring, which connects to TeTrackBar1. RichDoc, rve_2, Editor and the timers
// must already exist.
void TMainForm::createEditingArea() {
    RichSurface = std::make_shared<TRichSurface>(*RichDoc, *rve_2);
    rvActions = new TRichActionSet(rve_2, this);
    rvActions->SetMaxIndent(200);
    createFormattingBar();
    createEditingMenus();
    createViewControls();
    connectSurfaceEvents();

    Timer25->OnTimer = [this](QObject* s) { Timer25Timer(s); };
    Timer29->OnTimer = [this](QObject* s) { Timer29Timer(s); };
    Timer30->OnTimer = [this](QObject* s) { Timer30Timer(s); };
    Timer31->OnTimer = [this](QObject* s) { Timer31Timer(s); };
    // This timer has two jobs per tick: its own handler first, then the refresh of the action
    // states.
    Timer23->OnTimer = [this](QObject* s) {
        Timer23Timer(s);
        ActionList2Update();
    };
    // A left click on a link of the work buffer opens it.
    Editor->viewport()->installEventFilter(new TLinkClickFilter(Editor, [this](int from, int to) { EditorLinkClicked(from, to); }));
    Timer26->OnTimer = [this](QObject* s) { Timer26Timer(s); };
    // The zoom text and the alignment mirror follow their changes instead of being
    // polled: the mirror's timer is armed when the buttons go stale.
    Timer26->SetEnabled(false);
    // The timer's handler is called directly with a null sender, so Timer26Timer must not use its
    // argument.
    connect(TeTrackBar1, &QSlider::valueChanged, this, [this] { Timer26Timer(nullptr); });
    Timer30->SetEnabled(false);
    Button33->OnClick = [this](QObject* s) { Button33Click(s); };
}

// Builds the two tool bars. Most buttons follow an action of the set and take their state from it.
// The clipboard, undo and redo buttons are created bare and get their handlers in
// createEditingMenus; the four visible alignment buttons go through AlignButtonClick instead of
// following an action.
void TMainForm::createFormattingBar() {
    TeToolBar1 = new QToolBar(QStringLiteral("Formatting"), this);
    TeToolBar1->setObjectName(QStringLiteral("TeToolBar1"));
    TeToolBar2 = new QToolBar(QStringLiteral("Formatting 2"), this);
    TeToolBar2->setObjectName(QStringLiteral("TeToolBar2"));
    addToolBar(Qt::TopToolBarArea, TeToolBar1);
    addToolBar(Qt::TopToolBarArea, TeToolBar2);

    // Without an action to follow, a button gets neither a hint nor a click handler here. Buttons
    // appear in a bar in the order of the calls. With a null bar the button is made a direct child
    // of the window.
    const auto button = [this](QToolBar* bar, const char* name, const QString& text, QAction* follows = nullptr) {
        auto* b = new TSpeedButton(this, QString::fromLatin1(name), text);
        if (follows) {
            b->Follow(follows);
            b->SetHint(follows->text());
        }
        if (bar)
            bar->addWidget(b->Widget());
        else
            b->Widget()->setParent(this);  // a hidden partner still goes with the window
        return b;
    };
    auto* a = rvActions;
    // Clipboard and undo.
    SeSkinSpeedButton5 = button(TeToolBar1, "SeSkinSpeedButton5", QStringLiteral("\u2702"));
    SeSkinSpeedButton11 = button(TeToolBar1, "SeSkinSpeedButton11", QStringLiteral("\u2398"));
    SeSkinSpeedButton12 = button(TeToolBar1, "SeSkinSpeedButton12", QStringLiteral("\U0001F4CB"));
    SeSkinSpeedButton13 = button(TeToolBar1, "SeSkinSpeedButton13", QStringLiteral("\u21B6"));
    RedoBtn = button(TeToolBar1, "RedoBtn", QStringLiteral("\u21B7"));
    TeToolBar1->addSeparator();

    // Font name and size.
    delete FontName_ch;  // the window's stand-in gets its visible box here
    // The earlier box is gone at this point, along with its handlers, so everything the new one
    // needs is set below.
    FontName_ch = new vcl::TComboBox(this, QStringLiteral("FontName_ch"), true);
    auto* nameBox = static_cast<QComboBox*>(FontName_ch->Widget());
    nameBox->setInsertPolicy(QComboBox::NoInsert);
    // Together with the size policy below, this bases the width on 18 characters, so a long font
    // name in the list does not widen the tool bar.
    nameBox->setMinimumContentsLength(18);
    nameBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Picking a name just arms Timer29, whose handler takes it from there; leaving the box calls
    // FontName_chClick at once.
    FontName_ch->OnClick = [this](QObject*) { Timer29->SetEnabled(true); };
    FontName_ch->OnExit = [this](QObject* s) { FontName_chClick(s); };
    TeToolBar1->addWidget(nameBox);
    FontSize = new vcl::TComboBox(this, QStringLiteral("FontSize"), true);
    for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        FontSize->Items().Add(QString::fromLatin1(size));
    FontSize->SetCaption(QStringLiteral("8"));
    static_cast<QComboBox*>(FontSize->Widget())->setInsertPolicy(QComboBox::NoInsert);
    static_cast<QComboBox*>(FontSize->Widget())->setMinimumContentsLength(3);
    // Picking a size, leaving the box and pressing Enter all go through FontSizeArm.
    FontSize->OnClick = [this](QObject* s) { FontSizeArm(s); };
    FontSize->OnExit = [this](QObject* s) { FontSizeArm(s); };
    FontSize->OnKeyDown = [this](QObject* s, int& key, vcl::TShiftState) {
        // Key 13 is Enter. The key arrives by reference, and setting it to 0 marks it as used up,
        // as is the custom in VCL; other keys pass unchanged.
        if (key != 13) return;
        key = 0;  // Enter only arms the timer
        FontSizeArm(s);
    };
    TeToolBar1->addWidget(FontSize->Widget());
    TeToolBar1->addSeparator();

    BoldButton = button(TeToolBar1, "BoldButton", QStringLiteral("B"), a->FontBold);
    ItalicButton = button(TeToolBar1, "ItalicButton", QStringLiteral("I"), a->FontItalic);
    UnderlineButton = button(TeToolBar1, "UnderlineButton", QStringLiteral("U"), a->FontUnderline);
    SeSkinSpeedButton7 = button(TeToolBar1, "SeSkinSpeedButton7", QStringLiteral("S"), a->FontStrikeout);
    // One font object serves all four letters. Each effect is switched off before the next is
    // switched on, so every button shows its own effect alone.
    QFont f = BoldButton->button()->font();
    f.setBold(true);
    BoldButton->button()->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    ItalicButton->button()->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    UnderlineButton->button()->setFont(f);
    f.setUnderline(false);
    f.setStrikeOut(true);
    SeSkinSpeedButton7->button()->setFont(f);
    TeToolBar1->addSeparator();

    // The alignment group goes by tag: the button named RightAlign centres and the one
    // named CenterAlign aligns right.
    LeftAlign = button(TeToolBar1, "LeftAlign", QStringLiteral("\u2263L"));
    RightAlign = button(TeToolBar1, "RightAlign", QStringLiteral("\u2263C"));
    CenterAlign = button(TeToolBar1, "CenterAlign", QStringLiteral("\u2263R"));
    TeEffectSpeedButton13 = button(TeToolBar1, "TeEffectSpeedButton13", QStringLiteral("\u2263J"));
    // The position in this list becomes the tag that AlignButtonClick finds on its sender:
    // LeftAlign 0, RightAlign 1, CenterAlign 2, TeEffectSpeedButton13 3. That stands for left,
    // centre, right and justified, so changing the order here changes what the buttons do.
    int tag = 0;
    for (TSpeedButton* b : {LeftAlign, RightAlign, CenterAlign, TeEffectSpeedButton13}) {
        b->Tag = tag++;
        b->OnClick = [this](QObject* s) { AlignButtonClick(s); };
    }
    // The justified button starts pressed, before any paragraph has been looked at.
    TeEffectSpeedButton13->SetDown(true);
    // Hidden partners that the actions keep pressed.
    ToolButton49 = button(nullptr, "ToolButton49", QString(), a->AlignLeft);
    ToolButton50 = button(nullptr, "ToolButton50", QString(), a->AlignCenter);
    ToolButton51 = button(nullptr, "ToolButton51", QString(), a->AlignRight);
    ToolButton8 = button(nullptr, "ToolButton8", QString(), a->AlignJustify);
    // Being children of the window without a place in a layout, these would otherwise appear in
    // its corner when the window is shown.
    for (TSpeedButton* b : {ToolButton49, ToolButton50, ToolButton51, ToolButton8}) b->Widget()->hide();
    TeToolBar1->addSeparator();
    BulletsButton = button(TeToolBar1, "BulletsButton", QStringLiteral("\u2022"), a->ParaBullets);
    SeSkinSpeedButton62 = button(TeToolBar1, "SeSkinSpeedButton62", QStringLiteral("\u21E4"), a->IndentDec);
    SeSkinSpeedButton61 = button(TeToolBar1, "SeSkinSpeedButton61", QStringLiteral("\u21E5"), a->IndentInc);

    // Second bar.
    SubscriptBtn = button(TeToolBar2, "SubscriptBtn", QStringLiteral("x\u2082"), a->Subscript);
    SuperscriptBtn = button(TeToolBar2, "SuperscriptBtn", QStringLiteral("x\u00B2"), a->Superscript);
    TeEffectSpeedButton7 = button(TeToolBar2, "TeEffectSpeedButton7", QStringLiteral("A+"), a->FontGrowOnePoint);
    TeEffectSpeedButton8 = button(TeToolBar2, "TeEffectSpeedButton8", QStringLiteral("A-"), a->FontShrinkOnePoint);
    OvcColorComboBox1 = button(TeToolBar2, "OvcColorComboBox1", QStringLiteral("A\u25A0"), a->FontColor);
    TeEffectSpeedButton9 = button(TeToolBar2, "TeEffectSpeedButton9", QStringLiteral("\u2592"), a->FontBackColor);
    TeEffectSpeedButton15 = button(TeToolBar2, "TeEffectSpeedButton15", QStringLiteral("\u00B6"), a->ShowSpecialCharacters);
    TeEffectSpeedButton14 = button(TeToolBar2, "TeEffectSpeedButton14", QStringLiteral("\U0001F517"), a->InsertHyperlink);
    TeEffectSpeedButton12 = button(TeToolBar2, "TeEffectSpeedButton12", QStringLiteral("\u25A6"), a->InsertTable);
    // The chevron resets the table parameters before the picker opens.
    auto* chevron = new QToolButton;
    chevron->setObjectName(QStringLiteral("TeEffectSpeedButton12Chevron"));
    chevron->setArrowType(Qt::DownArrow);
    chevron->setAutoRaise(true);
    connect(chevron, &QToolButton::clicked, this,
            [this] { vcl::Dispatch(this, [this] { TeEffectSpeedButton12ChevronClick(this); }); });
    // The chevron was created without a parent; adding it hands it over to the tool bar.
    TeToolBar2->addWidget(chevron);
}

// Creates the commands and the menu items of the Edit, Insert and Format menus, and then wires the
// clipboard and undo buttons made earlier by createFormattingBar. Items land in a menu in the
// order of the calls, so moving a call moves the item on screen.
void TMainForm::createEditingMenus() {
    const auto item = [this](vcl::TMenuItem* parent, const char* name, const QString& caption) {
        auto* i = new vcl::TMenuItem(this, QString::fromLatin1(name), caption);
        if (parent) parent->Add(i);
        return i;
    };
    // The click triggers the action itself, so a menu item and the button that follows the same
    // action take one path. For a checkable action, trigger also flips its checked state, which
    // the connections at the end of this method carry to the menu.
    const auto runs = [](vcl::TMenuItem* i, QAction* action) {
        i->OnClick = [action](QObject*) { action->trigger(); };
        return i;
    };
    auto* a = rvActions;

    // Edit menu.
    rvActionUndo1 = new vcl::TAction(this, QStringLiteral("rvActionUndo1"), LngMenu45);
    // The undo, redo and cut actions made here act on the page editor whatever is being shown.
    // EditUndoCmd further down asks ActiveSurface each time it runs, so it can reach the markup
    // surface too.
    rvActionUndo1->OnExecute = [this](QObject*) { rve_2->Undo(); };
    rvActionRedo1 = new vcl::TAction(this, QStringLiteral("rvActionRedo1"), LngMenu148);
    rvActionRedo1->OnExecute = [this](QObject*) { rve_2->Redo(); };
    rvActionCut1 = new vcl::TAction(this, QStringLiteral("rvActionCut1"), richview::PackText("Cu&t"));
    // PackText gives the wording for the moment of the call; the stored key lets the caption
    // follow the action set's language later. Both calls must be given the same key.
    richview::SetPackSource(rvActionCut1, "Cu&t");
    rvActionCut1->OnExecute = [this](QObject*) { rve_2->Cut(); };
    // A shortcut of 0 means that the command has none. AttachTo ties the command to the window,
    // which the three actions above do without.
    const auto action = [this](const char* name, const QString& caption, int shortCut, vcl::TNotifyEvent run) {
        auto* x = new vcl::TAction(this, QString::fromLatin1(name), caption);
        if (shortCut) x->SetShortCut(shortCut);
        x->OnExecute = std::move(run);
        x->AttachTo(this);
        return x;
    };
    EditCopyCmd = action("EditCopyCmd", richview::PackText("&Copy"), kCtrl | 'C', [this](QObject* s) { EditCopy(s); });
    richview::SetPackSource(EditCopyCmd, "&Copy");
    EditPasteCmd = action("EditPasteCmd", QStringLiteral("Paste"), kCtrl | 'V', [this](QObject* s) { EditPaste(s); });
    EditClearCmd = action("EditClearCmd", richview::PackText("&Delete"), 0, [this](QObject* s) { EditClearCmdExecute(s); });
    EditCutCmd = action("EditCutCmd", richview::PackText("Cu&t"), 0, [this](QObject* s) { EditCutClick(s); });
    EditUndoCmd = action("EditUndoCmd", richview::PackText("&Undo"), 0, [this](QObject*) { ActiveSurface().Undo(); });
    richview::SetPackSource(EditClearCmd, "&Delete");
    richview::SetPackSource(EditCutCmd, "Cu&t");
    richview::SetPackSource(EditUndoCmd, "&Undo");
    CustomItem67 = item(EditMenu, "CustomItem67", LngMenu45);
    // The action is looked up through the member at the time of the click, so replacing
    // rvActionUndo1 or its handler takes effect here at once.
    CustomItem67->OnClick = [this](QObject*) { rvActionUndo1->Execute(); };
    EditRedoItem = item(EditMenu, "EditRedoItem", LngMenu148);
    EditRedoItem->OnClick = [this](QObject*) { rvActionRedo1->Execute(); };
    EditMenu->Add(new vcl::TMenuItem(this, QString(), QStringLiteral("-")));
    CustomItem69 = item(EditMenu, "CustomItem69", QStringLiteral("Cut"));
    CustomItem69->OnClick = [this](QObject*) { rvActionCut1->Execute(); };
    CustomItem70 = item(EditMenu, "CustomItem70", QStringLiteral("Copy"));
    CustomItem70->OnClick = [this](QObject* s) { EditCopy(s); };
    CustomItem71 = item(EditMenu, "CustomItem71", QString());
    // The item is created with an empty caption because it is linked to EditPasteCmd, the same
    // command that the paste button executes.
    CustomItem71->SetLinkedAction(EditPasteCmd);
    N1_OLD_OLD = item(EditMenu, "N1_OLD_OLD", QStringLiteral("Delete"));
    // The Delete key sits on this item. EditClearCmd runs the same handler but has no shortcut, so
    // the key is not bound twice.
    N1_OLD_OLD->SetShortCut(kDelete);
    N1_OLD_OLD->OnClick = [this](QObject* s) { EditClearCmdExecute(s); };
    EditMenu->Add(new vcl::TMenuItem(this, QString(), QStringLiteral("-")));
    // The work buffer's link detection: kept hidden, as the buffer is never shown.
    CustomItem156 = item(EditMenu, "CustomItem156", QStringLiteral("Auto URL"));
    CustomItem156->SetChecked(true);
    CustomItem156->SetEnabled(false);
    CustomItem156->SetVisible(false);
    CustomItem156->OnClick = [this](QObject* s) { CustomItem156Click(s); };
    CustomItem145 = runs(item(EditMenu, "CustomItem145", a->InsertPageBreak->text()), a->InsertPageBreak);
    CustomItem147 = runs(item(EditMenu, "CustomItem147", a->RemovePageBreak->text()), a->RemovePageBreak);
    // Items that show an action's own wording follow the action set's language.
    for (auto [menuItem, act] : {std::pair{CustomItem145, a->InsertPageBreak}, std::pair{CustomItem147, a->RemovePageBreak}})
        richview::SetPackSource(menuItem, richview::PackSource(act).constData());
    // The tool buttons run what their menu items are bound to, so both follow the mode.
    SeSkinSpeedButton5->OnClick = [this](QObject* s) { EditCutClick(s); };
    SeSkinSpeedButton11->OnClick = [this](QObject* s) { EditCopy(s); };
    SeSkinSpeedButton12->OnClick = [this](QObject*) { EditPasteCmd->Execute(); };
    // Undo passes from the button to the menu item and from there to rvActionUndo1, which calls
    // the page editor. Rebinding CustomItem67 therefore changes the button as well.
    SeSkinSpeedButton13->OnClick = [this](QObject*) { CustomItem67->Click(); };
    RedoBtn->OnClick = [this](QObject*) { EditRedoItem->Click(); };

    // Insert menu.
    CustomItem165 = runs(item(InsertMenu, "CustomItem165", a->InsertPicture->text()), a->InsertPicture);

    // Format menu.
    CustomItem111 = item(FormatMenu, "CustomItem111", a->Fonts->text());
    // The item borrows just its wording from the Fonts action; the click goes to the window's own
    // handler and does not trigger that action.
    CustomItem111->OnClick = [this](QObject* s) { CustomItem111Click(s); };
    CustomItem159 = runs(item(FormatMenu, "CustomItem159", a->Paragraph->text()), a->Paragraph);
    // This item is not created here, so it has to exist before the menus are built.
    FormatMenu->Add(pere);
    pere->SetChecked(true);
    // The command carries the Alt+W shortcut and takes its caption from the menu item; both run
    // N2Click.
    perenos = action("perenos", pere->Caption(), kAlt | 'W', [this](QObject* s) { N2Click(s); });
    pere->OnClick = [this](QObject* s) { N2Click(s); };
    FormatMore = item(FormatMenu, "FormatMore", QStringLiteral(">>>"));
    N111 = runs(item(FormatMore, "N111", a->FontBold->text()), a->FontBold);
    N22Italic = runs(item(FormatMore, "N22Italic", a->FontItalic->text()), a->FontItalic);
    N32 = runs(item(FormatMore, "N32", a->FontUnderline->text()), a->FontUnderline);
    N42 = runs(item(FormatMore, "N42", a->FontStrikeout->text()), a->FontStrikeout);
    FormatMore->Add(new vcl::TMenuItem(this, QString(), QStringLiteral("-")));
    N51 = item(FormatMore, "N51", a->AlignLeft->text());
    N61 = item(FormatMore, "N61", a->AlignCenter->text());
    N71 = item(FormatMore, "N71", a->AlignRight->text());
    CustomItem11 = item(FormatMore, "CustomItem11", a->AlignJustify->text());
    // The tags run from 0 to 3 in the same order as the alignment buttons: left, centre, right,
    // justified. N51Click tells the four items apart by its sender, so the list must keep this
    // order.
    int tag = 0;
    for (vcl::TMenuItem* i : {N51, N61, N71, CustomItem11}) {
        i->Tag = tag++;
        i->OnClick = [this](QObject* s) { N51Click(s); };
    }
    FormatMore->Add(new vcl::TMenuItem(this, QString(), QStringLiteral("-")));
    N112 = runs(item(FormatMore, "N112", a->IndentInc->text()), a->IndentInc);
    N25 = runs(item(FormatMore, "N25", a->IndentDec->text()), a->IndentDec);
    N33 = runs(item(FormatMore, "N33", a->ParaBullets->text()), a->ParaBullets);
    CustomItem12 = runs(item(FormatMore, "CustomItem12", a->ShowSpecialCharacters->text()), a->ShowSpecialCharacters);
    for (auto [menuItem, act] : {std::pair{CustomItem11, a->AlignJustify}, std::pair{CustomItem12, a->ShowSpecialCharacters}})
        richview::SetPackSource(menuItem, richview::PackSource(act).constData());
    // The menu checks follow the buttons' pressed state.
    const std::pair<vcl::TMenuItem*, QAction*> follow[] = {{N111, a->FontBold}, {N22Italic, a->FontItalic},
                                                           {N32, a->FontUnderline}, {N42, a->FontStrikeout},
                                                           {N33, a->ParaBullets}, {CustomItem12, a->ShowSpecialCharacters}};
    // The menu item is the context of the connection, which therefore ends when the item is
    // destroyed. QAction emits changed for its text and enabled state too; in those cases the same
    // check is simply set again.
    for (const auto& [menuItem, act] : follow)
        connect(act, &QAction::changed, menuItem, [mi = menuItem, act] { mi->SetChecked(act->isChecked()); });
}

// Builds the status panes, the two zoom sliders, the view-mode and navigation bars, the
// browse-object popup and the View menu items. The buttons carry a number to a shared click
// handler, so the order of each caption list is part of its meaning.
void TMainForm::createViewControls() {
    // Status panes: caret position, word wrap, zoom.
    RzStatusPane = new QLabel(this);
    RzStatusPane->setObjectName(QStringLiteral("RzStatusPane"));
    RzStatusPane->setMinimumWidth(150);
    RzStatusPane3 = new QLabel(QStringLiteral("WW"), this);
    RzStatusPane3->setObjectName(QStringLiteral("RzStatusPane3"));
    ShowIndicator(RzStatusPane3, true);
    Label25 = new QLabel(ZoomText(100), this);
    Label25->setObjectName(QStringLiteral("Label25"));
    RzTrackBar1 = new TZoomSlider(this);
    RzTrackBar1->setObjectName(QStringLiteral("RzTrackBar1"));
    RzTrackBar1->setRange(10, 200);
    // Range and value are set before the valueChanged connections below, so no zoom handler runs
    // while the window is being built. The start value agrees with the 100 shown in Label25.
    RzTrackBar1->setValue(100);
    RzTrackBar1->setToolTip(richview::PackText("Zoom"));
    richview::SetPackSource(RzTrackBar1, "Zoom", true);
    // The second slider reaches up to 500, where the visible one stops at 200. It is placed in no
    // layout and hidden below, so it serves to hold a value and report its changes.
    TeTrackBar1 = new QSlider(Qt::Horizontal, this);
    TeTrackBar1->setObjectName(QStringLiteral("TeTrackBar1"));
    TeTrackBar1->setRange(10, 500);
    TeTrackBar1->setValue(100);
    TeTrackBar1->setPageStep(100);
    TeTrackBar1->setTickInterval(10);
    TeTrackBar1->hide();
    connect(RzTrackBar1, &QSlider::valueChanged, this, [this] { vcl::Dispatch(this, [this] { RzTrackBar1Change(); }); });
    connect(TeTrackBar1, &QSlider::valueChanged, this, [this] { vcl::Dispatch(this, [this] { TeTrackBar1Change(); }); });
    // The caret pane goes to the left part of the status bar, which temporary messages may cover.
    // The permanent widgets added after it sit at the right and stay visible.
    statusBar()->insertWidget(0, RzStatusPane);
    statusBar()->addPermanentWidget(RzStatusPane3);
    statusBar()->addPermanentWidget(Label25);
    statusBar()->addPermanentWidget(RzTrackBar1);

    // View-mode bar under the page editor and navigation bar at its right, bottom-aligned.
    auto* grid = centralWidget()->findChild<QGridLayout*>();
    ViewModeBar = new QWidget(centralWidget());
    ViewModeBar->setObjectName(QStringLiteral("ViewModeBar"));
    auto* modes = new QHBoxLayout(ViewModeBar);
    modes->setContentsMargins(2, 0, 2, 0);
    modes->setSpacing(0);
    // The index is the mode number passed to rve_2HMenuClickButton: 0 Normal, 1 Web, 2 Break
    // Pages. The lambdas capture it by value, so each button keeps its own number while the loop
    // counts on.
    int index = 0;
    for (const char* caption : {"Normal", "Web", "Break Pages"}) {
        auto* b = new QToolButton(ViewModeBar);
        b->setText(richview::PackText(caption));
        richview::SetPackSource(b, caption);
        b->setObjectName(QStringLiteral("ViewMode%1").arg(index));
        b->setCheckable(true);
        // Exclusivity holds among checkable buttons with the same parent, so just one of the modes
        // can be pressed at a time.
        b->setAutoExclusive(true);
        b->setAutoRaise(true);
        // Break Pages starts pressed. The handler hangs on clicked, which setChecked does not
        // emit, so marking a button from code does not switch the mode.
        b->setChecked(index == 2);
        connect(b, &QToolButton::clicked, this,
                [this, index] { vcl::Dispatch(this, [this, index] { rve_2HMenuClickButton(index); }); });
        modes->addWidget(b);
        ++index;
    }
    modes->addStretch(1);
    NavigationBar = new QWidget(centralWidget());
    NavigationBar->setObjectName(QStringLiteral("NavigationBar"));
    auto* nav = new QVBoxLayout(NavigationBar);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    // The stretch comes before the buttons and pushes them to the bottom of the bar.
    nav->addStretch(1);
    index = 0;
    for (const char* caption : {"\u25B2", "\u25CF", "\u25BC"}) {
        auto* b = new QToolButton(NavigationBar);
        b->setText(QString::fromUtf8(caption));
        b->setObjectName(QStringLiteral("Navigation%1").arg(index));
        // The number decides both the tip and the action: 0 is Up, 1 is Select, 2 is Down.
        const char* tip = index == 0 ? "Up" : index == 1 ? "Select" : "Down";
        b->setToolTip(richview::PackText(tip));
        richview::SetPackSource(b, tip, true);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this,
                [this, index] { vcl::Dispatch(this, [this, index] { rve_2VMenuClickButton(index); }); });
        nav->addWidget(b);
        ++index;
    }
    // The grid is looked up by type in the central widget and may not be found; the bars then
    // exist but are not placed by any layout.
    if (grid) {
        grid->addWidget(ViewModeBar, 2, 1);
        grid->addWidget(NavigationBar, 1, 2);
    }

    // The browse-object window.
    srvtlwndw1 = new QWidget(this, Qt::Popup);
    // The window is created as a popup, so a click outside closes it without choosing anything.
    srvtlwndw1->setObjectName(QStringLiteral("srvtlwndw1"));
    auto* objects = new QGridLayout(srvtlwndw1);
    objects->setContentsMargins(2, 2, 2, 2);
    index = 0;
    // The position in this list is the number that srvtlwndw1ClickButton receives, from 0 for
    // Pages to 7 for Go to. Add new entries at the end, or change that handler as well.
    for (const char* caption : {"Pages", "Tables", "Pictures", "Headlines", "Hyperlinks", "Corrections", "Find", "Go to"}) {
        auto* b = new QToolButton(srvtlwndw1);
        b->setText(richview::PackText(caption));
        richview::SetPackSource(b, caption);
        b->setObjectName(QStringLiteral("BrowseObject%1").arg(index));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, index] {
            // A popup holds mouse and keyboard input while it is open, so it is closed before the
            // handler runs, which may need that input itself.
            srvtlwndw1->hide();
            vcl::Dispatch(this, [this, index] { srvtlwndw1ClickButton(index); });
        });
        // Four buttons to a row: Corrections has index 5 and lands in row 1, column 1, counted
        // from 0.
        objects->addWidget(b, index / 4, index % 4);
        ++index;
    }
    srvtlwndw1->setToolTip(richview::PackText("Cancel"));
    richview::SetPackSource(srvtlwndw1, "Cancel", true);

    // View menu.
    const auto modeItem = [this](const char* name, const char* caption, int mode) {
        auto* i = new vcl::TMenuItem(this, QString::fromLatin1(name), richview::PackText(caption));
        richview::SetPackSource(i, caption);
        // The item calls the same handler as the view-mode bar, so the numbers given below must
        // agree with the order of the buttons there.
        i->OnClick = [this, mode](QObject*) { rve_2HMenuClickButton(mode); };
        ViewMenu->Add(i);
        return i;
    };
    ViewNormalItem = modeItem("ViewNormalItem", "Normal", 0);
    ViewWebItem = modeItem("ViewWebItem", "Web", 1);
    ViewPageItem = modeItem("ViewPageItem", "Break Pages", 2);
}

// Routes the signals of the page editor and the rulers to the window's handlers, each call wrapped
// in vcl::Dispatch. The editor and both rulers have to exist by now. Calling this twice would make
// every handler run twice for one signal.
void TMainForm::connectSurfaceEvents() {
    connect(rve_2, &richview::TPageEditor::Changed, this, [this] { vcl::Dispatch(this, [this] { rve_2Change(); }); });
    connect(rve_2, &richview::TPageEditor::SelectionChanged, this,
            [this] { vcl::Dispatch(this, [this] { rve_2Select(); }); });
    connect(rve_2, &richview::TPageEditor::CaretMoved, this, [this] { vcl::Dispatch(this, [this] { rve_2CaretMove(); }); });
    connect(rve_2, &richview::TPageEditor::CurTextStyleChanged, this,
            [this] { vcl::Dispatch(this, [this] { rve_2CurTextStyleChanged(); }); });
    connect(rve_2, &richview::TPageEditor::CurrentPageChanged, this,
            [this] { vcl::Dispatch(this, [this] { rve_2CurrentPageChange(); }); });
    connect(rve_2, &richview::TPageEditor::Clicked, this, [this] { vcl::Dispatch(this, [this] { rve_2Click(); }); });
    // The handler writes its answer into the sender's own variable through the reference, so it
    // must have finished before the signal returns. The same goes for the handled flag of the two
    // key signals below; a queued connection would break all three.
    connect(rve_2, &richview::TPageEditor::BeforePaste, this,
            [this](bool& cancel) { vcl::Dispatch(this, [&] { rve_2Paste(cancel); }); });
    connect(rve_2, &richview::TPageEditor::KeyDown, this, [this](richview::TKeyEventArgs& e) {
        vcl::Dispatch(this, [&] { rve_2KeyDown(e.key, e.modifiers, e.handled); });
    });
    // KeyPress passes on the text that was typed, while KeyDown above passes the key and its
    // modifiers.
    connect(rve_2, &richview::TPageEditor::KeyPress, this, [this](richview::TKeyEventArgs& e) {
        vcl::Dispatch(this, [&] { rve_2KeyPress(e.text, e.handled); });
    });
    connect(rve_2, &richview::TPageEditor::Jump, this,
            [this](const QString& target, int position) { vcl::Dispatch(this, [&] { rve_2Jump(target, position); }); });
    // A double click on the margin of either ruler ends in the same handler, which is not told
    // which ruler it came from.
    connect(RVRuler1_s, &richview::TRulerBase::MarginDblClick, this,
            [this] { vcl::Dispatch(this, [this] { rulVertical_sMarginDblClick(); }); });
    connect(rulVertical_s, &richview::TRulerBase::MarginDblClick, this,
            [this] { vcl::Dispatch(this, [this] { rulVertical_sMarginDblClick(); }); });
}
