# The third-party libraries the game links that must give the same results, or
# exist at all, on every target: corn_bullet (physics: collision, dynamics,
# linear math), corn_uriparser, corn_sqlite3, corn_freetype and corn_png
# (libpng with zlib). The rest of the build links only these names.
#
# CORN_SOURCE_DEPS=ON builds them here from the Debian source packages that
# scripts/deps unpacks into CORN_DEPS_DIR (cmake/SourcePackages.txt pins the
# versions), with the same flags on every toolchain (g++, clang, the aarch64
# cross compiler, emcc): float Bullet, -ffp-contract=off, no code paths that
# only one processor has. OFF wraps Debian's binary packages instead.
#
# Cross and browser trees build from source (Debian ships no browser build, and
# its arm64 Bullet fuses multiply-adds). Native trees default to Debian's
# binaries: the same Bullet version, compiled for x86-64 without fused
# multiply-adds, gives the same results, and a fresh tree on two cores skips
# the libraries' compile.
if(CMAKE_CROSSCOMPILING)
  set(corn_source_deps_default ON)
else()
  set(corn_source_deps_default OFF)
endif()
option(CORN_SOURCE_DEPS "Build Bullet, uriparser, SQLite, FreeType, libpng and zlib from their Debian source"
  ${corn_source_deps_default})
if(DEFINED ENV{CORN_DEPS_DIR})
  set(corn_deps_dir_default "$ENV{CORN_DEPS_DIR}")
else()
  set(corn_deps_dir_default "$ENV{HOME}/.cache/corn/deps")
endif()
set(CORN_DEPS_DIR "${corn_deps_dir_default}" CACHE PATH "Where scripts/deps unpacks the source packages")

# corn_source_tree(<var> <package>): the unpacked tree of a pinned package.
function(corn_source_tree out package)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/SourcePackages.txt lines REGEX "^${package} ")
  if(NOT lines)
    message(FATAL_ERROR "cmake/SourcePackages.txt: no pinned version of ${package}")
  endif()
  list(GET lines 0 line)
  string(REGEX REPLACE "^[^ ]+ ([0-9]+:)?([^ ]+).*$" "\\2" version "${line}")
  set(tree "${CORN_DEPS_DIR}/src/${package}-${version}")
  if(NOT IS_DIRECTORY "${tree}")
    message(FATAL_ERROR "${tree}: the ${package} source is not unpacked; run scripts/setup sources")
  endif()
  set(${out} "${tree}" PARENT_SCOPE)
endfunction()

# The libraries are someone else's code: their own warnings are not ours to
# fix, so they build with our float flags alone, without -Wall/-Werror, and
# only when something links them. The sanitizer trees leave them
# uninstrumented (their link options still apply).
set(corn_dep_options -ffp-contract=off -w)
function(corn_dep_library name)
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${ARGN})
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${corn_dep_options}"
    POSITION_INDEPENDENT_CODE ON)
endfunction()

