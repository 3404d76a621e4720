# orvanta_bench_live: the live controller's cost per pulse over a long song.
orvanta_benchmark(live
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp
  DEPS orvanta_live Qt6::Core
  SMOKE_ARGS --bars 200)
