# Source layout rules. Each folder's sources are picked up by glob, so adding a
# file to src/<folder> or tests/<folder> needs no edit here.

# corn_collect(<var> <dir> [EXCLUDE <subdir>...]): the .cpp files below <dir>.
function(corn_collect out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# corn_test(<name> <dir> LIBS <lib>... [EXCLUDE <subdir>...]): one GoogleTest
# binary for the tests below <dir>, registered with CTest test by test.
function(corn_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  corn_collect(srcs "${dir}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/AssertHookInTests.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  # NO_PRETTY_VALUES: a value-parameterised case is named by its suite, test
  # and case name alone, not followed by a print of its parameter.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endfunction()
