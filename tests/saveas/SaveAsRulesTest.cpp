/*
 * Checks the rules behind the save-as window as plain functions fed from tables, so no dialog is
 * opened and no file is written. The rules turn folder, name box and type into a target path, swap
 * the extension when the type changes, preselect type and encoding from the format pane, and
 * translate the encoding choice into the two values Save hands back. A type index of -1 means that
 * nothing is chosen.
 */
#include "documents/saveas/SaveAsRules.h"

#include <gtest/gtest.h>

using namespace documents::saveas;

// The folder argument wins even when the box holds a full path: "c:\other\notes.rtf" contributes
// only "notes.rtf", with either slash as separator. A folder that already ends in a separator gets
// no second one. A box without a file name gives an empty result instead of a bare folder.
TEST(SaveAsRules, TargetNameFromFolderBoxAndType) {
    struct Case { const char* folder; const char* box; int type; const char* expected; } cases[] = {
        {"/home/u/texts", "notes", kTypeRtf, "/home/u/texts/notes.rtf"},
        {"/home/u/texts", "notes.txt", kTypeRtf, "/home/u/texts/notes.txt"},     // own extension kept
        {"/home/u/texts", "notes", kTypeAllFiles, "/home/u/texts/notes"},
        {"/home/u/texts", "notes", -1, "/home/u/texts/notes"},                   // no type chosen
        {"/home/u/texts", "/home/u/other/notes.rtf", kTypeTxt, "/home/u/texts/notes.rtf"},
        {"/home/u/texts", "c:\\other\\notes.rtf", kTypeTxt, "/home/u/texts/notes.rtf"},
        {"/", "notes", kTypeRtf, "/notes.rtf"},
        {"d:\\", "notes", kTypeRtf, "d:\\notes.rtf"},
        {"Z:\\", "notes", kTypeHtm, "Z:\\notes.htm"},
        {"/home/u/texts", "", kTypeRtf, ""},                                     // nothing typed
        {"/home/u/texts", "sub/", kTypeRtf, ""},                                 // a folder only
        {"/home/u/texts", "c:\\sub\\", kTypeRtf, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetFileName(QString::fromUtf8(c.folder), QString::fromUtf8(c.box), c.type), QString::fromUtf8(c.expected))
            << c.folder << " | " << c.box;
}

// The folder part must survive the swap: "dir.txt/notes.txt" with type 4 becomes
// "dir.txt/notes.ini".
TEST(SaveAsRules, TypeChangeSwapsTheExtension) {
    struct Case { const char* box; int type; const char* expected; } cases[] = {
        {"notes.txt", kTypeRtf, "notes.rtf"},
        {"notes", kTypeRtf, "notes.rtf"},
        {"notes.txt", kTypeAllFiles, "notes"},
        {"a.txt.bak.txt", kTypeHtm, "a.htm"},    // cut from the first occurrence of the extension
        {"dir.txt/notes.txt", 4, "dir.txt/notes.ini"},
        {"", kTypeRtf, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameAfterTypeChange(QString::fromUtf8(c.box), TypeExtension(c.type)), QString::fromUtf8(c.expected)) << c.box;
}

// An HTML extension, in either letter case, overrides a text pane, while "notes.log" stays plain
// text. An empty pane preselects nothing, even for a name ending in .rtf.
TEST(SaveAsRules, PreselectionFromTheFormatPane) {
    struct Case { const char* pane; const char* name; int type; int encoding; } cases[] = {
        {"TxT-(Uni)", "a.txt", kTypeTxt, kEncodingUnicode},
        {"TxT", "page.HTML", kTypeHtm, -1},
        {"TxT", "page.htm", kTypeHtm, -1},
        {"TxT", "notes.log", kTypeTxt, -1},
        {"RTF", "a.rtf", kTypeRtf, -1},
        {"", "a.rtf", -1, -1},
    };
    for (const auto& c : cases) {
        const Preselection p = PreselectFor(QString::fromUtf8(c.pane), QString::fromUtf8(c.name));
        EXPECT_EQ(p.type, c.type) << c.pane << c.name;
        EXPECT_EQ(p.encoding, c.encoding) << c.pane << c.name;
    }
}

TEST(SaveAsRules, EncodingChoiceAndWhatSaveHandsBack) {
    // Begins at -1 so that the state before a choice is covered too.
    for (int type = -1; type < kTypeCount; ++type)
        EXPECT_EQ(EncodingChoosable(type), type >= 0 && type != kTypeRtf && type != kTypeDoc) << type;
    EXPECT_EQ(EncodingFor(kEncodingAnsi).saveAsEncoding, 0);
    EXPECT_EQ(EncodingFor(kEncodingAnsi).saveAsUnicode, 0);
    // Unicode travels in its own flag, with -1 as the encoding number.
    EXPECT_EQ(EncodingFor(kEncodingUnicode).saveAsEncoding, -1);
    EXPECT_EQ(EncodingFor(kEncodingUnicode).saveAsUnicode, 1);
    EXPECT_EQ(EncodingFor(kEncodingUtf8).saveAsEncoding, 2);
    EXPECT_EQ(EncodingFor(kEncodingUtf8).saveAsUnicode, 0);
    EXPECT_EQ(FilterFor(QString()), QStringLiteral("*"));
    EXPECT_EQ(FilterFor(QStringLiteral(".lng")), QStringLiteral("*.lng"));
}
