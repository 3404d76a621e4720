# Offline export to MP3: source resolver, renderer and augmenters, WAV writing,
# ffmpeg transcoding, the export engine and saving the result.
orvanta_library(orvanta_export
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/export_cancellation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_audio_clip_utils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/offline_pcm_audio_renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/click_track_export_augmenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linked_audio_export_augmenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_cue_export_augmenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/asset_click_sound_clip_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_project_source_resolver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_export_engine_factory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_wave_file_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg_helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_ffmpeg_audio_export_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg_audio_export_transcoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg_linked_audio_clip_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../files/export_file_service.cpp
  DEPS orvanta_domain orvanta_timing orvanta_tempo orvanta_sound orvanta_decoding orvanta_files orvanta_base Qt6::Core Qt6::Concurrent QCoro6::Core)
