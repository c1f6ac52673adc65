# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64
# multiarch libraries (scripts/setup cross-aarch64 installs both). Tests run
# under qemu-user, which ctest puts in front of every test command.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch puts the arm64 libraries in /usr/lib/aarch64-linux-gnu and their
# headers in /usr/include, beside the host's; the cross compiler's own runtime
# sits in /usr/aarch64-linux-gnu. Search only those for libraries, so a host
# (x86-64) library can never be picked up, and let programs (cmake's helpers,
# pkg-config, javac) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must read the arm64 .pc files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# -L gives qemu the cross runtime's dynamic loader and libc; anything else the
# loader looks up in the multiarch folders.
find_program(CORN_QEMU_AARCH64 qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CORN_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
