/*
 * Builds a click track for a beatmap. Each call loads one clip per click variant through the
 * injected loader and resamples it to 44,100 Hz, then walks every entry's beats, placing an accent
 * click at each beat start and subdivision clicks at the pulses between. Accent levels come from
 * the entry's pattern, with defaults past its end. A summary of the first and last offsets is
 * logged, and the events are appended to a copy of the project. With the unsupported loader, the
 * first clip load fails and no event is built.
 */
#include "core/export/click_track_export_augmenter.h"

#include "core/timing/beat_duration.h"
#include "core/export/export_audio_clip_utils.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <array>
#include <cmath>

namespace orvanta {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("ClickTrackExportAugmenter"));
    return logger;
}

class UnsupportedClickSoundClipLoader final : public ClickSoundClipLoader {
public:
    // The co_return below makes this a coroutine, so the UnimplementedError is delivered through
    // the returned task when it is awaited rather than thrown from the call itself.
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet, ClickSoundVariant) override {
        throw UnimplementedError(
            QStringLiteral("A click sound clip loader must be provided when export includes click track."));
        co_return ExportAudioClip();
    }
};

// Formats at most count offsets from index first, in whole milliseconds truncated toward zero,
// stopping early at the end of events.
QString offsetList(const std::vector<ExportAudioEvent>& events, std::size_t first, std::size_t count) {
    QStringList items;
    for (std::size_t i = first; i < first + count && i < events.size(); ++i)
        items << QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(events[i].timelineOffset).count()) +
                     QStringLiteral("ms");
    return items.join(QStringLiteral(", "));
}

}  // namespace

ClickTrackExportAugmenter::ClickTrackExportAugmenter(std::shared_ptr<ClickSoundClipLoader> loader)
    : loader_(std::move(loader)) {}

std::shared_ptr<ClickSoundClipLoader> ClickTrackExportAugmenter::unsupportedLoader() {
    // One instance for the whole process; the class has no members, so every engine can share it.
    static const auto loader = std::make_shared<UnsupportedClickSoundClipLoader>();
    return loader;
}

std::chrono::microseconds ClickTrackExportAugmenter::pulseDuration(std::chrono::microseconds beat, int pulses) {
    // Example: a 500,000 µs beat with 3 pulses gives round(166,666.67) = 166,667 µs. pulses is
    // expected to be positive.
    return std::chrono::microseconds(std::llround(static_cast<double>(beat.count()) / pulses));
}

QCoro::Task<ResolvedExportProject> ClickTrackExportAugmenter::augment(SongBeatmap beatmap, ClickSoundSet clickSoundSet,
                                                                      ResolvedExportProject project, double gain,
                                                                      std::chrono::microseconds timelineOffset) const {
    // One clip per variant for this call, shared by all its events.
    std::array<ExportAudioClip, 4> clips;
    // Each variant's clip is stored at the slot of its integer value, and clipFor reads it back
    // the same way.
    for (auto variant : enumValues<ClickSoundVariant>()) {
        auto loading = loader_->loadClip(clickSoundSet, variant);  // awaited apart: gcc 12 co_await temporaries
        clips[static_cast<std::size_t>(variant)] = resampleClip(co_await std::move(loading));
    }
    const auto clipFor = [&](ClickSoundVariant v) -> const ExportAudioClip& { return clips[static_cast<std::size_t>(v)]; };

    std::vector<ExportAudioEvent> added;
    auto position = timelineOffset;
    for (const auto& entry : beatmap.entries()) {
        const auto beat = beatDuration(entry.bpm, entry.beatUnit);
        const int pulses = pulseCount(entry.subdivision);
        const auto pulse = pulseDuration(beat, pulses);
        // position advances by a beat even for a muted beat, so muting never shifts the beats
        // after it.
        for (int j = 0; j < entry.beatsPerBar; ++j, position += beat) {
            // Past the end of the pattern, beat 0 defaults to high and every other beat to normal;
            // an empty pattern therefore gives a high downbeat followed by normal beats.
            const AccentLevel level = j < static_cast<int>(entry.accentPattern.size())
                                          ? entry.accentPattern[static_cast<std::size_t>(j)]
                                          : (j == 0 ? AccentLevel::high : AccentLevel::normal);
            if (level == AccentLevel::mute) continue;
            // Any level other than high or low, mute having been skipped, sounds the normal click.
            const ClickSoundVariant variant = level == AccentLevel::high  ? ClickSoundVariant::accentHigh
                                              : level == AccentLevel::low ? ClickSoundVariant::accentLow
                                                                          : ClickSoundVariant::normal;
            added.push_back({position, clipFor(variant), gain});
            // k starts at 1 because pulse 0 is the beat click itself: with 4 pulses a beat gets
            // its accent click plus subdivision clicks at 1, 2 and 3 rounded pulse lengths after
            // it.
            for (int k = 1; k < pulses; ++k)
                added.push_back({position + k * pulse, clipFor(ClickSoundVariant::subdivision), gain});
        }
    }

    // Nothing is logged for fewer than two events; above ten, the last three offsets are logged as
    // well.
    if (added.size() >= 2) {
        QString line = QStringLiteral("Generated %1 click events. First offsets: [%2]")
                           .arg(added.size())
                           .arg(offsetList(added, 0, 5));
        if (added.size() > 10) line += QStringLiteral(", last offsets: [%1]").arg(offsetList(added, added.size() - 3, 3));
        log().info(line);
    }
    auto events = project.audioEvents;
    // Click events go after the project's existing events in the list.
    events.insert(events.end(), added.begin(), added.end());
    co_return project.copyWith({.audioEvents = std::move(events)});
}

}  // namespace orvanta
