#include "core/decoding/full_resolution_linked_audio_clip_loader.h"

#include "core/files/run_on_worker.h"

namespace orvanta {
namespace {

ExportAudioClip asStereo(const ExportAudioClip& clip) {
    if (clip.channelCount() == 2) return clip;
    const auto mono = clip.samples();
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return ExportAudioClip(std::move(stereo), clip.sampleRate(), 2);
}

}  // namespace

FullResolutionLinkedAudioClipLoader::FullResolutionLinkedAudioClipLoader(AudioFileDecoder decoder)
    : decoder_(std::move(decoder)) {}

QCoro::Task<ExportAudioClip> FullResolutionLinkedAudioClipLoader::loadClip(LinkedAudioFile file) {
    auto decode = [decoder = decoder_, path = file.filePath] { return asStereo(decoder.decodeFile(path)); };
    co_return co_await runOnWorker(std::move(decode));
}

}  // namespace orvanta
