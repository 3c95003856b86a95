# File location and internal links, compound files opened with retries, and
# the summary-information holders of catalog and report files. Included by
# base/CMakeLists.txt after zel_base exists.
target_sources(zel_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileLocation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLocationPreferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InternalLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelDocumentServices.cpp
)
target_link_libraries(zel_base PUBLIC ZelStorage zel_config zel_paths)

zel_test(base_fileloc_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/FileLocTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/FileLocationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/InternalLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/OpenStorageTest.cpp
  DEPS zel_base)

# The summary holders of catalog and report files sit on the property-set
# library.
target_sources(zel_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SummaryHolders.cpp)
target_link_libraries(zel_base PUBLIC Metafold)
target_sources(base_fileloc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/SummaryHoldersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/fileloc/PersonalisationTest.cpp)
