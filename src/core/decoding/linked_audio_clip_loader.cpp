/*
 * The default cancellable load checks the token before and after the plain loadClip, so a cancel
 * during the load shows only once it ends.
 */
#include "core/decoding/linked_audio_clip_loader.h"

namespace orvanta {

QCoro::Task<ExportAudioClip> LinkedAudioClipLoader::loadClip(LinkedAudioFile file, CancellationToken cancellation) {
    cancellation.throwIfCancelled();
    auto loading = loadClip(std::move(file));  // awaited apart: gcc 12 mishandles co_await temporaries
    ExportAudioClip clip = co_await std::move(loading);
    cancellation.throwIfCancelled();
    co_return clip;
}

}  // namespace orvanta
