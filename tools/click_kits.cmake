# The click kit generator: writes the 24 click samples committed under assets/.
#   ninja orvanta_generate_click_kits && ./orvanta_generate_click_kits <repo>/assets/audio/click_kits
add_executable(orvanta_generate_click_kits "${CMAKE_CURRENT_LIST_DIR}/generate_click_kits.cpp")
target_link_libraries(orvanta_generate_click_kits PRIVATE orvanta_audio Qt6::Core)
