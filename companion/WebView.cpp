/*
 * Loads pages into a text browser and reports progress through signals. Both Navigate calls end in
 * the one taking a resolved target: it stops a running load, records the target in current_ and
 * shows the page at once or starts a request. Requests end in onReplyFinished, and both paths
 * close with finishLoad. current_ is the base for links, pictures and style sheets, while reply_
 * marks the one request whose answer still counts.
 */
#include "WebView.h"

#include "web/PageText.h"
#include "win/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QTextDocument>

namespace vaskel {

TWebView::TWebView(QWidget* parent) : QTextBrowser(parent) {
    // Links come back through Navigate, so that the window sees every navigation and no
    // address ever reaches another program.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWebView::onAnchorClicked);
    // The signal also comes with an empty link when the pointer leaves one, which clears the
    // status text.
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { emit StatusTextChange(link.isEmpty() ? QString() : link.toString()); });
}

void TWebView::Navigate(const QString& address) { Navigate(web::ResolveAddress(address)); }

void TWebView::Navigate(const web::TBrowserTarget& target) {
    Stop();
    emit BeforeNavigate(target.address);
    // Set before anything is shown, because showPage takes the base address from it and
    // loadResource resolves names against it.
    current_ = target;
    emit DownloadBegin();
    emit ProgressChange(0, 100);
    switch (target.kind) {
    case web::TBrowserTarget::Empty:
    case web::TBrowserTarget::Blank:
        showPage(QByteArray(), QString());
        break;
    case web::TBrowserTarget::LocalFile: {
        const QString path = target.url.toLocalFile();
        const win::TRegularFileRead read = win::ReadRegularFile(path, web::kMaxPageSize);
        if (!read.Ok()) {
            showMessage(QStringLiteral("The page cannot be displayed"),
                        win::RegularFileRefusalText(read, path, web::kMaxPageSize).toHtmlEscaped());
            // Leaves the switch and not the method, so a refused file also reaches finishLoad and
            // the load is reported as ended.
            break;
        }
        showPage(read.bytes, QString());
        break;
    }
    case web::TBrowserTarget::Web: {
        // Created with the first web page and then reused, so the finished signal is connected
        // just once.
        if (!network_) {
            network_ = new QNetworkAccessManager(this);
            connect(network_, &QNetworkAccessManager::finished, this, &TWebView::onReplyFinished);
        }
        QNetworkRequest request(target.url);
        // Follows redirects, but not from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        tooLarge_ = false;
        reply_ = network_->get(request);
        // The total is -1 while the size is unknown, so the received count has to be checked too,
        // and the percentage waits for a positive total: 50 of 200 bytes gives 25. abort()
        // finishes the reply at once and onReplyFinished clears reply_, so nothing may use it
        // afterwards.
        connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
            if (received > web::kMaxPageSize || total > web::kMaxPageSize) {
                tooLarge_ = true;
                if (reply_) reply_->abort();
                return;
            }
            if (total > 0) emit ProgressChange(int(received * 100 / total), 100);
        });
        return;  // finished later
    }
    case web::TBrowserTarget::Refused:
        showMessage(QStringLiteral("The page cannot be displayed"),
                    QStringLiteral("The address %1 cannot be shown here.").arg(target.address.toHtmlEscaped()));
        break;
    }
    finishLoad();
}

// reply_ is cleared before abort(), which emits finished immediately: onReplyFinished then sees a
// foreign reply and shows no error page. DownloadComplete closes the DownloadBegin of the
// abandoned load.
void TWebView::Stop() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->abort();
    reply->deleteLater();
    emit DownloadComplete();
}

void TWebView::onReplyFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != reply_) return;  // stopped or replaced
    reply_ = nullptr;
    // Tested before the general error, since the abort for size also leaves an error on the reply.
    if (tooLarge_) {
        showMessage(QStringLiteral("The page cannot be displayed"),
                    QStringLiteral("The page is larger than %1 bytes and is not shown.").arg(web::kMaxPageSize));
    } else if (reply->error() != QNetworkReply::NoError) {
        showMessage(QStringLiteral("The page cannot be displayed"), reply->errorString().toHtmlEscaped());
    } else {
        // After redirects this is the final address, so relative links resolve against the page
        // actually received.
        current_.url = reply->url();
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        showPage(reply->readAll(), type.isEmpty() ? QStringLiteral("text/html") : type);
    }
    finishLoad();
}

void TWebView::showPage(const QByteArray& bytes, const QString& contentType) {
    // Must come before setHtml, which can already request the page's pictures and style sheets.
    document()->setBaseUrl(current_.url);
    // Local files come without a type and are judged by path and content. Otherwise any type
    // containing "html" counts, so "application/xhtml+xml" does too.
    const bool html = contentType.isEmpty() ? web::LooksLikeHtml(current_.url.path(), bytes)
                                            : contentType.contains(QLatin1String("html"), Qt::CaseInsensitive);
    const QString text = web::DecodePage(bytes, contentType);
    if (html) setHtml(text);
    else setPlainText(text);
}

// Both parts go into the markup as they are, so callers escape text from outside. Passing them in
// one arg() call keeps a "%2" inside the title from being replaced.
void TWebView::showMessage(const QString& title, const QString& text) {
    setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h3>%1</h3><p>%2</p></body></html>")
                .arg(title, text));
}

void TWebView::finishLoad() {
    emit ProgressChange(100, 100);
    // Every page reports its title, an empty one too, so no caption outlives its page.
    emit TitleChange(documentTitle());
    emit DownloadComplete();
}

void TWebView::onAnchorClicked(const QUrl& link) {
    // A jump inside the page shown is no navigation.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    Navigate(web::ResolveLink(link, current_.url));
}

namespace {

// What stands for a picture that is not shown. Never a null image: for one of those the
// document loads the picture's name from the working folder itself, unchecked.
QImage MissingPicture() {
    // Built once. If the icon is not among Qt's resources, a transparent 16 by 16 image takes its
    // place, so the result is not null.
    static const QImage missing = [] {
        QImage icon(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (icon.isNull()) {
            icon = QImage(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
        }
        return icon;
    }();
    return missing;
}

} // namespace

QVariant TWebView::loadResource(int type, const QUrl& name) {
    // Pictures and style sheets of local pages only; nothing is fetched on the page's behalf.
    // A refusal answers with empty data: an invalid answer would make the document open the
    // file itself, unchecked.
    const bool picture = type == QTextDocument::ImageResource;
    const QVariant refused = picture ? QVariant(MissingPicture()) : QVariant::fromValue(QByteArray());
    const QUrl url = current_.url.resolved(name);
    if (!url.isLocalFile()) return refused;
    const QString path = url.toLocalFile();
    const win::TRegularFileRead read = win::ReadRegularFile(path, web::kMaxResourceSize);
    if (!read.Ok()) {
        emit StatusTextChange(win::RegularFileRefusalText(read, path, web::kMaxResourceSize));
        return refused;
    }
    const QByteArray& bytes = read.bytes;
    // Style sheets are returned as decoded text, pictures as images, and other types as raw bytes.
    if (type == QTextDocument::StyleSheetResource) return web::DecodePage(bytes, QString());
    if (picture) {
        const QImage image = QImage::fromData(bytes);
        return image.isNull() ? refused : QVariant(image);
    }
    return bytes;
}

} // namespace vaskel
