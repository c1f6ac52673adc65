// The corn executable's command line, read once by main() with CLI11: the one
// parser of it (the data folder too is taken from here). Window sizes are
// given as WxH or as the name of a phone screen preset; F2 in the window steps
// through the same presets. A flag given twice takes its last value; a bad
// value gives one line naming the flag, and main() exits with status 2.
//
//   --headless          no window: SDL's offscreen video driver with EGL, the
//                       sound device's null output
//   --frames N          stop after N frames
//   --fixed-dt S        every frame advances S seconds (deterministic runs)
//   --screenshot FILE   write a PNG of the last frame
//   --size WxH|PRESET   window size in points (540x960 by default)
//   --seed N            seed of the runtime's random source
//   --content DIR       where authored content is read from; must be a folder
//   --data-dir DIR      where the preference store keeps its file; made when
//                       missing, so it must not be (or lie under) a file, and
//                       the nearest folder of it that exists must be writable
//   --stats             show the frame-stats overlay from the start (F3 toggles);
//                       a headless run prints frame-time figures at exit
//   --check-content [DIR]  check a content folder and exit (status 2 on faults)
//   --demo              the runtime demo instead of the game
//   --screen NAME       show a developer screen instead of the game (main()
//                       checks the name against the screens it knows)
//   --analytics-url URL where analytics events are posted (http or https)
//   --app-link URL      the app link the game is launched with
//   --deferred-app-link URL  the deferred app link the game is handed
// The tools that play and measure the game (game/tools/RunTools.hpp):
//   --no-render         with --headless: no drawing and no GL context, frames
//                       as fast as the processor runs them
//   --autoplay          the bot plays; --autoplay-skill S (0..1, default 0.8)
//   --record FILE       write the run's pointer input for --replay
//   --replay FILE       play a recording back (takes its seed and frame time)
//   --event-log FILE    every game event, one line each ("-": standard output)
//   --levels N          stop after N finished levels
//   --start-level N     with --headless and no --data-dir: start from a
//                       record at level N, kept in memory
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform::Desktop {

struct ScreenPreset {
  const char* name;
  int width;
  int height;
};

// Portrait phone shapes at a size that fits a desktop screen.
std::span<const ScreenPreset> screenPresets();

struct DesktopOptions {
  bool headless = false;
  bool help = false;
  bool stats = false;
  int frames = 0;        // 0: until the window closes
  float fixedDt = 0.0f;  // 0: measured frame time
  std::string screenshot;
  std::string contentDir;
  std::string dataDir;
  int width = 540;
  int height = 960;
  std::optional<uint32_t> seed;
  bool demo = false;
  bool checkContent = false;
  std::string screen;  // empty: the game
  std::string analyticsUrl;
  std::string appLink;
  std::string deferredAppLink;
  // Tools that play and measure the game (see game/tools/RunTools.hpp).
  bool noRender = false;
  bool autoplay = false;
  float autoplaySkill = 0.8f;
  std::string recordPath;
  std::string replayPath;
  std::string eventLogPath;
  int levels = 0;
  std::optional<int> startLevel;  // a record at this level, in memory only
};

// Fills `options` from argv; false with `error` set (one line naming the flag
// and the fault) on a bad command line, including folders of --content and
// --data-dir that cannot serve.
bool parseCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                      std::string& error);
std::string usage();

// WxH or a preset name; false for anything else or a side outside 64..8192.
bool parseSize(std::string_view text, int& width, int& height);

}  // namespace Platform::Desktop
