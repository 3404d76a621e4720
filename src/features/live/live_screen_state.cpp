/*
 * Builds new live screen states from a partial Changes record and turns the state's optional
 * fields and event lists into QVariant values for the view. copyWith is the single merge path.
 * stopped() and every accessor are thin layers over it or over the two helpers.
 */
#include "features/live/live_screen_state.h"

#include <QVariantMap>

namespace orvanta {

namespace {

// A clear flag wins over a given value. For example, clear=true with given=3 yields nullopt, while
// clear=false with given=nullopt keeps the old value.
template <typename T>
std::optional<T> merged(const std::optional<T>& kept, const std::optional<T>& given, bool clear) {
    if (clear) return std::nullopt;
    return given ? given : kept;
}

template <typename T>
QVariant variantOf(const std::optional<T>& value) {
    // An empty optional becomes an invalid QVariant, which the view sees as undefined rather than
    // zero or an empty string.
    return value ? QVariant::fromValue(*value) : QVariant();
}

// One row per event for the view: its kind (the icon), its bar label (the pill) and its text.
QVariantList rowsOf(const LiveEventList& events) {
    // Rows keep the order of events.items().
    QVariantList rows;
    for (const auto& event : events.items()) {
        rows.append(QVariantMap{{QStringLiteral("kind"), kindName(event)},
                                {QStringLiteral("barLabel"), variantOf(barLabelOf(event))},
                                {QStringLiteral("text"), describe(event)}});
    }
    return rows;
}

}  // namespace

// Plain fields take the given value or keep the current one, so they cannot be reset to empty.
// Optional fields go through merged and its clear flag.
LiveScreenState LiveScreenState::copyWith(const Changes& c) const {
    LiveScreenState next = *this;
    next.isPlaying = c.isPlaying.value_or(isPlaying);
    next.isStarting = c.isStarting.value_or(isStarting);
    next.bpm = c.bpm.value_or(bpm);
    next.beatsPerBar = c.beatsPerBar.value_or(beatsPerBar);
    next.beatUnit = c.beatUnit.value_or(beatUnit);
    next.barIndex = c.barIndex.value_or(barIndex);
    next.barLabel = merged(barLabel, c.barLabel, c.clearBarLabel);
    next.beatIndex = c.beatIndex.value_or(beatIndex);
    next.pulseIndex = c.pulseIndex.value_or(pulseIndex);
    next.pulseCount = c.pulseCount.value_or(pulseCount);
    next.accentLevel = c.accentLevel.value_or(accentLevel);
    // Event lists have no clear flag, so emptying them takes an explicitly given empty list.
    if (c.currentEvents) next.currentEvents = *c.currentEvents;
    if (c.nextEvents) next.nextEvents = *c.nextEvents;
    next.currentSongTitle = merged(currentSongTitle, c.currentSongTitle, c.clearCurrentSongTitle);
    next.currentSongIndex = merged(currentSongIndex, c.currentSongIndex, c.clearCurrentSongIndex);
    next.totalSongs = merged(totalSongs, c.totalSongs, c.clearTotalSongs);
    next.isTransitioning = c.isTransitioning.value_or(isTransitioning);
    next.transitionMessage = merged(transitionMessage, c.transitionMessage, c.clearTransitionMessage);
    next.isWaitingForManualAdvance = c.isWaitingForManualAdvance.value_or(isWaitingForManualAdvance);
    next.intervalRemainingSeconds =
        merged(intervalRemainingSeconds, c.intervalRemainingSeconds, c.clearIntervalRemainingSeconds);
    next.maxDurationRemainingSeconds =
        merged(maxDurationRemainingSeconds, c.maxDurationRemainingSeconds, c.clearMaxDurationRemainingSeconds);
    next.errorMessage = merged(errorMessage, c.errorMessage, c.clearErrorMessage);
    next.pulseSerial = c.pulseSerial.value_or(pulseSerial);
    return next;
}

// Only flags and display texts are reset here. Tempo, meter, bar, beat, pulse fields, both event
// lists and pulseSerial keep their values.
LiveScreenState LiveScreenState::stopped() const {
    return copyWith({.isPlaying = false,
                     .isStarting = false,
                     .isTransitioning = false,
                     .isWaitingForManualAdvance = false,
                     .clearBarLabel = true,
                     .clearCurrentSongIndex = true,
                     .clearCurrentSongTitle = true,
                     .clearErrorMessage = true,
                     .clearIntervalRemainingSeconds = true,
                     .clearMaxDurationRemainingSeconds = true,
                     .clearTotalSongs = true,
                     .clearTransitionMessage = true});
}

// These accessors wrap the fields for the view, turning empty optionals into undefined and event
// lists into row maps.
QVariant LiveScreenState::barLabelValue() const { return variantOf(barLabel); }
QString LiveScreenState::accentLevelName() const { return enumName(accentLevel); }
QVariantList LiveScreenState::currentEventRows() const { return rowsOf(currentEvents); }
QVariantList LiveScreenState::nextEventRows() const { return rowsOf(nextEvents); }
QVariant LiveScreenState::currentSongTitleValue() const { return variantOf(currentSongTitle); }
QVariant LiveScreenState::currentSongIndexValue() const { return variantOf(currentSongIndex); }
QVariant LiveScreenState::totalSongsValue() const { return variantOf(totalSongs); }
QVariant LiveScreenState::transitionMessageValue() const { return variantOf(transitionMessage); }
QVariant LiveScreenState::intervalRemainingSecondsValue() const { return variantOf(intervalRemainingSeconds); }
QVariant LiveScreenState::maxDurationRemainingSecondsValue() const { return variantOf(maxDurationRemainingSeconds); }
QVariant LiveScreenState::errorMessageValue() const { return variantOf(errorMessage); }

}  // namespace orvanta
