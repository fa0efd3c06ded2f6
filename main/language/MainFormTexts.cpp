#include "main/language/MainFormTexts.h"

#include "win/IniFile.h"

namespace language {
namespace {

const TextKey kKeys[] = {
#define ORVIK_TEXT(member, section, key, defaultText) {section, key, defaultText, &TMainFormTexts::member},
#include "main/language/MainFormTexts.inc"
#undef ORVIK_TEXT
};

} // namespace

std::span<const TextKey> MainFormTextKeys() { return kKeys; }

void ReadConfiguration(const QString& filePath, TMainFormTexts& texts) {
    const win::TIniFile ini(filePath);
    for (const TextKey& k : kKeys)
        texts.*k.member = ini.ReadString(QLatin1String(k.section), QLatin1String(k.key), QString::fromUtf8(k.defaultText));
    texts.LngAnother12 += QLatin1String(" TXT");
}

} // namespace language
