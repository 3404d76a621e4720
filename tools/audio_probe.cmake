# Tells scripts/run.sh whether SDL's default audio output opens: exit 0 when it does.
add_executable(orvanta_audio_probe "${CMAKE_CURRENT_LIST_DIR}/audio_probe.cpp")
target_link_libraries(orvanta_audio_probe PRIVATE SDL2::SDL2)
