# The splash logo generator: draws the two logo images committed under assets/images.
#   ninja orvanta_generate_splash_logo && ./orvanta_generate_splash_logo <repo>/assets/images
add_executable(orvanta_generate_splash_logo "${CMAKE_CURRENT_LIST_DIR}/generate_splash_logo.cpp")
target_link_libraries(orvanta_generate_splash_logo PRIVATE Qt6::Gui)
