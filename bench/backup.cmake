# orvanta_bench_backup [songs]: export and restore of a generated library (1,000 songs, 50 setlists,
# 100 presets, and the same at 100 songs by default; the smoke run uses a few songs): times, the
# longest UI-loop stall and the peak memory growth of each, and how 1,000 songs scale against 100.
orvanta_benchmark(backup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp
  DEPS orvanta_backup orvanta_db Qt6::Core QCoro6::Core
  SMOKE_ARGS 4)
