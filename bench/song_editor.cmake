# orvanta_bench_song_editor [--size small|large|all]: the song editor page over the real database, for a
# typical song (200 bars, 5 tempo changes, 2 loops) and a large one (the beatmap benchmark's generated
# song at its largest size under the played-bar limit, made valid): song delivered to first frame (and
# the same frame from the screen's creation), Title keystroke to next frame (p95), auto-save timer to
# stored, re-delivered and merged with the longest UI-loop stall meanwhile, and a pattern edit with
# 10,000 expanded rows to the next frame. The smoke run uses the typical song only.
orvanta_benchmark(song_editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/song_editor_bench.cpp
  DEPS orvanta_song_editor_screen orvanta_song_editor_screenplugin orvanta_app_test_support orvanta_app_core
       orvanta_app_coreplugin orvanta_widgetsplugin Qt6::Quick Qt6::QuickControls2
  SMOKE_ARGS --size small)
target_include_directories(orvanta_bench_song_editor PRIVATE "${PROJECT_SOURCE_DIR}/tests")
