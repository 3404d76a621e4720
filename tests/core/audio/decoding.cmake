orvanta_test(orvanta_decoding_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_fixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/wav_bytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_file_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/wave_file_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_duration_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/linked_audio_clip_loader_test.cpp
  DEPS orvanta_decoding PkgConfig::SNDFILE)
# ffmpeg runs as a child process from worker threads; the thread sanitizer must not stop the
# forked child before it executes ffmpeg.
set_tests_properties(orvanta_decoding_test PROPERTIES
  ENVIRONMENT "${ORVANTA_TEST_ENV};TSAN_OPTIONS=die_after_fork=0")
