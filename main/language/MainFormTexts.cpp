#include "main/language/MainFormTexts.h"

#include "win/IniDocument.h"

#include <QFile>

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
    // One read of the file for the whole routine: nothing writes it in between, and each
    // key is looked up with the profile reader's own rules (a file that cannot be read
    // reads as empty).
    QFile file(filePath);
    const win::TIniDocument doc = win::TIniDocument::Parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    for (const TextKey& k : kKeys) {
        bool found = false;
        const QString value = doc.Value(QLatin1String(k.section), QLatin1String(k.key), &found);
        texts.*k.member = found ? value : QString::fromUtf8(k.defaultText);
    }
    texts.LngAnother12 += QLatin1String(" TXT");
}

} // namespace language
