// Feeds arbitrary bytes to the skin reader: it either refuses them with its own error or
// gives a skin whose every part keeps the format's limits, and the shifts on that skin
// must not crash either.
#include "theme/ColorShift.h"
#include "theme/SkinFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const theme::Skin skin = theme::ParseSkin(bytes, QStringLiteral("fuzz"));
        if (skin.name.isEmpty() || skin.name.size() > theme::kMaxNameLength) std::abort();
        if (skin.styleSheet.contains(QLatin1String("url("), Qt::CaseInsensitive)) std::abort();
        if (skin.styleSheet.toUtf8().size() > theme::kMaxStyleSize) std::abort();
        for (const auto& [role, colour] : skin.colours)
            if (!colour.isValid() || colour.alpha() != 255) std::abort();
        const int hue = size ? data[0] : 0, brightness = size > 1 ? int(data[1]) - 128 : 0;
        const QPalette palette = theme::ShiftPalette(skin.Palette(), hue, brightness);
        if (!palette.color(QPalette::Window).isValid()) std::abort();
        theme::ShiftStyleSheet(skin.styleSheet, hue, brightness);
    } catch (const theme::SkinFileError&) {
    }
    return 0;
}
