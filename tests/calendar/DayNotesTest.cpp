/*
 * Checks the path of a day note from an INI file on disk to the text and colour shown for a date.
 * Helpers write a Windows-1251 note file into the program folder, and ReadDayNotes turns it into a
 * table with one entry for each day of a leap year. A date text is then matched against three
 * accepted years to find its entry, and ResolveDisplay decides what the note box shows. The tests
 * follow the same order and end with the line count and centring arithmetic. A file has to be
 * written before it is read, as the table is a snapshot.
 */
#include "TestEnvironment.h"
#include "calendar/DayNotes.h"
#include "text/Cp1251.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace calendar;

namespace {

// A day-note file: every day's note names its own key unless `notes` says otherwise.
QByteArray noteFile(const QString& noDay, const std::map<QString, QString>& overrides = {}, const QString& extra = {}) {
    // Overrides are looked up by day key, such as "01.01.", and written raw, so quotes and padding
    // reach the reader untouched. February gets 29 days, which gives the file a line for each
    // table entry.
    QString text = QStringLiteral("[NoDay]\r\nNoDay=") + noDay + QStringLiteral("\r\n");
    for (int month = 1; month <= 12; ++month) {
        text += QStringLiteral("[%1]\r\n").arg(QString::fromLatin1(kMonthSections[month - 1]));
        for (int day = 1; day <= DaysInLeapMonth(month); ++day) {
            const QString key = DayKey(day, month);
            const auto it = overrides.find(key);
            text += key + '=' + (it != overrides.end() ? it->second : QStringLiteral("note ") + key) + QStringLiteral("\r\n");
        }
    }
    return text::ToCp1251(text + extra);
}

// Writes under one fixed name, so a later call replaces the earlier file, and returns the path in
// the form that ReadDayNotes expects.
QString writeNotes(const QByteArray& bytes) {
    testsupport::WriteProgramFile(QStringLiteral("Notes.ini"), bytes);
    return DayNoteFilePath(QStringLiteral("Notes.ini"));
}

} // namespace

// The index counts from 0 through a leap year, so 1 March is 31 + 29 = 60 and 31 December is 365.
// A day that the month lacks, or a month outside 1 to 12, gives -1, which callers must not use as
// an index.
TEST(DayCalendar, KeysAndEntriesFollowTheLeapYear) {
    struct Case { int day, month, index; const char* key; } cases[] = {
        {1, 1, 0, "01.01."},   {31, 1, 30, "31.01."},  {1, 2, 31, "01.02."},   {29, 2, 59, "29.02."},
        {1, 3, 60, "01.03."},  {30, 4, 120, "30.04."}, {31, 12, 365, "31.12."}, {9, 10, 282, "09.10."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayIndex(c.day, c.month), c.index) << c.key;
        EXPECT_EQ(DayKey(c.day, c.month), QString::fromLatin1(c.key));
    }
    for (auto [day, month] : {std::pair{30, 2}, {31, 4}, {0, 1}, {32, 1}, {1, 0}, {1, 13}}) EXPECT_EQ(DayIndex(day, month), -1);
    int total = 0;
    for (int m = 1; m <= 12; ++m) total += DaysInLeapMonth(m);
    EXPECT_EQ(total, kDayCount);
    EXPECT_EQ(DateText(8, 3, 2009, QStringLiteral(".")), QStringLiteral("08.03.2009"));
    EXPECT_EQ(DateText(QDate(2009, 3, 8), QString()), QStringLiteral("08032009"));
}

// Because each note contains its own key, an entry filled from the wrong day shows up as a
// mismatch.
TEST(DayNoteFile, EveryDayIsReadIntoItsOwnEntry) {
    const DayNoteTable table = ReadDayNotes(writeNotes(noteFile(QStringLiteral("Нет сведений"))));
    EXPECT_EQ(table.NoDayText, QStringLiteral("Нет сведений"));
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInLeapMonth(month); ++day)
            ASSERT_EQ(table.DayNotes[DayIndex(day, month)], QStringLiteral("note ") + DayKey(day, month));
}

