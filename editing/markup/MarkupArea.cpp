// Markup mode of the main window.
#include "main/MainForm.h"

#include "MarkupCore.h"
#include "SynEditor.h"
#include "editing/surface/Surfaces.h"
#include "WebKlips.h"
#include "main/CompanionLibrary.h"
#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "synedit/Highlighters.h"
#include "synedit/SynSearch.h"

#include "vcl/CommonDialogs.h"
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <Qsci/qscilexer.h>

namespace {

// Keeps a child covering its parent, as a control aligned to the whole client area.
class FillParent : public QObject {
public:
    // The filter belongs to the child and goes with it. The size is set once here because the
    // filter hears only later resizes of the parent.
    FillParent(QWidget* child, QWidget* parent) : QObject(child), child_(child) {
        parent->installEventFilter(this);
        child->setGeometry(parent->rect());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) child_->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the parent handle its own resize as usual.
        return false;
    }

private:
    QWidget* child_;
};

// Runs a routine on events of a widget.
class EventHook : public QObject {
public:
    // The hook is owned by the widget it watches, so nobody needs to keep or delete it. The
    // routine runs before the widget handles the event and cannot stop it.
    EventHook(QObject* target, std::function<void(QEvent*)> onEvent) : QObject(target), onEvent_(std::move(onEvent)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        onEvent_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> onEvent_;
};

QString userNameFromEnvironment() {
    QString name = qEnvironmentVariable("USER");
    // LOGNAME is tried only when USER is unset or empty; with neither the name is empty.
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name;
}

} // namespace

// ---- the markup editor as the documents area sees it

bool TMainForm::MarkupEditorVisible() const { return SynEditor1 && !SynEditor1->isHidden(); }
// These queries may be called before createMarkupArea has made the editor; they then answer false,
// an empty text or 0.
bool TMainForm::MarkupEditorModified() const { return SynEditor1 && SynEditor1->Modified(); }
QString TMainForm::MarkupEditorText() const { return SynEditor1 ? SynEditor1->Text() : QString(); }
int TMainForm::MarkupEditorLineCount() const { return SynEditor1 ? SynEditor1->LineCount() : 0; }

QString TMainForm::ComputerUserName() const { return userNameFromEnvironment(); }

