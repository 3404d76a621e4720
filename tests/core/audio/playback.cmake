orvanta_test(orvanta_playback_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/soloud_linked_audio_playback_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_device_service_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/espeak_speech_service_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_audio_engine_test.cpp
  DEPS orvanta_playback)
