# Beat duration, tempo map, timeline mapper, transition step runner and tap tempo.
orvanta_library(orvanta_tempo
  SOURCES
    beat_duration.cpp
    tempo_map_evaluator.cpp
    song_playback_timeline_mapper.cpp
    setlist_transition_step_runner.cpp
    tap_tempo_detector.cpp
  DEPS orvanta_domain orvanta_base)
