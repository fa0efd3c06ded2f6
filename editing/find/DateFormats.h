#pragma once
// Date and time texts in the system's formats and in the patterns of the date-and-time window.
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace findtools {

// Pattern letters, case-insensitive: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, m mm right
// after an hour (minutes), s ss; "/" and ":" are the locale's date and time separators.
QString FormatDateTime(const QString& pattern, const QDateTime& when, const QLocale& locale = QLocale());
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale());
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale());
// The nine entries of the date-and-time window.
QStringList DateTimeEntries(const QDateTime& now, const QLocale& locale = QLocale());

} // namespace findtools