// Values are trimmed and one pair of quotes is removed, with the blanks inside the quotes kept.
// Longer values are cut, so 3000 characters come back as 2047.
TEST(DayNoteFile, ValuesAsTheProfileReaderGivesThem) {
    const QString path = writeNotes(noteFile(QStringLiteral("none"),
                                             {{QStringLiteral("01.01."), QStringLiteral("   ")},
                                              {QStringLiteral("02.01."), QStringLiteral("\"  quoted  \"")},
                                              {QStringLiteral("03.01."), QStringLiteral("  padded  ")},
                                              {QStringLiteral("04.01."), QString(3000, 'x')}}));
    const DayNoteTable table = ReadDayNotes(path);
    EXPECT_EQ(table.DayNotes[0], QString());  // spaces only read as empty
    EXPECT_EQ(table.DayNotes[1], QStringLiteral("  quoted  "));
    EXPECT_EQ(table.DayNotes[2], QStringLiteral("padded"));
    EXPECT_EQ(table.DayNotes[3].size(), 2047);
}

TEST(DayNoteFile, KeyInAnotherMonthsSectionIsNotFound) {
    // 15.03. sits in April instead of March.
    QString text = QStringLiteral("[NoDay]\r\nNoDay=none\r\n[March]\r\n14.03.=Pi day\r\n[April]\r\n15.03.=Ides of March\r\n01.04.=Fools\r\n");
    // Each key is looked up only in its own month's section, so the misplaced line is ignored
    // without disturbing its neighbours.
    const DayNoteTable table = ReadDayNotes(writeNotes(text::ToCp1251(text)));
    EXPECT_EQ(table.DayNotes[DayIndex(14, 3)], QStringLiteral("Pi day"));
    EXPECT_EQ(table.DayNotes[DayIndex(15, 3)], QString());
    EXPECT_EQ(table.DayNotes[DayIndex(1, 4)], QStringLiteral("Fools"));
}

// A missing name, file or section is not an error but reads as empty text. Without [NoDay] only
// that one text is lost, and the day notes are still read.
TEST(DayNoteFile, MissingFileNameOrSectionGivesEmptyTexts) {
    for (const QString& path : {QString(), DayNoteFilePath(QStringLiteral("absent.ini")), DayNoteFilePath(QString())}) {
        const DayNoteTable table = ReadDayNotes(path);
        EXPECT_TRUE(table.NoDayText.isEmpty());
        for (const QString& note : table.DayNotes) EXPECT_TRUE(note.isEmpty());
    }
    const DayNoteTable noNoDay = ReadDayNotes(writeNotes(text::ToCp1251(QStringLiteral("[January]\r\n01.01.=New year\r\n"))));
    EXPECT_TRUE(noNoDay.NoDayText.isEmpty());
    EXPECT_EQ(noNoDay.DayNotes[0], QStringLiteral("New year"));
}

TEST(DayNoteFile, WindowsStyleRelativeNameIsFoundInTheProgramFolder) {
    // The stored name differs from the requested one in case and slash direction, so the lookup
    // has to handle both on a file system that is strict about them.
    testsupport::WriteProgramFile(QStringLiteral("Language/Days.ini"), "[NoDay]\r\nNoDay=x\r\n");
    EXPECT_EQ(ReadDayNotes(DayNoteFilePath(QStringLiteral("language\\DAYS.ini"))).NoDayText, QStringLiteral("x"));
}

// A date matches when its year is among the three accepted ones. 29.02.2012 fails under the limit
// (2008, 2009, 2010) but matches once the limit is lifted, because the third year then becomes
// 2012. The empty separator is included because the date text is then only digits, such as
// 29022012.
TEST(Lookup, YearsThatQualify) {
    struct Case { QDate date; bool lifted; bool matches; } cases[] = {
        {QDate(2008, 2, 29), false, true}, {QDate(2008, 2, 29), true, true},   {QDate(2012, 2, 29), true, true},
        {QDate(2012, 2, 29), false, false}, {QDate(2009, 12, 31), false, true}, {QDate(2010, 1, 1), false, true},
        {QDate(2011, 3, 15), false, false}, {QDate(2011, 3, 15), true, true},   {QDate(1999, 7, 4), true, true},
        {QDate(2007, 12, 31), false, false},
    };
    for (const QString& separator : {QStringLiteral("."), QStringLiteral("/"), QStringLiteral("-"), QString()}) {
        for (const auto& c : cases) {
            const auto entry = MatchDayEntry(DateText(c.date, separator), separator, NoteYearsFor(c.date, c.lifted));
            ASSERT_EQ(entry.has_value(), c.matches) << c.date.toString().toStdString() << " sep '" << separator.toStdString() << "'";
            if (entry) {
                EXPECT_EQ(*entry, DayIndex(c.date.day(), c.date.month()));
            }
        }
    }
}

