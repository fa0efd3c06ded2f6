/*
 * Runs the preview browser window: it builds the controls, opens the first page and keeps history,
 * address box and buttons in step with the page view. FormCreate ends by posting a start message,
 * whose handler settles the start address and navigates. Buttons, address box and timer all
 * navigate through NavigateToUrlText, which marks the request in Navigation before calling the
 * view. The view answers with signals: BeforeNavigate updates the history and the controls that
 * show it, and the download signals drive the progress bar, the Stop picture and the animation.
 */
#include "Web_browser.h"

#include "BrowserImages.h"
#include "WebView.h"
#include "web/BrowserAddress.h"
#include "web/LibraryFiles.h"
#include "win/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vaskel {

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {
    setFixedSize(43, 43);
    timer_.setInterval(80);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        // The modulo wraps the last frame back to the first, so three frames run 0, 1, 2, 0. The
        // empty check keeps it from dividing by zero.
        if (!frames_->isEmpty()) frame_ = (frame_ + 1) % int(frames_->size());
        update();
    });
}

// Keeps a pointer to the list, not a copy, so the list must outlive this widget. The frame returns
// to 0 because a shorter list could leave frame_ past its end, and Frame and paintEvent index
// without a range check.
void TAnimate::SetResName(const QString& name) {
    resName_ = name;
    frames_ = &AnimationResource(name);
    frame_ = 0;
    update();
}

void TAnimate::SetActive(bool on) {
    if (on) {
        timer_.start();
    } else {
        timer_.stop();
        frame_ = 0;  // at rest the first frame shows
    }
    update();
}

QPixmap TAnimate::Frame() const { return frames_->isEmpty() ? QPixmap() : frames_->at(frame_); }

void TAnimate::paintEvent(QPaintEvent*) {
    if (frames_->isEmpty()) return;
    QPainter p(this);
    const QPixmap& f = frames_->at(frame_);
    p.drawPixmap((width() - f.width()) / 2, (height() - f.height()) / 2, f);
}

namespace {

const QString kWab = QStringLiteral("WAB");
const QString kWabBrName = QStringLiteral("WabBrName");

} // namespace

// buildWindow comes first because FormCreate writes to the controls it creates, and both handlers
// are assigned before Create so that they are in place when it runs.
TWeb_browser::TWeb_browser() : TLibraryForm(QStringLiteral("Web_browser")) {
    buildWindow();
    OnCreate = [this](QObject*) { FormCreate(); };
    // Closing is never refused. With kNoAddress written back, a later window opens the home page
    // unless a new address has been stored in the meantime.
    OnCloseQuery = [](QObject*, bool& canClose) {
        win::TIniFile(web::OptionsFilePath()).WriteString(kWab, kWabBrName, QLatin1String(web::kNoAddress));
        canClose = true;
    };
    Create();
}

TWeb_browser::~TWeb_browser() { Destroy(); }

