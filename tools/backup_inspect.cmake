# orvanta_backup_inspect: a backup's songs and their beatmaps, read as a restore reads them.
add_executable(orvanta_backup_inspect ${CMAKE_CURRENT_LIST_DIR}/backup_inspect.cpp)
target_link_libraries(orvanta_backup_inspect PRIVATE orvanta_backup_format orvanta_timing)
