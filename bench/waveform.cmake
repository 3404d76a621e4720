# orvanta_bench_waveform [--quick]: the song editor's waveform: reducing clips, painting the strip,
# a 60 Hz drag on the waveform editor in a real window (the program runs itself again on a private
# Xvfb, GL renderer) and opening the editor on an MP3 (4 minutes; 10 s with --quick).
orvanta_benchmark(waveform
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/waveform_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/decoding/audio_fixtures.cpp
    ${PROJECT_SOURCE_DIR}/tests/features/shell/e2e/app_process.cpp
  DEPS orvanta_song_editor_linked_audio orvanta_song_editor_screen orvanta_song_editor_screenplugin
       orvanta_app_test_support PkgConfig::SNDFILE Qt6::Quick Qt6::Qml Qt6::Gui QCoro6::Core
  SMOKE_ARGS --quick)
target_include_directories(orvanta_bench_waveform PRIVATE "${PROJECT_SOURCE_DIR}/tests"
  "${PROJECT_SOURCE_DIR}/tests/features/shell/e2e")
target_compile_definitions(orvanta_bench_waveform PRIVATE ORVANTA_APP_BINARY="" ORVANTA_SCREENSHOT_TOOL="")
# A real GL renderer: no leak check (see ORVANTA_GL_TEST_ENV).
set_tests_properties(orvanta_bench_waveform PROPERTIES ENVIRONMENT "${ORVANTA_GL_TEST_ENV}")
# The loop dialog's figure, once the loop dialog's benchmark case is part of the tree.
if(TARGET orvanta_loop_dialog_bench_case)
  target_link_libraries(orvanta_bench_waveform PRIVATE orvanta_loop_dialog_bench_case)
  target_compile_definitions(orvanta_bench_waveform PRIVATE ORVANTA_BENCH_LOOP_DIALOG=1)
endif()
