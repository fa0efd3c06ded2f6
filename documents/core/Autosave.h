#pragma once
// The autosave countdown: a tick counter (the tag of the countdown timer) that reaches its
// maximum of 3838 ticks per minute of the period and then asks for a save.
#include <QString>

namespace documents {

inline constexpr int kAutosaveTicksPerMinute = 3838;
// The countdown timer's interval: 3838 ticks make one minute.
inline constexpr int kAutosaveTickMs = (60000 + kAutosaveTicksPerMinute / 2) / kAutosaveTicksPerMinute;

struct AutosaveTick {
    bool stopCountdown = false;  // autosave is off: the countdown timer stops itself
    bool barVisible = false;
    int barMaximum = 100;
    int barPosition = 0;
    bool saveDue = false;        // the period is over: the save runs now
};

// One tick. tag: ticks since the last save or reset (other roads set it to 0); maximum:
// the bar's maximum, kept between ticks. minutes: the period (1..10, other values keep the
// maximum); running: autosave is on; hideBar: the option that keeps the bar hidden.
AutosaveTick TickAutosave(int& tag, int& maximum, int minutes, bool running, bool hideBar);

// The tick saves only a named, modified document: the caption differs from the untitled
// caption (the untitled name followed by " - Orvik.1").
bool AutosaveSaves(const QString& windowCaption, const QString& untitledName, bool modified);

} // namespace documents
