# The include half of the layering rule, as a script:
#   cmake -DCORN_LAYERING_ROOT=<tree> -P cmake/LayeringCheck.cmake
# reads every source and header below <tree>/src and fails with one line per
# include that crosses a layer, naming the file and the line.
#
# The layers, from the bottom:
# - the desktop backends, src/platform/desktop and src/platform/<name>_desktop
#   (corn_desktop, corn_analytics_desktop...): the one place for SDL, GL, EGL,
#   OpenAL, curl and SQLite headers.
# - src/platform/jni: the Java bridge, the one place for <jni.h>.
# - the rest of src/platform: the runtime, which a phone's host also builds;
#   none of the above, nor the backends' or the bridge's headers.
# - everything else under src (the game): the same as the runtime. The game
#   talks to the host only through the runtime's interfaces.
# The desktop executable's own sources, src/game/host/ (its main.cpp, its
# command line and glue that only the executable compiles, never corn_logic),
# wire the game to the backends; they are the one part of the game that may
# include them.
# The developer screens (src/game/screens) are game code like any other: they
# run on the runtime's interfaces, so they need no exception.
#
# An include is found by its #include line alone: a header reached through
# another of our headers is checked where that header includes it.

if(NOT CORN_LAYERING_ROOT)
  message(FATAL_ERROR "layering: set CORN_LAYERING_ROOT to the tree to check")
endif()
get_filename_component(root "${CORN_LAYERING_ROOT}" ABSOLUTE)

# Headers of the display, sound, network and storage libraries.
set(media_headers "^(SDL2?/.*|SDL(_[A-Za-z0-9_]+)?\\.h|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|AL/.*|curl/.*|sqlite3(ext)?\\.h)$")
set(desktop_folder "platform/([a-z0-9_]+_)?desktop/")
set(desktop_headers "(^|/)${desktop_folder}|^(\\.\\./)+([a-z0-9_]+_)?desktop/")
set(jni_headers "^jni\\.h$|(^|/)platform/jni/|^(\\.\\./)+jni/")

file(GLOB_RECURSE sources RELATIVE "${root}"
  "${root}/src/*.cpp" "${root}/src/*.cc" "${root}/src/*.hpp" "${root}/src/*.h" "${root}/src/*.inl")
list(SORT sources)

set(violations 0)
foreach(rel IN LISTS sources)
  if(rel MATCHES "^src/${desktop_folder}" OR rel MATCHES "^src/game/host/")
    continue()
  endif()
  set(allow_jni OFF)
  if(rel MATCHES "^src/platform/jni/")
    set(allow_jni ON)
  endif()

  # Most files include nothing of interest: a cheap pass finds those.
  file(STRINGS "${root}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(suspect OFF)
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${media_headers}" OR header MATCHES "${desktop_headers}"
         OR (NOT allow_jni AND header MATCHES "${jni_headers}"))
        set(suspect ON)
      endif()
    endif()
  endforeach()
  if(NOT suspect)
    continue()
  endif()

  # Second pass over the whole file for line numbers. Characters that CMake's
  # lists treat specially are neutralised first; they never occur in the
  # part of an include line that is matched.
  file(READ "${root}/${rel}" text)
  string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(shown "<${header}>")
    else()
      set(shown "\"${header}\"")
    endif()
    set(why "")
    if(header MATCHES "${media_headers}")
      set(why "which only the desktop backends (src/platform/desktop, src/platform/*_desktop) may include")
    elseif(header MATCHES "${desktop_headers}")
      set(why "a desktop backend's header, which only the backends and the executable's src/game/host/ may include")
    elseif(NOT allow_jni AND header MATCHES "${jni_headers}")
      set(why "which only src/platform/jni may include")
    endif()
    if(why)
      message(NOTICE "layering: ${rel}:${number}: includes ${shown}, ${why}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "layering: ${violations} include(s) cross a layer (rules in cmake/LayeringCheck.cmake)")
endif()
