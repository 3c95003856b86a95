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

# The summary holders sit on the property-set library, whose folder is added
# after this one: they join zel_base once the whole tree is configured and
# only when that library is there.
function(zel_fileloc_add_summary_holders dir)
  if(TARGET Metafold)
    target_sources(zel_base PRIVATE ${dir}/SummaryHolders.cpp)
    target_link_libraries(zel_base PUBLIC Metafold)
    target_compile_definitions(zel_base PUBLIC ZEL_BASE_HAVE_SUMMARY_HOLDERS=1)
    target_sources(base_fileloc_tests PRIVATE ${dir}/tests/fileloc/SummaryHoldersTest.cpp)
  endif()
endfunction()
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/SummaryHolders.cpp)
  # The folder is written into the call now; the call itself runs at the end
  # of the top-level configure.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL zel_fileloc_add_summary_holders \"${CMAKE_CURRENT_LIST_DIR}\")")
endif()
