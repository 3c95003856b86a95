# The catalog file: the compound file with its header record, contents
# streams and summary, the open-catalog lifecycle, saving and compaction.
# Included by catalog/CMakeLists.txt after zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CatFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileCompaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileModelGlue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatFileSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatStreamFile.cpp
)
target_link_libraries(zel_catalog PUBLIC zel_base zel_vexil ZelStorage ZelSupport zel_config zel_paths)

file(GLOB ZEL_CATALOG_FILE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/catfile/*.cpp)
if(ZEL_CATALOG_FILE_TESTS)
  zel_test(catalog_file_tests SOURCES ${ZEL_CATALOG_FILE_TESTS} DEPS zel_catalog)
  target_compile_definitions(catalog_file_tests PRIVATE
    CATFILE_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}/tests/catfile")
endif()

