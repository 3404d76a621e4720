# orvanta_bench_frame [changes] [saves]: start-up, shut-down and mixer-change timings of the frame on
# SDL's dummy driver (200 changes and 50 queued saves by default; the smoke run uses a few).
orvanta_benchmark(frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp
  DEPS orvanta_app_test_support orvanta_app_core orvanta_app_coreplugin
  SMOKE_ARGS 20 5)
