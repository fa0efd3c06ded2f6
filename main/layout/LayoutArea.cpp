// Controls of the layout area: the re-tuning panel, the overflow menu, the side panel with
// its sections and the tray icon menu.
#include "main/MainForm.h"
#include "main/layout/LayoutCore.h"
#include "main/options/OptionsFile.h"
#include "win/Shell.h"

#include "theme/ColorShift.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {

// Events of widgets the control layer does not report (resize, enter, leave).
class EventHook : public QObject {
public:
    using Handler = std::function<void(QObject* watched, QEvent* event)>;
    EventHook(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Called before the watched widget handles the event. Returning false passes the event on, so
    // the hook only observes and the widget's own handling still takes place.
    bool eventFilter(QObject* watched, QEvent* event) override {
        handler_(watched, event);
        return false;
    }

private:
    Handler handler_;
};

// The grip on the side panel's left edge: dragging it changes the panel's width.
class SizeGrip : public QWidget {
public:
    // moved receives the change since the previous mouse event, not since the press, so the
    // receiver has to add it to the width it has at that moment.
    SizeGrip(QWidget* parent, std::function<void(int dx)> moved) : QWidget(parent), moved_(std::move(moved)) {
        setCursor(Qt::SizeHorCursor);
        setFixedWidth(4);
    }

protected:
    // Global coordinates, because the grip travels with the panel's edge during the drag: a
    // position relative to the grip would shift under a pointer that stands still.
    void mousePressEvent(QMouseEvent* e) override { lastX_ = e->globalPosition().toPoint().x(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        const int x = e->globalPosition().toPoint().x();
        // The panel sits on the right, so a move to the left widens it: from x 500 to x 490 gives
        // dx 10.
        moved_(lastX_ - x);
        lastX_ = x;
    }

private:
    std::function<void(int)> moved_;
    int lastX_ = 0;
};

// The maker's addresses behind the two links of "The Internet".
constexpr char kMakerMail[] = "mailto:orvik@orvik.example";
constexpr char kMakerSite[] = "https://orvik.example/";
constexpr unsigned kLinkColor = 0xC16100;  // red in the low byte

// Takes the colour apart from its low byte upwards: 0xC16100 has red 00, green 61 and blue c1,
// giving "#0061c1". The zero fill matters, as a red of 0 must still take two digits. The palette
// is read at each call, so a style sheet already set keeps its old colour until it is built again.
QString linkStyle(bool underline) {
    const QString rgb = QStringLiteral("#%1%2%3")
                            .arg(kLinkColor & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((kLinkColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((kLinkColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    // The link colour, made readable on the current skin's background.
    const QString readable = theme::ReadableOn(QApplication::palette().color(QPalette::Window), QColor(rgb)).name();
    return QStringLiteral("color: %1; text-decoration: %2;").arg(readable, underline ? QStringLiteral("underline") : QStringLiteral("none"));
}

} // namespace

// Builds the controls in the order in which they need each other, and attaches handlers to some
// that it does not make. ServiceMenu, Button14, Button15 and the timers 4, 9, 11, 12 and 21 are
// used without a null check, so they must exist before this is called. The captions are copied
// from the Lng texts as they stand at this moment.
void TMainForm::createLayoutArea() {
    // The built-in presets until the splash reads the stored ones.
    ReadScreenPresets(nullptr);
    // Asked anew at each call, so the answer follows the window to another monitor. Without any
    // screen the result is an invalid QSize, which callers must expect.
    ScreenSizeSource = [this]() -> QSize {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    };

    // Made first, so it goes first when the window is destroyed, before what it reaches.
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        // The branches below call Widget() on SeSkinTabControl2 and SeSkinPanel2, so the hook may
        // be installed on a widget only after both have been made. Moves and resizes of the window
        // itself are recorded here; those of watched children are not.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == this) rememberNormalPlace();
        if (event->type() == QEvent::Resize && watched == this) vcl::Dispatch(this, [this] { FormResize(this); });
        else if (event->type() == QEvent::Paint && watched == this) vcl::Dispatch(this, [this] { FormPaint(this); });
        else if (event->type() == QEvent::WindowStateChange && watched == this && TrayIcon1)
            TrayIcon1->setVisible(isMinimized());
        else if (event->type() == QEvent::Resize && watched == sidePanelWidget_) {
            // Lifted, the content is anchored to the panel's bottom as well.
            const auto* resize = static_cast<QResizeEvent*>(event);
            // The content height changes by the same amount as the panel: growing from 400 to 450
            // adds 50. A resize without a valid old size gives no difference to apply and is left
            // out.
            if (!contentAligned_ && resize->oldSize().isValid())
                contentHeight_ += resize->size().height() - resize->oldSize().height();
            // The content is put in place first, so RzSizePanel1Resize runs with the new
            // arrangement already applied.
            placeSidePanelContent();
            vcl::Dispatch(this, [this] { RzSizePanel1Resize(RzSizePanel1); });
        } else if (event->type() == QEvent::Resize && watched == SeSkinTabControl2->Widget())
            vcl::Dispatch(this, [this] { SeSkinTabControl2CanResize(SeSkinTabControl2); });
        else if (event->type() == QEvent::Leave && watched == SeSkinPanel2->Widget())
            vcl::Dispatch(this, [this] { SeSkinPanel2MouseLeave(SeSkinPanel2); });
        else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // Finds the link by its widget and hands the link itself to the handler as sender. A
            // Leave of SeSkinPanel2 has been taken by the branch above and does not get here. An
            // event from a widget that is not in MainSectionLinks matches nothing and is ignored.
            for (vcl::TLabel* link : MainSectionLinks) {
                if (!link || link->Widget() != watched) continue;
                if (event->type() == QEvent::Enter) vcl::Dispatch(link, [this, link] { AHMCommandLabel3MouseMove(link); });
                else vcl::Dispatch(link, [this, link] { AHMCommandLabel3MouseLeave(link); });
            }
        }
    });

    // ---- hidden routine buttons
    const auto button = [this](const char* name, const char* caption, void (TMainForm::*handler)(QObject*)) {
        // The handler is a member pointer captured by value, so OnClick remains usable after this
        // helper has returned.
        auto* b = new vcl::TButton(this, QString::fromLatin1(name));
        b->SetCaption(QString::fromLatin1(caption));
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };
    Button34 = button("Button34", "", &TMainForm::Button34Click);
    Button71 = button("Button71", "Fine tuning under 800x600", &TMainForm::Button71Click);
    Button72 = button("Button72", "Fine tuning under 1024x768", &TMainForm::Button72Click);
    Button76 = button("Button76", "Fine tuning under 720x576", &TMainForm::Button76Click);
    Button77 = button("Button77", "Fine tuning under 640x480", &TMainForm::Button77Click);
    Button74 = button("Button74", "The very first fine tuning (always)", &TMainForm::Button74Click);
    Button73 = button("Button73", "", &TMainForm::Button73Click);
    Button14->OnClick = [this](QObject* s) { Button14Click(s); };
    Button15->OnClick = [this](QObject* s) { Button15Click(s); };
    Timer21->OnTimer = [this](QObject* s) { Timer21Timer(s); };
    Timer4->OnTimer = [this](QObject* s) { Timer4Timer(s); };
    Timer9->OnTimer = [this](QObject* s) { Timer9Timer(s); };
    Timer11->OnTimer = [this](QObject* s) { Timer11Timer(s); };
    Timer12->OnTimer = [this](QObject* s) { Timer12Timer(s); };

    // ---- re-tuning panel: floats over the window while the layout is re-tuned
    retuningPanel_ = new QFrame(this);
    retuningPanel_->setObjectName(QStringLiteral("Panel9Frame"));
    retuningPanel_->setFixedSize(312, 56);
    // A plain child widget lets its parent's background show through; without this the palette
    // colour set below would not be painted.
    retuningPanel_->setAutoFillBackground(true);
    {
        QPalette p = retuningPanel_->palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x80, 0xC0));  // 0xC08080, red in the low byte
        retuningPanel_->setPalette(p);
    }
    auto* tuningLayout = new QHBoxLayout(retuningPanel_);
    tuningLayout->setContentsMargins(6, 4, 6, 4);
    Image15 = new QLabel(retuningPanel_);
    Image15->setObjectName(QStringLiteral("Image15"));
    Image15->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
    tuningLayout->addWidget(Image15);
    auto* tuningColumn = new QVBoxLayout;
    Label7 = new vcl::TLabel(this, QStringLiteral("Label7"), true);
    Label7->SetCaption(LngMenu75);
    ProgressBar1 = new QProgressBar(retuningPanel_);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label13 = new vcl::TLabel(this, QStringLiteral("Label13"), true);
    tuningColumn->addWidget(Label7->Widget());
    tuningColumn->addWidget(ProgressBar1);
    tuningColumn->addWidget(Label13->Widget());
    // The stretch of 1 gives the column all the width the icon leaves over, so the progress bar
    // fills the panel.
    tuningLayout->addLayout(tuningColumn, 1);
    retuningPanel_->hide();

