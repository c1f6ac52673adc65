# Configures the fixture project links/, whose libraries reach the desktop
# backend and the display and sound libraries in the ways a CMake edit can
# (a target, through another library, a bare name, a file, a flag), and checks
# that configuring fails with one line for each library, naming the path.
#   cmake -DLAYERING=<Layering.cmake> -DBUILD=<scratch folder> -P LinkRuleTest.cmake
file(REMOVE_RECURSE "${BUILD}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/links" -B "${BUILD}" -G Ninja
          -DCORN_LAYERING_MODULE=${LAYERING}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "configuring passed a project that breaks the rule")
endif()
set(expected
  "layering: corn_logic links corn_desktop (corn_logic -> corn_helper -> corn_desktop)"
  "layering: corn_helper links corn_desktop (corn_helper -> corn_desktop)"
  "layering: corn_sound links PkgConfig::OPENAL (corn_sound -> PkgConfig::OPENAL)"
  "layering: corn_render links GLESv2 (corn_render -> GLESv2)"
  "layering: corn_window links /usr/lib/libSDL2-2.0.so.0 (corn_window -> /usr/lib/libSDL2-2.0.so.0)"
  "layering: corn_egl links -lEGL (corn_egl -> -lEGL)"
  "layering: corn_store links SQLite::SQLite3 (corn_store -> SQLite::SQLite3)"
  "layering: corn_events links corn_analytics_desktop (corn_events -> corn_analytics_desktop)")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the configure output: ${line}")
  endif()
endforeach()
string(REGEX MATCHALL "layering: [a-z_]+ links" reported "${out}")
list(LENGTH reported count)
if(NOT count EQUAL 8)
  message(FATAL_ERROR "expected 8 lines, configuring reported ${count}: ${reported}")
endif()
