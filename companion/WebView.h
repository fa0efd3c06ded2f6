#pragma once
// The page view of the preview browser, over QTextBrowser: local files are read directly,
// http and https pages are fetched; addresses of other kinds are refused and never handed
// to another program. It raises the events the browser window handles, in the order a
// browser control raises them: before-navigate, download begin, progress, title, download
// complete.
#include "web/BrowserAddress.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>

class QNetworkAccessManager;

namespace vaskel {

class TWebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWebView(QWidget* parent = nullptr);

    // Navigates to an address as the address box holds it.
    void Navigate(const QString& address);
    void Navigate(const web::TBrowserTarget& target);
    void Stop();

    const web::TBrowserTarget& Current() const { return current_; }
    bool Busy() const { return reply_ != nullptr; }

signals:
    void BeforeNavigate(const QString& address);
    void DownloadBegin();
    void DownloadComplete();
    void ProgressChange(int progress, int maximum);
    void TitleChange(const QString& title);
    void StatusTextChange(const QString& text);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void showPage(const QByteArray& bytes, const QString& contentType);
    void showMessage(const QString& title, const QString& text);
    void finishLoad();
    void onReplyFinished(QNetworkReply* reply);
    void onAnchorClicked(const QUrl& link);

    web::TBrowserTarget current_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    bool tooLarge_ = false;
};

} // namespace vaskel
