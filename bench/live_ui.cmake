# orvanta_bench_live_ui [--seconds N]: the desktop live screen playing 320 BPM 32/32 with eight
# pulses a beat on the application's click engine, transport and mixer on the capture backend, in a
# window on a private Xvfb (GL, threaded render loop; the program runs itself again) and offscreen:
# frame intervals, GUI-thread busy share, pulse lateness on the UI loop and the captured clicks.
orvanta_benchmark(live_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/live_ui_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/features/shell/e2e/app_process.cpp
  DEPS orvanta_live_capture_rig orvanta_app_core orvanta_app_coreplugin orvanta_liveplugin orvanta_shellplugin
       orvanta_widgetsplugin orvanta_app_test_support Qt6::Quick Qt6::QuickControls2 Qt6::Qml Qt6::Gui QCoro6::Core
  SMOKE_ARGS --seconds 2)
target_include_directories(orvanta_bench_live_ui PRIVATE "${PROJECT_SOURCE_DIR}/tests"
  "${PROJECT_SOURCE_DIR}/tests/features/shell/e2e" "${PROJECT_SOURCE_DIR}/tests/features/live/capture_rig")
target_compile_definitions(orvanta_bench_live_ui PRIVATE ORVANTA_APP_BINARY="" ORVANTA_SCREENSHOT_TOOL="")
# A real GL renderer: no leak check (see ORVANTA_GL_TEST_ENV).
set_tests_properties(orvanta_bench_live_ui PROPERTIES ENVIRONMENT "${ORVANTA_GL_TEST_ENV}")
