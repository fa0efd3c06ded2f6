// Feeds arbitrary bytes to the options-file parser: parsing, lookups and a write must not
// crash, and a write must keep every other line.
#include "win/IniDocument.h"
#include "win/IniFile.h"

#include "text/Cp1251.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    win::TIniDocument doc = win::TIniDocument::Parse(bytes);
    const QByteArray once = doc.Serialize();
    if (win::TIniDocument::Parse(once).Serialize() != once) std::abort();

    const QStringList sections = doc.Sections();
    for (const QString& s : sections.mid(0, 4)) {
        for (const QString& k : doc.Keys(s).mid(0, 4)) {
            bool found = false;
            const QString v = doc.Value(s, k, &found);
            if (!found || v.size() > win::TIniDocument::MaxValueLength) std::abort();
            win::StrToIntDef(v, 0);
        }
    }

    // Change one value named by the input; the line count grows by at most three.
    const QString name = text::FromCp1251(bytes.left(8));
    const int before = doc.LineCount();
    doc.SetValue(name, name, QStringLiteral("v"));
    if (doc.LineCount() < before || doc.LineCount() > before + 3) std::abort();
    bool found = false;
    if (!name.trimmed().isEmpty() && !name.contains('\n') && !name.contains('\r') && !name.contains('=') &&
        !name.contains(']') && !name.trimmed().startsWith(';') && !name.trimmed().startsWith('[')) {
        if (doc.Value(name, name, &found) != QStringLiteral("v") || !found) std::abort();
    }
    doc.DeleteKey(name, name);
    doc.EraseSection(name);
    return 0;
}
