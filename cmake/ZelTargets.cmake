# Helpers that give every folder the same shape of targets.
#
#   zel_library(NAME [SHARED|STATIC] [PATH_INCLUDES] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#     One library per folder. Subsystem libraries are static (position
#     independent) and are linked whole into the deliverable shared libraries;
#     SHARED is for the deliverables and for stand-ins that hold process-wide
#     state which must exist once per process (runtime-class registry, ...).
#     With ZEL_SHARED_LIBS (the default of debug builds) every library is a
#     shared library of its own, so that a test program links only its own
#     objects against them instead of a static copy of every layer below.
#     STATIC keeps a library static in every build: the core of a plug-in,
#     whose symbols stay hidden inside the plug-in's own module.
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
#   zel_test(NAME SOURCES ... DEPS ... [TIMEOUT SECONDS])
#     A GoogleTest executable registered with CTest. Its working directory is
#     the output folder, so tests find the text resource and plug-ins; each
#     test process gets a configuration folder of its own. TIMEOUT bounds
#     each of its tests (a hang fails the test instead of the run).
#
#   zel_window_test(NAME SOURCES ... DEPS ... [TIMEOUT SECONDS] [ENGINES ...]
#                   [SHARDS N] [PARTS VAR=VALUE ...]
#                   [SHUFFLE_SEEDS ...] [FONTS] [WINDOW_DATA] [GDI_DATA] [BIN_DIR]
#                   [DEFINITIONS ...] [INCLUDES ...] [DEPENDS ...])
#     A program that opens windows, run by CTest as one case under a virtual
#     X server of its own (scripts/with-xvfb.sh; without Xvfb the case is
#     skipped, exit code 77). A case fails at the first toolkit critical and
#     when its run printed a toolkit warning of a window laid out at a
#     negative size. TIMEOUT (300 unless told) bounds each case: a busy
#     machine that runs a window program at a fraction of its speed never
#     reaches it. A hang ends sooner: a program that printed nothing and
#     whose windows took no input for ZEL_PROGRESS_SECONDS (120 unless set)
#     fails with its stacks (the program carries the progress mark,
#     platform/wxui/tests/WindowTestProgress.cpp).
#     ENGINES makes one case per database engine, NAME_<engine>, with
#     ZEL_WINDOW_TEST_ENGINE set; SHARDS splits each case into N cases,
#     NAME[_<engine>]_<i>of<N>, each running every N-th test of the program
#     (GoogleTest's sharding), so that a long program does not hold the end
#     of the run alone; PARTS makes one case per VAR=VALUE, NAME_part<i>,
#     with that variable set, for a program that splits its own work (the
#     menu walk). SHUFFLE_SEEDS adds NAME_shuffled_<seed>, the program run
#     again in that fixed shuffled order (300 seconds each). Window cases
#     take longer than most others: CTest starts them first.
#     The flags define where the program finds what it reads:
#     ZEL_GDI_FONTS_CONF (FONTS), ZEL_WINDOW_TEST_DATA (the folder's
#     tests/data, WINDOW_DATA), ZEL_GDI_TEST_DATA (GDI_DATA) and
#     ZEL_TEST_BIN_DIR (BIN_DIR); DEFINITIONS adds others. DEPENDS names the
#     targets built before it (the text resource, plug-ins, programs it runs).

