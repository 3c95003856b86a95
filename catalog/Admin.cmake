# Catalog administration: user classes and the active class, catalog
# settings and access maps, governor and client/server options, database
# logon records, secrets (password hashes, sealed logon values) and the
# settings-state table (sealing through the site key of zel_security).
# Included by catalog/CMakeLists.txt after zel_catalog
# exists.
pkg_check_modules(ZEL_SODIUM REQUIRED IMPORTED_TARGET libsodium)

target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AtAccessMaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtAdminEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtCatFileEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtCatalogAdmin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtCatalogSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtDbLogIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtGovernor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtSecrets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtUserProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GovernorSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingStateTable.cpp
)
target_link_libraries(zel_catalog PRIVATE PkgConfig::ZEL_SODIUM)
target_link_libraries(zel_catalog PUBLIC zel_base zel_config ZelSupport zel_security)

file(GLOB ZEL_CATALOG_ADMIN_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/admin/*.cpp)
if(ZEL_CATALOG_ADMIN_TESTS)
  zel_test(catalog_admin_tests SOURCES ${ZEL_CATALOG_ADMIN_TESTS} DEPS zel_catalog)
endif()
