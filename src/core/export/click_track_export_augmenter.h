#pragma once

#include "core/export/export_records.h"
#include "core/audio/i_audio_engine.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/song_beatmap.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace orvanta {

// Places one click per beat and subdivision pulse of a beatmap. Unlike the live click engine,
// a muted beat adds nothing (not even its subdivision pulses), beat 1 beyond the accent list
// sounds the high click, and one gain serves all four sounds.
class ClickTrackExportAugmenter {
public:
    explicit ClickTrackExportAugmenter(std::shared_ptr<ClickSoundClipLoader> loader);

    // The fallback of an engine built without a click loader: every load fails.
    static std::shared_ptr<ClickSoundClipLoader> unsupportedLoader();

    // A copy of project with the click events appended after its existing events.
    QCoro::Task<ResolvedExportProject> augment(SongBeatmap beatmap, ClickSoundSet clickSoundSet,
                                               ResolvedExportProject project, double gain,
                                               std::chrono::microseconds timelineOffset = {}) const;

    // round(beat / pulses), halves away from zero.
    static std::chrono::microseconds pulseDuration(std::chrono::microseconds beat, int pulses);

private:
    std::shared_ptr<ClickSoundClipLoader> loader_;
};

}  // namespace orvanta