    // ---- Service: fine tuning to the screen
    CustomItem57 = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem57"), LngMenu134);
    // The same handler as the hidden Button73, so the menu item and the button start the same
    // routine.
    CustomItem57->OnClick = [this](QObject* s) { Button73Click(s); };
    CustomItem57->SetShortCut(options::ReadInt(options::OpenOptions(), options::OptionId::HotKeyHot42));
    ServiceMenu->Add(CustomItem57);

    // ---- overflow menu ">>>" at the end of the menu bar, with the formatting commands
    TeSpeedButton1 = new vcl::TMenuItem(this, QStringLiteral("TeSpeedButton1"), QStringLiteral(">>>"));
    TeSpeedButton1->Menu();
    // Both stay null unless the move below takes place, that is when the editing area is not built
    // in, FormatMore is null or its item count differs from overflowItems_. Code that uses the
    // separators must allow for that.
    N23 = nullptr;
    N24 = nullptr;
#ifdef ORVIK_EDITING_AREA
    // The editing area made the fourteen items under its Format submenu; they move here.
    if (FormatMore && FormatMore->Count() == static_cast<int>(overflowItems_.size())) {
        for (std::size_t i = 0; i < overflowItems_.size(); ++i) {
            // Index 0 each time, because removing an item moves the next one to the front.
            // Counting up with i would skip every second item. The original order survives in
            // overflowItems_.
            vcl::TMenuItem* item = FormatMore->Items(0);
            FormatMore->Remove(item);
            TeSpeedButton1->Add(item);
            overflowItems_[i] = item;
        }
        // The indexes from layout fit only because the loop kept the order of the items; a changed
        // order in the Format submenu would make other items the separators.
        N23 = overflowItems_[layout::Separator1];
        N24 = overflowItems_[layout::Separator2];
        N23->setObjectName(QStringLiteral("N23"));
        N24->setObjectName(QStringLiteral("N24"));
        FormatMore->SetVisible(false);
    }
#endif
    menuBar()->addAction(TeSpeedButton1->Action());
    TeSpeedButton1->SetVisible(false);

