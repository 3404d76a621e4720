/*
 * Keeps a copy of the latest LiveScreenState and builds the live screen's texts from it on demand.
 * setController connects to the controller's stateChanged and passes each new record to apply.
 * apply compares the old and new record group by group and emits one notify signal for each group
 * that differs, plus beatPulse on the first pulse of a beat. Every getter reads only state_,
 * contextKind_ and desktop_, so a binding re-reads a text only after its group's signal. The first
 * record after a controller is set notifies every group.
 */
#include "features/live/live_screen_view_model.h"

#include "features/live/live_screen_controller.h"

#include <QMetaProperty>

#include <tuple>

namespace orvanta {

namespace {

// Pads with zeros to at least two digits: 5 gives "05", while 125 stays "125".
QString twoDigits(long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The record's own row form of its events (text, kind, bar label), as QML reads it.
QVariantList eventRows(const LiveScreenState& state, const char* property) {
    // Reads the record's own Q_PROPERTY by name, so the rows are built by LiveScreenState's row
    // getters, not here.
    const QMetaObject& meta = LiveScreenState::staticMetaObject;
    return meta.property(meta.indexOfProperty(property)).readOnGadget(&state).toList();
}

}  // namespace

LiveScreenViewModel::LiveScreenViewModel(QObject* parent) : QObject(parent) {}

LiveScreenViewModel::LiveScreenViewModel(LiveScreenController* controller, QObject* parent) : QObject(parent) {
    setController(controller);
}

QObject* LiveScreenViewModel::controller() const { return controller_.data(); }

// An object that is not a LiveScreenController casts to null and so clears the controller. Setting
// the same controller again returns before any signal. The old connection is always dropped first,
// so only one controller feeds apply. Clearing keeps the last record on screen.
void LiveScreenViewModel::setController(QObject* controller) {
    auto* live = qobject_cast<LiveScreenController*>(controller);
    if (live == controller_) return;
    disconnect(follow_);
    controller_ = live;
    if (live) {
        // A new controller's first record is a first record again: it pulses nothing.
        seenAny_ = false;
        // Applied before connecting, so the screen shows the controller's current record at once
        // instead of waiting for its next change.
        apply(live->state());
        follow_ = connect(live, &LiveScreenController::stateChanged, this, [this] {
            // Reads through the QPointer, which is null once the controller is destroyed.
            if (controller_) apply(controller_->state());
        });
    }
    emit controllerChanged();
}

// Negative seconds show as 00:00. For example, 125 seconds gives "Interval: 02:05" and 3600 gives
// "Total: 60:00".
QString LiveScreenViewModel::countdownText(const QString& label, int seconds) {
    const long long s = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1: %2:%3").arg(label, twoDigits(s / 60), twoDigits(s % 60));
}

void LiveScreenViewModel::apply(const LiveScreenState& next) {
    // Copied before state_ is replaced so that every group can compare the old record against the
    // new one.
    const LiveScreenState previous = state_;
    const bool first = !seenAny_;
    seenAny_ = true;
    // Each group's values before and after; a group notifies only when its values differ.
    const auto songInfo = [](const LiveScreenState& s) {
        return std::tuple(s.currentSongTitle, s.currentSongIndex, s.totalSongs);
    };
    const auto meterOf = [](const LiveScreenState& s) { return std::pair(s.beatsPerBar, s.beatUnit); };
    // isPlaying is in this group as well as in playback, because status() shows "Stopped" whenever
    // the record is not playing.
    const auto statusOf = [](const LiveScreenState& s) {
        return std::tuple(s.isPlaying, s.barIndex, s.barLabel, s.beatIndex);
    };
    const auto middle = [](const LiveScreenState& s) {
        return std::tuple(s.transitionMessage, s.isWaitingForManualAdvance, s.errorMessage);
    };
    const auto countdowns = [](const LiveScreenState& s) {
        return std::pair(s.intervalRemainingSeconds, s.maxDurationRemainingSeconds);
    };
    const auto events = [](const LiveScreenState& s) { return std::pair(s.currentEvents, s.nextEvents); };
    const auto playback = [](const LiveScreenState& s) {
        return std::tuple(s.isPlaying, s.isStarting, s.isTransitioning);
    };
    // Stored before any signal, so a handler that reads the getters sees the new record.
    state_ = next;
    if (first || songInfo(previous) != songInfo(next)) emit songInfoChanged();
    if (first || meterOf(previous) != meterOf(next)) emit meterChanged();
    if (first || statusOf(previous) != statusOf(next)) emit statusChanged();
    if (first || middle(previous) != middle(next)) emit middleChanged();
    if (first || previous.bpm != next.bpm) emit bpmChanged();
    if (first || countdowns(previous) != countdowns(next)) emit countdownsChanged();
    if (first || events(previous) != events(next)) emit eventsChanged();
    if (first || playback(previous) != playback(next)) emit playbackChanged();
    // A repeated one-beat bar carries equal values pulse after pulse; the serial tells them apart.
    if (!first && next.pulseIndex == 1 && next.pulseSerial != previous.pulseSerial) {
        emit beatPulse(next.beatIndex, enumName(next.accentLevel));
    }
}

void LiveScreenViewModel::setContextKind(const QString& kind) {
    // header() also depends on contextKind_, hence headerChanged. showsSetlistBar is notified
    // through contextKindChanged.
    if (kind == contextKind_) return;
    contextKind_ = kind;
    emit contextKindChanged();
    emit headerChanged();
}

void LiveScreenViewModel::setDesktop(bool desktop) {
    if (desktop == desktop_) return;
    desktop_ = desktop;
    emit desktopChanged();
}

QString LiveScreenViewModel::header() const {
    // Any kind other than "setlist" or "song", including an empty one, shows METRONOME.
    const QString kind = contextKind_ == QStringLiteral("setlist") ? QStringLiteral("SETLIST")
                         : contextKind_ == QStringLiteral("song") ? QStringLiteral("SONG")
                                                                   : QStringLiteral("METRONOME");
    return QStringLiteral("LIVE \u2013 ") + kind;
}

QString LiveScreenViewModel::songPosition() const {
    // A missing index or total shows as 0. showsSongInfo looks only at the title, so a title with
    // no position reads "0 / 0".
    return QStringLiteral("%1 / %2").arg(state_.currentSongIndex.value_or(0)).arg(state_.totalSongs.value_or(0));
}

QString LiveScreenViewModel::meter() const {
    return QStringLiteral("%1/%2").arg(state_.beatsPerBar).arg(state_.beatUnit);
}

QString LiveScreenViewModel::status() const {
    // A bar index of 0 or less counts as stopped even while playing. Otherwise a bar label wins
    // over the number. For example, bar 3, beat 2 with no label gives "Bar 3 · Beat 2".
    if (!state_.isPlaying || state_.barIndex <= 0) return QStringLiteral("Stopped");
    const QString bar = state_.barLabel.value_or(QString::number(state_.barIndex));
    return QStringLiteral("Bar %1 \u00b7 Beat %2").arg(bar).arg(state_.beatIndex);
}

QString LiveScreenViewModel::intervalCountdown() const {
    // Empty when the record has no interval countdown. totalCountdown follows the same rule for
    // the maximum duration.
    return state_.intervalRemainingSeconds ? countdownText(QStringLiteral("Interval"), *state_.intervalRemainingSeconds)
                                           : QString();
}

QString LiveScreenViewModel::totalCountdown() const {
    return state_.maxDurationRemainingSeconds
               ? countdownText(QStringLiteral("Total"), *state_.maxDurationRemainingSeconds)
               : QString();
}

QVariantList LiveScreenViewModel::currentEvents() const { return eventRows(state_, "currentEvents"); }

QVariantList LiveScreenViewModel::nextEvents() const { return eventRows(state_, "nextEvents"); }

QString LiveScreenViewModel::playLabel() const {
    // Starting wins over playing, so the button never reads "Stop" while playback is still
    // starting.
    if (state_.isStarting) return QStringLiteral("Starting...");
    return state_.isPlaying ? QStringLiteral("Stop") : QStringLiteral("Play");
}

QString LiveScreenViewModel::spaceHint() const {
    return state_.isPlaying ? QStringLiteral("Press Space to stop") : QStringLiteral("Press Space to start");
}

QString LiveScreenViewModel::exitTooltip() const {
    // canExit is false while the record is playing, starting or transitioning, and the tooltip
    // follows it.
    return canExit() ? QStringLiteral("Close live view") : QStringLiteral("Stop playback to close live view");
}

}  // namespace orvanta
