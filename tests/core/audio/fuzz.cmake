# The fuzz entry of the audio readers. The replay driver runs it over a corpus made in code
# (ctest "orvanta_audio_readers_fuzz_replay"); the libFuzzer target is built only when the
# compiler supports -fsanitize=fuzzer (clang), e.g. with -DCMAKE_CXX_COMPILER=clang++.
add_executable(orvanta_audio_readers_fuzz_replay
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/audio_readers_fuzz_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_replay_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_fixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decoding/wav_bytes.cpp)
target_link_libraries(orvanta_audio_readers_fuzz_replay PRIVATE orvanta_decoding PkgConfig::SNDFILE)
add_test(NAME orvanta_audio_readers_fuzz_replay COMMAND orvanta_audio_readers_fuzz_replay)
set_tests_properties(orvanta_audio_readers_fuzz_replay PROPERTIES
  ENVIRONMENT "${ORVANTA_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/fuzz/lsan.supp"
  TIMEOUT 300 LABELS "unit;fuzz")

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles(
  "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
  ORVANTA_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(ORVANTA_HAS_LIBFUZZER)
  # The readers' sources are compiled in again so that libFuzzer sees their coverage.
  set(audio_src "${PROJECT_SOURCE_DIR}/src/core/audio")
  add_executable(orvanta_audio_readers_fuzzer
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/audio_readers_fuzz_target.cpp
    ${audio_src}/wave_file_decoder.cpp
    ${audio_src}/audio_duration_reader.cpp
    ${audio_src}/audio_file_decoder.cpp
    ${audio_src}/sndfile_reader.cpp
    ${audio_src}/pcm_audio.cpp
    ${audio_src}/ffmpeg_audio_file_converter.cpp
    ${PROJECT_SOURCE_DIR}/src/core/files/regular_file.cpp)
  target_include_directories(orvanta_audio_readers_fuzzer PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(orvanta_audio_readers_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(orvanta_audio_readers_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(orvanta_audio_readers_fuzzer PRIVATE
    orvanta_base Qt6::Core Qt6::Concurrent PkgConfig::SNDFILE PkgConfig::SOXR)
endif()
