# orvanta_bench_setlists [--setlists N]: the setlist screens over N generated setlists of 20 items with
# 2 steps each and 1,000 songs (50 setlists by default; the smoke run uses 5): first list to rows
# painted, a 100-item editor to its first frame, "Move down" until stored and repainted, 20 quick
# toggles stored in order, and the song browser over 1,000 songs to rows painted.
orvanta_benchmark(setlists
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setlists_bench.cpp
  DEPS orvanta_setlists_qml orvanta_setlists_qmlplugin orvanta_app_test_support orvanta_app_core
       orvanta_app_coreplugin orvanta_widgetsplugin Qt6::Quick Qt6::QuickControls2
  SMOKE_ARGS --setlists 5)
target_include_directories(orvanta_bench_setlists PRIVATE "${PROJECT_SOURCE_DIR}/tests")
