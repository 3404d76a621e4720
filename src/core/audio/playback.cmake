# orvanta_playback: what the desktop engine plays besides clicks and tones (spoken prompts,
# users' audio files) and the output-device services.
orvanta_library(orvanta_playback
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/espeak_speech_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soloud_linked_audio_playback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_device_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_audio_engine.cpp
  DEPS orvanta_audio orvanta_speech orvanta_sound orvanta_base Qt6::Core Qt6::Concurrent QCoro6::Core)
