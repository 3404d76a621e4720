# orvanta_bench_beatmap: beatmap build time by song size, and the refusal of an oversized song.
orvanta_benchmark(beatmap
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/beatmap_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp
  DEPS orvanta_timing
  SMOKE_ARGS --loops 4 --runs 3)
