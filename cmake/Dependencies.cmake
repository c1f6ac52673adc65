# Every third-party library the runtime and the game use, found once.
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
if(CORN_BENCH)
  find_package(benchmark REQUIRED)
endif()
