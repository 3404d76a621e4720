# orvanta_bench_kit: expanded accent rows, glow renders, background frames and beat activations.
orvanta_benchmark(kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit_bench.cpp
  DEPS orvanta_widgets orvanta_widgetsplugin Qt6::Quick Qt6::Qml
  SMOKE_ARGS --rows 1000 --patterns 200 --seconds 1)