    // ---- side panel
    auto* dock = new QDockWidget(this);
    // With no features the user cannot close, float or move the dock, so the program alone decides
    // whether and where it is shown.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    const auto noTitle = [](QDockWidget* d) {
        // An empty widget of size 0 takes the place of the title bar. Passing nullptr instead
        // would bring the standard title bar back.
        auto* empty = new QWidget(d);
        empty->setFixedSize(0, 0);
        d->setTitleBarWidget(empty);
    };
    noTitle(dock);
    RzSizePanel1 = new vcl::TControl(this, QStringLiteral("RzSizePanel1"), dock);
    // Holds, from left to right, the ">>" button, the grip and the panel area. The button and the
    // grip lie outside sidePanelWidget_, so they do not move with the content inside it.
    auto* holder = new QWidget(dock);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    Button51 = new vcl::TButton(this, QStringLiteral("Button51"), true);
    Button51->SetCaption(QStringLiteral(">>"));
    Button51->Widget()->setFixedWidth(22);
    Button51->OnClick = [this](QObject* s) { Button51Click(s); };
    Button51->SetVisible(false);
    holderLayout->addWidget(Button51->Widget(), 0, Qt::AlignTop);
    holderLayout->addWidget(new SizeGrip(holder, [this](int dx) {
        // A collapsed panel ignores the grip. Otherwise 20 is the least width a drag can set: at
        // width 60 a dx of -50 would give 10 and is raised to 20.
        if (!layout::IsCollapsedWidth(sidePanelWidthNow_)) SetRzSizePanel1Width(std::max(20, sidePanelWidthNow_ + dx));
    }));
    sidePanelWidget_ = new QWidget(holder);
    sidePanelWidget_->setObjectName(QStringLiteral("RzSizePanel1Area"));
    // Needed for the customContextMenuRequested signal connected further down; with the default
    // policy TePopupMenu2 would not open.
    sidePanelWidget_->setContextMenuPolicy(Qt::CustomContextMenu);
    sidePanelWidget_->setMinimumHeight(100);
    holderLayout->addWidget(sidePanelWidget_);
    dock->setWidget(holder);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    SeSkinTabControl2 = new vcl::TPanel(this, QStringLiteral("SeSkinTabControl2"), true);
    QWidget* content = SeSkinTabControl2->Widget();
    // A child of the panel area without a layout around it: placeSidePanelContent decides its
    // position, so the content can be shifted or be taller than the visible area. A layout on
    // sidePanelWidget_ would override that placement.
    content->setParent(sidePanelWidget_);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 4, 4, 4);

    SeSkinPanel2 = new vcl::TPanel(this, QStringLiteral("SeSkinPanel2"), true);
    auto* mainLayout = new QVBoxLayout(SeSkinPanel2->Widget());
    auto* mainTitle = new vcl::TLabel(this, QStringLiteral("SeSkinPanel2Title"), true);
    mainTitle->SetCaption(LngSpelling26);
    mainTitle->Widget()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    mainLayout->addWidget(mainTitle->Widget());
    // Link name, caption and the command it runs (an action, menu item or hidden button).
    const struct {
        const char* name;
        QString caption;
        const char* target;
    } links[] = {
        {"AHMCommandLabel8", LngSpelling1, "paror"},       {"AHMCommandLabel7", LngSpelling2, "prover"},
        {"Label4", LngSpelling35, "Action20"},             {"AHMCommandLabel3", LngSpelling4, "FileOpenCmd"},
        {"AHMCommandLabel4", LngSpelling5, "Filen2"},      {"AHMCommandLabel6", LngSpelling6, "FileNewCmd"},
        {"TeLabel3", LngSpelling5 + QStringLiteral(" (Unicode)"), "CustomItem193"},
        {"AHMIEButton1", LngSpelling32, "Action19"},       {"AHMCommandLabel2", LngMenu38, "FileSaveAsCmd"},
        {"AHMCommandLabel9", LngSpelling31, "Action18"},   {"TeLabel2", LngMenu160, "Save_txt_compress_demo"},
        {"AHMCommandLabel5", LngSpelling8, "FilePrintCmd"},
    };
    // The loop is bounded by MainSectionLinks, not by the table, so links needs at least as many
    // rows as that array has places. Whoever adds a link has to change both.
    for (std::size_t i = 0; i < MainSectionLinks.size(); ++i) {
        auto* link = new vcl::TLabel(this, QString::fromLatin1(links[i].name), true);
        link->SetCaption(links[i].caption);
        link->Widget()->setCursor(Qt::PointingHandCursor);
        // Enter and Leave go to the link's own widget, so each link needs the hook separately;
        // watching only the panel would not report them.
        link->Widget()->installEventFilter(hook);
        const QString target = QString::fromLatin1(links[i].target);
        link->OnClick = [this, target](QObject*) {
            // Looked up by object name at the click, not here, so the target may be created later
            // than the link. If no object has that name, all three casts give null and the click
            // does nothing. Renaming a target therefore breaks its link without a build error.
            QObject* o = findChild<QObject*>(target);
            if (auto* a = qobject_cast<vcl::TAction*>(o)) a->Execute();
            else if (auto* m = qobject_cast<vcl::TMenuItem*>(o)) m->Click();
            else if (auto* c = qobject_cast<vcl::TControl*>(o)) c->Click();
        };
        link->ClickOnLeftRelease();
        MainSectionLinks[i] = link;
        // Sets the colour and the plain, not underlined look from the start; otherwise the link
        // would have no style until the pointer first passed over it.
        setLinkHover(link, false);
        mainLayout->addWidget(link->Widget());
    }
    SeSkinPanel2->Widget()->installEventFilter(hook);

    SeSkinPanel3 = new vcl::TPanel(this, QStringLiteral("SeSkinPanel3"), true);
    auto* internetLayout = new QVBoxLayout(SeSkinPanel3->Widget());
    auto* internetTitle = new vcl::TLabel(this, QStringLiteral("SeSkinPanel3Title"), true);
    internetTitle->SetCaption(LngSpelling27);
    internetTitle->Widget()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    internetLayout->addWidget(internetTitle->Widget());
    InternetNoteLabel = new vcl::TLabel(this, QStringLiteral("InternetNoteLabel"), true);
    InternetNoteLabel->SetCaption(LngSpelling25);
    qobject_cast<QLabel*>(InternetNoteLabel->Widget())->setWordWrap(true);
    internetLayout->addWidget(InternetNoteLabel->Widget());
    // Unlike the links above, these are underlined from the start and stay so: they are not in
    // MainSectionLinks and the hook is not installed on them. Their colour is worked out once,
    // here.
    const auto addressLink = [this, internetLayout](const char* name, const QString& shown, const QString& address) {
        auto* link = new vcl::TLabel(this, QString::fromLatin1(name), true);
        link->SetCaption(shown);
        link->Widget()->setCursor(Qt::PointingHandCursor);
        link->Widget()->setStyleSheet(linkStyle(true));
        // The address is captured by value, because the parameter is a reference to a temporary
        // that is gone by the time of a click.
        link->OnClick = [address](QObject*) { win::Shell().OpenDocument(address); };
        link->ClickOnLeftRelease();
        internetLayout->addWidget(link->Widget());
        return link;
    };
    // mid(7) cuts off the seven characters of "mailto:" for display; the click still passes the
    // full form, which the shell needs to recognise a mail address.
    InternetMailLink = addressLink("InternetMailLink", QString::fromLatin1(kMakerMail).mid(7), QString::fromLatin1(kMakerMail));
    InternetWebLink = addressLink("InternetWebLink", QString::fromLatin1(kMakerSite), QString::fromLatin1(kMakerSite));

    contentLayout->addWidget(SeSkinPanel2->Widget());
    contentLayout->addWidget(SeSkinPanel3->Widget());
