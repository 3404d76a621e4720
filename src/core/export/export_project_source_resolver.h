#pragma once

#include "core/export/audio_cue_export_augmenter.h"
#include "core/export/click_track_export_augmenter.h"
#include "core/export/export_records.h"
#include "core/domain/export_source_loaders.h"
#include "core/export/linked_audio_export_augmenter.h"
#include "core/timing/setlist_transition_step_runner.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/timing/song_playback_timeline_mapper.h"
#include "core/timing/tempo_map_evaluator.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

// Turns an export source into the projects the engine renders, one per output file: a song
// into one project; a setlist into one project, or into one per part between manual waits.
// Songs of a setlist play without their own count-in; the items' count-in steps replace it.
class ExportProjectSourceResolver {
public:
    struct Collaborators {
        std::shared_ptr<SongExportSourceLoader> songLoader;
        std::shared_ptr<SetlistExportSourceLoader> setlistLoader;
        std::shared_ptr<const LinkedAudioExportAugmenter> linkedAudioAugmenter;
        std::shared_ptr<const ClickTrackExportAugmenter> clickAugmenter;
        std::shared_ptr<const AudioCueExportAugmenter> cueAugmenter;
        // The path repair service's repairIfNeeded; may be absent (files are used as stored).
        std::function<QCoro::Task<LinkedAudioFile>(LinkedAudioFile)> repairLinkedAudioPath;
    };

    static const QString kVoiceCueWarning;
    static const QString kManualWaitWarning;

    explicit ExportProjectSourceResolver(Collaborators collaborators);

    // The projects in file order. In the split layout the list may be empty. The backing files
    // of a setlist are decoded together before the songs are placed. A cancelled token ends the
    // work between songs and inside every decode with CancelledError.
    QCoro::Task<std::vector<ResolvedExportProject>> resolveProjects(ExportSource source, ExportContentOptions options,
                                                                    ExportMp3Layout layout,
                                                                    CancellationToken cancellation = {}) const;

private:
    QCoro::Task<std::vector<ResolvedExportProject>> resolveSong(SongExportSource source, ExportContentOptions options,
                                                                CancellationToken cancellation) const;
    QCoro::Task<std::vector<ResolvedExportProject>> resolveSetlist(SetlistExportSource source,
                                                                   ExportContentOptions options, bool split,
                                                                   CancellationToken cancellation) const;
    // Places one song's backing audio (from clips, already loaded), clicks and cues on project.
    QCoro::Task<ResolvedExportProject> placeSong(const SongBeatmap& beatmap,
                                                 const std::optional<LinkedAudioFile>& linkedAudio,
                                                 const LinkedAudioExportAugmenter::LoadedClips& clips,
                                                 std::optional<std::chrono::microseconds> linkedAudioMaxDuration,
                                                 std::chrono::microseconds linkedAudioOffset,
                                                 std::chrono::microseconds clickOffset,
                                                 const ExportContentOptions& options, ResolvedExportProject project,
                                                 const CancellationToken& cancellation) const;
    // The backing file of a song as it is exported: absent unless it plays live, its path repaired.
    QCoro::Task<std::optional<LinkedAudioFile>> exportedLinkedAudio(const Song& song, bool attached,
                                                                    const ExportContentOptions& options) const;
    QCoro::Task<std::optional<LinkedAudioFile>> liveLinkedAudio(std::optional<LinkedAudioFile> file) const;
    std::chrono::microseconds barDurationForSongStart(const Song& song) const;

    Collaborators c_;
    SongPlaybackTimelineMapper mapper_;
    SongPlaybackBeatmapBuilder builder_;
    TempoMapEvaluator tempoMap_;
    SetlistTransitionStepRunner stepRunner_;
};

}  // namespace orvanta