// Builds markup mode once, hidden. The order matters: the page comes before the palette and editor
// that live on it, the editor before the surface that refers to it, and the signals are connected
// last, when the controls their handlers use exist.
void TMainForm::createMarkupArea() {
    SynHTMLSyn1 = synedit::CreateHighlighter(synedit::THighlighterKind::Html, this);
    SynXMLSyn1 = synedit::CreateHighlighter(synedit::THighlighterKind::Xml, this);
    SynIniSyn1 = synedit::CreateHighlighter(synedit::THighlighterKind::Ini, this);
    SynHTMLSyn1->setObjectName(QStringLiteral("SynHTMLSyn1"));
    SynXMLSyn1->setObjectName(QStringLiteral("SynXMLSyn1"));
    SynIniSyn1->setObjectName(QStringLiteral("SynIniSyn1"));

    QWidget* area = centralWidget();
    MarkupPage = new QWidget(area);
    MarkupPage->setObjectName(QStringLiteral("MarkupPage"));
    MarkupPage->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(MarkupPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createTagPalette();
    layout->addWidget(SeSkinTabControl3);
    SynEditor1 = new TSynEditor(MarkupPage);
    SynEditor1->setObjectName(QStringLiteral("SynEditor1"));
    SynEditor1->SetHighlighter(SynHTMLSyn1);
    layout->addWidget(SynEditor1, 1);
    // The surface holds on to this editor; the actions from createMarkupActions work through it.
    MarkupSurface = std::make_shared<TMarkupSurface>(*SynEditor1);
    new FillParent(MarkupPage, area);
    MarkupPage->hide();
    // Hidden before the hook below is installed, so this first hiding does not run the leaving
    // code, which uses Panel24 and that is made only further down.
    SynEditor1->hide();
    // The page, and the palette on it, are shown exactly while the editor is.
    new EventHook(SynEditor1, [this](QEvent* e) {
        // The ToParent events come when the editor itself is shown or hidden, not when a window
        // above it is. Hiding the page therefore does not come back here, and minimising the main
        // window does not throw the text away.
        if (e->type() == QEvent::ShowToParent) {
            MarkupPage->show();
            MarkupPage->raise();
            vcl::Dispatch(this, [this] { markupModeChanged(); });
        } else if (e->type() == QEvent::HideToParent) {
            MarkupPage->hide();
            // Leaving markup mode drops its text, bookmarks and undo; the document's
            // modified state is not the editor's any more.
            {
                // With signals blocked, clearing does not reach SynEditor1Change, which would
                // otherwise write the editor's modified state over the document's.
                const QSignalBlocker quiet(SynEditor1);
                SynEditor1->ClearAll();
            }
            Panel24->SetVisible(false);
            vcl::Dispatch(this, [this] { markupModeChanged(); });
        }
    });

    Panel24 = new vcl::TPanel(this, QStringLiteral("Panel24"), true);
    if (auto* swatch = qobject_cast<QFrame*>(Panel24->Widget())) {
        // The colour swatch becomes a child of the page, so it can float over the editor;
        // SynEditor1MouseMove computes its place in the page's coordinates.
        swatch->setParent(MarkupPage);
        swatch->setFixedSize(25, 25);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setAutoFillBackground(true);
    }
    Panel24->SetVisible(false);
    Edit41 = new vcl::TEdit(this, QStringLiteral("Edit41"));
    Edit41->SetVisible(false);
    ListBox6 = new vcl::TListBox(this, QStringLiteral("ListBox6"));
    ListBox6->SetVisible(false);
    // The list is filled with 19 empty entries up front; SynEditor1MouseMove overwrites entry 0.
    for (int i = 0; i < 19; ++i) ListBox6->Items().Add(QString());

    Button88 = new vcl::TButton(this, QStringLiteral("Button88"));
    Button88->OnClick = [this](QObject* s) { Button88Click(s); };
    Button89 = new vcl::TButton(this, QStringLiteral("Button89"));
    Button89->OnClick = [this](QObject* s) { Button89Click(s); };
    createMarkupActions();
    ClipsWindowOpen = false;
    createColouringCommands();

    // The colour is both input and output: the dialog opens on it, and it is changed only when the
    // user chooses one. On cancel the answer is false and the colour stays untouched.
    ColorDialog1 = [this](vcl::TColor& color) {
        const auto chosen = vcl::GetColor(this, vcl::ColorToQColor(color));
        if (!chosen) return false;
        color = vcl::QColorToColor(*chosen);
        return true;
    };

    // Typing reaches the form through these signals, while code that changes the text under a
    // QSignalBlocker stays unnoticed and has to refresh the panes itself.
    connect(SynEditor1, &QsciScintilla::textChanged, this, [this] { vcl::Dispatch(this, [this] { SynEditor1Change(); }); });
    connect(SynEditor1, &QsciScintilla::cursorPositionChanged, this,
            [this](int, int) { vcl::Dispatch(this, [this] { ShowMarkupCaretPosition(); }); });
    connect(SynEditor1, &QsciScintilla::selectionChanged, this, [this] {
        vcl::Dispatch(this, [this] {
#ifdef ORVIK_EDITING_AREA
            rve_2Select();
#endif
            ShowMarkupCaretPosition();
        });
    });
    // Without tracking, Qt sends move events only while a mouse button is held, and the swatch
    // would not follow plain hovering.
    SynEditor1->viewport()->setMouseTracking(true);
    // The viewport is watched because a scroll area receives its mouse events there. The point is
    // copied out, since the event does not outlive this call.
    new EventHook(SynEditor1->viewport(), [this](QEvent* e) {
        if (e->type() != QEvent::MouseMove) return;
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        vcl::Dispatch(this, [this, p] { SynEditor1MouseMove(p.x(), p.y()); });
    });
}

// Makes one tab per palette page and fills the tabs from the table of tag commands. Buttons appear
// in the order in which they are added, so the order of the table is the order on screen.
void TMainForm::createTagPalette() {
    SeSkinTabControl3 = new QTabWidget(MarkupPage);
    SeSkinTabControl3->setObjectName(QStringLiteral("SeSkinTabControl3"));
    SeSkinTabControl3->setStyleSheet(QStringLiteral("QTabWidget::pane { background: white; }"));
    const QStringList tabs = markup::PaletteTabs();
    std::vector<QHBoxLayout*> rows;
    for (const QString& tab : tabs) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Palette") + tab);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 1, 2, 1);
        row->setSpacing(4);
        rows.push_back(row);
        SeSkinTabControl3->addTab(page, tab);
    }
    // The rows are stored in the order of the tabs. An unknown tab name gives index -1, which is
    // raised to 0, so the button lands on the first tab instead of outside the vector.
    const auto rowOf = [&](const QString& tab) { return rows[static_cast<size_t>(std::max<qsizetype>(0, tabs.indexOf(tab)))]; };
    const auto addButton = [&](const QString& tab, const QString& name, const QString& caption, const QString& hint,
                               std::function<void()> run) {
        auto* b = new vcl::TButton(this, name, true);
        b->SetCaption(caption);
        if (!hint.isEmpty()) b->SetHint(hint);
        b->OnClick = [run](QObject*) { run(); };
        b->Widget()->setMinimumSize(28, 30);
        // Buttons take no focus, so a click leaves it in the editor.
        b->Widget()->setFocusPolicy(Qt::NoFocus);
        rowOf(tab)->addWidget(b->Widget());
        return b;
    };
    for (const markup::TagCommand& c : markup::TagCommands()) {
        const QString name = QString::fromLatin1(c.button);
        const QString hint = c.hint ? this->*(c.hint) : QString();
        // The caption comes from what the command would insert with nothing selected, with user
        // name and date left empty. It is cut at the first space and the first line feed, then
        // gets back the closing bracket if the cut removed it.
        QString caption = markup::TagInsertion(c, QString(), {this, QString(), QString()}).text.section(QLatin1Char(' '), 0, 0);
        caption = caption.section(QLatin1Char('\n'), 0, 0);
        if (!caption.endsWith(QLatin1Char('>'))) caption += QLatin1Char('>');
        addButton(QString::fromLatin1(c.page), name, caption, hint, [this, name] { TagButtonClick(name); });
        // The two colour buttons are not in the table. They are added in the middle of the loop so
        // that each stands right behind a certain neighbour.
        if (name == QLatin1String("SeSkinSpeedButton17"))
            addButton(QStringLiteral("Text"), QStringLiteral("SeSkinSpeedButton56"), QStringLiteral("color"), LngWabColor3,
                      [this] { SeSkinSpeedButton56Click(nullptr); });
        if (name == QLatin1String("SeSkinSpeedButton34"))
            addButton(QStringLiteral("Inserts"), QStringLiteral("SeSkinSpeedButton57"), QStringLiteral("#"), LngWabColor4,
                      [this] { SeSkinSpeedButton57Click(nullptr); });
    }
    // The order must match the exports table in TemplateButtonClick, which receives the position
    // as its index: 0 is HTML and 3 is java. The captions are all alike, so the tooltip tells the
    // buttons apart.
    const char* const templates[] = {"HTML", "XHTML", "PHP", "java"};
    for (int i = 0; i < 4; ++i) {
        auto* b = addButton(tabs.last(), QStringLiteral("TeEffectSpeedButton%1").arg(i + 1), QStringLiteral("HTML"), QString(),
                            [this, i] { TemplateButtonClick(i); });
        b->Widget()->setToolTip(QString::fromLatin1(templates[i]));
    }
    // The stretch goes in after all the buttons and pushes them to the left.
    for (QHBoxLayout* row : rows) row->addStretch(1);
    // The height grows with the tab bar, which depends on font and style: a bar of 30 gives 56 +
    // 30 - 20 = 66.
    SeSkinTabControl3->setFixedHeight(56 + SeSkinTabControl3->tabBar()->sizeHint().height() - 20);
}

