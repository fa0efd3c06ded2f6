#pragma once
// The pictures of the preview browser, kept with the library as its resources: the image
// list of the tool buttons and the frames of the download animation.
#include <QList>
#include <QPixmap>
#include <QString>

namespace vaskel {

// The tool buttons' image list, by index.
enum BrowserImage {
    kBackImage = 0,
    kForwardImage = 1,
    kStopIdleImage = 2,
    kRefreshImage = 3,
    kForwardPressedImage = 4,
    kBackPressedImage = 5,
    kStopImage = 6,
};
const QList<QPixmap>& BrowserImages();

// The frames of a named animation resource of the library ("WAB"); empty for a name the
// library does not hold.
const QList<QPixmap>& AnimationResource(const QString& name);

} // namespace vaskel
