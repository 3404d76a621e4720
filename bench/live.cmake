# orvanta_bench_live: the live controller's cost per pulse over a long song, and a setlist's start on
# the application's controller, engine and mixer (capture output) from a temporary database.
orvanta_benchmark(live
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/live_setlist_start.cpp
          ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp
  DEPS orvanta_live orvanta_live_capture_rig orvanta_app_test_support Qt6::Core QCoro6::Core
  SMOKE_ARGS --bars 200 --songs 2)
# The capture audio of the live tests and the application's test registry.
target_include_directories(orvanta_bench_live PRIVATE "${PROJECT_SOURCE_DIR}/tests")
