# orvanta_decoding: the audio file decoder (libsndfile, libsoxr, ffmpeg), the WAV decoder,
# the duration reader and the linked-audio clip loaders.
orvanta_library(orvanta_decoding
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/audio_file_decoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_duration_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg_audio_file_converter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/full_resolution_linked_audio_clip_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pcm_audio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sndfile_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soloud_linked_audio_clip_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_file_decoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/waveform_reducer.cpp
  DEPS orvanta_base orvanta_domain orvanta_files Qt6::Core Qt6::Concurrent QCoro6::Core
       PkgConfig::SNDFILE PkgConfig::SOXR)
