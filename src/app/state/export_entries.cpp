/*
 * Wires the export pipeline: an ffmpeg client picked by app variant, two linked-audio loaders (one
 * for the editor's waveform, one for export), a click-sound loader, the song and setlist
 * repositories reused as export source loaders, and the export engine. CoreExportEngineFactory
 * builds that engine from all of these plus the path repair service. Every entry is resolved
 * through the registry, so reading exportEngineProvider pulls in each of the others. On mobile,
 * the waveform loader also pulls in the ffmpeg client.
 */
#include "app/state/export_entries.h"

#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine_factory.h"
#include "core/export/ffmpeg_linked_audio_clip_loader.h"
#include "core/export/process_ffmpeg_audio_export_client.h"

namespace orvanta {

const Provider<FfmpegAudioExportClient> ffmpegAudioExportClientProvider{
    QStringLiteral("ffmpegAudioExportClientProvider"),
    [](Registry& registry) -> std::shared_ptr<FfmpegAudioExportClient> {
        // Mobile uses the embedded client; desktop runs ffmpeg as a separate process.
        if (registry.read(appVariantProvider) == AppVariant::mobile)
            return std::make_shared<EmbeddedFfmpegAudioExportClient>();
        // Statistics lines move the progress bar through the encode.
        return std::make_shared<ProcessFfmpegAudioExportClient>(
            ProcessFfmpegAudioExportClient::Config{.reportStatistics = true});
    }};

const Provider<LinkedAudioClipLoader> linkedAudioClipLoaderProvider{
    QStringLiteral("linkedAudioClipLoaderProvider"), [](Registry& registry) -> std::shared_ptr<LinkedAudioClipLoader> {
        // On mobile the waveform loader decodes through the ffmpeg client, so it depends on
        // ffmpegAudioExportClientProvider there. The desktop SoLoud loader needs no other entry.
        if (registry.read(appVariantProvider) == AppVariant::mobile)
            return std::make_shared<FfmpegLinkedAudioClipLoader>(registry.get(ffmpegAudioExportClientProvider));
        return std::make_shared<SoLoudLinkedAudioClipLoader>();
    }};

const Provider<LinkedAudioClipLoader> exportLinkedAudioClipLoaderProvider{
    QStringLiteral("exportLinkedAudioClipLoaderProvider"),
    [](Registry& registry) -> std::shared_ptr<LinkedAudioClipLoader> {
        // The mobile waveform loader already decodes real audio.
        if (registry.read(appVariantProvider) == AppVariant::mobile) return registry.get(linkedAudioClipLoaderProvider);
        // Desktop cannot reuse its averaged waveform loader, so the export gets a full-resolution
        // loader of its own.
        return std::make_shared<FullResolutionLinkedAudioClipLoader>();
    }};

const Provider<ClickSoundClipLoader> clickSoundClipLoaderProvider{
    QStringLiteral("clickSoundClipLoaderProvider"), [](Registry&) { return std::make_shared<AssetClickSoundClipLoader>(); }};

// The song repository is returned as the export's song loader, so its type must also be a
// SongExportSourceLoader for this conversion to compile.
const Provider<SongExportSourceLoader> songExportSourceLoaderProvider{
    QStringLiteral("songExportSourceLoaderProvider"),
    [](Registry& registry) -> std::shared_ptr<SongExportSourceLoader> { return registry.get(songRepositoryProvider); }};

// As with songs, the setlist repository itself serves as the setlist loader.
const Provider<SetlistExportSourceLoader> setlistExportSourceLoaderProvider{
    QStringLiteral("setlistExportSourceLoaderProvider"),
    [](Registry& registry) -> std::shared_ptr<SetlistExportSourceLoader> {
        return registry.get(setlistRepositoryProvider);
    }};

const Provider<IExportEngine> exportEngineProvider{
    QStringLiteral("exportEngineProvider"), [](Registry& registry) -> std::shared_ptr<IExportEngine> {
        // Each dependency comes from its own registry entry, so any one of them can be overridden
        // without touching this factory call.
        return CoreExportEngineFactory::create({
            .songLoader = registry.get(songExportSourceLoaderProvider),
            .setlistLoader = registry.get(setlistExportSourceLoaderProvider),
            .linkedAudioClipLoader = registry.get(exportLinkedAudioClipLoaderProvider),
            .clickSoundClipLoader = registry.get(clickSoundClipLoaderProvider),
            .ffmpegClient = registry.get(ffmpegAudioExportClientProvider),
            .linkedAudioPathRepairService = registry.get(linkedAudioPathRepairServiceProvider),
        });
    }};

}  // namespace orvanta