// Creates the controls that the header declares without initial values, so nothing may use them
// before this has run.
void TWeb_browser::buildWindow() {
    SetCaption(QLatin1String(kCaption));
    resize(700, 480);
    HomePageAddress = QLatin1String(web::kHomePageAddress);

    // The bands: tool buttons, animation and sizes above, the address below.
    auto* bands = new QWidget;
    auto* bandRows = new QVBoxLayout(bands);
    bandRows->setContentsMargins(2, 2, 2, 2);
    bandRows->setSpacing(2);
    auto* toolBand = new QHBoxLayout;
    auto* addressBand = new QHBoxLayout;
    bandRows->addLayout(toolBand);
    bandRows->addLayout(addressBand);

    const QList<QPixmap>& images = BrowserImages();
    BackAction = new QAction(QIcon(images[kBackImage]), QString(), this);
    ForwardAction = new QAction(QIcon(images[kForwardImage]), QString(), this);
    StopAction = new QAction(QIcon(images[kStopIdleImage]), QString(), this);
    RefreshAction = new QAction(QIcon(images[kRefreshImage]), QString(), this);
    ForwardAction->setEnabled(false);
    // Actions, names and toolButtons_ share one index; eventFilter relies on 0 being Back and 1
    // Forward.
    QAction* actions[] = {BackAction, ForwardAction, StopAction, RefreshAction};
    const char* buttonNames[] = {"BackButton", "ForwardButton", "StopButton", "RefreshButton"};
    for (int i = 0; i < 4; ++i) {
        toolButtons_[i] = new QToolButton;
        toolButtons_[i]->setObjectName(QLatin1String(buttonNames[i]));
        toolButtons_[i]->setDefaultAction(actions[i]);
        toolButtons_[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolButtons_[i]->setAutoRaise(true);
        toolButtons_[i]->setFixedHeight(43);
        toolBand->addWidget(toolButtons_[i]);
    }
    // Back and Forward show their pressed pictures while the mouse button is down on them.
    toolButtons_[0]->installEventFilter(this);
    toolButtons_[1]->installEventFilter(this);
    Animate1 = new TAnimate(bands);
    toolBand->addWidget(Animate1);
    toolBand->addStretch(1);

    sizeCaption_ = new QLabel;
    toolBand->addWidget(sizeCaption_);
    Size640 = new vcl::TButton(this, QStringLiteral("Size640"), true);
    Size800 = new vcl::TButton(this, QStringLiteral("Size800"), true);
    Size1024 = new vcl::TButton(this, QStringLiteral("Size1024"), true);
    const struct {
        vcl::TButton* button;
        int width, height;
    } sizes[] = {{Size640, 640, 480}, {Size800, 800, 600}, {Size1024, 1024, 768}};
    for (const auto& s : sizes) {
        s.button->SetCaption(QStringLiteral("%1x%2").arg(s.width).arg(s.height));
        // Width and height are copied into the handler because the sizes array is gone once
        // buildWindow returns.
        s.button->OnClick = [this, w = s.width, h = s.height](QObject*) { SetClientSize(w, h); };
        QWidget* b = s.button->Widget();
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(s.button->Caption()) + 16);
        toolBand->addWidget(b);
    }

    addressCaption_ = new QLabel;
    addressBand->addWidget(addressCaption_);
    URLs = new vcl::TComboBox(this, QStringLiteral("URLs"), true);
    auto* box = qobject_cast<QComboBox*>(URLs->Widget());
    // Enter must not add the typed text to the list by itself: the entries come from the history
    // through addressListChanged.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(20);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addressBand->addWidget(box, 1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedWidth(80);
    ProgressBar1->setVisible(false);
    addressBand->addWidget(ProgressBar1);

    WebBrowser1 = new TWebView;
    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(bands);
    v->addWidget(WebBrowser1, 1);
    setCentralWidget(central);

    StatusPanel = new QLabel;
    StatusPanel->setFixedWidth(200);
    statusBar()->addWidget(StatusPanel);

    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 100, true);
    // Switching the timer off first makes this a single extra request instead of one at every
    // interval. It navigates to whatever the box holds at that moment.
    Timer1->OnTimer = [this](QObject*) {
        Timer1->SetEnabled(false);
        NavigateToUrlText();
    };

    // Wraps a handler so that the signal runs it through vcl::Dispatch. The inner lambda holds its
    // own copy because the reference does not outlive the connect statement.
    const auto run = [this](const std::function<void()>& handler) { return [this, handler] { vcl::Dispatch(this, handler); }; };
    connect(BackAction, &QAction::triggered, this, run([this] {
        URLs->SetText(Navigation.BackAddress());
        NavigateToUrlText();
    }));
    connect(ForwardAction, &QAction::triggered, this, run([this] {
        URLs->SetText(Navigation.ForwardAddress());
        NavigateToUrlText();
    }));
    connect(StopAction, &QAction::triggered, this, run([this] { WebBrowser1->Stop(); }));
    // Refresh requests the text in the box, so an edited address is opened rather than the current
    // page reloaded.
    connect(RefreshAction, &QAction::triggered, this, run([this] { NavigateToUrlText(); }));
    // Enter in the address box or an entry chosen from its list.
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, run([this] { NavigateToUrlText(); }));
    URLs->OnClick = [this](QObject*) { NavigateToUrlText(); };

    connect(WebBrowser1, &TWebView::BeforeNavigate, this,
            [this](const QString& a) { vcl::Dispatch(this, [&] { WebBrowser1BeforeNavigate2(a); }); });
    connect(WebBrowser1, &TWebView::DownloadBegin, this, run([this] { WebBrowser1DownloadBegin(); }));
    connect(WebBrowser1, &TWebView::DownloadComplete, this, run([this] { WebBrowser1DownloadComplete(); }));
    connect(WebBrowser1, &TWebView::ProgressChange, this,
            [this](int p, int m) { vcl::Dispatch(this, [&] { WebBrowser1ProgressChange(p, m); }); });
    connect(WebBrowser1, &TWebView::TitleChange, this,
            [this](const QString& t) { vcl::Dispatch(this, [&] { WebBrowser1TitleChange(t); }); });
    connect(WebBrowser1, &TWebView::StatusTextChange, StatusPanel, &QLabel::setText);
}

bool TWeb_browser::eventFilter(QObject* watched, QEvent* e) {
    // Qt reports the second press of a double click as its own event type; without it a fast
    // second click would not show the pressed picture.
    const bool down = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    const bool up = e->type() == QEvent::MouseButtonRelease;
    if ((down || up) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QList<QPixmap>& images = BrowserImages();
        if (watched == toolButtons_[0] && BackAction->isEnabled())
            BackAction->setIcon(QIcon(images[down ? kBackPressedImage : kBackImage]));
        else if (watched == toolButtons_[1] && ForwardAction->isEnabled())
            ForwardAction->setIcon(QIcon(images[down ? kForwardPressedImage : kForwardImage]));
    }
    return TLibraryForm::eventFilter(watched, e);
}

