# WebAssembly build with Debian's emscripten (emcc), for the browser host and
# for the runtime's and the game logic's tests, which run under Node. Every
# library beyond emscripten's libc is built from source (cmake/SourceDeps.cmake);
# emscripten's ports are never used, since they download.
#
# Node 18 and later have fetch(), which this emscripten's loader then prefers
# for the .wasm file beside the script, and which cannot read a plain path:
# without it the loader reads the file from disk. NODERAWFS lets a test binary
# use the machine's real files (the shipped content, temporary folders).
find_program(CORN_NODE NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CORN_NODE} --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten finds its JavaScript tools (acorn, terser) only through
# Debian's node modules folder, which a node from elsewhere does not search:
# set here for configure's checks, and by scripts/cross-test for the build.
set(ENV{NODE_PATH} /usr/share/nodejs)

# The game's tests grow their memory, throw exceptions and read real files.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -fexceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1")
