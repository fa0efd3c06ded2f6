#pragma once
// The protection check: which files the editor refuses to open, decided from the
// lower-cased extension, the five protection lists, the group options and the Office
// converter indexes. The window shows the messages; this decides what they are.
#include <QString>
#include <QStringList>

namespace documents {

enum class ProtectionGroup { None, System, Graphic, Office, Media, All };

struct ProtectionLists {
    QStringList system, graphic, office, media, all;
};

// 1 = the group's stage takes part in the check.
struct ProtectionOptions {
    bool system = false;  // "Des_SekFile_SYS"
    bool office = false;  // "Des_SekFile_MSOF"
    bool graphic = false; // "Des_SekFile_GRF"
    bool media = false;   // "Des_SekFile_MED"
};

// Converter indexes; -1 means no converter was found for that source format.
struct ConverterIndexes {
    int wri = -1, docx = -1, docm = -1, docNormal = -1, doc95 = -1;
};

enum class ProtectionVerdict {
    Pass,
    RefuseFolder,     // refusal without offer: [Security] 13, 11, 14
    RefuseConverter,  // no converter: [Security] 58, nothing offered
    RefuseWithOffer,  // [Security] first, second + 57, Yes switches protection off
    CommandLineSkin,  // the command-line skin was installed: silent abort without message
};

struct ProtectionDecision {
    ProtectionVerdict verdict = ProtectionVerdict::Pass;
    ProtectionGroup matched = ProtectionGroup::None;
    int firstKey = 0;   // [Security] keys of the refusal text
    int secondKey = 0;
};

// The first line equal to ext, searching system, graphic, Office, media, all. The
// comparison is exact: no case folding, no trimming; an empty line matches an empty ext.
ProtectionGroup MatchProtectionGroup(const QString& ext, const ProtectionLists& lists);

// ext: lower-cased extension with its dot (empty for none). A refusal that the user
// waives by Yes lets the file open: no later stage is asked.
ProtectionDecision CheckProtection(const QString& ext, bool isFolder, const ProtectionLists& lists,
                                   const ProtectionOptions& options, const ConverterIndexes& converters,
                                   bool commandLineSkinHandled);

// Status glyph of the protection: "SECMAX" (all off), "SECWAR" (a group off), "SECNORM".
struct ProtectionGlyph {
    const char* resource;
    int hintKey;  // [Security] 28, 29 or 30
};
ProtectionGlyph ProtectionGlyphFor(bool allOff, const ProtectionOptions& options);

} // namespace documents
