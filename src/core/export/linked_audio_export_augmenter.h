#pragma once

#include "core/export/export_records.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/domain/linked_audio_file.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace orvanta {

// Places a song's backing audio: seeked to the file's offset, cut to maxDuration, at the
// file's volume.
class LinkedAudioExportAugmenter {
public:
    explicit LinkedAudioExportAugmenter(std::shared_ptr<LinkedAudioClipLoader> loader);

    // Without a file the project is returned unchanged. A file that is not an existing regular
    // local file fails with IoError "Linked audio file not found: <path>" before it is opened.
    QCoro::Task<ResolvedExportProject> augment(std::optional<LinkedAudioFile> linkedAudioFile,
                                               ResolvedExportProject project,
                                               std::optional<std::chrono::microseconds> maxDuration = std::nullopt,
                                               std::chrono::microseconds timelineOffset = {}) const;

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