void TWeb_browser::FormCreate() {
    ReadBrowserSettings();
    ReadBrowserTexts();
    UpdateActions();
    Animate1->SetResName(QStringLiteral("WAB"));
    // Posting makes the first navigation wait until the event loop delivers the message. Qt takes
    // ownership of a posted event, which is why it is made with new.
    QCoreApplication::postEvent(this, new vcl::WindowMessageEvent(WM_START_BROWSER, 0, 0));
}

bool TWeb_browser::event(QEvent* e) {
    if (e->type() == vcl::WindowMessageEvent::EventType &&
        static_cast<vcl::WindowMessageEvent*>(e)->Msg == WM_START_BROWSER) {
        vcl::Dispatch(this, [this] { WMStartBrowser(); });
        return true;
    }
    return TLibraryForm::event(e);
}

// Runs at creation and again at the start message, so an address stored between the two is picked
// up.
void TWeb_browser::ReadBrowserSettings() {
    // The language file's name is read with the texts.
    StartAddress = win::TIniFile(web::OptionsFilePath()).ReadString(kWab, kWabBrName, QString());
    URLs->SetText(StartAddress);
}

void TWeb_browser::ReadBrowserTexts() {
    const web::TLanguageTexts texts;
    const char* keys[] = {"4", "5", "6", "7"};
    // Fallback words in the order of keys and actions. They are UTF-8 bytes, so fromUtf8 is
    // needed; read as Latin-1 the Cyrillic would be garbled.
    const char* builtIn[] = {"Назад", "Вперед", "Стоп", "Обновить"};
    QAction* actions[] = {BackAction, ForwardAction, StopAction, RefreshAction};
    for (int i = 0; i < 4; ++i)
        actions[i]->setText(texts.Text(kWab, QLatin1String(keys[i]), QString::fromUtf8(builtIn[i])));
    addressCaption_->setText(texts.Text(kWab, QStringLiteral("8"), QStringLiteral("Адрес")));
    sizeCaption_->setText(texts.Text(kWab, QStringLiteral("9"), QStringLiteral("Размер")));
}

void TWeb_browser::WMStartBrowser() {
    ReadBrowserSettings();
    // A shortcut is replaced by the address it holds. The test for kNoAddress comes afterwards, so
    // a shortcut that yields that value also leads to the home page.
    if (web::IsUrlShortcutName(StartAddress)) {
        StartAddress = web::ReadUrlShortcut(StartAddress);
        URLs->SetText(StartAddress);
    }
    if (StartAddress == QLatin1String(web::kNoAddress)) StartAddress = HomePageAddress;
    URLs->SetText(StartAddress);
    NavigateToUrlText();
}

// The request is marked before the view is called, because WebBrowser1BeforeNavigate2 uses the
// mark to decide whether the address list is refilled.
void TWeb_browser::NavigateToUrlText() {
    Navigation.RequestNavigation();
    WebBrowser1->Navigate(URLs->Text());
}

// The mark is read before the history takes the address, so it describes this navigation. The box
// text is set after the refill, which could otherwise replace it, and the actions come last so
// that they reflect the new history.
void TWeb_browser::WebBrowser1BeforeNavigate2(const QString& address) {
    const bool requested = Navigation.NavigationRequested();
    Navigation.BeforeNavigate(address);
    if (requested) addressListChanged();
    URLs->SetText(address);
    UpdateActions();
}

void TWeb_browser::addressListChanged() {
    auto* box = qobject_cast<QComboBox*>(URLs->Widget());
    // With signals blocked, changing the entries cannot pass for a choice from the list and start
    // another navigation. The block ends when the method returns.
    const QSignalBlocker block(box);
    URLs->Items().Assign(Navigation.AddressList());
}

void TWeb_browser::UpdateActions() {
    BackAction->setEnabled(Navigation.CanGoBack());
    ForwardAction->setEnabled(Navigation.CanGoForward());
}

void TWeb_browser::WebBrowser1DownloadBegin() {
    ProgressBar1->setVisible(true);
    ProgressBar1->repaint();
    StopAction->setIcon(QIcon(BrowserImages()[kStopImage]));
    Animate1->SetActive(true);
}

// The progress bar is not hidden here; WebBrowser1ProgressChange does that when progress reaches
// the maximum.
void TWeb_browser::WebBrowser1DownloadComplete() {
    StopAction->setIcon(QIcon(BrowserImages()[kStopIdleImage]));
    Animate1->SetActive(false);
}

void TWeb_browser::WebBrowser1ProgressChange(int progress, int maximum) {
    // The maximum goes first because QProgressBar ignores a value outside its range: 150 of 200
    // would be dropped while the maximum is still 100.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(progress);
    ProgressBar1->setVisible(progress != maximum);
}

void TWeb_browser::WebBrowser1TitleChange(const QString& title) {
    if (title.trimmed().isEmpty()) SetCaption(QLatin1String(kCaption));
    else SetCaption(title + QStringLiteral(" - ") + QLatin1String(kCaption));
}

void TWeb_browser::SetClientSize(int width, int height) {
    // The client area is everything inside the frame: bands and status bar included.
    resize(width, height);
}

} // namespace vaskel
