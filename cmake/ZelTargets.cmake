# Helpers that give every folder the same shape of targets.
#
#   zel_library(NAME [SHARED] [PATH_INCLUDES] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#     One library per folder. Subsystem libraries are static (position
#     independent) and are linked whole into the deliverable shared libraries;
#     SHARED is for the deliverables and for stand-ins that hold process-wide
#     state which must exist once per process (runtime-class registry, ...).
#     The repository root is a public include directory of every library; the
#     folder itself is one too, unless PATH_INCLUDES is given: the headers of
#     such a library (a library in a sub-folder of a subsystem, for example
#     catalog/joins) are included by their path from the repository root
#     ("catalog/joins/JoinPath.h"), so that an include names the layer it
#     reaches into.
#
#   zel_subsystem_library(NAME [PATH_INCLUDES] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#     A static library of the main program: as zel_library, and the library
#     is put whole into the deliverable `Zelvorant` (deliverables/ reads the
#     global property ZEL_MAIN_SUBSYSTEMS, in the order the folders join).
#
#   zel_optional_subdirs(SUB ...)
#     Adds the sub-folders of a large subsystem, each a library of its own
#     below its folder, in the order given (from the bottom up). A sub-folder
#     named that has no CMakeLists.txt is a configure error, never skipped.
#
#   zel_check_every_folder_joined()
#     Called once after every folder joined: a folder of the tree that has a
#     CMakeLists.txt but was added by no list is a configure error, so a new
#     library is never left out of the build unnoticed.
#
#   zel_fuzzer(NAME SOURCES ... DEPS ...)
#     A libFuzzer target, built only with ZEL_FUZZ (clang): its libraries are
#     instrumented for coverage like every library of that build.
#
#   zel_test(NAME SOURCES ... DEPS ...)
#     A GoogleTest executable registered with CTest. Its working directory is
#     the output folder, so tests find the text resource and plug-ins; each
#     test process gets a configuration folder of its own.

function(zel_library name)
  cmake_parse_arguments(ARG "SHARED;PATH_INCLUDES" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  # The language level travels with the target (and to what links it), so
  # the tree also builds inside a parent project.
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(NOT ARG_PATH_INCLUDES)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC zel_wintypes zel_text_ids ${ARG_DEPS})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

function(zel_subsystem_library name)
  zel_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZEL_MAIN_SUBSYSTEMS ${name})
endfunction()

function(zel_optional_subdirs)
  foreach(sub IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
      message(FATAL_ERROR "The sub-folder ${folder} named in ${CMAKE_CURRENT_LIST_FILE} has no CMakeLists.txt")
    endif()
    add_subdirectory(${sub})
  endforeach()
endfunction()

function(zel_joined_folders dir out)
  set(found ${dir})
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    zel_joined_folders(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zel_check_every_folder_joined)
  zel_joined_folders(${PROJECT_SOURCE_DIR} joined)
  # The build folders and the output of the sample job may lie inside the
  # source tree; they hold no folders of the tree.
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
  foreach(top IN LISTS tops)
    if(top MATCHES "^(build|out$|\\.)" OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${top})
      continue()
    endif()
    file(GLOB_RECURSE lists ${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt)
    foreach(list_file IN LISTS lists)
      get_filename_component(folder ${list_file} DIRECTORY)
      if(NOT folder IN_LIST joined)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
        message(FATAL_ERROR "The folder ${name} has a CMakeLists.txt but joins no build: name it "
                            "in ZEL_FOLDERS of the root CMakeLists.txt, where its layer sits, or in its "
                            "parent folder's zel_optional_subdirs")
      endif()
    endforeach()
  endforeach()
endfunction()

# Every test program links this main (see testmain/ZelTestMain.cpp): it gives
# each test process its own XDG configuration folder and sets ZEL_SOURCE_DIR
# and ZEL_BIN_DIR.
# Its folder also holds the test helpers every test program may include:
# ZelArchiveTestBytes.h (byte builders, Windows integer types only) and
# ZelArchiveTestSupport.h (archives over memory files; header only, for test
# programs that link zel_base).
add_library(zel_testmain STATIC ${CMAKE_CURRENT_LIST_DIR}/testmain/ZelTestMain.cpp)
target_include_directories(zel_testmain PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testmain)
target_link_libraries(zel_testmain PUBLIC zel_wintypes zel_text_ids)
if(ZEL_TESTS)
  target_link_libraries(zel_testmain PUBLIC GTest::gtest GTest::gmock)
endif()
target_compile_features(zel_testmain PUBLIC cxx_std_20)
target_compile_definitions(zel_testmain PRIVATE
  ZEL_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZEL_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin")

function(zel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testmain)
  if(NOT ZEL_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DISCOVERY_MODE PRE_TEST)
endfunction()

function(zel_fuzzer name)
  if(NOT ZEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
