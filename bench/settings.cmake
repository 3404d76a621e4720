# orvanta_bench_settings [songs]: backup export and import of a generated library (1,000 songs by
# default) through the settings controller, with the longest UI-loop stall and the totals; the update
# check against a local server answering at once, a refused connection and (at the full size) a
# silent server. The smoke run uses a few songs and skips the silent server's 10 s.
orvanta_benchmark(settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp
  DEPS orvanta_settings orvanta_backup orvanta_db orvanta_http_test_support Qt6::Core QCoro6::Core
  SMOKE_ARGS 4)
target_include_directories(orvanta_bench_settings PRIVATE "${PROJECT_SOURCE_DIR}/tests")
