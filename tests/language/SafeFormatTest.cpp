/*
 * Checks that a pattern is filled only when its placeholders match the caller's arguments in kind,
 * order, number and width. On a mismatch the whole pattern comes back unchanged, so a wrong
 * translation cannot misread an argument. A table drives the cases, and a separate test covers
 * Cyrillic text around the placeholder.
 */
#include "main/language/SafeFormat.h"

#include <gtest/gtest.h>

using language::FormatArg;
using language::SafeFormat;

namespace {

TEST(SafeFormat, FillsOnlyTheNamedPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // Width 3 turns 5 into two spaces and "5", while 1234 is wider and stays whole. Inserted text
    // is not scanned again, so the "%d" inside the file name survives.
    const Case cases[] = {
        {"Replace an existing file %s?", {FormatArg::Text("C:\\a %d.txt")}, "Replace an existing file C:\\a %d.txt?"},
        {"Line:%3d  Quantity:%3d", {FormatArg::Number(5, 3), FormatArg::Number(1234, 3)}, "Line:  5  Quantity:1234"},
        {"Line:%3d  Quantity:%3d", {FormatArg::Number(-7, 3), FormatArg::Number(12, 3)}, "Line: -7  Quantity: 12"},
        {"100%% of %s", {FormatArg::Text("x")}, "100% of x"},
        {"50% off %s", {FormatArg::Text("x")}, "50% off x"},  // a '%' that starts no placeholder
        {"no placeholder", {FormatArg::Text("x")}, "no placeholder"},
        {"ends with %", {FormatArg::Text("x")}, "ends with %"},
        // Anything but what the caller names leaves the text as it stands.
        {"File %d", {FormatArg::Text("x")}, "File %d"},
        {"File %s%s", {FormatArg::Text("x")}, "File %s%s"},
        {"File %n", {FormatArg::Text("x")}, "File %n"},
        {"File %x %s", {FormatArg::Text("x")}, "File %x %s"},
        {"File %0:s", {FormatArg::Text("x")}, "File %0:s"},
        {"File %-20s", {FormatArg::Text("x")}, "File %-20s"},
        {"Line:%d", {FormatArg::Number(5, 3)}, "Line:%d"},
        {"%s then %3d", {FormatArg::Number(5, 3), FormatArg::Text("x")}, "%s then %3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        QString out;
        // The arguments are written out for each count, so a row with another number of them needs
        // its own case, or out stays empty.
        switch (c.args.size()) {
        case 1: out = SafeFormat(QString::fromUtf8(c.pattern), {c.args[0]}); break;
        case 2: out = SafeFormat(QString::fromUtf8(c.pattern), {c.args[0], c.args[1]}); break;
        }
        EXPECT_EQ(out, QString::fromUtf8(c.expected));
    }
}

TEST(SafeFormat, CyrillicTextAroundThePlaceholder) {
    EXPECT_EQ(SafeFormat(QString::fromUtf8("Сохранить изменения в файле %s?"), {FormatArg::Text(QStringLiteral("a.txt"))}),
              QString::fromUtf8("Сохранить изменения в файле a.txt?"));
}

} // namespace
