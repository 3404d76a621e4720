# The real-time click: engine, drift compensation and the precision pulse scheduler.
orvanta_library(orvanta_click
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/metronome_click_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metronome_click_engine_config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metronome_drift_compensator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stopwatch_metronome_run_clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/precision_pulse_port.cpp
    ${CMAKE_CURRENT_LIST_DIR}/precision_timing_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/precision_metronome_scheduler.cpp
  DEPS orvanta_domain orvanta_base Qt6::Core)
