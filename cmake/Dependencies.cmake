# Every third-party library the runtime and the game use, found once.
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
# The physics layer's engine (the float build); only src/platform/physics sees its headers.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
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
  find_package(JNI COMPONENTS JVM)
  find_package(Java 17 COMPONENTS Development)
endif()

# The desktop backend: window and input, OpenGL ES 3.0 through EGL, text,
# sound, and PNG screenshots. Only corn_desktop links these.
if(CORN_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  set(CORN_GLES3_LIBS PkgConfig::GLESV2 PkgConfig::PNG PkgConfig::FREETYPE)
  set(CORN_OPENAL_LIBS PkgConfig::OPENAL)
endif()

# Analytics: uriparser reads app links and the collector's address (corn_platform);
# the desktop analytics SDK keeps its outbox in SQLite and posts it with libcurl
# (corn_analytics_desktop only). uriparser is found by header and library, since
# its pkg-config and CMake files are installed per architecture.
find_path(URIPARSER_INCLUDE_DIR uriparser/Uri.h REQUIRED)
find_library(URIPARSER_LIBRARY NAMES uriparser liburiparser.so.1 REQUIRED)
add_library(corn_uriparser INTERFACE)
target_include_directories(corn_uriparser INTERFACE ${URIPARSER_INCLUDE_DIR})
target_link_libraries(corn_uriparser INTERFACE ${URIPARSER_LIBRARY})
if(CORN_DESKTOP)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  # The analytics tests' local collector.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  # The executable's command line (header-only).
  find_package(CLI11 CONFIG REQUIRED)
endif()
