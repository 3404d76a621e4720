# orvanta_bench_startup [--quick]: the real orvanta binary under a private Xvfb at 1440 x 900:
# start to first frame, the splash's reveal, frame intervals during the pulse, memory after the
# reveal and over an idle minute, idle and minimised CPU, tab switches. The smoke run (--quick)
# shortens the idle waits.
if(TARGET orvanta)
  get_target_property(app_libraries orvanta LINK_LIBRARIES)
endif()
# Only with the shell inside the application (orvanta links orvanta_shellplugin).
if(TARGET orvanta AND "orvanta_shellplugin" IN_LIST app_libraries)
  orvanta_benchmark(startup
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
      ${PROJECT_SOURCE_DIR}/tests/features/shell/e2e/app_process.cpp
      ${PROJECT_SOURCE_DIR}/tests/features/shell/e2e/window_manager_actions.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.cpp
    DEPS Qt6::Gui PkgConfig::XCB
    SMOKE_ARGS --quick)
  # The real application on a real GL renderer: no leak check (see ORVANTA_GL_TEST_ENV).
  set_tests_properties(orvanta_bench_startup PROPERTIES ENVIRONMENT "${ORVANTA_GL_TEST_ENV}")
  target_include_directories(orvanta_bench_startup PRIVATE "${PROJECT_SOURCE_DIR}/tests"
    "${PROJECT_SOURCE_DIR}/tests/features/shell/e2e")
  target_compile_definitions(orvanta_bench_startup PRIVATE
    ORVANTA_APP_BINARY="$<TARGET_FILE:orvanta>"
    ORVANTA_SCREENSHOT_TOOL="$<TARGET_FILE:orvanta_screenshot>")
  add_dependencies(orvanta_bench_startup orvanta orvanta_screenshot)
endif()
