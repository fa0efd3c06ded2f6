// The Text menu, its hidden helpers and panes, and how the text commands take the text
// of the visible surface and give the result back.
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "vcl/Application.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// Headings that only open a submenu, such as RegisterMenu, pass no handler, and their OnClick is
// then left as the constructor made it. The returned pointer is what the caller keeps in a form
// field and hands on as the parent of deeper items.
vcl::TMenuItem* addItem(vcl::TMenuItem* parent, const char* name, const QString& caption,
                        std::function<void(QObject*)> handler = {}) {
    auto* item = new vcl::TMenuItem(parent, QString::fromLatin1(name), caption);
    if (handler) item->OnClick = std::move(handler);
    parent->Add(item);
    return item;
}

// Mouse releases on a status pane, passed to a handler through the dispatcher.
class MouseUpFilter : public QObject {
public:
    // The filter is a QObject child of the pane it watches, so it is destroyed with the pane and
    // needs no field on the form.
    MouseUpFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The release of any mouse button counts, wherever the press began. The watched pane goes
        // along as the sender.
        if (event->type() == QEvent::MouseButtonRelease) vcl::Dispatch(watched, handler_);
        return false;
    }

private:
    // Holds a lambda that captures the form, so the form has to outlive the pane.
    std::function<void()> handler_;
};

// A caption of "-" marks a separator; the name stays empty because no code looks the item up.
void addSeparator(vcl::TMenuItem* parent) { parent->Add(new vcl::TMenuItem(parent, QString(), QStringLiteral("-"))); }

// An action with an item of the same caption, or an extra entry point of a command.
vcl::TAction* commandAction(TMainForm* form, const char* name, vcl::TMenuItem* item) {
    // The caption is read once, here, so the item must already exist with its final text; a
    // caption set on the item later does not reach the action through this function.
    auto* action = new vcl::TAction(form, QString::fromLatin1(name), item->Caption());
    // Execution goes through the item's Click, so menu and action share one path to the command.
    // The item pointer is captured and must stay valid as long as the action can fire.
    action->OnExecute = [item](QObject*) { item->Click(); };
    action->AttachTo(form);
    return action;
}

} // namespace

