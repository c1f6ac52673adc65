#include "platform/desktop/DesktopWindow.hpp"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

// g++ tells an AddressSanitizer build by __SANITIZE_ADDRESS__, clang by
// __has_feature; the driver pinning below must run under both.
#if defined(__SANITIZE_ADDRESS__)
#define CORN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORN_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(CORN_ADDRESS_SANITIZER)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/Log.hpp"
#include "platform/gles3/Gl.hpp"

namespace Platform::Desktop {

namespace {

#if defined(CORN_ADDRESS_SANITIZER)
// Under the leak checker only. Mesa's GL driver keeps one-time allocations in
// its own globals, and closing the last context unloads the driver; the leak
// checker, which runs at exit, then finds those blocks referenced from
// nowhere. Keeping the driver loaded until exit, as it stays anyway in a game
// that opens its window once, keeps them reachable, so leak reports stay
// about our code.
void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "_mesa.so"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
#else
void keepGlDriverLoaded() {}
#endif

}  // namespace

DesktopWindow::~DesktopWindow() {
  close();
}

bool DesktopWindow::open(const Settings& settings) {
  close();
  headless_ = settings.headless;
  if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A click that focuses the window is also a press, as a tap on a phone is.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Touches arrive as touches; the mouse is handled on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error(
        std::string("window: SDL video does not start (no display? --headless needs none): ") +
        SDL_GetError());
    return false;
  }
  videoStarted_ = true;

  auto attributes = [](int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  };
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (headless_) flags |= SDL_WINDOW_HIDDEN;
  // Smooth edges in the window; headless pictures stay exact, without it.
  int samples = headless_ ? 0 : 4;
  for (;;) {
    attributes(samples);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_ || samples == 0) break;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    samples = 0;
  }
  if (!window_ || !context_) {
    Log::error(std::string("window: no OpenGL ES 3.0 context") +
               (headless_ ? " on the offscreen driver" : "") + ": " + SDL_GetError());
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  keepGlDriverLoaded();
  SDL_GL_SetSwapInterval(headless_ ? 0 : 1);
  glViewport(0, 0, drawableWidth(), drawableHeight());
  // Which GL the run got, for logs of runs on machines nobody can look at.
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  std::string line = "window: " + text(GL_VERSION) + " on " + text(GL_RENDERER);
  EGLDisplay display = eglGetCurrentDisplay();
  if (display != EGL_NO_DISPLAY) {
    const char* vendor = eglQueryString(display, EGL_VENDOR);
    line += std::string(" through EGL (") + (vendor ? vendor : "?") + ")";
  }
  Log::info(line);
  return true;
}

void DesktopWindow::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

int DesktopWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int DesktopWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int DesktopWindow::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int DesktopWindow::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

float DesktopWindow::pixelScale() const {
  int w = width();
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

void DesktopWindow::resize(int width, int height) {
  if (window_) SDL_SetWindowSize(window_, width, height);
}

void DesktopWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace Platform::Desktop
