# Every third-party library the runtime and the game use, found once.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# Bullet (the physics layer's engine, float; only src/platform/physics sees
# its headers), uriparser, SQLite, FreeType and libpng: from source or
# Debian's binaries, under one set of names.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDeps.cmake)
if(EMSCRIPTEN)
  # The browser's toolchain has a libc of its own: the header-only libraries
  # come from Debian's packages through a folder that holds only them (never
  # the host's /usr/include, whose C headers would shadow emscripten's), and
  # GoogleTest is built here from Debian's source of it (which names its
  # targets GTest::gtest, GTest::gmock and GTest::gtest_main itself).
  set(corn_host_headers ${CMAKE_BINARY_DIR}/deps/headers)
  file(MAKE_DIRECTORY ${corn_host_headers})
  foreach(dir glm nlohmann)
    if(NOT IS_DIRECTORY /usr/include/${dir})
      message(FATAL_ERROR "/usr/include/${dir}: missing; run scripts/setup")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${corn_host_headers}/${dir} SYMBOLIC)
  endforeach()
  add_library(glm::glm INTERFACE IMPORTED)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(glm::glm nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${corn_host_headers})
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  get_directory_property(saved_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${corn_dep_options}")
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/deps/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${saved_options}")
else()
  find_package(GTest REQUIRED)
  find_package(glm REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
endif()
if(CORN_BENCH)
  find_package(benchmark REQUIRED)
endif()

# JNI for the Java bridge (corn_jni). The NDK provides the headers on Android;
# on the desktop the JDK also provides the JVM and javac that the bridge's
# tests run against. Without them corn_jni and its tests are left out.
if(NOT CORN_JNI)
elseif(ANDROID)
  find_package(JNI)
else()
  # Without JAVA_HOME the JDK is the one whose javac is on PATH, as the
  # scripts find it: Debian's javac is a link into the JDK's bin/.
  if(NOT JAVA_HOME AND "$ENV{JAVA_HOME}" STREQUAL "")
    find_program(CORN_JAVAC javac)
    if(CORN_JAVAC)
      file(REAL_PATH "${CORN_JAVAC}" corn_javac)
      cmake_path(GET corn_javac PARENT_PATH corn_jdk_bin)
      cmake_path(GET corn_jdk_bin PARENT_PATH JAVA_HOME)
    endif()
  endif()
  find_package(JNI COMPONENTS JVM)
  find_package(Java 17 COMPONENTS Development)
  if(NOT TARGET JNI::JVM OR NOT Java_JAVAC_EXECUTABLE)
    message(STATUS "corn: no JDK 17 (JAVA_HOME, or its javac on PATH): the Java bridge "
                   "corn_jni and its tests are left out")
  endif()
endif()

# The desktop backend: window and input, OpenGL ES 3.0 through EGL, text,
# sound, and PNG screenshots. Only corn_desktop links these.
if(CORN_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  if(NOT TARGET corn_png)
    message(FATAL_ERROR "the desktop build needs libpng: install libpng-dev (scripts/setup)")
  endif()
  if(NOT TARGET corn_freetype)
    message(FATAL_ERROR "the desktop build needs FreeType: install libfreetype-dev (scripts/setup)")
  endif()
  set(CORN_GLES3_LIBS PkgConfig::GLESV2 corn_png corn_freetype)
  set(CORN_OPENAL_LIBS PkgConfig::OPENAL)
endif()

# The browser build: WebGL2 and OpenAL are emscripten's own libraries (linked
# by corn-web's -lGL -lopenal); FreeType and libpng come from source.
if(CORN_WEB)
  if(NOT TARGET corn_freetype OR NOT TARGET corn_png)
    message(FATAL_ERROR "the web build needs FreeType and libpng from source: CORN_SOURCE_DEPS=ON")
  endif()
  set(CORN_GLES3_LIBS corn_png corn_freetype)
  set(CORN_OPENAL_LIBS "")
endif()

# Analytics: uriparser (corn_uriparser) reads app links and the collector's
# address (corn_platform); the desktop analytics SDK keeps its outbox in SQLite
# (corn_sqlite3) and posts it with libcurl (corn_analytics_desktop only).
if(CORN_DESKTOP)
  if(NOT TARGET corn_sqlite3)
    message(FATAL_ERROR "the desktop build needs SQLite: install libsqlite3-dev (scripts/setup)")
  endif()
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  # The analytics tests' local collector.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  # The executable's command line (header-only).
  find_package(CLI11 CONFIG REQUIRED)
endif()
