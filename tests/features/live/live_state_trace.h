/*
 * Builds the trace lines the live tests compare: each published LiveScreenState becomes one line
 * naming only the fields that differ from the record before it. Changed fields appear in a fixed
 * order: flags, then tempo, position, accent, events, song, message, timers and error. That order
 * makes expected traces readable and exact.
 */
#pragma once

#include "features/live/live_screen_state.h"

#include <QStringList>

namespace orvanta::testing {

// One trace line for a published record: what changed against the record before it.
//   +playing -starting +transitioning +waiting   flags turned on (+) or off (-)
//   120bpm 4/4  x2 (pulses per beat)  at 3[-1] 2.1 (bar, label, beat.pulse)  accent high
//   events [current rows] > [next rows]  song 'A' 1/2  msg 'Count-in: 2 bars'  int 10  max 30  error '...'
inline QString stateChanges(const LiveScreenState& a, const LiveScreenState& b) {
    QStringList parts;
    // A flag is written only when it changed, with + when it turned on and - when it turned off.
    const auto flag = [&](const char* name, bool before, bool after) {
        if (before != after) parts << QString(after ? "+" : "-") + name;
    };
    // An empty optional prints as "-", so a cleared message appears as "msg -".
    const auto text = [](const std::optional<QString>& value) { return value ? "'" + *value + "'" : QString("-"); };
    const auto number = [](const std::optional<int>& value) { return value ? QString::number(*value) : QString("-"); };
    const auto rows = [](const LiveEventList& events) {
        QStringList texts;
        // The bar label prefix is added only when the event has one.
        for (const auto& event : events.items()) texts << (barLabelOf(event) ? *barLabelOf(event) + ": " : "") + describe(event);
        return "[" + texts.join(", ") + "]";
    };
    flag("playing", a.isPlaying, b.isPlaying);
    flag("starting", a.isStarting, b.isStarting);
    flag("transitioning", a.isTransitioning, b.isTransitioning);
    flag("waiting", a.isWaitingForManualAdvance, b.isWaitingForManualAdvance);
    // Tempo and metre print together when any one changes, so a new song shows "60bpm 2/4" even if
    // only the tempo differs.
    if (a.bpm != b.bpm || a.beatsPerBar != b.beatsPerBar || a.beatUnit != b.beatUnit)
        parts << QString("%1bpm %2/%3").arg(b.bpm).arg(b.beatsPerBar).arg(b.beatUnit);
    if (a.pulseCount != b.pulseCount) parts << QString("x%1").arg(b.pulseCount);
    // Bar, label, beat and pulse print as one group. A missing label prints as empty brackets, as
    // in "at 1[] 2.1" on the end lines.
    if (a.barIndex != b.barIndex || a.barLabel != b.barLabel || a.beatIndex != b.beatIndex || a.pulseIndex != b.pulseIndex)
        parts << QString("at %1[%2] %3.%4").arg(b.barIndex).arg(b.barLabel.value_or("")).arg(b.beatIndex).arg(b.pulseIndex);
    if (a.accentLevel != b.accentLevel) parts << "accent " + enumName(b.accentLevel);
    // Written as !(==) so the event lists need only operator==.
    if (!(a.currentEvents == b.currentEvents) || !(a.nextEvents == b.nextEvents))
        parts << "events " + rows(b.currentEvents) + " > " + rows(b.nextEvents);
    if (a.currentSongTitle != b.currentSongTitle || a.currentSongIndex != b.currentSongIndex || a.totalSongs != b.totalSongs)
        parts << "song " + text(b.currentSongTitle) + " " + number(b.currentSongIndex) + "/" + number(b.totalSongs);
    if (a.transitionMessage != b.transitionMessage) parts << "msg " + text(b.transitionMessage);
    if (a.intervalRemainingSeconds != b.intervalRemainingSeconds) parts << "int " + number(b.intervalRemainingSeconds);
    if (a.maxDurationRemainingSeconds != b.maxDurationRemainingSeconds)
        parts << "max " + number(b.maxDurationRemainingSeconds);
    if (a.errorMessage != b.errorMessage) parts << "error " + text(b.errorMessage);
    // A record with no changes still yields "state " with a trailing space.
    return "state " + parts.join(" ");
}

}  // namespace orvanta::testing
