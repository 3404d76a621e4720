/*
 * Loads linked audio through a LinkedAudioClipLoader and adds it to a ResolvedExportProject as
 * audio events. loadClips first validates every file. It then starts one loadInto coroutine per
 * distinct path, and these share a LoadBatch whose CancellationSource is built from the caller's
 * token. The first real failure cancels the other loads. place seeks the clip, trims it and
 * appends an event with the file's gain; augment is the single-file path through loadClips and
 * then place.
 */
#include "core/export/linked_audio_export_augmenter.h"

#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

namespace orvanta {

namespace {

// What the loads of one loadClips call share: the stop request for all of them and the error
// that ends the batch. A real failure wins over the cancellations it caused.
struct LoadBatch {
    explicit LoadBatch(const CancellationToken& parent) : source(parent) {}
    CancellationSource source;
    // Only the first failure and the first cancellation are kept; later ones are dropped.
    std::exception_ptr failure;
    std::exception_ptr cancelled;
};

void checkFile(const LinkedAudioFile& file) {
    // Called only for its check: the gain is discarded, so a volume error for a file comes before
    // its not-found error.
    LinkedAudioExportAugmenter::normalizedGain(file);
    // Only a local regular file is ever opened: never a folder, device, pipe or network address.
    if (!isRegularFile(file.filePath))
        throw IoError(QStringLiteral("Linked audio file not found: %1").arg(file.filePath));
}

// A named coroutine (not a lambda): it starts at once and outlives the loop that starts it.
QCoro::Task<void> loadInto(std::shared_ptr<LinkedAudioClipLoader> loader, LinkedAudioFile file, ExportAudioClip* clip,
                           std::shared_ptr<LoadBatch> batch) {
    // clip points into a std::map node, and map nodes stay in place as other paths are added, so
    // the pointer stays valid while loads run.
    try {
        // The batch's token is used instead of the caller's, so the batch's own cancel reaches
        // every load.
        auto loading = loader->loadClip(std::move(file), batch->source.token());
        *clip = co_await std::move(loading);
    } catch (const CancelledError&) {
        // A cancellation is recorded but does not stop the other loads.
        if (!batch->cancelled) batch->cancelled = std::current_exception();
    } catch (...) {
        if (!batch->failure) batch->failure = std::current_exception();
        // A real failure stops every other load. Its error outranks the CancelledErrors that this
        // stop causes.
        batch->source.cancel();
    }
}

}  // namespace

LinkedAudioExportAugmenter::LinkedAudioExportAugmenter(std::shared_ptr<LinkedAudioClipLoader> loader)
    : loader_(std::move(loader)) {}

double LinkedAudioExportAugmenter::normalizedGain(const LinkedAudioFile& file) {
    // Both limits are accepted: 0 gives 0.0 and 100 gives 1.0; 80 gives 0.8.
    if (file.volumePercent < 0 || file.volumePercent > 100)
        throw ArgumentError(QStringLiteral("linkedAudioFile.volumePercent"),
                            QStringLiteral("Linked audio export volume must stay within 0\u2013100 percent."),
                            file.volumePercent);
    return file.volumePercent / 100.0;
}

ExportAudioClip LinkedAudioExportAugmenter::seekClip(const ExportAudioClip& clip, int offsetMilliseconds) {
    // Zero and negative offsets leave the clip as it is.
    if (offsetMilliseconds <= 0) return clip;
    // Computed in long long so the product does not overflow int. For example, 1500 ms at 44,100
    // Hz skips 66,150 frames.
    const auto skip = static_cast<std::size_t>(static_cast<long long>(offsetMilliseconds) * clip.sampleRate() / 1000);
    return clip.frames(skip, clip.frameCount());
}

ExportAudioClip LinkedAudioExportAugmenter::trimClipToMaxDuration(const ExportAudioClip& clip,
                                                                  std::chrono::microseconds maxDuration) {
    // Returns an empty view rather than the whole clip.
    if (maxDuration.count() <= 0) return clip.frames(0, 0);
    // Truncates toward zero: 2,000,000 µs at 44,100 Hz keeps 88,200 frames.
    const auto frames = static_cast<std::size_t>(maxDuration.count() * clip.sampleRate() / 1'000'000);
    return clip.frames(0, frames);
}

QCoro::Task<LinkedAudioExportAugmenter::LoadedClips> LinkedAudioExportAugmenter::loadClips(
    std::vector<LinkedAudioFile> files, CancellationToken cancellation) const {
    // Every file is validated before any load starts, so the first invalid file in list order is
    // the one reported.
    for (const auto& file : files) checkFile(file);
    // Comes after the file checks, so a bad file is reported even when the token is already
    // cancelled.
    cancellation.throwIfCancelled();
    LoadedClips clips;
    auto batch = std::make_shared<LoadBatch>(cancellation);
    std::vector<QCoro::Task<void>> loads;
    for (const auto& file : files) {
        // try_emplace adds a default clip only for a new path, so a duplicate path starts no
        // second load.
        const auto [at, added] = clips.try_emplace(file.filePath);
        if (added) loads.push_back(loadInto(loader_, file, &at->second, batch));
    }
    // The loads are already running; every one of them is awaited, so none can still write into
    // clips when they are returned.
    for (auto& load : loads) co_await std::move(load);
    // A failure is raised in preference to a cancellation.
    if (batch->failure) std::rethrow_exception(batch->failure);
    if (batch->cancelled) std::rethrow_exception(batch->cancelled);
    co_return clips;
}

ResolvedExportProject LinkedAudioExportAugmenter::place(const LinkedAudioFile& file, const LoadedClips& clips,
                                                        ResolvedExportProject project,
                                                        std::optional<std::chrono::microseconds> maxDuration,
                                                        std::chrono::microseconds timelineOffset) {
    const auto loaded = clips.find(file.filePath);
    // A path missing from clips leaves the project unchanged.
    if (loaded == clips.end()) return project;
    ExportAudioClip clip = seekClip(loaded->second, file.offsetMilliseconds);
    // The trim comes after the seek, so maxDuration is measured from the offset.
    if (maxDuration) clip = trimClipToMaxDuration(clip, *maxDuration);
    auto events = project.audioEvents;
    events.push_back({timelineOffset, clip, normalizedGain(file)});
    // Only audioEvents changes: the new event is appended after the existing ones.
    return project.copyWith({.audioEvents = std::move(events)});
}

QCoro::Task<ResolvedExportProject> LinkedAudioExportAugmenter::augment(
    std::optional<LinkedAudioFile> linkedAudioFile, ResolvedExportProject project,
    std::optional<std::chrono::microseconds> maxDuration, std::chrono::microseconds timelineOffset,
    CancellationToken cancellation) const {
    // Without a file, neither the loader nor the token is used.
    if (!linkedAudioFile) co_return project;
    const LinkedAudioFile file = *linkedAudioFile;
    auto loading = loadClips({file}, cancellation);  // awaited apart: gcc 12 mishandles co_await temporaries
    const LoadedClips clips = co_await std::move(loading);
    co_return place(file, clips, std::move(project), maxDuration, timelineOffset);
}

}  // namespace orvanta
