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

# corn_precompile(<target> <header>...): a precompiled header of the standard
# library parts nearly every file includes, plus the named headers. A source
# still includes what it uses; the precompiled header only saves reading the
# same few hundred thousand lines again in every file. With clang it halves a
# cold Debug build; with g++ 12 it saves far less (its time goes to
# optimising) and makes that release report false -Warray-bounds inside
# libstdc++'s string copies, so it is on for clang (emcc included) only.
# CORN_PCH=OFF builds without it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(corn_pch_default ON)
else()
  set(corn_pch_default OFF)
endif()
option(CORN_PCH "Precompile the headers most sources include" ${corn_pch_default})
function(corn_precompile target)
  if(CORN_PCH)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <cmath> <cstdint> <functional> <memory> <optional> <string>
      <string_view> <vector> ${ARGN})
  endif()
endfunction()

# corn_test_program(<target>): a program the tests build (a test binary, a
# process a test starts, a replay check). Its own code is checks and fixtures,
# so an optimised tree compiles it at -O1: what it tests sits in the
# libraries, built at the tree's own level, so the tests run the same code
# while a cold build compiles the test code in about four fifths of the time.
# An emcc link at -O1 skips binaryen's whole-program passes as well, some 20 s
# of one core per test binary; the page keeps the tree's level.
function(corn_test_program target)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O1)
    if(EMSCRIPTEN)
      target_link_options(${target} PRIVATE -O1)
    endif()
  endif()
endfunction()

# Our libraries, executables and test binaries compile their sources in
# batches of eight (CMake's unity build). A file's compile time goes mostly to
# what every file includes and instantiates again: the runtime's headers, the
# JSON library's templates, GoogleTest and GoogleMock. A batch reads and
# compiles those once, so a cold build of the libraries at -O3 takes half the
# time, and of the tests about a third. A file's file-local helpers therefore
# share a translation unit with its neighbours' and need names of their own (a
# clash is a redefinition error naming both files); test helpers that several
# files need live in tests/support. CORN_UNITY=OFF compiles each file alone,
# which is quicker when one file is edited again and again.
#
# g++ takes the files a batch includes for headers, and warns that a class
# with a member or base from an anonymous namespace (a coroutine's frame too,
# which holds its awaiters) could be seen by other files with another type
# (-Wsubobject-linkage); in a batch no other file includes it, and the warning
# is off there. A batch compiles the same code as the files one by one: the
# kept recording replays to the same events either way.
option(CORN_UNITY "Compile each of our targets' sources in batches" ON)
function(corn_batches target)
  if(CORN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# corn_test(<name> <dir> LIBS <lib>... [EXCLUDE <subdir>...] [COST <n>]): one
# GoogleTest binary for the tests below <dir>, registered with CTest test by
# test. COST marks a binary whose tests play whole levels or start processes,
# so that ctest starts them first: a fresh tree has no timings for ctest to
# order by, and in registration order the longest ran last, on one core while
# the other sat idle (a tenth to a sixth of a two-core test run).
function(corn_test name dir)
  cmake_parse_arguments(ARG "" "COST" "LIBS;EXCLUDE" ${ARGN})
  corn_collect(srcs "${dir}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/AssertHookInTests.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  corn_test_program(${name})
  corn_batches(${name})
  corn_precompile(${name} <gtest/gtest.h> <gmock/gmock.h> <platform/Scene.hpp> <platform/Log.hpp>)
  include(GoogleTest)
  # NO_PRETTY_VALUES: a value-parameterised case is named by its suite, test
  # and case name alone, not followed by a print of its parameter.
  set(cost_property "")
  if(ARG_COST)
    set(cost_property COST ${ARG_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null" ${cost_property})
endfunction()
