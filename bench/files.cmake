# orvanta_bench_files [seconds]: decoding, waveform and duration reading of generated files of
# the given length (240 s by default; the smoke run uses 1 s).
orvanta_benchmark(files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/decoding/audio_fixtures.cpp
  DEPS orvanta_decoding PkgConfig::SNDFILE Qt6::Core QCoro6::Core
  SMOKE_ARGS 1)
target_include_directories(orvanta_bench_files PRIVATE "${PROJECT_SOURCE_DIR}/tests")