#ifdef ORVIK_ARCHIVE_AREA
    // The archive area's encryption and compression pages become sections of the content.
    if (auto* pages = findChild<QDockWidget*>(QStringLiteral("ArchivePagesDock"))) {
        // Must be read before the move, because removeDockWidget and setParent both hide the dock.
        // isHidden is asked rather than !isVisible, since a child of a window not yet on screen is
        // not visible even when it is meant to be shown.
        const bool shown = !pages->isHidden();
        removeDockWidget(pages);
        pages->setParent(content);
        noTitle(pages);
        contentLayout->addWidget(pages);
        pages->setVisible(shown);
        archivePages_ = pages;
    }
#endif
    // Takes up the spare height, so the sections stay together at the top instead of spreading
    // out.
    contentLayout->addStretch(1);
    SeSkinTabControl2->Widget()->installEventFilter(hook);
    sidePanelWidget_->installEventFilter(hook);
    installEventFilter(hook);

    const auto slideButton = [this](const char* name, const QString& caption, void (TMainForm::*handler)(QObject*),
                                    bool withWidget) {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name), withWidget);
        b->SetCaption(caption);
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        // The parent is the panel area and not the content, so the slide buttons stay where they
        // are when the content is moved beneath them.
        if (withWidget) b->Widget()->setParent(sidePanelWidget_);
        return b;
    };
    Button56 = slideButton("Button56", LngMenu88, &TMainForm::Button56Click, true);
    SeSkinButton1 = slideButton("SeSkinButton1", LngMenu87, &TMainForm::SeSkinButton1Click, true);
    // Counterparts of Button56 and SeSkinButton1 with the same captions and handlers but no widget
    // requested. Both pairs start hidden.
    SeSkinButton6 = slideButton("SeSkinButton6", LngMenu88, &TMainForm::Button56Click, false);
    SeSkinButton5 = slideButton("SeSkinButton5", LngMenu87, &TMainForm::SeSkinButton1Click, false);
    SeSkinButton6->SetVisible(false);
    SeSkinButton5->SetVisible(false);
    Button56->SetVisible(false);
    SeSkinButton1->SetVisible(false);
    Edit30 = new vcl::TEdit(this, QStringLiteral("Edit30"));
    SetRzSizePanel1Width(200);

    // ---- Service > additional menu, and the side panel's popup menu
    AdditionalMenuItem = new vcl::TMenuItem(ServiceMenu, QStringLiteral("AdditionalMenuItem"), LngMenu133);
    ServiceMenu->Add(AdditionalMenuItem);
    CustomItem18 = new vcl::TMenuItem(AdditionalMenuItem, QStringLiteral("CustomItem18"),
                                      LngSpelling26 + QStringLiteral(" + ") + LngSpelling27);
    CustomItem18->OnClick = [this](QObject* s) { CustomItem18Click(s); };
    CustomItem18->SetShortCut(options::ReadInt(options::OpenOptions(), options::OptionId::HotKeyHot51));
    AdditionalMenuItem->Add(CustomItem18);