TEST(Lookup, EveryDayOfALeapYearFindsItsOwnEntry) {
    for (QDate d(2008, 1, 1); d.year() == 2008; d = d.addDays(1)) {
        const auto entry = MatchDayEntry(DateText(d, QStringLiteral(".")), QStringLiteral("."), NoteYearsFor(d, false));
        ASSERT_TRUE(entry.has_value()) << d.toString().toStdString();
        // The day of the year can be compared directly because 2008 is itself a leap year. In a
        // common year the two would differ by one from March on.
        ASSERT_EQ(*entry, d.dayOfYear() - 1);
    }
}

TEST(Lookup, NoteYearsAndTheThirdYear) {
    EXPECT_EQ(NoteYearsFor(QDate(2023, 5, 1), true), (NoteYearArray{"2008", "2009", "2023"}));
    EXPECT_EQ(NoteYearsFor(QDate(2023, 5, 1), false), (NoteYearArray{"2008", "2009", "2010"}));
}

TEST(Display, ColourTextAndCopyCommand) {
    const QString noDay = QStringLiteral("No notes");
    struct Case { QString box; QString noDay; QString text; QColor color; bool copy; } cases[] = {
        {QStringLiteral("Holiday"), noDay, QStringLiteral("Holiday"), kNoteColor, true},
        {QString(), noDay, noDay, kNoNoteColor, false},     // the day has no note
        {noDay, noDay, noDay, kNoteColor, false},           // nothing matched: the no-day text stays, in red
        {QString(), QString(), QString(), kNoNoteColor, false},
        {QStringLiteral("Holiday"), QString(), QStringLiteral("Holiday"), kNoteColor, true},
    };
    // The box text passed in is what a lookup left there. Empty text means a day without a note
    // and gives the grey no-day text, while text equal to the no-day text stays red. Copying is
    // enabled only for a real note.
    for (const auto& c : cases) {
        const NoteDisplay d = ResolveDisplay(c.box, c.noDay);
        EXPECT_EQ(d.Text, c.text) << c.box.toStdString();
        EXPECT_EQ(d.Color, c.color) << c.box.toStdString();
        EXPECT_EQ(d.CopyEnabled, c.copy) << c.box.toStdString();
    }
    // Packs the colour with red in the lowest byte: 166 in each channel gives 166 + 166 * 256 +
    // 166 * 65536 = 10921638.
    EXPECT_EQ(kNoNoteColor.red() | kNoNoteColor.green() << 8 | kNoNoteColor.blue() << 16, 10921638);
}

TEST(Display, WrappedLinesDecideTheScrollBar) {
    QFont font(QStringLiteral("Arial"));
    // A pixel size keeps the result independent of the screen's resolution. Exact counts for the
    // long text would depend on the installed font, so only the threshold and the effect of a
    // narrower box are compared.
    font.setPixelSize(12);
    EXPECT_EQ(WrappedLineCount(QStringLiteral("short"), font, 400), 1);
    const QString longText = QStringLiteral("word ").repeated(200);
    EXPECT_GE(WrappedLineCount(longText, font, 400), kScrollBarLines);
    EXPECT_GT(WrappedLineCount(longText, font, 100), WrappedLineCount(longText, font, 400));
}

// 217 - 250 is -33, half of which is -16.5, and this rounds to -17. Plain integer division would
// give -16, and 1 instead of 2 for the pair 10 and 7.
TEST(Centring, HalfTheDifferenceWithHalvesAwayFromZero) {
    struct Case { int frame, child, left; } cases[] = {
        {217, 191, 13}, {217, 217, 0}, {217, 250, -17}, {217, 252, -18}, {10, 7, 2}, {7, 10, -2}, {217, 216, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CentredLeft(c.frame, c.child), c.left) << c.frame << " " << c.child;
}
