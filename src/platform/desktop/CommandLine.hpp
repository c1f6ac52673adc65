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
//   --stats             show the frame-stats overlay from the start (F3 toggles)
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
