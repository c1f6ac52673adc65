// What the desktop host is told about a run: its window, its frames and what
// it writes at the end. The corn executable fills it from its command line
// (game/host/CommandLine.hpp); tests and benchmarks fill it by hand.
#pragma once

#include <span>
#include <string>

namespace Platform::Desktop {

struct ScreenPreset {
  const char* name;
  int width;
  int height;
};

// Portrait phone shapes at a size that fits a desktop screen; F2 in the window
// steps through them.
inline std::span<const ScreenPreset> screenPresets() {
  static constexpr ScreenPreset presets[] = {
      {"16:9", 540, 960},    // the classic phone, and the default
      {"18:9", 480, 960},    //
      {"19.5:9", 444, 960},  // most current phones
      {"20:9", 432, 960},    //
      {"4:3", 720, 960},     // tablets
  };
  return presets;
}

struct DesktopOptions {
  bool headless = false;   // SDL's offscreen video driver with EGL, the null sound output
  bool stats = false;      // the frame-stats overlay from the start; headless: figures at exit
  int frames = 0;          // 0: until the window closes
  float fixedDt = 0.0f;    // 0: measured frame time
  std::string screenshot;  // a PNG of the last frame, when set
  std::string contentDir;  // where the renderer reads the sprites' pictures
  int width = 540;
  int height = 960;
};

}  // namespace Platform::Desktop
