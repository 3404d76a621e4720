orvanta_test(orvanta_decoding_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_fixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoding/audio_file_decoder_test.cpp
  DEPS orvanta_decoding PkgConfig::SNDFILE)
