# orvanta_bench_songs_list [--songs N]: the songs list page over N generated songs (1,000 by default; the
# smoke run uses 50): first frame with rows, scrolling, a save until its row changes, re-emission after a
# save, and a 20-item setlist estimate.
orvanta_benchmark(songs_list
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/songs_list_bench.cpp
  DEPS orvanta_songs orvanta_songsplugin orvanta_export_screen orvanta_app_test_support orvanta_app_coreplugin
       orvanta_db_test_support orvanta_test_support Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2
  SMOKE_ARGS --songs 50)
target_include_directories(orvanta_bench_songs_list PRIVATE "${PROJECT_SOURCE_DIR}/tests")
