#pragma once
// Pictures as RTF carries them: decoding of the embedded data into an image of the
// document, and the hexadecimal form the writer emits.
#include "RichDocument.h"

#include <QByteArray>
#include <QImage>

namespace richview {

enum class PictureSource { None, Png, Jpeg, Dib, Ddb, Other };

// What a \pict group said about its picture.
struct TPictureData {
    PictureSource format = PictureSource::None;
    QByteArray data;
    int picw = 0, pich = 0;          // pixels for bitmaps, 0.01 mm for metafiles
    int picwgoal = 0, pichgoal = 0;  // twips
    int scalex = 100, scaley = 100;
    int bitsPerPixel = 1;
    int widthBytes = 0;
};

struct TPicture {
    QImage image;
    QByteArray original;  // the file bytes of PNG and JPEG pictures, kept for writing
    PictureFormat format = PictureFormat::Frame;
    double widthPx = 0;
    double heightPx = 0;
};

// Never fails: data that cannot be shown becomes an empty frame of the picture's size.
TPicture DecodePicture(const TPictureData& pict);

// A blank frame standing for a picture that cannot be shown.
QImage FrameImage(int widthPx, int heightPx);

} // namespace richview
