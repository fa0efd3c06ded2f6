#pragma once
// The day-note file of the interface language and the choice of the note for a date.
// No window here: the calendar window passes in what it holds and shows what comes back.
#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <optional>

class QFont;

namespace calendar {

inline constexpr int kDayCount = 366;  // the days of a leap year
using DayNoteArray = std::array<QString, kDayCount>;
using NoteYearArray = std::array<QString, 3>;

// The month sections carry English names whatever the language of the notes.
extern const std::array<const char*, 12> kMonthSections;

// Days of the month (1..12) in a leap year; 0 for another number.
int DaysInLeapMonth(int month);
// Entry of the day in calendar order of a leap year (1 January 0, 29 February 59,
// 31 December 365); -1 when the day does not exist in a leap year.
int DayIndex(int day, int month);
// "DD.MM." as the file names a day.
QString DayKey(int day, int month);
// "dd" + separator + "MM" + separator + "yyyy".
QString DateText(int day, int month, int year, const QString& separator);
QString DateText(const QDate& date, const QString& separator);

struct DayNoteTable {
    QString NoDayText;
    DayNoteArray DayNotes;
};

// Program folder followed by the file name from the language file; an empty name gives an
// empty path, from which nothing is read.
QString DayNoteFilePath(const QString& fileName);
// Reads the no-day text and every day's note; a missing file or key reads as empty.
DayNoteTable ReadDayNotes(const QString& path);

// The three years whose dates get their note: "2008", "2009" and the third year, which is
// the selected year while the year limit is lifted and "2010" otherwise.
NoteYearArray NoteYearsFor(const QDate& selected, bool yearLimitLifted);

// The entry of the day whose date text, in one of the note years, equals the selected
// date text; nothing when none does.
std::optional<int> MatchDayEntry(const QString& selectedDateText, const QString& separator, const NoteYearArray& years);

// What the note box shows after a lookup. boxText is the box's text once the lookup ran.
struct NoteDisplay {
    QString Text;
    QColor Color;
    bool CopyEnabled = false;
};
inline const QColor kNoNoteColor = QColor(166, 166, 166);
inline const QColor kNoteColor = QColor(255, 0, 0);
NoteDisplay ResolveDisplay(const QString& boxText, const QString& noDayText);

// Lines of the text once wrapped to the given width in the given font.
int WrappedLineCount(const QString& text, const QFont& font, int width);
// The box gets a vertical scroll bar from this many wrapped lines on.
inline constexpr int kScrollBarLines = 4;

// Left edge of a child centred in its frame: half the difference, halves away from zero.
int CentredLeft(int frameWidth, int childWidth);

} // namespace calendar
