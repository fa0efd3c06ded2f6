/*
 * Decides from the extension, lists and options whether a file may open, returning a verdict with
 * message keys instead of showing anything. The list match is worked out first and travels in
 * every decision. Folders and missing converters are settled next, then a small state machine
 * walks the stages system, office, graphic, media and all, where each stage refuses or names the
 * next. The first refusal wins, so the order of the tests decides which message appears.
 */
#include "Protection.h"

namespace documents {

ProtectionGroup MatchProtectionGroup(const QString& ext, const ProtectionLists& lists) {
    // The order settles an extension found in several lists: one in both the system and office
    // lists counts as System.
    const std::pair<const QStringList*, ProtectionGroup> order[] = {
        {&lists.system, ProtectionGroup::System}, {&lists.graphic, ProtectionGroup::Graphic},
        {&lists.office, ProtectionGroup::Office}, {&lists.media, ProtectionGroup::Media},
        {&lists.all, ProtectionGroup::All}};
    for (const auto& [list, group] : order)
        for (const QString& line : *list)
            if (line == ext) return group;
    return ProtectionGroup::None;
}

namespace {

bool isOneOf(const QString& ext, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (ext == QLatin1String(e)) return true;
    return false;
}

ProtectionDecision refuse(ProtectionGroup matched, int first, int second) {
    return {ProtectionVerdict::RefuseWithOffer, matched, first, second};
}

} // namespace

ProtectionDecision CheckProtection(const QString& ext, bool isFolder, const ProtectionLists& lists,
                                   const ProtectionOptions& options, const ConverterIndexes& converters,
                                   bool commandLineSkinHandled) {
    const ProtectionGroup matched = MatchProtectionGroup(ext, lists);
    if (isFolder) return {ProtectionVerdict::RefuseFolder, matched, 13, 11};
    // A .doc file is refused only when both of its converters are missing; one of the two is
    // enough.
    if ((ext == QLatin1String(".wri") && converters.wri == -1) ||
        (ext == QLatin1String(".docx") && converters.docx == -1) ||
        (ext == QLatin1String(".docm") && converters.docm == -1) ||
        (ext == QLatin1String(".doc") && converters.docNormal == -1 && converters.doc95 == -1))
        return {ProtectionVerdict::RefuseConverter, matched, 58, 0};

    enum class Stage { System, Office, Graphic, Media, All, Pass };
    // The walk enters at the first group that is switched on; with all four off it goes straight
    // to All, which has no option of its own.
    Stage stage = options.system    ? Stage::System
                  : options.office  ? Stage::Office
                  : options.graphic ? Stage::Graphic
                  : options.media   ? Stage::Media
                                    : Stage::All;
    for (;;) {
        switch (stage) {
        case Stage::System:
            // A .dll is tested before the list and gets key 12 even when listed, whereas an .exe
            // matched as System gets 18 and only an unmatched one reaches key 10.
            if (ext == QLatin1String(".dll")) return refuse(matched, 12, 11);
            if (matched == ProtectionGroup::System) return refuse(matched, 18, 11);
            if (ext == QLatin1String(".exe")) return refuse(matched, 10, 11);
            stage = options.office ? Stage::Office : Stage::Pass;
            break;
        case Stage::Office:
            if (matched == ProtectionGroup::Office) return refuse(matched, 13, 11);
            stage = options.graphic ? Stage::Graphic : Stage::Pass;
            break;
        case Stage::Graphic:
            if (matched == ProtectionGroup::Graphic) return refuse(matched, 15, 11);
            if (isOneOf(ext, {".ico", ".icl"})) return refuse(matched, 16, 11);
            stage = options.media ? Stage::Media : Stage::Pass;
            break;
        case Stage::Media:
            if (matched == ProtectionGroup::Media) return refuse(matched, 48, 11);
            stage = Stage::All;
            break;
        case Stage::All:
            if (matched == ProtectionGroup::All) return refuse(matched, 13, 11);
            // This must precede the skin extensions, or a skin file already handled from the
            // command line would be refused with keys 13 and 11.
            if (commandLineSkinHandled) return {ProtectionVerdict::CommandLineSkin, matched, 0, 0};
            if (isOneOf(ext, {".xskn", ".skn", ".uskn", ".mskn", ".kskin", ".mytheme", ".theme"}))
                return refuse(matched, 13, 11);
            if (ext == QLatin1String(".alx")) return refuse(matched, 13, 17);
            stage = Stage::Pass;
            break;
        case Stage::Pass:
            return {ProtectionVerdict::Pass, matched, 0, 0};
        }
    }
}

ProtectionGlyph ProtectionGlyphFor(bool allOff, const ProtectionOptions& o) {
    if (allOff) return {"SECMAX", 28};
    if (!o.system || !o.office || !o.graphic || !o.media) return {"SECWAR", 29};
    return {"SECNORM", 30};
}

} // namespace documents
