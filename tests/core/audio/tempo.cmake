orvanta_test(orvanta_tempo_test
  SOURCES
    beat_duration_test.cpp
    tempo_map_evaluator_test.cpp
    song_playback_timeline_mapper_test.cpp
    setlist_transition_step_runner_test.cpp
    tap_tempo_detector_test.cpp
  DEPS orvanta_tempo)
