# orvanta_timing: the beatmap builder (song -> played bars) and the beatmap's text dump.
orvanta_library(orvanta_timing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/song_playback_beatmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/song_beatmap_text_dump.cpp
  DEPS orvanta_domain)
