# Catalog editing facades (folders, joins, tables) with their holders and
# factory, and the distributed-catalog operations (client copies of a master,
# updates from the master). Included by catalog/CMakeLists.txt after
# zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CatalogFacades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DistributedCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditFoldersFacade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditJoinsFacade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditTablesFacade.cpp
)

file(GLOB ZEL_CATALOG_FACADES_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/facades/*.cpp)
if(ZEL_CATALOG_FACADES_TESTS)
  zel_test(catalog_facades_tests SOURCES ${ZEL_CATALOG_FACADES_TESTS} DEPS zel_catalog)
endif()
