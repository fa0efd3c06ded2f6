/*
 * Compresses an image to JPEG bytes in memory and writes them to disk in a separate step. A fatal
 * libjpeg error jumps back into EncodeJpeg, which frees its memory and returns an empty array;
 * SaveJpeg takes that as failure before it opens a file.
 */
#include "Jpeg.h"

#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace vcl {
namespace {
struct ErrorManager {
    // Must stay the first member: libjpeg only knows the address of base, and onError casts it
    // back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    // libjpeg does not expect error_exit to return, and its default handler ends the process.
    std::longjmp(err->jump, 1);
}
} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality) {
    if (image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Fetched row by row because QImage pads lines to four bytes: 5 pixels take 15 bytes, but
        // the next line starts after 16.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated this buffer, and destroying the compressor does not release it.
    std::free(buffer);
    return out;
}

bool SaveJpeg(const QImage& image, const QString& fileName, int quality) {
    const QByteArray data = EncodeJpeg(image, quality);
    if (data.isEmpty()) return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Returning without commit drops the temporary file and leaves an existing target as it was.
    if (file.write(data) != data.size()) return false;
    return file.commit();
}

} // namespace vcl
