orvanta_test(orvanta_click_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/metronome_click_engine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/precision_metronome_scheduler_test.cpp
  DEPS orvanta_click)
