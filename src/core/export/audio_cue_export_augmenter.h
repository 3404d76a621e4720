#pragma once

#include "core/export/export_records.h"
#include "core/domain/audio_cue.h"
#include "core/domain/song_beatmap.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvanta {

// Places the synthesised tone of every cue trigger of a beatmap at the start of its played bar.
// Voice cues are left out silently (the resolver warns about them); custom-file cues are left
// out with a warning. Stateless.
class AudioCueExportAugmenter {
public:
    static const QString kCustomFileWarning;

    QCoro::Task<ResolvedExportProject> augment(SongBeatmap beatmap, ResolvedExportProject project, double volumeFactor,
                                               std::chrono::microseconds timelineOffset = {}) const;

    // The tone of a cue type as a 44,100 Hz stereo clip; ArgumentError on "type" for a type
    // without a tone.
    static ExportAudioClip buildToneClip(AudioCueType type);
};

}  // namespace orvanta
