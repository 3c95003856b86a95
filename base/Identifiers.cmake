# Copies through archives, object and metadata identifiers, unique names and
# the small containers of the object base.
target_sources(zel_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AssocList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cloning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentifierFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Int64Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaListID.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectID.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PriorityList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceTextOr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedCloneStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UniqueString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotBuilt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelServiceTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelArchiveException.cpp
)

file(GLOB ZEL_BASE_IDS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/ids/*.cpp)
if(ZEL_BASE_IDS_TESTS)
  zel_test(base_ids_tests SOURCES ${ZEL_BASE_IDS_TESTS} DEPS zel_base)
endif()
