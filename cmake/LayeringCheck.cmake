# The include half of the layering rule, as a script:
#   cmake -DCORN_LAYERING_ROOT=<tree> -P cmake/LayeringCheck.cmake
# reads every source and header below <tree>/src and fails with one line per
# include that crosses a layer, naming the file and the line.
#
# The layers, from the bottom:
# - the backends, each the one place for its host's headers:
#   - src/platform/desktop and src/platform/<name>_desktop (corn_desktop,
#     corn_analytics_desktop...): SDL, GL, EGL, OpenAL, curl and SQLite;
#   - src/platform/gles3 (corn_gles3), the renderer every GL host shares: GL
#     and FreeType;
#   - src/platform/openal (corn_openal), the sound device every host shares:
#     OpenAL;
#   - src/platform/web (corn_web), the browser's host: emscripten, GL and
#     OpenAL (emscripten's own).
#   A desktop or web backend may include the shared backends' headers; no
#   backend includes another's otherwise.
# - src/platform/jni: the Java bridge, the one place for <jni.h>.
# - the rest of src/platform: the runtime, which a phone's host also builds;
#   none of the above, nor the backends' or the bridge's headers.
# - everything else under src (the game): the same as the runtime. The game
#   talks to the host only through the runtime's interfaces.
# The executables' own sources, src/game/host/ (their main.cpp files, the
# command line and glue that only the executables compile, never corn_logic),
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

# Headers of the display, sound, network, storage, font and browser libraries,
# by library.
set(gl_headers "^(GL/.*|GLES[0-9]*/.*|KHR/.*)$")
set(font_headers "^(ft2build\\.h|freetype2?/.*)$")
set(sound_headers "^AL/.*$")
set(browser_headers "^emscripten(/.*|\\.h)$")
set(media_headers "^(SDL2?/.*|SDL(_[A-Za-z0-9_]+)?\\.h|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|AL/.*|curl/.*|sqlite3(ext)?\\.h|ft2build\\.h|freetype2?/.*|emscripten(/.*|\\.h))$")
set(desktop_folder "platform/([a-z0-9_]+_)?desktop/")
set(desktop_headers "(^|/)${desktop_folder}|^(\\.\\./)+([a-z0-9_]+_)?desktop/")
set(gles3_headers "(^|/)platform/gles3/|^(\\.\\./)+gles3/")
set(openal_headers "(^|/)platform/openal/|^(\\.\\./)+openal/")
set(web_headers "(^|/)platform/web/|^(\\.\\./)+web/")
set(jni_headers "^jni\\.h$|(^|/)platform/jni/|^(\\.\\./)+jni/")
set(only_backends "which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include")

# Why `header` may not be included by a file of `layer`, or nothing.
function(layering_why layer header out)
  set(why "")
  if(layer STREQUAL "desktop")
    if(header MATCHES "${browser_headers}" OR header MATCHES "${font_headers}")
      set(why "which a desktop backend leaves to the backend that owns it")
    elseif(header MATCHES "${web_headers}")
      set(why "the web backend's header, which the desktop backends do not include")
    endif()
  elseif(layer STREQUAL "gles3")
    if(header MATCHES "${media_headers}" AND NOT header MATCHES "${gl_headers}"
       AND NOT header MATCHES "${font_headers}")
      set(why "which the GL renderer (src/platform/gles3) leaves to the hosts: it draws with GL and FreeType only")
    elseif(header MATCHES "${desktop_headers}" OR header MATCHES "${web_headers}")
      set(why "a host backend's header, which the GL renderer every host shares does not include")
    endif()
  elseif(layer STREQUAL "openal")
    if(header MATCHES "${media_headers}" AND NOT header MATCHES "${sound_headers}")
      set(why "which the sound device (src/platform/openal) leaves to the hosts: it plays through OpenAL only")
    elseif(header MATCHES "${desktop_headers}" OR header MATCHES "${web_headers}"
           OR header MATCHES "${gles3_headers}")
      set(why "another backend's header, which the sound device every host shares does not include")
    endif()
  elseif(layer STREQUAL "web")
    if(header MATCHES "${media_headers}" AND NOT header MATCHES "${gl_headers}"
       AND NOT header MATCHES "${sound_headers}" AND NOT header MATCHES "${browser_headers}")
      set(why "which the web backend (src/platform/web) does not have: it reaches the browser through emscripten, GL and OpenAL")
    elseif(header MATCHES "${desktop_headers}")
      set(why "a desktop backend's header, which the web backend does not include")
    endif()
  else()
    if(header MATCHES "${media_headers}")
      set(why "${only_backends}")
    elseif(header MATCHES "${desktop_headers}" OR header MATCHES "${gles3_headers}"
           OR header MATCHES "${openal_headers}" OR header MATCHES "${web_headers}")
      set(why "a backend's header, which only the backends and the executables' src/game/host/ may include")
    endif()
  endif()
  if(NOT why AND NOT layer MATCHES "^(jni|desktop)$" AND header MATCHES "${jni_headers}")
    set(why "which only src/platform/jni may include")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${root}"
  "${root}/src/*.cpp" "${root}/src/*.cc" "${root}/src/*.hpp" "${root}/src/*.h" "${root}/src/*.inl")
list(SORT sources)

set(violations 0)
foreach(rel IN LISTS sources)
  if(rel MATCHES "^src/game/host/")
    continue()
  endif()
  set(layer other)
  if(rel MATCHES "^src/${desktop_folder}")
    set(layer desktop)
  elseif(rel MATCHES "^src/platform/gles3/")
    set(layer gles3)
  elseif(rel MATCHES "^src/platform/openal/")
    set(layer openal)
  elseif(rel MATCHES "^src/platform/web/")
    set(layer web)
  elseif(rel MATCHES "^src/platform/jni/")
    set(layer jni)
  endif()

  # Most files include nothing of interest: a cheap pass finds those.
  file(STRINGS "${root}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(suspect OFF)
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
      layering_why(${layer} "${CMAKE_MATCH_1}" why)
      if(why)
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
    layering_why(${layer} "${header}" why)
    if(why)
      message(NOTICE "layering: ${rel}:${number}: includes ${shown}, ${why}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "layering: ${violations} include(s) cross a layer (rules in cmake/LayeringCheck.cmake)")
endif()
