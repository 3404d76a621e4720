#include "core/export/linked_audio_export_augmenter.h"

#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

namespace orvanta {

LinkedAudioExportAugmenter::LinkedAudioExportAugmenter(std::shared_ptr<LinkedAudioClipLoader> loader)
    : loader_(std::move(loader)) {}

double LinkedAudioExportAugmenter::normalizedGain(const LinkedAudioFile& file) {
    if (file.volumePercent < 0 || file.volumePercent > 100)
        throw ArgumentError(QStringLiteral("linkedAudioFile.volumePercent"),
                            QStringLiteral("Linked audio export volume must stay within 0\u2013100 percent."),
                            file.volumePercent);
    return file.volumePercent / 100.0;
}

ExportAudioClip LinkedAudioExportAugmenter::seekClip(const ExportAudioClip& clip, int offsetMilliseconds) {
    if (offsetMilliseconds <= 0) return clip;
    const auto skip = static_cast<std::size_t>(static_cast<long long>(offsetMilliseconds) * clip.sampleRate() / 1000);
    return clip.frames(skip, clip.frameCount());
}

ExportAudioClip LinkedAudioExportAugmenter::trimClipToMaxDuration(const ExportAudioClip& clip,
                                                                  std::chrono::microseconds maxDuration) {
    if (maxDuration.count() <= 0) return clip.frames(0, 0);
    const auto frames = static_cast<std::size_t>(maxDuration.count() * clip.sampleRate() / 1'000'000);
    return clip.frames(0, frames);
}

QCoro::Task<ResolvedExportProject> LinkedAudioExportAugmenter::augment(
    std::optional<LinkedAudioFile> linkedAudioFile, ResolvedExportProject project,
    std::optional<std::chrono::microseconds> maxDuration, std::chrono::microseconds timelineOffset) const {
    if (!linkedAudioFile) co_return project;
    const LinkedAudioFile file = *linkedAudioFile;
    const double gain = normalizedGain(file);
    // Only a local regular file is ever opened: never a folder, device, pipe or network address.
    if (!isRegularFile(file.filePath))
        throw IoError(QStringLiteral("Linked audio file not found: %1").arg(file.filePath));
    auto loading = loader_->loadClip(file);  // awaited apart: gcc 12 mishandles co_await temporaries
    ExportAudioClip clip = co_await std::move(loading);
    clip = seekClip(clip, file.offsetMilliseconds);
    if (maxDuration) clip = trimClipToMaxDuration(clip, *maxDuration);
    auto events = project.audioEvents;
    events.push_back({timelineOffset, clip, gain});
    co_return project.copyWith({.audioEvents = std::move(events)});
}

}  // namespace orvanta
