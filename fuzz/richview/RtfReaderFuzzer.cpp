// Any bytes into the RTF reader, and what it read back out through the writer.
#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes("{\\rtf1 ");
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    richview::TRichDocument doc;
    richview::ReadRtf(doc, bytes);
    richview::WriteRtf(doc);
    return 0;
}
