#pragma once

#include "app/registry/provider.h"
#include "core/audio/i_audio_engine.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/domain/export_source_loaders.h"
#include "core/export/ffmpeg_audio_export_client.h"
#include "core/export/i_export_engine.h"

namespace orvanta {

// Desktop: ffmpeg from the search path; mobile: the same runner reporting its progress.
extern const Provider<FfmpegAudioExportClient> ffmpegAudioExportClientProvider;
// The song editor's waveform: desktop at most 48,000 averaged values, mobile ffmpeg-decoded audio.
extern const Provider<LinkedAudioClipLoader> linkedAudioClipLoaderProvider;
// The export's backing track: real 44,100 Hz stereo audio on both variants (never the waveform).
extern const Provider<LinkedAudioClipLoader> exportLinkedAudioClipLoaderProvider;
extern const Provider<ClickSoundClipLoader> clickSoundClipLoaderProvider;
// The song and setlist repositories themselves.
extern const Provider<SongExportSourceLoader> songExportSourceLoaderProvider;
extern const Provider<SetlistExportSourceLoader> setlistExportSourceLoaderProvider;
extern const Provider<IExportEngine> exportEngineProvider;

}  // namespace orvanta