// The order matters: menu items come first because the actions read their captions and keep their
// pointers, and the panes come before the filters installed on them. ServiceMenu and the central
// widget have to exist before the call, since both are used here.
void TMainForm::createTextToolsArea() {
    // ---- Text menu
    TextMenu = new vcl::TMenuItem(this, QStringLiteral("TextMenu"), LngMenu12);
    // QMenuBar inserts in front of the action given, so the Text menu lands just left of the
    // service menu.
    menuBar()->insertMenu(ServiceMenu->Menu()->menuAction(), TextMenu->Menu());

    // Has no handler of its own; it is the parent of all the conversions down to CustomItem157.
    CustomItem35 = addItem(TextMenu, "CustomItem35", LngMenu16);
    // Each item forwards its sender to a form method through a lambda that captures the form, and
    // the item's object name equals the field name.
    dostowin = addItem(CustomItem35, "dostowin", QStringLiteral("DOS 866 -> WIN-1251"), [this](QObject* s) { dostowinClick(s); });
    koitowin = addItem(CustomItem35, "koitowin", QStringLiteral("KOI8-R -> WIN-1251"), [this](QObject* s) { koitowinClick(s); });
    ISO_WIN1 = addItem(CustomItem35, "ISO_WIN1", QStringLiteral("ISO -> WIN-1251"), [this](QObject* s) { ISO_WIN1Click(s); });
    MAC_WIN1 = addItem(CustomItem35, "MAC_WIN1", QStringLiteral("MAC -> WIN-1251"), [this](QObject* s) { MAC_WIN1Click(s); });
    CustomItem107 = addItem(CustomItem35, "CustomItem107", QStringLiteral("KOI8-U -> WIN-1251"),
                            [this](QObject* s) { CustomItem107Click(s); });
    CustomItem195 = addItem(CustomItem35, "CustomItem195", QStringLiteral("UTF8 -> WIN-1251"),
                            [this](QObject* s) { CustomItem195Click(s); });
    addSeparator(CustomItem35);
    wintodos = addItem(CustomItem35, "wintodos", QStringLiteral("WIN-1251 -> DOS 866"), [this](QObject* s) { wintodosClick(s); });
    wintokoi = addItem(CustomItem35, "wintokoi", QStringLiteral("WIN-1251 -> KOI8-R"), [this](QObject* s) { wintokoiClick(s); });
    WIN_ISO1 = addItem(CustomItem35, "WIN_ISO1", QStringLiteral("WIN-1251 -> ISO"), [this](QObject* s) { WIN_ISO1Click(s); });
    WIN_MAC1 = addItem(CustomItem35, "WIN_MAC1", QStringLiteral("WIN-1251 -> MAC"), [this](QObject* s) { WIN_MAC1Click(s); });
    CustomItem105 = addItem(CustomItem35, "CustomItem105", QStringLiteral("WIN-1251 -> KOI8-U"),
                            [this](QObject* s) { CustomItem105Click(s); });
    CustomItem194 = addItem(CustomItem35, "CustomItem194", QStringLiteral("WIN-1251 -> UTF8"),
                            [this](QObject* s) { CustomItem194Click(s); });
    addSeparator(CustomItem35);
    // From here on the commands are not code-page pairs. The first four go through rewriteText,
    // and of these only CustomItem38 and CustomItem39 pass it a message, so only they bring up the
    // progress panel.
    CustomItem38 = addItem(CustomItem35, "CustomItem38", QStringLiteral("Translit"), [this](QObject* s) { CustomItem38Click(s); });
    CustomItem39 = addItem(CustomItem35, "CustomItem39", QStringLiteral("Rus < - > Eng"), [this](QObject* s) { CustomItem39Click(s); });
    CustomItem181 = addItem(CustomItem35, "CustomItem181", QStringLiteral("Ansi -> Ascii"),
                            [this](QObject* s) { CustomItem181Click(s); });
    CustomItem37 = addItem(CustomItem35, "CustomItem37", QStringLiteral("RTF - > ANSI"), [this](QObject* s) { CustomItem37Click(s); });
    // Exports to a file instead of changing the text, so its handler raises and clears
    // textToolsBusy_ itself rather than going through rewriteText.
    CustomItem157 = addItem(CustomItem35, "CustomItem157", QStringLiteral("RTF -> HTML"),
                            [this](QObject* s) { CustomItem157Click(s); });

    // The four case commands below run through rewriteText with an empty message, so no panel
    // appears.
    RegisterMenu = addItem(TextMenu, "RegisterMenu", QStringLiteral("Register"));
    CustomItem24 = addItem(RegisterMenu, "CustomItem24", QStringLiteral("TOP REGISTER"), [this](QObject* s) { CustomItem24Click(s); });
    CustomItem25 = addItem(RegisterMenu, "CustomItem25", QStringLiteral("bottom register"),
                           [this](QObject* s) { CustomItem25Click(s); });
    CustomItem182 = addItem(RegisterMenu, "CustomItem182", QStringLiteral("Как В Заголовках"),
                            [this](QObject* s) { CustomItem182Click(s); });
    CustomItem183 = addItem(RegisterMenu, "CustomItem183", QStringLiteral("пЕРЕКЛЮЧИТЬ рЕГИСТР"),
                            [this](QObject* s) { CustomItem183Click(s); });

    NumbersMenu = addItem(TextMenu, "NumbersMenu", QStringLiteral("Конвертировать в цифры"));
    // A third menu level: only CustomItem56 and CustomItem92 hang below it, while CustomItem200
    // and CustomItem201 belong to NumbersMenu directly.
    NumberWordsMenu = addItem(NumbersMenu, "NumberWordsMenu", QStringLiteral("1 -> один"));
    CustomItem56 = addItem(NumberWordsMenu, "CustomItem56", LngMenu139, [this](QObject* s) { CustomItem56Click(s); });
    CustomItem92 = addItem(NumberWordsMenu, "CustomItem92", LngMenu140, [this](QObject* s) { CustomItem92Click(s); });
    CustomItem200 = addItem(NumbersMenu, "CustomItem200", LngMenu167, [this](QObject* s) { CustomItem200Click(s); });
    CustomItem201 = addItem(NumbersMenu, "CustomItem201", LngMenu168, [this](QObject* s) { CustomItem201Click(s); });

    MiscTextMenu = addItem(TextMenu, "MiscTextMenu", LngMenu170);
    CustomItem213 = addItem(MiscTextMenu, "CustomItem213", QStringLiteral("Удалить все повторяющиеся строки"),
                            [this](QObject* s) { CustomItem213Click(s); });
    MiscTextMenu->SetVisible(false);  // the duplicate-line remover is not offered

    // ---- actions that run the same commands
    ActionHotKey33 = commandAction(this, "ActionHotKey33", wintodos);
    // Every action in this group is bound to an item created above, so a new one has to be added
    // after its item.
    ActionHotKey34 = commandAction(this, "ActionHotKey34", wintokoi);
    ActionHotKey35 = commandAction(this, "ActionHotKey35", dostowin);
    ActionHotKey36 = commandAction(this, "ActionHotKey36", koitowin);
    Action21 = commandAction(this, "Action21", CustomItem24);
    Action22 = commandAction(this, "Action22", CustomItem25);
    translit = commandAction(this, "translit", CustomItem38);
    RusEng = commandAction(this, "RusEng", CustomItem39);
    konver = commandAction(this, "konver", CustomItem37);

    // ---- hidden routines
    Button79 = new vcl::TButton(this, QStringLiteral("Button79"));
    Button79->SetCaption(QStringLiteral("Win"));
    // These buttons are given no place in a layout here; their handlers can be reached through
    // OnClick or by a direct call, as at the end of this method.
    Button79->OnClick = [this](QObject* s) { Button79Click(s); };
    Button93 = new vcl::TButton(this, QStringLiteral("Button93"));
    Button93->OnClick = [this](QObject* s) { Button93Click(s); };
    Button94 = new vcl::TButton(this, QStringLiteral("Button94"));
    Button94->SetCaption(QStringLiteral("meny_convert"));
    Button94->OnClick = [this](QObject* s) { Button94Click(s); };
    PM2 = new vcl::TMenuItem(this, QStringLiteral("PM2"));

    // ---- panes and the progress message
    RzStatusPane11 = findChild<QLabel*>(QStringLiteral("RzStatusPane11"));
    // A pane that already carries this object name is reused. Otherwise one is made showing zero
    // words and given the name, so that a later lookup finds it.
    if (!RzStatusPane11) {
        RzStatusPane11 = new QLabel(LngSpellingWords + QStringLiteral(" 0"), this);
        RzStatusPane11->setObjectName(QStringLiteral("RzStatusPane11"));
        statusBar()->addPermanentWidget(RzStatusPane11);
    }
    // Releasing the mouse on this pane opens the text statistics.
    RzStatusPane11->installEventFilter(new MouseUpFilter(RzStatusPane11, [this] { ShowTextStatistics(); }));
    // Must stay ahead of the next line, which uses RzStatusPane10 directly.
    createWordCounter();
    RzStatusPane10->installEventFilter(new MouseUpFilter(RzStatusPane10, [this] { RzStatusPane10MouseUp(); }));
    ProgressBar3 = new QProgressBar(this);
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    // The cap keeps the bar from taking the room of the other status panes.
    ProgressBar3->setMaximumWidth(160);
    statusBar()->addPermanentWidget(ProgressBar3);
    // Stays out of sight until tableProgress shows it; rewriteText hides it again when a command
    // ends.
    ProgressBar3->hide();

    Panel5 = findChild<vcl::TPanel*>(QStringLiteral("Panel5"));
    // As with the pane above, an existing panel is taken over and only a missing one is built.
    if (!Panel5) {
        Panel5 = new vcl::TPanel(this, QStringLiteral("Panel5"), true);
        auto* frame = Panel5->Widget();
        // The panel becomes a child of the central widget because showProgressMessage positions it
        // in that widget's coordinates, floating over the editor rather than sitting in a layout.
        frame->setParent(centralWidget());
        frame->setAutoFillBackground(true);
        // The selector matches by the object name set on the next line, so the border goes round
        // the frame only and not round the label inside it. Renaming the frame means changing
        // both.
        frame->setStyleSheet(QStringLiteral("QFrame#Panel5Frame { border: 1px solid gray; background: palette(window); }"));
        frame->setObjectName(QStringLiteral("Panel5Frame"));
        auto* layout = new QHBoxLayout(frame);
        Panel5Text = new QLabel(frame);
        Panel5Text->setObjectName(QStringLiteral("Panel5Text"));
        layout->addWidget(Panel5Text);
        Panel5->SetVisible(false);
    } else if (Panel5->Widget()) {
        // Takes the first label found inside the existing panel. There may be none, which is why
        // showProgressMessage tests Panel5Text.
        Panel5Text = Panel5->Widget()->findChild<QLabel*>();
    }
    // Runs the handler once at start, with the button as sender, after the menus, actions and
    // panes it might touch are in place.
    Button94Click(Button94);
}

