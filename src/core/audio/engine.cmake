# orvanta_audio: the live audio engine over the mixer client, and the playback session.
orvanta_library(orvanta_audio
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/soloud_audio_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_audio_playback_session.cpp
  DEPS orvanta_sound orvanta_domain orvanta_base Qt6::Core QCoro6::Core)
