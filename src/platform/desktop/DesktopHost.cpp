#include "platform/desktop/DesktopHost.hpp"

#include <SDL2/SDL.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/Log.hpp"
#include "platform/Time.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Screen.hpp"
#include "platform/gles3/Gl.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/Preferences.hpp"

namespace Platform::Desktop {

namespace {

// Written by the signal handler, read by the frame loop.
volatile sig_atomic_t stopSignal = 0;

void onExitSignal(int signal) {
  if (stopSignal) {
    // Asked twice: the run is stuck somewhere, so the signal does what it
    // would have done without us.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  stopSignal = signal;
}

const char* signalName(int signal) {
  return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

}  // namespace

void DesktopHost::installExitSignals() {
  // SDL would install its own (turning the signal into a quit event) when
  // the video starts; one handler, ours, is enough.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A launcher may start us with them blocked; one already sent is pending
  // and reaches the handler now.
  sigset_t exitSignals;
  sigemptyset(&exitSignals);
  sigaddset(&exitSignals, SIGTERM);
  sigaddset(&exitSignals, SIGINT);
  sigprocmask(SIG_UNBLOCK, &exitSignals, nullptr);
}

int DesktopHost::exitSignal() {
  return stopSignal;
}

DesktopHost::DesktopHost(DesktopOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
  detach();
  rumble_.reset();
  output_.reset();
  audio_.close();
  renderer_.reset();
  window_.close();
}

bool DesktopHost::start() {
  DesktopWindow::Settings settings;
  settings.width = options_.width;
  settings.height = options_.height;
  settings.headless = options_.headless;
  if (!window_.open(settings)) return false;
  renderer_ = std::make_unique<Gles3::Renderer>();
  if (!renderer_->init(options_.contentDir)) return false;
  audio_.open(options_.headless);
  output_ = std::make_unique<OpenAl::OpenAlOutput>(audio_);
  stats_.visible = options_.stats;
  // A headless run reports an unknown device, so its output does not depend
  // on the machine it runs on.
  if (!options_.headless) Device::set(Device::fromOperatingSystem());
  // Likewise a headless run never vibrates whatever is plugged in.
  if (!options_.headless) {
    rumble_ = RumbleVibrationBridge::open();
    if (rumble_) JavaBridge::setCurrent(rumble_.get());
  }
  for (size_t i = 0; i < screenPresets().size(); ++i) {
    if (screenPresets()[i].width == options_.width &&
        screenPresets()[i].height == options_.height) {
      preset_ = i;
    }
  }
  return true;
}

void DesktopHost::attach(Scene& scene) {
  detach();
  scene_ = &scene;
  input_ = std::make_unique<SdlInput>(scene.service<Input>());
  physicsTimer_ = std::make_unique<Gles3::PhysicsStepTimer>(scene);
  scene.service<AudioSystem>().setOutput(output_.get());
  SDL_StopTextInput();
  updateScreenSize();
}

void DesktopHost::detach() {
  if (!scene_) return;
  if (auto* audio = scene_->findService<AudioSystem>()) audio->setOutput(nullptr);
  physicsTimer_.reset();
  input_.reset();
  scene_ = nullptr;
}

void DesktopHost::updateScreenSize() {
  if (!scene_) return;
  int pw = window_.drawableWidth(), ph = window_.drawableHeight();
  Screen::setSize(pw, ph);
  input_->setViewport(window_.width(), window_.height(), pw, ph);
}

void DesktopHost::nextPreset() {
  if (options_.headless) return;
  preset_ = (preset_ + 1) % screenPresets().size();
  const ScreenPreset& p = screenPresets()[preset_];
  window_.resize(p.width, p.height);
  Log::info(std::string("window: preset ") + p.name + " (" + std::to_string(p.width) + "x" +
            std::to_string(p.height) + ")");
}

bool DesktopHost::pollEvents() {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.sym == SDLK_F3) {
        stats_.visible = !stats_.visible;
        continue;
      }
      if (e.key.keysym.sym == SDLK_F2) {
        nextPreset();
        continue;
      }
    }
    if (e.type == SDL_WINDOWEVENT) windowEvent(e.window.event);
    if (!windowPointers_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                             e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN ||
                             e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION)) {
      continue;
    }
    if (input_ && input_->handle(e)) quit = true;
  }
  // Text events only while a text field wants them, as a phone shows its
  // keyboard only then.
  if (scene_) {
    bool wanted = scene_->service<Input>().textInputWanted();
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (wanted) {
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
    }
  }
  return !quit;
}

void DesktopHost::windowEvent(uint8_t event) {
  bool wasBackground = inBackground();
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      updateScreenSize();
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      break;
    default:
      return;
  }
  if (inBackground() == wasBackground) return;
  if (inBackground()) {
    // A phone may end an app in the background without a word: what the
    // player did so far must be on disk now.
    Preferences::save();
    audio_.pauseOutput();
  } else {
    audio_.resumeOutput();
  }
}

bool DesktopHost::frame(float dt) {
  if (!scene_) return false;
  using Clock = std::chrono::steady_clock;
  Clock::time_point begin = Clock::now();
  bool running = pollEvents();
  if (!running) return false;
  if (rumble_) rumble_->update();
  scene_->tick(dt);
  lastDrawCalls_ = renderer_->render(*scene_, window_.drawableWidth(), window_.drawableHeight(),
                                     &stats_, window_.pixelScale());
  stats_.record(std::chrono::duration<double>(Clock::now() - begin).count(), lastDrawCalls_,
                physicsTimer_->take());
  return true;
}

Gles3::Bitmap DesktopHost::capture() const {
  return renderer_->capture(window_.drawableWidth(), window_.drawableHeight());
}

int DesktopHost::run(Scene& scene) {
  using Clock = std::chrono::steady_clock;
  attach(scene);
  int frames = 0;
  bool drawn = false;
  Clock::time_point last = Clock::now();
  float dt = options_.fixedDt > 0 ? options_.fixedDt : defaultFrameTime;
  const bool timed = options_.headless && options_.stats;
  // The stop hook ends this run early without changing --frames, which a
  // later run on the same host (a scene rebuilt) counts afresh.
  int limit = options_.frames;
  while (limit == 0 || frames < limit) {
    if (stopSignal) {
      Log::info(std::string("corn: ") + signalName(stopSignal) + ", ending the run");
      break;
    }
    Clock::time_point begin = Clock::now();
    if (hooks_.before) hooks_.before();
    if (!frame(dt)) break;
    if (hooks_.after) hooks_.after();
    if (timed) frameTimes_.record(std::chrono::duration<double>(Clock::now() - begin).count());
    drawn = true;
    ++frames;
    // Tools that are done make this the last frame, as if --frames said so.
    if (hooks_.stop && hooks_.stop()) limit = frames;
    bool last_frame = limit > 0 && frames == limit;
    if (!last_frame) window_.swap();
    if (options_.fixedDt <= 0) {
      Clock::time_point now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
  }
  int code = 0;
  if (!options_.screenshot.empty()) {
    // Closed by the user: the last frame was already shown, so draw the
    // scene once more as it stands.
    if (!drawn || limit == 0 || frames < limit) {
      renderer_->render(scene, window_.drawableWidth(), window_.drawableHeight(), &stats_,
                        window_.pixelScale());
    }
    if (Gles3::writePng(options_.screenshot, capture())) {
      Log::info("screenshot: " + options_.screenshot + " written after frame " +
                std::to_string(frames));
    } else {
      code = 1;
    }
  }
  detach();
  return code;
}

}  // namespace Platform::Desktop
