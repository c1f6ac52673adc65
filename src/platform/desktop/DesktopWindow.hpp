// The SDL window and its OpenGL ES 3.0 context. Windowed, it is resizable and
// high-DPI aware: sizes are asked for in points and drawn in pixels
// (drawableWidth/Height). Headless, SDL's offscreen video driver gives the
// same context through EGL with no display, so the same renderer draws.
#pragma once

#include <string>

struct SDL_Window;

namespace Platform::Desktop {

class DesktopWindow {
 public:
  struct Settings {
    int width = 540;  // points
    int height = 960;
    bool headless = false;
    std::string title = "corn";
  };

  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Starts SDL's video, opens the window and makes its context current; false
  // with one error line (what failed and SDL's reason).
  bool open(const Settings& settings);
  void close();
  bool isOpen() const { return context_ != nullptr; }
  bool headless() const { return headless_; }

  // Size in pixels of what is drawn, and in points of the window; they differ
  // on high-DPI screens.
  int drawableWidth() const;
  int drawableHeight() const;
  int width() const;
  int height() const;
  // Pixels per point (1 unless high-DPI).
  float pixelScale() const;
  void resize(int width, int height);

  void swap();
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool headless_ = false;
  bool videoStarted_ = false;
};

}  // namespace Platform::Desktop