#ifdef ORVIK_ARCHIVE_AREA
    // The encryption and compression commands belong in the same submenu.
    for (vcl::TMenuItem* item : {CustomItem26, CustomItem33}) {
        // Taken out of the old menu first, so that the item is not listed in two menus.
        if (auto* owner = qobject_cast<vcl::TMenuItem*>(item->parent())) owner->Remove(item);
        AdditionalMenuItem->Add(item);
    }
#endif
    TePopupMenu2 = new vcl::TMenuItem(this, QStringLiteral("TePopupMenu2"));
    const auto popupItem = [this](const char* name, const QString& caption, std::function<void(QObject*)> handler) {
        auto* item = new vcl::TMenuItem(TePopupMenu2, QString::fromLatin1(name), caption);
        // An empty handler is accepted: without the archive area CustomItem190 and CustomItem191
        // pass nullptr and get an empty OnClick.
        item->OnClick = std::move(handler);
        TePopupMenu2->Add(item);
        return item;
    };
    CustomItem149 = popupItem("CustomItem149", QStringLiteral("Close the additional menu"),
                              [this](QObject* s) { CustomItem149Click(s); });
    CustomItem150 = popupItem("CustomItem150", QStringLiteral("Collapse"), [this](QObject* s) { CustomItem150Click(s); });
    TePopupMenu2->Add(new vcl::TMenuItem(TePopupMenu2, QString(), QStringLiteral("-")));
    // Copies its caption from CustomItem18, which must therefore be made earlier. Both items run
    // the same handler.
    CustomItem189 = popupItem("CustomItem189", CustomItem18->Caption(), [this](QObject* s) { CustomItem18Click(s); });
