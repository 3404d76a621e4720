# Screen shots of an X display for scripts/run.sh and the end-to-end tests:
#   orvanta_screenshot [--after-first-frame] [--timeout <s>] <seconds>:<file.png> ...
add_executable(orvanta_screenshot "${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp")
target_link_libraries(orvanta_screenshot PRIVATE Qt6::Gui)
