/*
 * Advances the autosave countdown by one tick and decides separately whether a due save applies to
 * the document.
 */
#include "Autosave.h"

namespace documents {

AutosaveTick TickAutosave(int& tag, int& maximum, int minutes, bool running, bool hideBar) {
    AutosaveTick t;
    if (minutes >= 1 && minutes <= 10) maximum = kAutosaveTicksPerMinute * minutes;
    ++tag;
    t.barPosition = tag;
    if (!running) {
        t.stopCountdown = true;
        t.barVisible = false;
        t.barPosition = 0;
    } else {
        t.barVisible = !hideBar;
    }
    // A tag beyond the maximum, as after the period was shortened from 10 minutes to 1, restarts
    // from 0 with no save due.
    if (tag > maximum) tag = 0;
    if (tag == maximum) {
        t.saveDue = true;
        t.barPosition = 0;
        tag = 0;
    }
    if (!running) tag = 0;
    t.barMaximum = maximum;
    return t;
}

bool AutosaveSaves(const QString& windowCaption, const QString& untitledName, bool modified) {
    return windowCaption != untitledName + QStringLiteral(" - Orvik.1") && modified;
}

} // namespace documents
