/*
 * Builds an ExportEngine. It checks the three required loaders and falls back to the unsupported
 * click loader and the embedded ffmpeg client when none is given. It wraps the optional path
 * repair service in a function. The resolver receives the three augmenters, and the transcoder
 * receives the client and the temporary root.
 */
#include "core/export/core_export_engine_factory.h"

#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/errors/orvanta_error.h"

namespace orvanta {

std::shared_ptr<ExportEngine> CoreExportEngineFactory::create(Dependencies d) {
    if (!d.songLoader) throw ArgumentError(QStringLiteral("songLoader"), QStringLiteral("is required"), "none");
    if (!d.setlistLoader) throw ArgumentError(QStringLiteral("setlistLoader"), QStringLiteral("is required"), "none");
    if (!d.linkedAudioClipLoader)
        throw ArgumentError(QStringLiteral("linkedAudioClipLoader"), QStringLiteral("is required"), "none");

    auto clickLoader = d.clickSoundClipLoader ? d.clickSoundClipLoader : ClickTrackExportAugmenter::unsupportedLoader();
    std::function<QCoro::Task<LinkedAudioFile>(LinkedAudioFile)> repair;
    // Without a repair service, repair stays an empty function.
    if (auto service = d.linkedAudioPathRepairService)
        repair = [service](LinkedAudioFile file) { return service->repairIfNeeded(std::move(file)); };
    auto resolver = std::make_shared<const ExportProjectSourceResolver>(ExportProjectSourceResolver::Collaborators{
        d.songLoader,
        d.setlistLoader,
        std::make_shared<const LinkedAudioExportAugmenter>(d.linkedAudioClipLoader),
        std::make_shared<const ClickTrackExportAugmenter>(std::move(clickLoader)),
        std::make_shared<const AudioCueExportAugmenter>(),
        std::move(repair),
    });
    auto client = d.ffmpegClient ? d.ffmpegClient : std::make_shared<const EmbeddedFfmpegAudioExportClient>();
    auto transcoder = std::make_shared<const FfmpegAudioExportTranscoder>(std::move(client), d.temporaryRoot);
    return std::make_shared<ExportEngine>(std::move(resolver), std::make_shared<const OfflinePcmAudioRenderer>(),
                                          std::move(transcoder));
}

}  // namespace orvanta