if(CORN_SOURCE_DEPS)
  enable_language(C)

  # Bullet: its three libraries, each from the single source file that
  # includes all of its parts, which compiles in a fraction of the time of the
  # separate files on two cores.
  corn_source_tree(bullet_tree bullet)
  corn_dep_library(corn_bullet
    ${bullet_tree}/src/btLinearMathAll.cpp
    ${bullet_tree}/src/btBulletCollisionAll.cpp
    ${bullet_tree}/src/btBulletDynamicsAll.cpp)
  target_include_directories(corn_bullet SYSTEM PUBLIC ${bullet_tree}/src)
  # Bullet's SSE and NEON paths are only for Windows and Apple systems: on
  # Linux, Android and the browser its scalar code runs, the same everywhere.
  target_link_libraries(corn_bullet PUBLIC Threads::Threads)

  # uriparser: the char (A) and wchar_t (W) interfaces, without its build's
  # generated config, whose two checks are answered here.
  corn_source_tree(uriparser_tree uriparser)
  file(GLOB uriparser_srcs ${uriparser_tree}/src/*.c)
  corn_dep_library(corn_uriparser ${uriparser_srcs})
  file(STRINGS ${uriparser_tree}/CMakeLists.txt uri_version_line REGEX "^ *VERSION [0-9.]+")
  string(REGEX MATCH "[0-9.]+" PROJECT_VERSION "${uri_version_line}")
  set(HAVE_WPRINTF 1)
  configure_file(${uriparser_tree}/src/UriConfig.h.in ${CMAKE_BINARY_DIR}/deps/uriparser/UriConfig.h)
  target_include_directories(corn_uriparser SYSTEM PUBLIC ${uriparser_tree}/include)
  target_include_directories(corn_uriparser PRIVATE ${CMAKE_BINARY_DIR}/deps/uriparser)
  target_compile_definitions(corn_uriparser PUBLIC URI_STATIC_BUILD PRIVATE URI_LIBRARY_BUILD)

  # SQLite: the single-file library scripts/deps generated from the tree.
  corn_source_tree(sqlite_tree sqlite3)
  corn_dep_library(corn_sqlite3 ${sqlite_tree}/amalgamation/sqlite3.c)
  target_include_directories(corn_sqlite3 SYSTEM PUBLIC ${sqlite_tree}/amalgamation)
  target_compile_definitions(corn_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
  if(EMSCRIPTEN)
    target_compile_definitions(corn_sqlite3 PRIVATE SQLITE_THREADSAFE=0)
  else()
    target_compile_definitions(corn_sqlite3 PRIVATE SQLITE_THREADSAFE=1)
    target_link_libraries(corn_sqlite3 PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
  endif()

  # zlib and libpng (with libpng's shipped default configuration); no
  # processor-specific filter code, as for Bullet.
  corn_source_tree(zlib_tree zlib)
  corn_dep_library(corn_zlib
    ${zlib_tree}/adler32.c ${zlib_tree}/compress.c ${zlib_tree}/crc32.c ${zlib_tree}/deflate.c
    ${zlib_tree}/gzclose.c ${zlib_tree}/gzlib.c ${zlib_tree}/gzread.c ${zlib_tree}/gzwrite.c
    ${zlib_tree}/infback.c ${zlib_tree}/inffast.c ${zlib_tree}/inflate.c ${zlib_tree}/inftrees.c
    ${zlib_tree}/trees.c ${zlib_tree}/uncompr.c ${zlib_tree}/zutil.c)
  target_include_directories(corn_zlib SYSTEM PUBLIC ${zlib_tree})
  target_compile_definitions(corn_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)

  corn_source_tree(png_tree libpng1.6)
  set(png_srcs)
  foreach(part png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
               pngtrans pngwio pngwrite pngwtran pngwutil)
    list(APPEND png_srcs ${png_tree}/${part}.c)
  endforeach()
  corn_dep_library(corn_png ${png_srcs})
  configure_file(${png_tree}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/deps/png/pnglibconf.h COPYONLY)
  target_include_directories(corn_png SYSTEM PUBLIC ${png_tree} ${CMAKE_BINARY_DIR}/deps/png)
  target_compile_definitions(corn_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0
    PNG_POWERPC_VSX_OPT=0 PNG_MIPS_MSA_OPT=0)
  target_link_libraries(corn_png PUBLIC corn_zlib)
  if(NOT EMSCRIPTEN)
    target_link_libraries(corn_png PUBLIC m)
  endif()

  # FreeType through its own build, which knows its module list, with every
  # optional outside library off (its gzip module keeps its own copy of the
  # inflate code). Built only when something links it.
  corn_source_tree(freetype_tree freetype)
  set(FT_DISABLE_ZLIB ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
  set(SKIP_INSTALL_ALL ON)
  get_directory_property(saved_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${corn_dep_options}")
  add_subdirectory(${freetype_tree} ${CMAKE_BINARY_DIR}/deps/freetype EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${saved_options}")
  # Its gzip module's own inflate copy has the same external names as zlib's:
  # a program that links libpng too would have both. It uses our zlib instead.
  target_compile_definitions(freetype PRIVATE FT_CONFIG_OPTION_SYSTEM_ZLIB)
  target_link_libraries(freetype PRIVATE corn_zlib)
  add_library(corn_freetype INTERFACE)
  target_link_libraries(corn_freetype INTERFACE freetype)
else()
  # Debian's binary packages under the same names. uriparser is found by
  # header and library, since its pkg-config and CMake files are installed
  # per architecture; the others are optional where no tree needs them.
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(corn_bullet INTERFACE)
  target_link_libraries(corn_bullet INTERFACE PkgConfig::BULLET)

  find_path(URIPARSER_INCLUDE_DIR uriparser/Uri.h REQUIRED)
  find_library(URIPARSER_LIBRARY NAMES uriparser liburiparser.so.1 REQUIRED)
  add_library(corn_uriparser INTERFACE)
  target_include_directories(corn_uriparser INTERFACE ${URIPARSER_INCLUDE_DIR})
  target_link_libraries(corn_uriparser INTERFACE ${URIPARSER_LIBRARY})

  foreach(dep sqlite3:SQLITE3:sqlite3 freetype:FREETYPE:freetype2 png:PNG:libpng)
    string(REPLACE ":" ";" dep "${dep}")
    list(GET dep 0 name)
    list(GET dep 1 prefix)
    list(GET dep 2 module)
    pkg_check_modules(${prefix} IMPORTED_TARGET ${module})
    if(TARGET PkgConfig::${prefix})
      add_library(corn_${name} INTERFACE)
      target_link_libraries(corn_${name} INTERFACE PkgConfig::${prefix})
    endif()
  endforeach()
endif()