// Creates the actions of markup mode. They are tied to the shared menu items later, by
// Button89Click, which also sets their captions again.
void TMainForm::createMarkupActions() {
    const auto action = [this](const char* name, const QString& caption, std::function<void()> run) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name), caption);
        a->OnExecute = [run](QObject*) { run(); };
        return a;
    };
    aSynUndo1 = action("aSynUndo1", LngMenu45, [this] { MarkupSurface->Undo(); });
    aSynRedo1 = action("aSynRedo1", LngMenu148, [this] { MarkupSurface->Redo(); });
    aSynCut1 = action("aSynCut1", LngMenu46, [this] { MarkupSurface->Cut(); });
    aSynCopy1 = action("aSynCopy1", LngMenu47, [this] { MarkupSurface->Copy(); });
    aSynPaste1 = action("aSynPaste1", LngMenu48, [this] { MarkupSurface->Paste(); });
    aSynSelectAll1 = action("aSynSelectAll1", LngMenu50, [this] { MarkupSurface->SelectAll(); });
    // Search and replace bring their dialog, as the rich-text ones do.
    aSynFind1 = action("aSynFind1", LngMenu51, [this] { ShowFindDialog(false); });
    aSynFindNext1 = action("aSynFindNext1", LngMenu89, [this] { FindNextOrAsk(); });
    aSynReplace1 = action("aSynReplace1", LngMenu52, [this] { ShowFindDialog(true); });
    // With an empty editor there is nothing to undo or redo and nothing selected to cut or copy.
    for (vcl::TAction* a : {aSynUndo1, aSynRedo1, aSynCut1, aSynCopy1}) a->SetEnabled(false);
}

