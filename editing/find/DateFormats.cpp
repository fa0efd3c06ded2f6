/*
 * Turns a date and time into text, using a small pattern language of its own with locale names and
 * separators. A pattern is read as runs of one repeated letter, ignoring case, and the length of a
 * run picks the form. Because case does not matter, the meaning of m depends on whether an hour
 * came before it. DateTimeEntries runs eight fixed patterns through this and adds a ninth entry
 * made with Qt's own formatting.
 */
#include "DateFormats.h"

namespace findtools {

namespace {

// Takes the first character that is no letter, space or quote: "dd.MM.yyyy" gives a dot. The
// fallback is used when the format has none.
QChar separatorIn(const QString& format, QChar fallback) {
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) return c;
    return fallback;
}

// Pads to two places, so 7 becomes "07"; longer numbers are not cut.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& when, const QLocale& locale) {
    const QDate date = when.date();
    const QTime time = when.time();
    const QChar dateSep = separatorIn(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar timeSep = separatorIn(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    QString out;
    bool afterHour = false;  // m right after an hour means minutes
    // The step is at the end of the body, where i moves past the whole run of n characters.
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
        if (c == QLatin1Char('d')) {
            out += n == 1 ? QString::number(date.day())
                 : n == 2 ? twoDigits(date.day())
                 : n == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                          : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            // With "HH:MM:SS" at 13:05:09, MM follows the hour and gives 05; in "dd/MM/yyyy" it is
            // the month. Three or more letters give a month name even after an hour.
            if (afterHour && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else
                out += n == 1 ? QString::number(date.month())
                     : n == 2 ? twoDigits(date.month())
                     : n == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                              : locale.monthName(date.month(), QLocale::LongFormat);
            afterHour = false;
        } else if (c == QLatin1Char('y')) {
            // One or two letters give the last two digits, so 2005 becomes "05"; longer runs give
            // the full year.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            // Hours are on the 24-hour clock.
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            afterHour = true;
        } else if (c == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            afterHour = false;
        } else {
            // Other characters leave afterHour alone, which lets the minutes be recognised across
            // the colon. They are copied from the pattern itself, since c is already in lower
            // case.
            for (int k = 0; k < n; ++k)
                out += c == QLatin1Char('/') ? dateSep : c == QLatin1Char(':') ? timeSep : pattern[i + k];
        }
        i += n;
    }
    return out;
}

QString LongTimeText(const QTime& time, const QLocale& locale) {
    // The system's long time format without a time zone.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removing the zone letters can leave a space at the end, as in "HH:mm:ss t", which trimmed
    // then drops.
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QString ShortDateText(const QDate& date, const QLocale& locale) {
    return date.toString(locale.dateFormat(QLocale::ShortFormat));
}

QStringList DateTimeEntries(const QDateTime& now, const QLocale& locale) {
    QStringList entries;
    // For 5 March 2024 with a slash as separator the first three give 05/03/2024, 05/03/24 and
    // 05/3/24. All entries use the same moment, so they agree with each other.
    for (const char* pattern : {"dd/MM/yyyy", "dd/MM/yy", "dd/M/yy", "d mmmm yyyy", "dd mmm. yyyy",
                                "dddd, mmmm d, yyyy", "HH:MM:SS", "HH:MM"})
        entries << FormatDateTime(QString::fromLatin1(pattern), now, locale);
    entries << LongTimeText(now.time(), locale) + QLatin1Char(' ') + ShortDateText(now.date(), locale);
    return entries;
}

} // namespace findtools
