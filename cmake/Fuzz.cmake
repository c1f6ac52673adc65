# Fuzz targets. Each is one source defining LLVMFuzzerTestOneInput, built two
# ways from the same file:
#   - in every tree, corn-fuzz-replay-<name>: a plain program that feeds every
#     file of tests/fuzz/corpus/<name>/ and tests/fuzz/regressions/<name>/ to
#     the target, registered as a test, so the normal test run replays what
#     the fuzzer once found;
#   - with CORN_FUZZ=ON (clang, a tree of its own: scripts/fuzz),
#     corn-fuzz-<name>: the libFuzzer program, in <tree>/fuzz/.
# A new target is one line in tests/fuzz/CMakeLists.txt:
#   corn_fuzz_target(<name> <source> [LIBS <lib>...])

function(corn_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(libs corn_platform ${ARG_LIBS})
  set(data ${PROJECT_SOURCE_DIR}/tests/fuzz)

  add_executable(corn-fuzz-replay-${name} ${source} ${PROJECT_SOURCE_DIR}/tests/fuzz/Replay.cpp)
  target_link_libraries(corn-fuzz-replay-${name} PRIVATE ${libs})
  target_include_directories(corn-fuzz-replay-${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  corn_test_program(corn-fuzz-replay-${name})
  add_test(NAME fuzz-replay-${name}
    COMMAND corn-fuzz-replay-${name} ${data}/corpus/${name} ${data}/regressions/${name})

  if(CORN_FUZZ)
    add_executable(corn-fuzz-${name} ${source})
    target_link_libraries(corn-fuzz-${name} PRIVATE ${libs})
    target_include_directories(corn-fuzz-${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_options(corn-fuzz-${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(corn-fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
      ${PROJECT_BINARY_DIR}/fuzz)
    add_dependencies(corn-fuzz corn-fuzz-${name})
  endif()
endfunction()

if(CORN_FUZZ)
  # Everything the targets link is built with the fuzzer's coverage (and, from
  # the top CMakeLists, the sanitizers), so a fault anywhere below the target
  # is found.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(corn-fuzz)
endif()