#ifdef ORVIK_ARCHIVE_AREA
    CustomItem190 = popupItem("CustomItem190", LngMenu72, [this](QObject* s) { CustomItem26Click(s); });
    CustomItem191 = popupItem("CustomItem191", LngMenu96, [this](QObject* s) { CustomItem33Click(s); });
#else
    // Made in this build too, so the two pointers are set whichever areas are compiled in.
    CustomItem190 = popupItem("CustomItem190", LngMenu72, nullptr);
    CustomItem191 = popupItem("CustomItem191", LngMenu96, nullptr);
#endif
    // The signal gives the position relative to the panel area, while popup() expects screen
    // coordinates.
    connect(sidePanelWidget_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TePopupMenu2->Menu()->popup(sidePanelWidget_->mapToGlobal(at)); });

    // ---- tray icon menu
    PopupMenu1 = new vcl::TMenuItem(this, QStringLiteral("PopupMenu1"));
    N5 = new vcl::TMenuItem(PopupMenu1, QStringLiteral("N5"), LngMenu106);
    N5->OnClick = [this](QObject* s) { N5Click(s); };
    TrayAboutItem = new vcl::TMenuItem(PopupMenu1, QStringLiteral("TrayAboutItem"), LngMenu57);
    TrayAboutItem->OnClick = [this](QObject* s) { N22Click(s); };
    TrayCloseItem = new vcl::TMenuItem(PopupMenu1, QStringLiteral("TrayCloseItem"), LngSymbolsZakrit);
    TrayCloseItem->OnClick = [this](QObject* s) { FileExit(s); };
    PopupMenu1->Add(N5);
    PopupMenu1->Add(TrayAboutItem);
    PopupMenu1->Add(TrayCloseItem);
    // The icon is created but not shown here; the hook shows it while the window is minimised and
    // hides it again afterwards. Without a system tray none is made, which is why the hook tests
    // TrayIcon1 first.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon1 = new QSystemTrayIcon(this);
        TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
        // A tray icon needs an image to be seen, so the style's file icon serves when the window
        // has none.
        const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : windowIcon();
        TrayIcon1->setIcon(icon);
        TrayIcon1->setToolTip(QStringLiteral("Orvik.1"));
        TrayIcon1->setContextMenu(PopupMenu1->Menu());
        connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Runs the handler of N5, so a double click restores the window just as that menu item
            // does.
            if (reason == QSystemTrayIcon::DoubleClick) vcl::Dispatch(N5, [this] { N5Click(N5); });
        });
    }
}

// showNormal ends the minimised state, and the state change makes the hook hide the tray icon. It
// also clears a maximised state, so the window returns at its normal size. raise and
// activateWindow follow because showing a window does not by itself put it in front with the
// focus.
void TMainForm::N5Click(QObject*) {
    showNormal();
    raise();
    activateWindow();
}

// Hovering changes only the underline, not the colour. The null test covers the senders that the
// two handlers below cast, as a failed qobject_cast gives null.
void TMainForm::setLinkHover(vcl::TLabel* link, bool hover) {
    if (link && link->Widget()) link->Widget()->setStyleSheet(linkStyle(hover));
}

void TMainForm::AHMCommandLabel3MouseMove(QObject* sender) { setLinkHover(qobject_cast<vcl::TLabel*>(sender), true); }

void TMainForm::AHMCommandLabel3MouseLeave(QObject* sender) { setLinkHover(qobject_cast<vcl::TLabel*>(sender), false); }

// Qt sends a parent no Leave when the pointer merely moves onto one of its children. When this
// runs the pointer is outside the whole panel, so the underline can be taken from every link.
void TMainForm::SeSkinPanel2MouseLeave(QObject*) {
    for (vcl::TLabel* link : MainSectionLinks) setLinkHover(link, false);
}
