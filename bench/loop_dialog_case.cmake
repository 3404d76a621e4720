# The loop dialog's repeat-count rebuild as a case to time (orvanta_bench_waveform times it):
# LoopDialogBenchCase in loop_dialog_bench_case.h.
add_library(orvanta_loop_dialog_bench_case STATIC ${CMAKE_CURRENT_LIST_DIR}/loop_dialog_bench_case.cpp)
target_include_directories(orvanta_loop_dialog_bench_case PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
# The song editor tests' fake form.
target_include_directories(orvanta_loop_dialog_bench_case PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(orvanta_loop_dialog_bench_case PUBLIC orvanta_song_editor_dialogs)
