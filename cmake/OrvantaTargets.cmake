# Shared helpers for declaring libraries, tests, benchmarks and tools.

# Every subfolder of DIR that has a CMakeLists.txt is added, so an area plugs in
# by creating its own folder without editing a shared list.
function(orvanta_add_subdirectories dir)
  file(GLOB children RELATIVE "${dir}" "${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${dir}/${child}" AND EXISTS "${dir}/${child}/CMakeLists.txt")
      add_subdirectory("${dir}/${child}")
    endif()
  endforeach()
endfunction()

# orvanta_library(NAME SOURCES ... DEPS ...): a static library of one area.
function(orvanta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

set(ORVANTA_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "QT_LOGGING_RULES=qt.qpa.*=false"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  # Child processes (ffmpeg, the crash tests) start from threads; that is sound here. Qt and the
  # other system libraries are not built with the thread sanitizer, so it cannot see their own
  # locks (Qt's mutexes wait on futexes): what their code reads and writes through the sanitizer's
  # interceptors (malloc, free, memcpy) is left out, while their pthread calls still order ours
  # and every access our code makes, also when Qt calls it, is checked. See qt_tsan.supp.
  "TSAN_OPTIONS=die_after_fork=0:ignore_noninstrumented_modules=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/qt_tsan.supp")

# Tests on a real GL renderer: the GL driver is unloaded before the leak check runs, so what it
# keeps until exit has no name to suppress; address errors still fail these tests.
set(ORVANTA_GL_TEST_ENV ${ORVANTA_TEST_ENV} "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")

# orvanta_test(NAME SOURCES ... DEPS ... [TIMEOUT s] [LABELS ...]): one GoogleTest
# executable registered as one ctest entry. The shared main starts a Qt core application.
function(orvanta_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvanta_test_support ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${ORVANTA_TEST_ENV}"
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "unit;${ARG_LABELS}")
endfunction()

# orvanta_app_e2e_test(NAME SOURCES ... [DEPS ...] [TIMEOUT s] SCREENSHOT_DIR dir): a test (label
# e2e) that runs the real application on its own X server through the shared app_process helper,
# with the paths of the application, the screen-shot tool and the folder its shots go to.
function(orvanta_app_e2e_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SCREENSHOT_DIR" "SOURCES;DEPS" ${ARGN})
  set(helper "${PROJECT_SOURCE_DIR}/tests/features/shell/e2e")
  orvanta_test(${name}
    SOURCES ${ARG_SOURCES} "${helper}/app_process.cpp" "${helper}/screen_session.cpp"
    DEPS Qt6::Gui ${ARG_DEPS}
    TIMEOUT ${ARG_TIMEOUT}
    LABELS e2e)
  # The application draws with the X server's GL driver, so it is a test on a real GL renderer.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ORVANTA_GL_TEST_ENV}")
  file(MAKE_DIRECTORY "${ARG_SCREENSHOT_DIR}")
  target_include_directories(${name} PRIVATE "${helper}")
  target_compile_definitions(${name} PRIVATE
    ORVANTA_APP_BINARY="$<TARGET_FILE:orvanta>"
    ORVANTA_SCREENSHOT_TOOL="$<TARGET_FILE:orvanta_screenshot>"
    ORVANTA_SCREENSHOT_DIR="${ARG_SCREENSHOT_DIR}")
  add_dependencies(${name} orvanta orvanta_screenshot)
endfunction()

# orvanta_benchmark(AREA SOURCES ... DEPS ... [SMOKE_ARGS ...]): executable
# orvanta_bench_<area>, plus a ctest entry labelled "benchmark" that runs it once
# with SMOKE_ARGS (its smallest size) and checks only that its output is right.
function(orvanta_benchmark area)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;SMOKE_ARGS" ${ARGN})
  set(name orvanta_bench_${area})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name} ${ARG_SMOKE_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${ORVANTA_TEST_ENV}"
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "benchmark")
endfunction()

# orvanta_qml_type_names(FILES ...): QML files named in snake case ("setlist_item_row.qml") get the
# component name of their words ("SetlistItemRow"); an "ov_" prefix becomes "OV".
function(orvanta_qml_type_names)
  foreach(file IN LISTS ARGN)
    get_filename_component(stem "${file}" NAME_WE)
    string(REPLACE "_" ";" words "${stem}")
    set(type "")
    foreach(word IN LISTS words)
      string(SUBSTRING "${word}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(APPEND type "${first}${rest}")
    endforeach()
    string(REGEX REPLACE "^Ov" "OV" type "${type}")
    set_source_files_properties("${file}" PROPERTIES QT_QML_SOURCE_TYPENAME "${type}")
  endforeach()
endfunction()
