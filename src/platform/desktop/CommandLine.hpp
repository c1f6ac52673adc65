// The corn executable's command line. Window sizes are given as WxH or as the
// name of a phone screen preset; F2 in the window steps through the same
// presets.
//
//   --headless          no window: SDL's offscreen video driver with EGL, the
//                       sound device's null output
//   --frames N          stop after N frames
//   --fixed-dt S        every frame advances S seconds (deterministic runs)
//   --screenshot FILE   write a PNG of the last frame
//   --size WxH|PRESET   window size in points (540x960 by default)
//   --seed N            seed of the runtime's random source
//   --content DIR       where authored content is read from
//   --check-content [DIR]  check a content folder and exit (status 2 on faults)
//   --demo              the runtime demo instead of the game
//   --data-dir DIR      where the preference store keeps its file
//   --stats             show the frame-stats overlay from the start (F3 toggles)
//   --analytics-url URL where analytics events are posted (http or https)
//   --app-link URL      the app link the game is launched with
//   --deferred-app-link URL  the deferred app link the game is handed
//   --screen NAME       show a developer screen instead of the game (main()
//                       checks the name against the screens it knows)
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
  bool demo = false;
  bool checkContent = false;
  int frames = 0;        // 0: until the window closes
  float fixedDt = 0.0f;  // 0: measured frame time
  std::string screenshot;
  std::string contentDir;
  std::string dataDir;
  std::string analyticsUrl;
  std::string appLink;
  std::string deferredAppLink;
  int width = 540;
  int height = 960;
  std::optional<uint32_t> seed;
  std::string screen;  // empty: the game
};

// Fills `options` from argv; false with `error` set (one line naming the flag
// and the fault) on a bad command line.
bool parseCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                      std::string& error);
std::string usage();

// WxH or a preset name; false for anything else or a side outside 64..8192.
bool parseSize(std::string_view text, int& width, int& height);

}  // namespace Platform::Desktop
