// The preference store's per-frame cost: the autosave runs at the end of every
// frame, and a frame that changed nothing must write and allocate nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "AllocationCounter.hpp"
#include "platform/Scene.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"

namespace {

using namespace Platform;

void BM_FrameEndAutosaveWithNothingChanged(benchmark::State& state) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("corn-bench-prefs-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  Preferences::open(folder);
  Preferences::setInt("sound", 1);
  Preferences::setString("PlayerData",
                         R"({"level":3,"totalStars":0,"money":10,"lastEarned":0,"keys":0})");
  {
    Scene scene;
    scene.service<PreferencesAutosave>();
    scene.tick(0.02f);  // the one save with changes
    Bench::AllocationScope allocs(state);
    for (auto _ : state) scene.tick(0.02f);
    allocs.finish("a frame end whose autosave has nothing to write");
  }
  Preferences::close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameEndAutosaveWithNothingChanged);

}  // namespace
