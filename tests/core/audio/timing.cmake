orvanta_test(orvanta_timing_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/song_playback_beatmap_builder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/song_playback_beatmap_cue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/song_playback_beatmap_limit_test.cpp
  DEPS orvanta_timing)
