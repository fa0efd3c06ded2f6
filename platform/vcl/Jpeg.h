#pragma once
// JPEG encoding through libjpeg, for the error screenshot.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace vcl {

// Encodes an image as baseline JPEG; an empty result for a null image.
QByteArray EncodeJpeg(const QImage& image, int quality);
// Writes the file whole or not at all (temporary file, then rename). False on failure.
bool SaveJpeg(const QImage& image, const QString& fileName, int quality);

} // namespace vcl