// Sizes the panel to the new text before placing it, since the position depends on its width and
// height.
void TMainForm::showProgressMessage(const QString& text) {
    if (Panel5Text) Panel5Text->setText(text);
    Panel5->SetCaption(text);
    if (QWidget* w = Panel5->Widget()) {
        w->adjustSize();
        // Centred across, but never lower than 250 pixels: with a central widget 900 high and a
        // panel 40 high, min(500, 860) / 2 gives 250, while a height of 300 gives 260 / 2 = 130.
        // The inner qMax keeps the top edge from going negative in a very low window.
        w->move((centralWidget()->width() - w->width()) / 2, qMin(500, qMax(0, centralWidget()->height() - w->height())) / 2);
        w->raise();
    }
    Panel5->SetVisible(true);
    // Painted at once, after the panel is visible, because the caller goes straight on to work on
    // this thread and an ordinary update would wait for the event loop.
    if (QWidget* w = Panel5->Widget()) w->repaint();
    if (OptSaundInfoCompress) PlayWaveResource(QStringLiteral("INFO_COMPR"));
}

void TMainForm::hideProgressMessage() { Panel5->SetVisible(false); }

// Has the shape of the conversions' progress callback. Processing messages here lets the user
// start another command in the middle of a rewrite, which is the case textToolsBusy_ guards
// against.
void TMainForm::tableProgress(int position, int length) {
    vcl::Application().ProcessMessages();
    // The maximum goes first: QProgressBar ignores a value outside its range, so position 5000
    // would be lost while the maximum was still 100.
    ProgressBar3->setMaximum(length);
    ProgressBar3->setValue(position);
    ProgressBar3->show();
}

