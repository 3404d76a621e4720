# Setlist and preset data access.
orvanta_test(orvanta_db_persist_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/setlist_dao_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preset_dao_test.cpp
  DEPS orvanta_db_test_support)
