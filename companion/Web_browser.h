#pragma once
// The preview browser window (ShowWabbr2 / FreeForm_Web_browser): shows the page that the
// host names in options "WAB" "WabBrName" and sets the key back to "No" when it closes.
#include "LibraryForm.h"

#include "web/BrowserNavigation.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QProgressBar;
class QLabel;
class QToolButton;

namespace vaskel {

class TWebView;

// The download animation: plays the frames of an animation resource of the library.
class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent);
    void SetResName(const QString& name);
    QString ResName() const { return resName_; }
    bool Active() const { return timer_.isActive(); }
    void SetActive(bool on);
    int FrameCount() const { return int(frames_->size()); }
    int CurrentFrame() const { return frame_; }
    QPixmap Frame() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer timer_;
    QString resName_;
    const QList<QPixmap>* frames_ = &kNoFrames;
    int frame_ = 0;
    static inline const QList<QPixmap> kNoFrames{};
};

class TWeb_browser : public TLibraryForm {
public:
    // Posted by the window to itself once it exists; handled inside the modal loop.
    static constexpr unsigned WM_START_BROWSER = vcl::WM_USER + 0x1000;
    static constexpr char kCaption[] = "OrvikBrowser version 2.3";

    TWeb_browser();
    ~TWeb_browser() override;

    QString StartAddress;
    QString HomePageAddress;
    web::TBrowserNavigation Navigation;

    vcl::TComboBox* URLs;
    TWebView* WebBrowser1;
    QAction* BackAction;
    QAction* ForwardAction;
    QAction* StopAction;
    QAction* RefreshAction;
    vcl::TButton* Size640;
    vcl::TButton* Size800;
    vcl::TButton* Size1024;
    QProgressBar* ProgressBar1;
    QLabel* StatusPanel;
    TAnimate* Animate1;
    vcl::TTimer* Timer1;  // the second request of the start address

    void ReadBrowserSettings();
    void ReadBrowserTexts();
    void NavigateToUrlText();
    void WMStartBrowser();
    // Back and Forward follow the history; refreshed after every change of it.
    void UpdateActions();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildWindow();
    void SetClientSize(int width, int height);
    void WebBrowser1BeforeNavigate2(const QString& address);
    void WebBrowser1TitleChange(const QString& title);
    void WebBrowser1DownloadBegin();
    void WebBrowser1DownloadComplete();
    void WebBrowser1ProgressChange(int progress, int maximum);
    void addressListChanged();

    QToolButton* toolButtons_[4] = {};
    QLabel* addressCaption_ = nullptr;
    QLabel* sizeCaption_ = nullptr;
};

} // namespace vaskel
