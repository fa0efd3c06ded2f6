/*
 * Turns embedded picture data into a QImage and a display size in pixels. DecodePicture picks a
 * decoder by source format: PNG and JPEG bytes go straight to Qt's image reader, a DIB goes there
 * behind a built file header, and a DDB is copied row by row. A decoder reports failure only by
 * returning a null image, which DecodePicture replaces with a grey-outlined white frame. The
 * display size is worked out separately from the bitmap, so it is settled even when nothing could
 * be decoded.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace richview {
namespace {

constexpr int kMaxSide = 20000;     // pixels of a decoded bitmap
constexpr int kMaxFrameSide = 2000; // pixels of a substitute frame's own image

QImage readImage(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // The size comes from the header, so an oversized picture is refused before its pixels take
    // memory. When the reader can't tell the size, the read goes ahead.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return QImage();
    return reader.read();
}

quint32 le32(const QByteArray& d, int at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 le16(const QByteArray& d, int at) { return qFromLittleEndian<quint16>(d.constData() + at); }

// A packed DIB (header, colour table, bits) becomes a BMP file for the image reader.
QImage decodeDib(const QByteArray& dib) {
    // Twelve bytes is the shortest header accepted, and it covers the reads at offsets 0 and 10
    // below.
    if (dib.size() < 12) return QImage();
    const quint32 headerSize = le32(dib, 0);
    quint32 paletteBytes = 0;
    if (headerSize == 12) {
        const int bits = le16(dib, 10);
        // Colour entries after a 12-byte header take 3 bytes each, so 8 bits give 256 * 3 = 768.
        if (bits <= 8) paletteBytes = (1u << bits) * 3;
    } else if (headerSize >= 40 && headerSize <= 256 && quint32(dib.size()) >= headerSize) {
        const qint32 width = qint32(le32(dib, 4));
        const qint32 height = qint32(le32(dib, 8));
        // A negative height is valid: it marks rows stored from the top down.
        if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return QImage();
        const int bits = le16(dib, 14);
        const quint32 compression = le32(dib, 16);
        quint32 colours = le32(dib, 32);
        // A zero count means the full table for the depth: 4 bits give 16 colours, or 64 bytes.
        if (colours == 0 && bits <= 8) colours = 1u << bits;
        if (colours > 65536) return QImage();
        paletteBytes = colours * 4;
        // Longer headers hold the masks within their own size, so nothing is added for them.
        if (compression == 3 && headerSize == 40) paletteBytes += 12;  // bit-field masks
    } else {
        return QImage();
    }
    // For a 40-byte header with 256 colours this is 14 + 40 + 1024 = 1078.
    const quint64 offset = 14ull + headerSize + paletteBytes;
    if (offset > quint64(dib.size()) + 14) return QImage();
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(dib.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file += dib;
    return readImage(file, "BMP");
}

// A device-dependent bitmap: rows of raw pixels, monochrome or true colour.
QImage decodeDdb(const TPictureData& p) {
    const int w = p.picw, h = p.pich, stride = p.widthBytes;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || stride <= 0) return QImage();
    // Multiplied in 64 bits, as the product of two ints could overflow and pass the check.
    if (qint64(stride) * h > p.data.size()) return QImage();
    const auto* bits = reinterpret_cast<const uchar*>(p.data.constData());
    if (p.bitsPerPixel == 1 && qint64(w) <= qint64(stride) * 8) {
        QImage image(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Source rows and QImage rows may be padded differently, so only the bytes holding pixels
        // are copied: 2 for a width of 10.
        for (int y = 0; y < h; ++y) memcpy(image.scanLine(y), bits + qint64(y) * stride, size_t((w + 7) / 8));
        return image;
    }
    const int bytesPerPixel = p.bitsPerPixel / 8;
    if ((p.bitsPerPixel == 24 || p.bitsPerPixel == 32) && qint64(w) * bytesPerPixel <= stride) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar* row = bits + qint64(y) * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uchar* px = row + x * bytesPerPixel;
                // Pixels are stored blue, green, red; a fourth byte is ignored.
                out[x] = qRgb(px[2], px[1], px[0]);
            }
        }
        return image;
    }
    return QImage();
}

double toPixels(int goalTwips, int scale, double fallbackPx) {
    double px = goalTwips > 0 ? goalTwips / kTwipsPerPixel : fallbackPx;
    // The scale is a percentage: 200 pixels at 50 become 100. Zero or less leaves the size alone.
    if (scale > 0 && scale != 100) px = px * scale / 100.0;
    return std::clamp(px, 1.0, double(kMaxSide));
}

} // namespace

QImage FrameImage(int widthPx, int heightPx) {
    QImage image(std::clamp(widthPx, 1, kMaxFrameSide), std::clamp(heightPx, 1, kMaxFrameSide), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // The outline is drawn one pixel past the given width and height, hence the subtraction to
    // keep it inside.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

TPicture DecodePicture(const TPictureData& p) {
    TPicture out;
    switch (p.format) {
    case PictureSource::Png:
        out.image = readImage(p.data, "PNG");
        out.format = PictureFormat::Png;
        break;
    case PictureSource::Jpeg:
        out.image = readImage(p.data, "JPEG");
        out.format = PictureFormat::Jpeg;
        break;
    case PictureSource::Dib:
        out.image = decodeDib(p.data);
        out.format = PictureFormat::Bmp;
        break;
    case PictureSource::Ddb:
        out.image = decodeDdb(p);
        out.format = PictureFormat::Bmp;
        break;
    default: break;
    }
    if (!out.image.isNull() && (out.format == PictureFormat::Png || out.format == PictureFormat::Jpeg)) out.original = p.data;
    double naturalW = out.image.isNull() ? 0 : out.image.width();
    double naturalH = out.image.isNull() ? 0 : out.image.height();
    if (out.image.isNull()) {
        // metafiles give their size in hundredths of a millimetre, bitmaps in pixels
        const double unit = p.format == PictureSource::Other ? 96.0 / 2540.0 : 1.0;
        // A metafile width of 2540 gives 96 pixels; a missing one gives 32.
        naturalW = p.picw > 0 ? p.picw * unit : 32;
        naturalH = p.pich > 0 ? p.pich * unit : 32;
    }
    out.widthPx = toPixels(p.picwgoal, p.scalex, naturalW);
    out.heightPx = toPixels(p.pichgoal, p.scaley, naturalH);
    if (out.image.isNull()) {
        // Overrides the format set in the switch. The frame's image may be smaller than widthPx
        // and heightPx, which keep the full size.
        out.format = PictureFormat::Frame;
        out.image = FrameImage(int(out.widthPx), int(out.heightPx));
    }
    return out;
}

} // namespace richview
