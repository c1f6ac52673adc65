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
