# Joins of the catalog: the joins and their editable comparison lists, the
# join map with its proposals, the join graph with its searches, and the
# join paths with the FROM list they build; the resolver that lets SQL column
# nodes find their catalog columns.
# Included by catalog/CMakeLists.txt after zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AtMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogSqlColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoinPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoinTree.cpp
)
target_link_libraries(zel_catalog PUBLIC zel_sqlgen)

file(GLOB ZEL_CATALOG_JOINS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/joins/*.cpp)
if(ZEL_CATALOG_JOINS_TESTS)
  zel_test(catalog_joins_tests SOURCES ${ZEL_CATALOG_JOINS_TESTS} DEPS zel_catalog)
endif()
