# orvanta_bench_click_timing: when the click engine asks for each click, against its grid.
orvanta_benchmark(click_timing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/click_timing_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp
  DEPS orvanta_click Qt6::Core
  SMOKE_ARGS --seconds 0.6)
