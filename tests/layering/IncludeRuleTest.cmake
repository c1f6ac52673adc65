# Runs the include check on the fixture tree includes/, where some files cross
# a layer and others may include what they do, and checks that the check
# fails with exactly one line per crossing, naming the file and the line.
#   cmake -DCHECK=<LayeringCheck.cmake> -P IncludeRuleTest.cmake
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DCORN_LAYERING_ROOT=${CMAKE_CURRENT_LIST_DIR}/includes -P "${CHECK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the rule")
endif()
set(only "which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include")
set(expected
  "layering: src/feedback/JavaDirect.cpp:1: includes <jni.h>, which only src/platform/jni may include"
  "layering: src/level/PlantedInclude.cpp:3: includes <SDL.h>, which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include"
  "layering: src/platform/jni/Bridge.cpp:2: includes <EGL/egl.h>, which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include"
  "layering: src/platform/render/Direct.cpp:3: includes <GLES3/gl3.h>, which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include"
  "layering: src/platform/render/Direct.cpp:4: includes \"platform/gles3/Gl.hpp\", a backend's header"
  "layering: src/analytics/Sender.cpp:2: includes \"platform/analytics_desktop/Outbox.hpp\", a backend's header"
  "layering: src/ui/Sounds.hpp:2: includes <AL/al.h>, which only the backends (src/platform/desktop, src/platform/*_desktop, src/platform/gles3, src/platform/openal, src/platform/web) may include"
  "layering: src/ui/Page.cpp:2: includes <emscripten.h>, ${only}"
  "layering: src/platform/gles3/Painter.cpp:3: includes <SDL2/SDL.h>, which the GL renderer"
  "layering: src/platform/gles3/Painter.cpp:4: includes \"platform/desktop/DesktopWindow.hpp\", a host backend's header"
  "layering: src/platform/web/Host.cpp:4: includes <EGL/egl.h>, which the web backend"
  "layering: 11 include(s) cross a layer")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's output: ${line}")
  endif()
endforeach()
# Nothing else: each backend's own libraries, the GL renderer's headers in the
# host backends, the bridge's <jni.h>, the executables' src/game/host/ and
# plain game includes are allowed.
string(REGEX MATCHALL "layering: src/[^:]+:[0-9]+:" reported "${out}")
list(LENGTH reported count)
if(NOT count EQUAL 11)
  message(FATAL_ERROR "expected 11 crossings, the check reported ${count}: ${reported}")
endif()
