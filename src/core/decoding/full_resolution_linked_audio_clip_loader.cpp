/*
 * Decodes a linked file on a worker and turns mono into stereo, while a process-wide counting
 * semaphore caps how many such decodes run at once. loadClip builds a lambda that holds its own
 * copies of the decoder, the path and the token, so the worker uses nothing of the loader.
 */
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"

#include "core/decoding/huge_pages.h"
#include "core/files/run_on_worker.h"

#include <algorithm>
#include <chrono>
#include <semaphore>
#include <thread>

namespace orvanta {
namespace {

ExportAudioClip asStereo(const ExportAudioClip& clip) {
    // Any channel count but two is treated as mono, one value per frame, and duplicated into left
    // and right: [a, b] becomes [a, a, b, b].
    if (clip.channelCount() == 2) return clip;
    const auto mono = clip.samples();
    std::vector<float> stereo;
    stereo.reserve(mono.size() * 2);
    // Advised after reserve and before resize, so the zero-filling writes of resize already land
    // on the advised range.
    adviseHugePages(stereo.data(), stereo.capacity() * sizeof(float));
    stereo.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return ExportAudioClip(std::move(stereo), clip.sampleRate(), 2);
}

// One decode per core at a time: more would only share the cores and hold more half-decoded
// audio in memory at once.
class DecodeSlot {
public:
    explicit DecodeSlot(const CancellationToken& cancellation) {
        while (!freeCores().try_acquire_for(std::chrono::milliseconds(20))) cancellation.throwIfCancelled();
    }
    ~DecodeSlot() { freeCores().release(); }
    DecodeSlot(const DecodeSlot&) = delete;
    DecodeSlot& operator=(const DecodeSlot&) = delete;

private:
    static std::counting_semaphore<>& freeCores() {
        // Created once on first use; hardware_concurrency() may report 0, hence at least one slot.
        static std::counting_semaphore<> semaphore(std::max<std::ptrdiff_t>(1, std::thread::hardware_concurrency()));
        return semaphore;
    }
};

}  // namespace

FullResolutionLinkedAudioClipLoader::FullResolutionLinkedAudioClipLoader(AudioFileDecoder decoder)
    : decoder_(std::move(decoder)) {}

QCoro::Task<ExportAudioClip> FullResolutionLinkedAudioClipLoader::loadClip(LinkedAudioFile file) {
    auto loading = loadClip(std::move(file), CancellationToken());
    co_return co_await std::move(loading);
}

QCoro::Task<ExportAudioClip> FullResolutionLinkedAudioClipLoader::loadClip(LinkedAudioFile file,
                                                                           CancellationToken cancellation) {
    auto decode = [decoder = decoder_, path = file.filePath, cancellation] {
        const DecodeSlot slot(cancellation);
        return asStereo(decoder.decodeFile(path, cancellation));
    };
    auto decoding = runOnWorker(std::move(decode));
    co_return co_await std::move(decoding);
}

}  // namespace orvanta
