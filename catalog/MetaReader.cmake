# The metadata reader of the Tables dialog, the dialog's node tree with its
# column retrieval and validation, database definitions as the catalog sees
# them, and the maintenance of the metadata tree against the definitions.
# Included by catalog/CMakeLists.txt after zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConnectInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaDataReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaMaintenance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaSqlAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaTreeNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaTreeRetrieval.cpp
)
target_link_libraries(zel_catalog PUBLIC zel_brannoc zel_ordane zel_config zel_paths ZelSupport)

file(GLOB ZEL_CATALOG_METAREADER_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/metareader/*.cpp)
if(ZEL_CATALOG_METAREADER_TESTS)
  # The sample database of the layer's own tests (SQLite file or a private
  # PostgreSQL schema).
  zel_test(catalog_metareader_tests
    SOURCES ${ZEL_CATALOG_METAREADER_TESTS} ${PROJECT_SOURCE_DIR}/platform/brannoc/tests/BrnTestDb.cpp
    DEPS zel_catalog PkgConfig::ZEL_BRN_SQLITE PkgConfig::ZEL_BRN_LIBPQ)
  target_include_directories(catalog_metareader_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/brannoc/tests)
  target_compile_definitions(catalog_metareader_tests PRIVATE ZEL_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
