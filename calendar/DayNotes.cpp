/*
 * Turns a date into the text and colour of its day note. ReadDayNotes fills a table in the
 * calendar order of a leap year, MatchDayEntry finds an entry in it by comparing date texts, and
 * ResolveDisplay decides what the box shows. Both walk the months and days in the same order, and
 * an entry found by one is right for the other only while that holds. Nothing is remembered
 * between calls; the caller keeps the table.
 */
#include "DayNotes.h"

#include "win/IniFile.h"
#include "win/Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace calendar {

const std::array<const char*, 12> kMonthSections = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};

namespace {
constexpr std::array<int, 12> kLeapMonthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

int DaysInLeapMonth(int month) { return month >= 1 && month <= 12 ? kLeapMonthDays[month - 1] : 0; }

// DaysInLeapMonth gives 0 for a bad month, so the first test also keeps the loop inside the month
// table. 1 March is 0 + 31 + 29 = 60.
int DayIndex(int day, int month) {
    if (day < 1 || day > DaysInLeapMonth(month)) return -1;
    int index = day - 1;
    for (int m = 1; m < month; ++m) index += kLeapMonthDays[m - 1];
    return index;
}

QString DayKey(int day, int month) { return twoDigits(day) + '.' + twoDigits(month) + '.'; }

QString DateText(int day, int month, int year, const QString& separator) {
    return twoDigits(day) + separator + twoDigits(month) + separator + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

QString DateText(const QDate& date, const QString& separator) {
    return DateText(date.day(), date.month(), date.year(), separator);
}

QString DayNoteFilePath(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    const QString native = win::NativePath(fileName);
    // The name is appended to the program folder, as the language file gives it.
    if (QDir::isAbsolutePath(native)) return win::ProgramFolder() + native;
    return win::ResolveProgramPath(fileName);
}

DayNoteTable ReadDayNotes(const QString& path) {
    DayNoteTable table;
    if (path.isEmpty()) return table;
    const win::TIniFile ini(path);
    table.NoDayText = ini.ReadString(QStringLiteral("NoDay"), QStringLiteral("NoDay"), QString());
    // Runs in step with DayIndex; the twelve months add up to 366 and fill DayNotes exactly.
    int index = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString section = QString::fromLatin1(kMonthSections[month - 1]);
        for (int day = 1; day <= DaysInLeapMonth(month); ++day)
            table.DayNotes[index++] = ini.ReadString(section, DayKey(day, month), QString());
    }
    return table;
}

NoteYearArray NoteYearsFor(const QDate& selected, bool yearLimitLifted) {
    // Padded to four digits like the year in DateText, or the comparison in MatchDayEntry would
    // miss.
    const QString third = yearLimitLifted ? QStringLiteral("%1").arg(selected.year(), 4, 10, QLatin1Char('0')) : QStringLiteral("2010");
    return {QStringLiteral("2008"), QStringLiteral("2009"), third};
}

std::optional<int> MatchDayEntry(const QString& selectedDateText, const QString& separator, const NoteYearArray& years) {
    // Every day and year is compared; the texts have fixed widths, so at most one day matches.
    std::optional<int> match;
    // Counts each day, matched or not: 01.03.2009 is reached after 31 + 29 days and gives 60. A
    // third year equal to 2008 or 2009 only sets the same index twice.
    int index = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= DaysInLeapMonth(month); ++day, ++index) {
            const QString dayMonth = twoDigits(day) + separator + twoDigits(month) + separator;
            for (const QString& year : {years[1], years[2], years[0]})
                if (dayMonth + year == selectedDateText) match = index;
        }
    }
    return match;
}

NoteDisplay ResolveDisplay(const QString& boxText, const QString& noDayText) {
    NoteDisplay d;
    if (boxText.isEmpty()) {
        d.Text = noDayText;
        d.Color = kNoNoteColor;
    } else {
        d.Text = boxText;
        d.Color = kNoteColor;
    }
    // Decided by the text and not by the branch, so a box still holding the no-day text leaves
    // copying off too.
    d.CopyEnabled = d.Text != noDayText;
    return d;
}

int WrappedLineCount(const QString& text, const QFont& font, int width) {
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    // With no document margin the whole width holds text, so the caller takes its own margins off
    // first.
    doc.setTextWidth(width);
    doc.documentLayout()->documentSize();  // lays the text out
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (const QTextLayout* layout = b.layout()) lines += layout->lineCount();
    return lines;
}

int CentredLeft(int frameWidth, int childWidth) {
    // 217 and 200 give 8.5 and so 9; a child wider than its frame gets a negative left edge.
    return static_cast<int>(std::lround((frameWidth - childWidth) / 2.0));
}

} // namespace calendar