// ---- hand-over and command binding

void TMainForm::SetMarkupEditorText(const QString& text) {
    {
        // The whole load runs with signals blocked, so filling the editor does not count as a
        // change by the user.
        const QSignalBlocker quiet(SynEditor1);
        SynEditor1->ClearAll();
        // Loading is no edit: it goes in also when the document is read-only.
        const bool readOnly = SynEditor1->isReadOnly();
        SynEditor1->setReadOnly(false);
        SynEditor1->setText(text);
        SynEditor1->setReadOnly(readOnly);
        // Without this, undo could step back past the load to the empty editor.
        SynEditor1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        SynEditor1->SetModified(false);
    }
    // The blocked signals did not report the new caret, so the pane is refreshed by hand.
    ShowMarkupCaretPosition();
}

// Hands the document over from the rich text to the markup editor. The text is taken before the
// rich document is cleared, and its undo is dropped as well, so that the content lives in one
// place only.
void TMainForm::Button88Click(QObject*) {
    Button89->Click();
    const QString text = richview::DocumentText(*RichDoc);
    SynEditor1->ClearAll();
    QsciLexer* lexer = SynHTMLSyn1;
    // The file name alone decides the highlighter; names that are neither Xml nor Ini keep the
    // HTML one.
    switch (markup::HighlighterForFile(CurrentFileName)) {
    case synedit::THighlighterKind::Xml: lexer = SynXMLSyn1; break;
    case synedit::THighlighterKind::Ini: lexer = SynIniSyn1; break;
    default: break;
    }
    SynEditor1->SetHighlighter(lexer);
    SetMarkupEditorText(text);
    RichDoc->Clear();
    RichDoc->ClearUndo();
    SynEditor1->SetModified(false);
    // The modified state is reset at the end, after the steps that change either text, because a
    // hand-over is not an edit.
    SetDocumentModified(false);
    UpdateModifiedPane(false);
}

// Points a menu item at the action of the surface now in use. If the item or the rich action
// cannot be found by name, nothing happens and an existing link stays.
void TMainForm::bindSharedCommand(const char* control, vcl::TAction* markupAction, const char* richAction) {
    auto* item = findChild<vcl::TMenuItem*>(QString::fromLatin1(control));
    if (!item) return;
    if (MarkupEditorVisible()) item->SetLinkedAction(markupAction);
    else if (auto* rich = findChild<vcl::TAction*>(QString::fromLatin1(richAction))) item->SetLinkedAction(rich);
}

