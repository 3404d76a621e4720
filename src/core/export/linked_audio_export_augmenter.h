#pragma once

#include "core/async/cancellation_token.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/domain/linked_audio_file.h"
#include "core/export/export_records.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// Places a song's backing audio: seeked to the file's offset, cut to maxDuration, at the
// file's volume.
class LinkedAudioExportAugmenter {
public:
    // Loaded clips by file path.
    using LoadedClips = std::map<QString, ExportAudioClip>;

    explicit LinkedAudioExportAugmenter(std::shared_ptr<LinkedAudioClipLoader> loader);

    // Without a file the project is returned unchanged. A file that is not an existing regular
    // local file fails with IoError "Linked audio file not found: <path>" before it is opened.
    QCoro::Task<ResolvedExportProject> augment(std::optional<LinkedAudioFile> linkedAudioFile,
                                               ResolvedExportProject project,
                                               std::optional<std::chrono::microseconds> maxDuration = std::nullopt,
                                               std::chrono::microseconds timelineOffset = {},
                                               CancellationToken cancellation = {}) const;

    // Checks every file first (volume, then that it is a regular file: the errors of augment, in
    // list order), then loads each distinct path once, all at the same time. The first load that
    // fails stops the others and its error is raised once they have ended.
    QCoro::Task<LoadedClips> loadClips(std::vector<LinkedAudioFile> files, CancellationToken cancellation) const;

    // Places a clip loaded by loadClips; the project is returned unchanged when the file's path
    // is not among them.
    static ResolvedExportProject place(const LinkedAudioFile& file, const LoadedClips& clips,
                                       ResolvedExportProject project, std::optional<std::chrono::microseconds> maxDuration,
                                       std::chrono::microseconds timelineOffset);

    // volumePercent / 100; ArgumentError on "linkedAudioFile.volumePercent" outside 0..100.
    static double normalizedGain(const LinkedAudioFile& file);
    // The clip from offsetMilliseconds on (a view), empty when the offset lies beyond it.
    static ExportAudioClip seekClip(const ExportAudioClip& clip, int offsetMilliseconds);
    // The clip's first maxDuration (a view); empty for a duration of 0 or less.
    static ExportAudioClip trimClipToMaxDuration(const ExportAudioClip& clip, std::chrono::microseconds maxDuration);

private:
    std::shared_ptr<LinkedAudioClipLoader> loader_;
};

}  // namespace orvanta
