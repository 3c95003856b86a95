# The catalog tree node and the catalog list identifier it holds.
target_sources(zel_base PRIVATE AtNode.cpp CatListID.cpp)

file(GLOB ZEL_BASE_NODE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/node/*.cpp)
if(ZEL_BASE_NODE_TESTS)
  zel_test(base_node_tests SOURCES ${ZEL_BASE_NODE_TESTS} DEPS zel_base)
endif()
