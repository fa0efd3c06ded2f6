/*
 * Expands OptionKeys.inc into one constant table and looks entries up by id or by section and key,
 * with a default chosen per reader.
 */
#include "main/options/OptionsCatalogue.h"

#include <cstring>

namespace options {
namespace {

constexpr OptionKey kCatalogue[] = {
#define ORVIK_OPTION(id, section, key, kind, def, ...) \
    {OptionId::id, section, key, OptionKind::kind, def, {__VA_ARGS__}},
#include "OptionKeys.inc"
#undef ORVIK_OPTION
};
static_assert(std::size(kCatalogue) == size_t(OptionId::Count));

} // namespace

const char* OptionKey::DefaultFor(OptionReader reader) const {
    // Unfilled slots have a null value but name MainWindow as reader, so the value is tested as
    // well.
    for (const ReaderDefault& other : otherDefaults)
        if (other.value && other.reader == reader) return other.value;
    return mainDefault;
}

std::span<const OptionKey> OptionCatalogue() { return kCatalogue; }

// Table and enum expand the same list, so the id is the index; OptionId::Count is not a valid
// argument.
const OptionKey& Option(OptionId id) { return kCatalogue[size_t(id)]; }

const OptionKey* FindOption(const QString& section, const QString& key) {
    for (const OptionKey& k : kCatalogue)
        if (section.compare(QLatin1String(k.section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

} // namespace options
