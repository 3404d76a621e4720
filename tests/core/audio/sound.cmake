# Tests of orvanta_sound: WAV writing, cue tones, click kit assets and the audio player client.
orvanta_test(orvanta_sound_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wave_file_encoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_cue_tone_library_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/click_sound_set_assets_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/native_soloud_client_test.cpp
  DEPS orvanta_sound Qt6::Core)
target_compile_definitions(orvanta_sound_test PRIVATE
  ORVANTA_CLICK_KIT_GENERATOR="$<TARGET_FILE:orvanta_generate_click_kits>"
  ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(orvanta_sound_test orvanta_generate_click_kits)
# The decoder runs ffmpeg for content libsndfile cannot read; under the thread sanitizer a
# fork from a threaded process must be allowed explicitly (the child only execs).
set_property(TEST orvanta_sound_test APPEND PROPERTY ENVIRONMENT "TSAN_OPTIONS=die_after_fork=0")
