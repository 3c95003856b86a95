# Catalog logon with its database attach, the catalog edit permissions, the
# automation argument checks and the visitors that keep the folder tree's
# permission caches and value dependencies in step.
# Included by catalog/CMakeLists.txt after zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CatalogArgumentChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogEditPermissions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogLogonInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogonSqlEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeVisitors.cpp
)
target_link_libraries(zel_catalog PUBLIC zel_security zel_brannoc)

file(GLOB ZEL_CATALOG_LOGON_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/logon/*.cpp)
if(ZEL_CATALOG_LOGON_TESTS)
  zel_test(catalog_logon_tests SOURCES ${ZEL_CATALOG_LOGON_TESTS} DEPS zel_catalog)
endif()
