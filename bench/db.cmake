# orvanta_bench_db [songs]: open, save, regenerate, load and watch timings over a database of generated
# songs (1,000 by default; the smoke run uses a handful). Measurements run in a fresh child process.
orvanta_benchmark(db
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_bench.cpp
  DEPS orvanta_db_test_support orvanta_db Qt6::Core QCoro6::Core
  SMOKE_ARGS 6)
target_include_directories(orvanta_bench_db PRIVATE "${PROJECT_SOURCE_DIR}/tests")
