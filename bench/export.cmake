# orvanta_bench_export [--minutes N]: a generated setlist (60 minutes by default: 12 five-minute songs
# with clicks, cues, count-in and pause steps and backing files, one in four at 48 kHz) exported to
# one MP3; total and per-stage times, the bare ffmpeg encode of the same WAV, their ratio, the
# export's peak RSS in a child process, the longest UI-loop stall and leftover temporary folders.
orvanta_benchmark(export
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp
  DEPS orvanta_export orvanta_decoding orvanta_audio Qt6::Core QCoro6::Core
  SMOKE_ARGS --minutes 0.1)
