/*
 * Turns the cue triggers of a beatmap into audio events at the start of each bar, building each
 * cue type's tone at most once per augment call and keeping it in a map. Bar starts advance from
 * the timeline offset by each entry's beats per bar times its beat duration. The result is a copy
 * of the project with the new events appended and the custom-file warning added at most once.
 */
#include "core/export/audio_cue_export_augmenter.h"

#include "core/audio/audio_cue_tone_library.h"
#include "core/timing/beat_duration.h"
#include "core/export/export_audio_clip_utils.h"
#include "core/decoding/wave_file_decoder.h"
#include "core/errors/orvanta_error.h"

#include <map>

namespace orvanta {

const QString AudioCueExportAugmenter::kCustomFileWarning =
    QStringLiteral("Custom file cues cannot be exported and will be skipped.");

// The tone is built as wave file bytes and decoded back into samples; ensureStereo then puts a
// mono decode on both channels.
ExportAudioClip AudioCueExportAugmenter::buildToneClip(AudioCueType type) {
    const auto spec = AudioCueToneLibrary::specFor(type);
    if (!spec)
        throw ArgumentError(QStringLiteral("type"), QStringLiteral("No tone spec found for cue type."), enumText(type));
    return ensureStereo(WaveFileDecoder().decode(AudioCueToneLibrary::buildWaveFile(*spec)));
}

QCoro::Task<ResolvedExportProject> AudioCueExportAugmenter::augment(SongBeatmap beatmap, ResolvedExportProject project,
                                                                    double volumeFactor,
                                                                    std::chrono::microseconds timelineOffset) const {
    std::map<AudioCueType, ExportAudioClip> tones;  // one synthesised clip per type for this call
    std::vector<ExportAudioEvent> events = project.audioEvents;
    bool skippedCustomFile = false;
    auto position = timelineOffset;
    for (const auto& entry : beatmap.entries()) {
        for (const auto& trigger : entry.audioCueTriggers) {
            const AudioCue& cue = trigger.audioCue;
            if (cue.type == AudioCueType::voice) continue;
            if (cue.type == AudioCueType::customFile) {
                skippedCustomFile = true;
                continue;
            }
            auto tone = tones.find(cue.type);
            // A type's tone is built on its first trigger only; later triggers of the same type
            // reuse the stored clip.
            if (tone == tones.end()) tone = tones.emplace(cue.type, buildToneClip(cue.type)).first;
            // Gain is the cue's percent times the export factor: 80 % at a factor of 0.5 gives
            // 0.4.
            events.push_back({position, tone->second, cue.volumePercent / 100.0 * volumeFactor});
        }
        // Position moves on only after all triggers of an entry, so every trigger of one entry
        // shares that entry's bar start.
        position += beatDuration(entry.bpm, entry.beatUnit) * entry.beatsPerBar;
    }
    QStringList warnings = project.warnings;
    // The warning is added only when the incoming project lacks it, so augmenting an already
    // warned project never repeats it.
    if (skippedCustomFile && !warnings.contains(kCustomFileWarning)) warnings << kCustomFileWarning;
    co_return project.copyWith({.audioEvents = std::move(events), .warnings = std::move(warnings)});
}

}  // namespace orvanta
