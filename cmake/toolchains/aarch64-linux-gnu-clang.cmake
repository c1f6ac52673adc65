# Cross build for 64-bit ARM Linux with clang, the compiler of the phones'
# toolchains, against Debian's aarch64 cross runtime (libstdc++, libc, ld):
# the same settings as aarch64-linux-gnu.cmake with clang in place of g++.
# clang trees precompile their common headers, which makes this the quicker
# of the two (scripts/cross-test aarch64 uses it).
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
