orvanta_test(orvanta_audio_engine_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_engine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_audio_playback_session_test.cpp
  DEPS orvanta_audio)

# The engine over the real mixer: fake backend, SDL's disk driver and a missing driver.
orvanta_test(orvanta_audio_engine_output_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_engine_output_test.cpp
  DEPS orvanta_audio orvanta_sound orvanta_mixer orvanta_decoding)
