# orvanta_bench_metronome [--seconds N]: a tempo slider drag through the real controller and
# preferences store with the metronome page loaded offscreen, and a burst of taps.
orvanta_benchmark(metronome
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/metronome_bench.cpp
  DEPS orvanta_metronome orvanta_metronome_screen orvanta_metronome_screenplugin orvanta_widgetsplugin orvanta_app_core orvanta_app_coreplugin orvanta_preferences Qt6::Gui Qt6::Quick Qt6::Qml QCoro6::Core
  SMOKE_ARGS --seconds 0.5)
target_compile_definitions(orvanta_bench_metronome PRIVATE ORVANTA_QML_IMPORT_DIR="${CMAKE_BINARY_DIR}/qml")
