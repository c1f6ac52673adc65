// Runs a scene in a browser page: a WebGL2 context on the page's canvas, the
// shared GL renderer, emscripten's OpenAL, and the frame loop on the page's
// animation frames. The canvas is kept as large as the element shows it, in
// device pixels (CSS size x devicePixelRatio), and the runtime's screen size
// follows it; the page's stylesheet keeps it portrait.
//
// Input: every touch is one of the game's touches (ids reused once a finger
// lifts, as on a phone); the mouse's left button is the mouse pointer, as on
// the desktop, so a mouse plays like a finger. Positions become screen pixels
// with the origin at the bottom-left.
//
// Sound: browsers start a page's audio only after a user gesture. The device
// opens at start (silent until then: voices started before play nowhere and
// nothing fails); the first touch, click or key resumes it.
//
// Lifecycle: the page hidden (another tab, the phone's home button) saves the
// preferences, writes them through to IndexedDB and pauses the sound; shown
// again, the sound resumes. A closed tab or a killed browser loses at most
// what changed since the last save's write-through finished (the write to
// IndexedDB is asynchronous: a tab closed within its few milliseconds keeps
// the save before it).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/FrameTimes.hpp"
#include "platform/Scene.hpp"
#include "platform/gles3/FrameStats.hpp"
#include "platform/gles3/Renderer.hpp"
#include "platform/openal/AudioDevice.hpp"
#include "platform/openal/OpenAlOutput.hpp"

namespace Platform::Web {

struct WebOptions {
  std::string canvas = "#canvas";
  std::string contentDir = "/content";
  float fixedDt = 0;  // 0: the measured frame time
};

class WebHost {
 public:
  explicit WebHost(WebOptions options);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Makes the WebGL2 context, the renderer and the sound device; false, with
  // the reason logged, when the page has no WebGL2.
  bool start();
  void attach(Scene& scene);
  void detach();

  // Around every frame: `before` runs before the scene ticks, `after` once
  // it has. Either may be empty.
  struct FrameHooks {
    std::function<void()> before;
    std::function<void()> after;
  };
  void setFrameHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }
  // Off while the bot or a replay plays.
  void setPagePointerInput(bool on) { pagePointers_ = on; }

  // One frame: size, tick, draw. Called by the page's animation frame.
  void frame();
  // Hands the frame loop to the browser; returns at once.
  void runForever();

  // The page's own work per frame, seconds: the whole frame (the game's
  // update and the WebGL calls that draw it, not the browser's compositing),
  // and the game's update alone.
  const FrameTimes& frameTimes() const { return frameTimes_; }
  const FrameTimes& updateTimes() const { return updateTimes_; }
  uint64_t framesDrawn() const { return frames_; }
  bool hidden() const { return hidden_; }
  OpenAl::AudioDevice& audio() { return audio_; }

  // From the page's event callbacks.
  void pointer(int kind, int id, float cssX, float cssY);
  void visibility(bool hidden);
  void unlockAudio();

 private:
  void updateSize();
  int touchSlot(long identifier, bool add);
  // Copies the preferences to IndexedDB after each save.
  void persistSaves();

  WebOptions options_;
  intptr_t context_ = 0;
  std::unique_ptr<Gles3::Renderer> renderer_;
  OpenAl::AudioDevice audio_;
  std::unique_ptr<OpenAl::OpenAlOutput> output_;
  Gles3::FrameStats stats_;
  Scene* scene_ = nullptr;
  FrameHooks hooks_;
  bool pagePointers_ = true;
  bool hidden_ = false;
  bool audioUnlocked_ = false;
  int width_ = 0, height_ = 0;
  double cssHeight_ = 1;
  double pixelRatio_ = 1;
  double lastTime_ = 0;
  uint64_t frames_ = 0;
  unsigned long savedInode_ = 0;
  FrameTimes frameTimes_{1 << 16};
  FrameTimes updateTimes_{1 << 16};
  static constexpr int maxTouches = 10;
  long touches_[maxTouches] = {};
  bool touchUsed_[maxTouches] = {};
};

}  // namespace Platform::Web