function(zel_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;PATH_INCLUDES" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  elseif(ZEL_SHARED_LIBS AND NOT ARG_STATIC)
    add_library(${name} SHARED ${ARG_SOURCES})
    # Installed beside the program when the programs link it so.
    set_property(GLOBAL APPEND PROPERTY ZEL_LAYER_SHARED_LIBS ${name})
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
# and ZEL_BIN_DIR. Before the first test it installs the product's forms of
# the process-wide services of the layers the program links, whose getters
# fail loudly with nothing installed (a test that means a fake installs it
# for its scope): the object base's forms for a run without windows
# (InstallBaseServices, base/BaseServices.h) for a program over zel_base, the
# SQL environment's host for one over data/sql, and the report objects'
# services for one over layout/model. Each form of
# the main is a library of its own; the ZEL_TEST_MAIN property that
# zel_mark_test_programs gives each program chooses one.
# Its folder also holds the test helpers every test program may include:
# ZelArchiveTestBytes.h (byte builders, Windows integer types only) and
# ZelArchiveTestSupport.h (archives over memory files; header only, for test
# programs that link zel_base), and the stand-ins of a full disk:
# ZelFileSizeLimit.h (RLIMIT_FSIZE for the process) and ZelSmallDisk.h (a
# tmpfs of a few KiB mounted over a test folder, where mounting is allowed).
set(ZEL_TESTMAIN_DIR ${CMAKE_CURRENT_LIST_DIR}/testmain)
function(zel_test_main_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;DEFINITIONS" ${ARGN})
  add_library(zel_testmain_${name} STATIC ${ZEL_TESTMAIN_DIR}/ZelTestMain.cpp)
  target_include_directories(zel_testmain_${name} PUBLIC ${ZEL_TESTMAIN_DIR})
  target_link_libraries(zel_testmain_${name} PUBLIC zel_wintypes zel_text_ids ${ARG_DEPS})
  if(ZEL_TESTS)
    target_link_libraries(zel_testmain_${name} PUBLIC GTest::gtest GTest::gmock)
  else()
    set_target_properties(zel_testmain_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_compile_features(zel_testmain_${name} PUBLIC cxx_std_20)
  target_compile_definitions(zel_testmain_${name} PRIVATE ${ARG_DEFINITIONS}
    ZEL_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZEL_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()
# From the bottom layer up: each form installs what the one before does.
set(ZEL_TEST_MAIN_LAYERS zel_base zel_data_sql zel_layout_model)
zel_test_main_library(plain)
zel_test_main_library(zel_base DEPS zel_base DEFINITIONS ZEL_TEST_MAIN_BASE=1)
zel_test_main_library(zel_data_sql DEPS zel_base zel_data_sql DEFINITIONS ZEL_TEST_MAIN_BASE=1 ZEL_TEST_MAIN_SQL_HOST=1)
zel_test_main_library(zel_layout_model DEPS zel_base zel_data_sql zel_layout_model
  DEFINITIONS ZEL_TEST_MAIN_BASE=1 ZEL_TEST_MAIN_SQL_HOST=1 ZEL_TEST_MAIN_REPORT_LAYOUT=1)
# What a program names: the form its ZEL_TEST_MAIN property chooses.
add_library(zel_testmain INTERFACE)
target_link_libraries(zel_testmain INTERFACE
  "$<IF:$<BOOL:$<TARGET_PROPERTY:ZEL_TEST_MAIN>>,zel_testmain_$<TARGET_PROPERTY:ZEL_TEST_MAIN>,zel_testmain_plain>")

# The highest library of ZEL_TEST_MAIN_LAYERS that the target links,
# directly or through the libraries it links; empty for none (answers kept
# per target in global properties).
function(zel_highest_test_main_layer target out)
  get_property(known GLOBAL PROPERTY ZEL_TEST_MAIN_LAYER_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY ZEL_TEST_MAIN_LAYER_${target})
    set(${out} "${result}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY ZEL_TEST_MAIN_LAYER_${target} "")
  set(best -1)
  list(FIND ZEL_TEST_MAIN_LAYERS ${target} best)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported)
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(interface_libs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs interface_libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Za-z_]+,(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^\\$<" OR NOT TARGET "${lib}")
        continue()
      endif()
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        set(lib ${aliased})
      endif()
      zel_highest_test_main_layer(${lib} below)
      if(below)
        list(FIND ZEL_TEST_MAIN_LAYERS ${below} index)
        if(index GREATER best)
          set(best ${index})
        endif()
      endif()
    endforeach()
  endif()
  set(result "")
  if(best GREATER -1)
    list(GET ZEL_TEST_MAIN_LAYERS ${best} result)
  endif()
  set_property(GLOBAL PROPERTY ZEL_TEST_MAIN_LAYER_${target} "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Called once after every folder joined: gives each program the form of the
# test main for the highest of ZEL_TEST_MAIN_LAYERS it links (its
# ZEL_TEST_MAIN property; only a program that links zel_testmain reads it).
# The window test programs that link zel_testmain themselves get theirs the
# same way as zel_test's.
function(zel_mark_test_programs)
  zel_joined_folders(${PROJECT_SOURCE_DIR} folders)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "EXECUTABLE")
        continue()
      endif()
      zel_highest_test_main_layer(${target} layer)
      if(layer)
        set_property(TARGET ${target} PROPERTY ZEL_TEST_MAIN ${layer})
      endif()
    endforeach()
  endforeach()
endfunction()

# The executable of a test program, over the test main; built by default
# only when the tests are.
function(zel_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testmain)
  if(NOT ZEL_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

function(zel_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  zel_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  set(properties)
  if(ARG_TIMEOUT)
    set(properties PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DISCOVERY_MODE PRE_TEST
    ${properties})
endfunction()

# One CTest case of a window test program under the virtual X server.
function(zel_window_test_case test target timeout)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;ARGS" ${ARGN})
  add_test(NAME ${test}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:${target}> ${ARG_ARGS}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # COST orders a run without timing data of its own (a fresh build):
  # the window programs, the longest cases, start first, those allowed the
  # longest time before the others. Each takes about
  # 1.5 GB under the sanitizers (three "memory" slots of 512 MB), which a
  # run with a resource file counts against the memory it has
  # (scripts/run-tests.sh), so that many cores do not start more of them
  # than the memory holds.
  set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${timeout} COST ${timeout}
                                          RESOURCE_GROUPS "memory:3")
  if(ARG_ENVIRONMENT)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

function(zel_window_test name)
  cmake_parse_arguments(ARG "FONTS;WINDOW_DATA;GDI_DATA;BIN_DIR" "TIMEOUT;SHARDS"
    "SOURCES;DEPS;ENGINES;PARTS;SHUFFLE_SEEDS;DEFINITIONS;INCLUDES;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The progress mark the runner's watchdog reads (each input the windows
  # take), in every window test program.
  zel_test_program(${name} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/platform/wxui/tests/WindowTestProgress.cpp
    DEPS ${ARG_DEPS} zel_wx_toolkit)
  if(ARG_INCLUDES)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  endif()
  set(definitions ${ARG_DEFINITIONS})
  if(ARG_FONTS)
    list(APPEND definitions ZEL_GDI_FONTS_CONF="${PROJECT_SOURCE_DIR}/platform/gdi/tests/data/fonts.conf")
  endif()
  if(ARG_WINDOW_DATA)
    list(APPEND definitions ZEL_WINDOW_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  if(ARG_GDI_DATA)
    list(APPEND definitions ZEL_GDI_TEST_DATA="${PROJECT_SOURCE_DIR}/platform/gdi/tests/data")
  endif()
  if(ARG_BIN_DIR)
    list(APPEND definitions ZEL_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  endif()
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  # The cases before sharding: one per engine, or per part, or the program.
  set(cases)
  set(case_environments)
  if(ARG_ENGINES)
    foreach(engine IN LISTS ARG_ENGINES)
      list(APPEND cases ${name}_${engine})
      list(APPEND case_environments "ZEL_WINDOW_TEST_ENGINE=${engine}")
    endforeach()
  elseif(ARG_PARTS)
    set(index 0)
    foreach(part IN LISTS ARG_PARTS)
      math(EXPR index "${index} + 1")
      list(APPEND cases ${name}_part${index})
      list(APPEND case_environments "${part}")
    endforeach()
  else()
    list(APPEND cases ${name})
    list(APPEND case_environments "")
  endif()
  foreach(case environment IN ZIP_LISTS cases case_environments)
    if(ARG_SHARDS)
      math(EXPR last "${ARG_SHARDS} - 1")
      foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        zel_window_test_case(${case}_${number}of${ARG_SHARDS} ${name} ${ARG_TIMEOUT}
          ENVIRONMENT ${environment} GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
      endforeach()
    else()
      zel_window_test_case(${case} ${name} ${ARG_TIMEOUT} ENVIRONMENT ${environment})
    endif()
  endforeach()
  foreach(seed IN LISTS ARG_SHUFFLE_SEEDS)
    zel_window_test_case(${name}_shuffled_${seed} ${name} 300 ARGS --gtest_shuffle --gtest_random_seed=${seed})
  endforeach()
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
