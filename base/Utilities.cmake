# Utilities of the object base: texts, paths and files, national-language
# settings and the default font, run-time library binding, process
# controllers, the macro runner, environment helpers and small owning
# containers. Included by base/CMakeLists.txt after zel_base exists.
target_sources(zel_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DynamicDll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnvHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MacroRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NlsInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramLauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelMessagePump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstalledTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefLocale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefRecentLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelPreferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelStatusBar.cpp
)

pkg_check_modules(ZEL_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(zel_base PUBLIC zel_config zel_paths ZelStorage PRIVATE PkgConfig::ZEL_FONTCONFIG ${CMAKE_DL_LIBS} Threads::Threads)

# Tests of the utilities, with a small library that the binding tests load.
add_library(zel_base_util_testlib SHARED tests/util/TestLibrary.cpp)
target_compile_features(zel_base_util_testlib PRIVATE cxx_std_20)
set_target_properties(zel_base_util_testlib PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
file(GLOB ZEL_BASE_UTIL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/util/*.cpp)
list(REMOVE_ITEM ZEL_BASE_UTIL_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests/util/TestLibrary.cpp)
zel_test(base_util_tests SOURCES ${ZEL_BASE_UTIL_TESTS} DEPS zel_base)
add_dependencies(base_util_tests zel_base_util_testlib ZelvorantRes)
