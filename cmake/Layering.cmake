# The layering rule, enforced by the build: nothing above the backends (the
# desktop's, the browser's, and the GL renderer and sound device they share) includes or links
# SDL, GL, EGL, OpenAL, curl, SQLite, FreeType (or a backend itself), so the
# game and the runtime build for a phone's host unchanged.
#
# - Includes: cmake/LayeringCheck.cmake reads the sources; it runs before
#   corn_platform compiles and again whenever a source or header changes, and
#   fails the build with one line per offending include.
# - Links: at the end of configuration every library defined in src/ other
#   than the backends (corn_desktop, corn_<name>_desktop, corn_gles3, corn_openal, corn_web) is walked through its link libraries, direct and
#   transitive; one that reaches the backend or a display, sound, network or
#   storage library fails the configuration with a line naming the library and the path.

# corn_check_link_layering(<target>...): the link half, for the given targets.
# Kept a function of its own so a fixture project can run it.
function(corn_check_link_layering)
  set(forbidden_targets "^(corn_([a-z0-9_]+_)?desktop|corn_gles3|corn_openal|corn_web|PkgConfig::(SDL2|SDL2_TTF|GLESV2|EGL|OPENAL|CURL|LIBCURL|SQLITE3?|FREETYPE)|corn_freetype|corn_sqlite3|SDL2::.*|OpenGL::.*|OpenAL::.*|CURL::.*|SQLite::.*)$")
  set(forbidden_files "(^|/)(lib)?(SDL2|GL|GLESv[0-9]+|EGL|openal|curl|sqlite3|freetype)([_-][A-Za-z0-9_.-]*)?(\\.so[.0-9]*|\\.a)?$")
  set(forbidden_flags "^-l(SDL2[A-Za-z0-9_-]*|GL|GLESv[0-9]+|EGL|openal|curl|sqlite3|freetype)$")
  set(offences 0)
  foreach(library IN LISTS ARGN)
    set(queue "${library}")
    set(paths "${library}")
    set(seen "")
    while(queue)
      list(POP_FRONT queue item)
      list(POP_FRONT paths path)
      if(item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${item}")
      if(NOT item STREQUAL library AND (item MATCHES "${forbidden_targets}"
         OR item MATCHES "${forbidden_files}" OR item MATCHES "${forbidden_flags}"))
        # One unwrapped line per offence; the error that fails the
        # configuration follows once all are listed.
        message(NOTICE "layering: ${library} links ${item} (${path}); only the "
                       "backends and the executables may link a backend, SDL, GL, EGL, OpenAL, curl, SQLite or FreeType")
        math(EXPR offences "${offences} + 1")
        continue()
      endif()
      if(NOT TARGET "${item}")
        continue()
      endif()
      get_target_property(aliased "${item}" ALIASED_TARGET)
      if(aliased)
        list(APPEND queue "${aliased}")
        list(APPEND paths "${path} -> ${aliased}")
        continue()
      endif()
      get_target_property(type "${item}" TYPE)
      get_target_property(imported "${item}" IMPORTED)
      set(links "")
      if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct "${item}" LINK_LIBRARIES)
        if(direct)
          list(APPEND links ${direct})
        endif()
      endif()
      get_target_property(interface "${item}" INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
      foreach(link IN LISTS links)
        # $<LINK_ONLY:x> wraps a static library's private links; other
        # generator expressions are left alone.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link MATCHES "^\\$<" OR link STREQUAL "")
          continue()
        endif()
        list(APPEND queue "${link}")
        list(APPEND paths "${path} -> ${link}")
      endforeach()
    endwhile()
  endforeach()
  if(offences GREATER 0)
    message(SEND_ERROR "layering: ${offences} link(s) cross a layer (rules in cmake/Layering.cmake)")
  endif()
endfunction()

# Every library that src/ defines, except the backends.
function(corn_check_src_link_layering)
  get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/src" PROPERTY BUILDSYSTEM_TARGETS)
  set(libraries "")
  foreach(target IN LISTS targets)
    get_target_property(type "${target}" TYPE)
    if(type MATCHES "_LIBRARY$" AND NOT target MATCHES "^corn_(([a-z0-9_]+_)?desktop|gles3|openal|web)$")
      list(APPEND libraries "${target}")
    endif()
  endforeach()
  corn_check_link_layering(${libraries})
endfunction()

# The include check, as a step of the build that corn_platform (and so every
# other target of ours) waits for.
file(GLOB_RECURSE corn_layering_inputs CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.cc"
  "${PROJECT_SOURCE_DIR}/src/*.hpp" "${PROJECT_SOURCE_DIR}/src/*.h"
  "${PROJECT_SOURCE_DIR}/src/*.inl")
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/layering.stamp"
  COMMAND "${CMAKE_COMMAND}" -DCORN_LAYERING_ROOT=${PROJECT_SOURCE_DIR}
          -P "${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${PROJECT_BINARY_DIR}/layering.stamp"
  DEPENDS ${corn_layering_inputs} "${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake"
  COMMENT "Checking the layering rule of src/"
  VERBATIM)
add_custom_target(corn_layering DEPENDS "${PROJECT_BINARY_DIR}/layering.stamp")

function(corn_layering_at_end)
  if(TARGET corn_platform)
    add_dependencies(corn_platform corn_layering)
  endif()
  corn_check_src_link_layering()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL corn_layering_at_end)
