/*
 * Supplies the pictures of a small browser: button images taken from the application's Qt style
 * and twelve painted frames of a turning globe. Both public functions build their list on the
 * first call and then return a reference to that same list, so a later change of style does not
 * alter it. A QApplication must exist before either is called.
 */
#include "BrowserImages.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace vaskel {
namespace {

constexpr int kImageSize = 24;
constexpr int kAnimationSize = 43;
constexpr int kAnimationFrames = 12;

QPixmap picture(QStyle::StandardPixmap which, QIcon::Mode mode = QIcon::Normal) {
    return QApplication::style()->standardIcon(which).pixmap(kImageSize, kImageSize, mode);
}

// A button held down: its picture pushed one pixel down and right, a little darker.
QPixmap pressed(const QPixmap& up) {
    QPixmap down(up.size());
    down.fill(Qt::transparent);
    QPainter p(&down);
    p.drawPixmap(1, 1, up);
    // SourceAtop tints just the pixels the picture already covers, so the surroundings stay
    // transparent. Black at alpha 60 of 255 darkens by about a quarter.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(down.rect(), QColor(0, 0, 0, 60));
    return down;
}

// The globe of the download animation: its meridians turn one step per frame.
QPixmap globeFrame(int frame) {
    QPixmap pixmap(kAnimationSize, kAnimationSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(5.5, 5.5, 32, 32);
    QRadialGradient sea(globe.center() - QPointF(6, 6), 26);
    sea.setColorAt(0, QColor(120, 180, 250));
    sea.setColorAt(1, QColor(20, 70, 160));
    p.setBrush(sea);
    p.setPen(QPen(QColor(10, 40, 100), 1));
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 255, 200), 1));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    for (int m = 0; m < 3; ++m) {
        // A meridian seen from the side is an ellipse whose width follows the cosine.
        const double phase = (frame + m * kAnimationFrames / 3.0) * 3.14159265358979 / kAnimationFrames;
        // Frame 0 has the phases 0, 60 and 120 degrees, giving half widths of 16, 8 and 8. Twelve
        // frames add 180 degrees, where the absolute cosine repeats, so the loop closes without a
        // jump.
        const double half = std::abs(std::cos(phase)) * globe.width() / 2;
        p.drawEllipse(QRectF(globe.center().x() - half, globe.top(), 2 * half, globe.height()));
    }
    return pixmap;
}

} // namespace

const QList<QPixmap>& BrowserImages() {
    static const QList<QPixmap> images = [] {
        const QPixmap back = picture(QStyle::SP_ArrowBack);
        const QPixmap forward = picture(QStyle::SP_ArrowForward);
        // The order must follow the BrowserImage enum, whose values index this list.
        return QList<QPixmap>{back,
                              forward,
                              picture(QStyle::SP_BrowserStop, QIcon::Disabled),
                              picture(QStyle::SP_BrowserReload),
                              pressed(forward),
                              pressed(back),
                              picture(QStyle::SP_BrowserStop)};
    }();
    return images;
}

const QList<QPixmap>& AnimationResource(const QString& name) {
    static const QList<QPixmap> none;
    static const QList<QPixmap> wab = [] {
        QList<QPixmap> frames;
        for (int i = 0; i < kAnimationFrames; ++i) frames.append(globeFrame(i));
        return frames;
    }();
    return name.compare(QLatin1String("WAB"), Qt::CaseInsensitive) == 0 ? wab : none;
}

} // namespace vaskel