// Binds the shared commands to the current mode. It reads the editor's visibility, so it has to
// run again after each switch, as markupModeChanged does.
void TMainForm::Button89Click(QObject*) {
    const bool markup = MarkupEditorVisible();
    if (markup) {
        // Captions are copied from the language texts, so they are set again here to pick up texts
        // that changed since the actions were made.
        aSynUndo1->SetCaption(LngMenu45);
        aSynRedo1->SetCaption(LngMenu148);
        aSynCut1->SetCaption(LngMenu46);
        aSynCopy1->SetCaption(LngMenu47);
        aSynPaste1->SetCaption(LngMenu48);
        aSynFind1->SetCaption(LngMenu51);
        aSynFindNext1->SetCaption(LngMenu89);
        aSynReplace1->SetCaption(LngMenu52);
        aSynSelectAll1->SetCaption(LngMenu50);
    }
    bindSharedCommand("CustomItem67", aSynUndo1, "rvActionUndo1");
    bindSharedCommand("EditRedoItem", aSynRedo1, "rvActionRedo1");
    bindSharedCommand("CustomItem69", aSynCut1, "rvActionCut1");
    for (const char* item : {"CustomItem75", "CustomItem3", "TeItem7"}) bindSharedCommand(item, aSynSelectAll1, "rvActionSelectAll1");
    bindSharedCommand("FindNextItem", aSynFindNext1, "rvActionFindNext1");
    // One stored hot key serves both replace actions; the mode decides which of them receives it
    // here.
    const int shortCut = options::ReadInt(options::OpenOptions(), options::OptionId::HotKey2Paste3);
    if (markup) aSynReplace1->SetShortCut(shortCut);
    else if (auto* rich = findChild<vcl::TAction*>(QStringLiteral("rvActionReplace1"))) rich->SetShortCut(shortCut);
    BindFindCommands(markup);
}

// Whenever the markup editor is shown or hidden, the shared commands, the read-only state,
// word wrap and the panes follow the surface the user now works in.
void TMainForm::markupModeChanged() {
    // The page stays under the markup editor: whatever focuses it focuses the editor.
    const bool markup = MarkupEditorVisible();
    // hasFocus follows the focus proxy, so it must be asked before the proxy is changed. The focus
    // is then given anew to the surface of the new mode.
    const bool pageHadFocus = rve_2->hasFocus();
    rve_2->setFocusProxy(markup ? SynEditor1 : nullptr);
    if (pageHadFocus) (markup ? static_cast<QWidget*>(SynEditor1) : rve_2)->setFocus();
    // Read-only state and word wrap are taken from their menu items each time, so changes made
    // while the editor was hidden apply as well.
    SynEditor1->setReadOnly(CustomItem4->Checked());
    MarkupSurface->SetWordWrap(pere->Checked());
    Button89Click(Button89);
    UpdateUndoRedoItems();
    rve_2Select();
}

// Uses the OptWABColor fields as they stand and does not read the options, so they must be loaded
// before. Only the HTML highlighter is given these colours.
void TMainForm::ApplyMarkupColours() {
    synedit::SetHtmlColours(*SynHTMLSyn1, vcl::ColorToQColor(OptWABColor1), vcl::ColorToQColor(OptWABColor2),
                            vcl::ColorToQColor(OptWABColor3));
}

// ---- editor events

void TMainForm::ShowMarkupCaretPosition() {
    // While the rich document is in use the pane is not the editor's to write, so a call then does
    // nothing.
    if (!MarkupEditorVisible()) return;
    const QString suffix = markup::SelectionLengthSuffix(SynEditor1->SelLength());
    const QString pane = language::SafeFormat(LngSpelling24, {language::FormatArg::Number(SynEditor1->CaretY(), 3),
                                                              language::FormatArg::Number(SynEditor1->CaretX(), 3)}) +
                         suffix;
#ifdef ORVIK_EDITING_AREA
    SelectionLengthSuffix = suffix;
    RzStatusPane->setText(pane);
#else
    // In this build the label is looked up by name, and a missing one is passed over.
    if (auto* label = findChild<QLabel*>(QStringLiteral("RzStatusPane"))) label->setText(pane);
#endif
    Button6Click(Button6);
}

void TMainForm::SynEditor1Change() {
    // The flag is copied in both directions, so the document also counts as unmodified again when
    // the editor does.
    SetDocumentModified(SynEditor1->Modified());
    UpdateModifiedPane(SynEditor1->Modified());
    UpdateUndoRedoItems();  // refreshes the word count too
}

void TMainForm::SynEditor1KeyPress(QChar& key) {
    // The key is passed by reference; while the editor is hidden it is replaced with a null
    // character.
    if (!MarkupEditorVisible()) key = QChar(0);
}

