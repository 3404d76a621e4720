/*
 * Turns one settings record into the values the metronome page displays. The constructor works out
 * every text, split duration, accent list and interval preview line once and stores them in a
 * shared Data block that the getters only read. Interval fields are filled only while interval
 * settings exist.
 */
#include "features/metronome/metronome_screen_view.h"

#include "core/validation/validation_helpers.h"
#include "features/metronome/metronome_interval_preview_builder.h"

#include <QVariantMap>

namespace orvanta {

namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Whole minutes and leftover seconds of a duration: 150 s gives 2 and 30.
int wholeMinutes(std::chrono::microseconds d) { return static_cast<int>(duration_cast<seconds>(d).count() / 60); }
int secondsPart(std::chrono::microseconds d) { return static_cast<int>(duration_cast<seconds>(d).count() % 60); }

}  // namespace

// Example: 1 tap gives "3 taps left"; any count of 4 or more gives "Tempo detected".
QString MetronomeScreenView::tapHintText(int tapCount) {
    if (tapCount <= 0) return QStringLiteral("Tap 4x to detect tempo");
    if (tapCount < 4) return QStringLiteral("%1 taps left").arg(4 - tapCount);
    return QStringLiteral("Tempo detected");
}

MetronomeScreenView::MetronomeScreenView() : MetronomeScreenView(MetronomeScreenState::initial()) {}

MetronomeScreenView::MetronomeScreenView(const MetronomeScreenState& state) {
    auto data = std::make_shared<Data>();
    data->state = state;
    data->tapHint = tapHintText(state.tapTempoTapCount);
    for (const auto level : state.accentPattern) data->accentLevels.append(static_cast<int>(level));
    // With interval mode off, the minute and second fields stay 0, and the subtitles and preview
    // stay empty.
    if (const auto& interval = state.intervalSettings) {
        data->intervalMinutes = wholeMinutes(interval->interval);
        data->intervalSeconds = secondsPart(interval->interval);
        data->bpmStepSubtitle = interval->bpmStepEnabled
                                    ? QStringLiteral("Changes by %1 BPM each interval.").arg(interval->bpmStep)
                                    : QStringLiteral("Disabled");
        // Without a cap, the maximum minutes and seconds stay 0.
        if (interval->maxDuration) {
            data->maximumMinutes = wholeMinutes(*interval->maxDuration);
            data->maximumSeconds = secondsPart(*interval->maxDuration);
        }
        data->maximumDurationSubtitle = interval->maxDuration ? QStringLiteral("Stops after the selected total duration.")
                                                              : QStringLiteral("Runs until you stop it manually.");
        for (const auto& item : MetronomeIntervalPreviewBuilder{}.build(state.bpm, *interval))
            data->intervalPreview.append(QVariantMap{{QStringLiteral("title"), item.title},
                                                     {QStringLiteral("detail"), item.detail}});
    }
    // Assigned only after every field is filled; the data is shared as const from here on.
    data_ = std::move(data);
}

// Both checks use the same bounds that setBpm clamps to, so a step button is disabled exactly at
// each limit.
bool MetronomeScreenView::canDecrementBpm() const { return record().bpm > ValidationHelpers::minBpm; }
bool MetronomeScreenView::canIncrementBpm() const { return record().bpm < ValidationHelpers::maxBpm; }

}  // namespace orvanta
