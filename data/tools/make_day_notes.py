#!/usr/bin/env python3
"""Generates the day-note files of the calendar into data/program/.

Each file is an INI file in Windows-1251 with CR LF: section "NoDay" with the text shown for
a day without a note, and twelve month sections named in English holding one key "DD.MM."
for every day of a leap year (an empty value is a day without a note).

Run from anywhere: python3 data/tools/make_day_notes.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.normpath(os.path.join(HERE, "..", "program"))

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
LEAP_MONTH_DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]

RUSSIAN = {
    "NoDay": "Нет сведений об этом дне",
    (1, 1): "Новый год",
    (7, 1): "Рождество Христово",
    (25, 1): "Татьянин день, День российского студенчества",
    (14, 2): "День святого Валентина",
    (21, 2): "Международный день родного языка",
    (23, 2): "День защитника Отечества",
    (29, 2): "Високосный день: бывает раз в четыре года",
    (8, 3): "Международный женский день",
    (1, 4): "День смеха",
    (12, 4): "День космонавтики: 12 апреля 1961 года Ю. А. Гагарин совершил первый полёт человека в космос",
    (22, 4): "Международный день Земли",
    (1, 5): "Праздник Весны и Труда",
    (9, 5): "День Победы",
    (24, 5): "День славянской письменности и культуры",
    (1, 6): "Международный день защиты детей",
    (6, 6): "День русского языка, день рождения А. С. Пушкина (1799)",
    (12, 6): "День России",
    (22, 6): "День памяти и скорби",
    (1, 9): "День знаний",
    (5, 10): "День учителя",
    (4, 11): "День народного единства",
    (12, 12): "День Конституции Российской Федерации",
    (31, 12): "Канун Нового года",
}

ENGLISH = {
    "NoDay": "No notes for this day",
    (1, 1): "New Year's Day",
    (27, 1): "International Holocaust Remembrance Day",
    (14, 2): "Saint Valentine's Day",
    (21, 2): "International Mother Language Day",
    (29, 2): "Leap day: it comes once in four years",
    (8, 3): "International Women's Day",
    (17, 3): "Saint Patrick's Day",
    (1, 4): "April Fools' Day",
    (12, 4): "International Day of Human Space Flight: Yuri Gagarin flew into space on 12 April 1961",
    (22, 4): "Earth Day",
    (23, 4): "World Book Day; Saint George's Day",
    (1, 5): "International Workers' Day",
    (9, 5): "Europe Day",
    (5, 6): "World Environment Day",
    (21, 9): "International Day of Peace",
    (5, 10): "World Teachers' Day",
    (24, 10): "United Nations Day",
    (31, 10): "Halloween",
    (11, 11): "Armistice Day",
    (10, 12): "Human Rights Day",
    (24, 12): "Christmas Eve",
    (25, 12): "Christmas Day",
    (26, 12): "Boxing Day",
    (31, 12): "New Year's Eve",
}

FILES = {
    "KalendarDay_Russian.ini": RUSSIAN,
    "KalendarDay_English.ini": ENGLISH,
}


def day_note_lines(notes):
    lines = ["[NoDay]", "NoDay=" + notes["NoDay"], ""]
    for month, (name, days) in enumerate(zip(MONTHS, LEAP_MONTH_DAYS), 1):
        lines.append(f"[{name}]")
        for day in range(1, days + 1):
            lines.append(f"{day:02d}.{month:02d}.={notes.get((day, month), '')}")
        lines.append("")
    for key in notes:
        if key != "NoDay":
            day, month = key
            assert 1 <= month <= 12 and 1 <= day <= LEAP_MONTH_DAYS[month - 1], key
    return lines


def main():
    for name, notes in FILES.items():
        data = "\r\n".join(day_note_lines(notes)).encode("cp1251")
        with open(os.path.join(PROGRAM, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
