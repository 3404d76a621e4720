# orvanta_bench_audio: where clicks land in the output samples, end to end through the live transport,
# the click engine, the audio engine and the mixer on its capture backend; drift against a long source
# voice; playClick's UI-thread cost; mixer CPU; worst callback; initialize; spoken prompts; device switches.
orvanta_benchmark(audio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/allocation_counter.cpp ${CMAKE_CURRENT_LIST_DIR}/audio_speech_devices_bench.cpp
  DEPS orvanta_live orvanta_playback orvanta_speech orvanta_audio orvanta_mixer Qt6::Core QCoro6::Core
  SMOKE_ARGS --seconds 1)
# The burst click kit and the onset finder are shared with the tests.
target_include_directories(orvanta_bench_audio PRIVATE "${PROJECT_SOURCE_DIR}/tests")
