#pragma once

#include "core/export/export_engine.h"
#include "core/domain/export_source_loaders.h"
#include "core/export/ffmpeg_audio_export_client.h"
#include "core/audio/i_audio_engine.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"

#include <QString>

#include <memory>

namespace orvanta {

// Wires an ExportEngine from its loaders and clients.
class CoreExportEngineFactory {
public:
    struct Dependencies {
        std::shared_ptr<SongExportSourceLoader> songLoader;                    // required
        std::shared_ptr<SetlistExportSourceLoader> setlistLoader;              // required
        std::shared_ptr<LinkedAudioClipLoader> linkedAudioClipLoader;          // required
        std::shared_ptr<ClickSoundClipLoader> clickSoundClipLoader;            // none: a click track fails
        std::shared_ptr<const FfmpegAudioExportClient> ffmpegClient;           // none: the statistics client
        std::shared_ptr<LinkedAudioPathRepairService> linkedAudioPathRepairService;  // optional
        QString temporaryRoot;  // where working folders are made; empty: the system's temporary folder
    };

    // ArgumentError when a required dependency is missing.
    static std::shared_ptr<ExportEngine> create(Dependencies dependencies);
};

}  // namespace orvanta
