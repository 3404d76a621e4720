orvanta_test(orvanta_audio_engine_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_engine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_audio_playback_session_test.cpp
  DEPS orvanta_audio)
