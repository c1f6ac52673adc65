// Runs a scene on the desktop: the window (or the offscreen surface when
// headless), the renderer, the sound device, and the frame loop
//   poll SDL events -> feed the input service -> scene.tick(dt) -> render -> swap
// where dt is the measured frame time, or the fixed one of --fixed-dt. It
// keeps the screen size the runtime reports equal to the drawn pixels, routes
// the scene's audio to OpenAL, and shows the frame-stats overlay on F3.
// F2 steps the window through the phone screen presets; closing the window
// or Escape ends the run, as does the frame count of --frames. The
// screenshot of --screenshot is the last frame drawn.
//
// A windowed run with a game controller that has rumble motors installs the
// rumble vibration plugin as the Java bridge (RumbleVibrationBridge.hpp) and
// moves its pattern on every frame; otherwise the none bridge stays.
//
// The app's lifecycle as a phone has it: when the window loses the focus or
// is minimised (a phone app going to the background) the host saves the
// preferences and pauses the sound; when it comes back the sound resumes.
// SIGTERM and SIGINT end the run as closing the window does: the loop stops
// after the frame in progress and run() returns normally, so main() closes
// (and saves) the preference store and exits with 0. installExitSignals()
// takes the two signals over (and unblocks them); the executable calls it
// before main(), so that a signal that arrives while the run is still
// starting ends the process the same way.
//
// The host owns no game code: main() builds the scene and hands it over.
#pragma once

#include <functional>
#include <memory>

#include "platform/FrameTimes.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopOptions.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/desktop/RumbleVibrationBridge.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "platform/gles3/FrameStats.hpp"
#include "platform/gles3/Renderer.hpp"
#include "platform/openal/AudioDevice.hpp"
#include "platform/openal/OpenAlOutput.hpp"

namespace Platform::Desktop {

class DesktopHost {
 public:
  // Replaces the handlers of SIGTERM and SIGINT (and SDL's own) by one that
  // asks the running loop to stop; a second signal ends the process at once,
  // for a run that is stuck. Idempotent.
  static void installExitSignals();
  // The signal that asked the run to end, or 0.
  static int exitSignal();

  explicit DesktopHost(DesktopOptions options);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window, the renderer and the sound device (which may stay
  // silent); false, with the reason logged, when there is nothing to draw on.
  bool start();

  // Runs `scene` until the window closes or the frame count is reached, then
  // writes the screenshot if one was asked for. Returns the exit code: 0, or
  // 1 when the screenshot could not be written.
  int run(Scene& scene);

  // The pieces of a run, for tests that drive frames themselves: attach the
  // scene once, then frame() as often as wanted, then detach.
  void attach(Scene& scene);
  // One frame of `dt` seconds; false once the window asked to quit.
  bool frame(float dt);
  void detach();
  // The frame last drawn.
  Gles3::Bitmap capture() const;

  // Around every frame of run(): `before` runs before the frame's events are
  // read, `after` once it has been ticked, and `stop` ends the run when it
  // holds after a frame (tools: a replay that has played out). Any may be empty.
  struct FrameHooks {
    std::function<void()> before;
    std::function<void()> after;
    std::function<bool()> stop;
  };
  void setFrameHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }
  // Off while a bot or a replay plays: the window's mouse and touches are
  // then not fed to the game.
  void setWindowPointerInput(bool on) { windowPointers_ = on; }
  // Frame times of a headless run with --stats; the caller prints them, last.
  const FrameTimes& frameTimes() const { return frameTimes_; }

  const DesktopOptions& options() const { return options_; }
  DesktopWindow& window() { return window_; }
  Gles3::Renderer& renderer() { return *renderer_; }
  OpenAl::AudioDevice& audio() { return audio_; }
  Gles3::FrameStats& stats() { return stats_; }
  int lastDrawCalls() const { return lastDrawCalls_; }
  // True while the window is unfocused or minimised.
  bool inBackground() const { return !focused_ || minimized_; }

 private:
  bool pollEvents();
  void updateScreenSize();
  void nextPreset();
  void windowEvent(uint8_t event);

  DesktopOptions options_;
  DesktopWindow window_;
  std::unique_ptr<Gles3::Renderer> renderer_;
  OpenAl::AudioDevice audio_;
  std::unique_ptr<OpenAl::OpenAlOutput> output_;
  Gles3::FrameStats stats_;
  Scene* scene_ = nullptr;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<Gles3::PhysicsStepTimer> physicsTimer_;
  std::unique_ptr<RumbleVibrationBridge> rumble_;
  int lastDrawCalls_ = 0;
  FrameHooks hooks_;
  bool windowPointers_ = true;
  FrameTimes frameTimes_{1 << 16};
  size_t preset_ = 0;
  bool focused_ = true;
  bool minimized_ = false;
};

}  // namespace Platform::Desktop
