/*
 * Builds the interval preview: one line for each of the first five intervals, with its time and
 * tempo. The list ends with a stop line when the maximum duration ends playback within the
 * preview.
 */
#include "features/metronome/metronome_interval_preview_builder.h"

#include "core/validation/validation_helpers.h"

#include <algorithm>
#include <cstdint>

namespace orvanta {

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

QString tempoText(int bpm, const IntervalSettings& settings, int interval) {
    // Interval i moves the tempo by i steps from the start, clamped to the validation range. For
    // example, 120 with a step of 5 reads 125 at interval 1 and 130 at interval 2.
    if (!settings.bpmStepEnabled) return QStringLiteral("Keep %1 BPM").arg(bpm);
    // 64-bit: a stored step may be as large as an int holds.
    const std::int64_t raised = std::int64_t{bpm} + std::int64_t{settings.bpmStep} * interval;
    const auto clamped = std::clamp<std::int64_t>(raised, ValidationHelpers::minBpm, ValidationHelpers::maxBpm);
    return QStringLiteral("Change to %1 BPM").arg(clamped);
}

}  // namespace

QString MetronomeIntervalPreviewBuilder::durationText(microseconds duration) {
    // duration_cast cuts off fractions of a second, so 90.9 seconds reads "01:30".
    const auto total = std::chrono::duration_cast<seconds>(duration).count();
    return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

std::vector<MetronomeIntervalPreviewItem> MetronomeIntervalPreviewBuilder::build(int bpm,
                                                                                 const IntervalSettings& settings) const {
    std::vector<MetronomeIntervalPreviewItem> items;
    bool stoppedEarly = false;
    for (int i = 1; i <= previewedIntervals; ++i) {
        const microseconds at = settings.interval * i;
        // A maximum duration strictly before this interval's time ends the list without this
        // interval.
        if (settings.maxDuration && *settings.maxDuration < at) {
            stoppedEarly = true;
            break;
        }
        items.push_back({QStringLiteral("Interval %1").arg(i),
                         QStringLiteral("After %1 \u2022 %2").arg(durationText(at), tempoText(bpm, settings, i))});
        // A maximum exactly at an interval still shows that interval, then the stop line unless it
        // is the fifth. For example, an interval of 1 minute and a maximum of 3 minutes gives
        // intervals 1 to 3, then "Stop playback" after 03:00.
        if (settings.maxDuration && *settings.maxDuration == at) {
            stoppedEarly = i < previewedIntervals;
            break;
        }
    }
    if (stoppedEarly)
        items.push_back({QStringLiteral("Stop playback"),
                         QStringLiteral("After %1").arg(durationText(*settings.maxDuration))});
    return items;
}

}  // namespace orvanta
