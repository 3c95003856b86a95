# The catalog contents report and the client of the optional annotation
# service. Included by catalog/CMakeLists.txt after zel_catalog exists.
target_sources(zel_catalog PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnnotationServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogContentsReport.cpp
)

file(GLOB ZEL_CATALOG_REPORT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/report/*.cpp)
if(ZEL_CATALOG_REPORT_TESTS)
  zel_test(catalog_report_tests SOURCES ${ZEL_CATALOG_REPORT_TESTS} DEPS zel_catalog)
  # Two annotation services for the client's tests: one with its own
  # interface, one in automation form only. Loaded by absolute path.
  foreach(kind custom dispatch)
    add_library(zel_annotation_test_${kind} MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/report/plugin/AnnotationTestPlugin.cpp)
    target_include_directories(zel_annotation_test_${kind} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(zel_annotation_test_${kind} PRIVATE zel_wintypes)
    set_target_properties(zel_annotation_test_${kind} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins PREFIX "")
    add_dependencies(catalog_report_tests zel_annotation_test_${kind})
  endforeach()
  target_compile_definitions(zel_annotation_test_custom PRIVATE ANNOTATION_TEST_CUSTOM=1)
  target_compile_definitions(catalog_report_tests PRIVATE
    ZEL_ANNOTATION_CUSTOM_PLUGIN="$<TARGET_FILE:zel_annotation_test_custom>"
    ZEL_ANNOTATION_DISPATCH_PLUGIN="$<TARGET_FILE:zel_annotation_test_dispatch>")
endif()