// Runs one rewrite of the active surface's selection, or of its whole text; a second
// command started while messages are processed in the middle of one is ignored.
void TMainForm::rewriteText(const QString& message, const std::function<QString(const QString&)>& rewrite,
                            RewriteKind kind) {
    if (textToolsBusy_) return;
    textToolsBusy_ = true;
    // Cleans up on every way out, including the early return for InPlace and an exception from the
    // rewrite. Without it the flag could stay set and block all later text commands.
    struct Done {
        TMainForm* form;
        // True when the panel was put up for this command; otherwise it is left alone.
        bool message;
        ~Done() {
            if (message) form->hideProgressMessage();
            form->ProgressBar3->hide();
            // Back to zero so the next command does not open with the old position.
            form->ProgressBar3->setValue(0);
            form->textToolsBusy_ = false;
        }
    } done{this, !message.isEmpty()};
    if (!message.isEmpty()) showProgressMessage(message);
    TEditingSurface& surface = ActiveSurface();
    // Here the surface receives the function itself and applies it to its own text, so no result
    // comes back to this method.
    if (kind == RewriteKind::InPlace) {
        surface.RewriteText(rewrite);
        return;
    }
    // One call sees the entire selection or text as a single string, as CustomItem37Click requests
    // for RTF source. The surface is changed only after the rewrite has finished.
    const QString result = rewrite(surface.HasSelection() ? surface.SelectedText() : surface.WholeText());
    surface.ReplaceText(result);
}