void TMainForm::SynEditor1MouseMove(int x, int y) {
    // The sign is put in front before the test, so a word ff0000 under the mouse is tried as
    // #ff0000. The same text goes to Edit41 and the list even when it is no colour.
    const QString word = QStringLiteral("#") + SynEditor1->WordAt(QPoint(x, y));
    Edit41->SetText(word);
    ListBox6->Items().Put(0, word);
    vcl::TColor color = 0;
    QWidget* swatch = Panel24->Widget();
    if (markup::ParseHtmlColor(word, color)) {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, vcl::ColorToQColor(color));
        swatch->setPalette(palette);
        // The mouse position belongs to the viewport but the swatch to the page, hence the
        // mapping. The offset keeps the swatch clear of the pointer: a mouse at 100, 40 puts it at
        // viewport point 108, 45.
        const QPoint at = SynEditor1->viewport()->mapTo(MarkupPage, QPoint(x + 8, y + 5));
        swatch->move(at);
        Panel24->SetVisible(true);
        // Raised so that the editor, which shares the page, does not cover it.
        swatch->raise();
    } else {
        Panel24->SetVisible(false);
    }
}

// ---- palette commands

void TMainForm::insertIntoMarkup(const QString& text, int caretBack, bool focusWindow) {
    // The text takes the place of the selection, so a caller that wants to keep the selected text
    // must include it in what it passes.
    SynEditor1->SetSelText(text);
    // Moves the caret back into the inserted text, for example between an opening and a closing
    // tag. With the caret at 50 and caretBack 7 it ends at 43; it is held at 0 at the least.
    if (caretBack > 0) SynEditor1->SetCaretPos(std::max(0, SynEditor1->CaretPos() - caretBack));
    if (focusWindow) setFocus();
}

// One handler for the buttons made from the table; the button's name finds the command, and an
// unknown name is ignored. User name and date are taken at the click, so they are current.
void TMainForm::TagButtonClick(const QString& button) {
    const markup::TagCommand* command = markup::FindTagCommand(button);
    if (!command) return;
    const markup::TagContext context{this, ComputerUserName(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)};
    const markup::Insertion insertion = markup::TagInsertion(*command, SynEditor1->SelText(), context);
    insertIntoMarkup(insertion.text, insertion.caretBack, command->rule != markup::CaretRule::EndNoFocus);
}

// Wraps the selection in a font tag of the chosen colour. The dialog opens on the selected text if
// that reads as a colour, otherwise on black, and on cancel the text stays as it was.
void TMainForm::SeSkinSpeedButton56Click(QObject*) {
    const QString selected = SynEditor1->SelText();
    vcl::TColor color = selected.isEmpty() ? vcl::clBlack : markup::HtmlColorOrBlack(selected);
    if (!ColorDialog1 || !ColorDialog1(color)) return;
    insertIntoMarkup(QStringLiteral("<font color=\"") + markup::ColorToHtml(color) + QStringLiteral("\">") + selected +
                         QStringLiteral("</font>"),
                     0, true);
}

// Unlike the font button, this one puts the colour code in place of the selection. Selecting an
// existing code and pressing it therefore edits that colour.
void TMainForm::SeSkinSpeedButton57Click(QObject*) {
    const QString selected = SynEditor1->SelText();
    vcl::TColor color = selected.isEmpty() ? vcl::clBlack : markup::HtmlColorOrBlack(selected);
    if (!ColorDialog1 || !ColorDialog1(color)) return;
    insertIntoMarkup(markup::ColorToHtml(color), 0, false);
}

void TMainForm::TemplateButtonClick(int index) {
    struct Export {
        TTextProc* proc;
        const char* name;
    };
    const Export exports[] = {{&ScriptHTML1Proc, "ScriptHTML1"},
                              {&ScriptXHTML1Proc, "ScriptXHTML1"},
                              {&ScriptPHP1Proc, "ScriptPHP1"},
                              {&FourthTemplateProc, "ScriptJAVA1"}};
    // The check comes before the table is indexed, and its limit must grow with the table.
    if (index < 0 || index >= 4) return;
    QString text;
    // If the companion library delivers no text, nothing is inserted and the selection stays.
    if (!RunCompanionText(*exports[index].proc, exports[index].name, text)) return;
    insertIntoMarkup(text, 0, false);
}
