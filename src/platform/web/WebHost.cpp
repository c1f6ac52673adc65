/*
 * Connects a scene to the browser: page events become input calls, and each animation frame
 * measures the canvas, ticks the scene and draws it. start() has to succeed before attach(), which
 * hands the sound output to the scene, and before frames run, since they use the renderer. Without
 * an attached scene, frames and pointer events do nothing. The page callbacks hold a raw pointer
 * to the host, so it must stay at the same address while they can fire.
 */
#include "platform/web/WebHost.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/web/WebStorage.hpp"

namespace Platform::Web {

namespace {

// The kinds that pointer() switches on. Touches and mouse events are kept apart because touches
// need a slot and the mouse does not.
enum PointerKind {
  Down = 0,
  Move = 1,
  Up = 2,
  Cancel = 3,
  MouseDown = 4,
  MouseMove = 5,
  MouseUp = 6
};

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* host = static_cast<WebHost*>(user);
  int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Down
             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Move
             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Up
                                                  : Cancel;
  if (kind == Down) host->unlockAudio();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // A touch event lists the other fingers on the page too; passing on unchanged ones would
    // repeat their last action.
    if (!t.isChanged) continue;
    host->pointer(kind, static_cast<int>(t.identifier), static_cast<float>(t.targetX),
                  static_cast<float>(t.targetY));
  }
  // Taken: no page scroll, zoom or emulated mouse events after a touch.
  return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* host = static_cast<WebHost*>(user);
  // Other buttons are left to the page. Moves skip the test because no button press caused them.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? MouseDown
             : type == EMSCRIPTEN_EVENT_MOUSEUP ? MouseUp
                                                : MouseMove;
  if (kind == MouseDown) host->unlockAudio();
  host->pointer(kind, 0, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent*, void* user) {
  static_cast<WebHost*>(user)->unlockAudio();
  // Reported as not handled, so the key keeps its normal effect in the page.
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebHost*>(user)->visibility(e->hidden);
  return EM_FALSE;
}

void frameCallback(void* user) {
  static_cast<WebHost*>(user)->frame();
}

// Emscripten's OpenAL makes one Web Audio context per AL context; each was
// created suspended if no gesture came first.
// JavaScript, kept as written.
// clang-format off
EM_JS(void, corn_resume_audio, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    // An AL context with no Web Audio context behind it, or with one already running, is passed
    // over.
    var c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
  }
});
// clang-format on

}  // namespace

WebHost::WebHost(WebOptions options) : options_(std::move(options)) {}

// Users go before what they use: the scene lets go of the output, the output goes before its
// device, and the renderer is destroyed while its GL context still exists.
WebHost::~WebHost() {
  detach();
  output_.reset();
  audio_.close();
  renderer_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

// The order matters: the context must be current before the renderer initialises, and the page
// callbacks are registered last, so a failed start leaves none behind.
bool WebHost::start() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_FALSE;
  // Kept so a picture of the page (tests, a player's screenshot) shows the
  // frame last drawn rather than a cleared buffer.
  attrs.preserveDrawingBuffer = EM_TRUE;
  context_ = emscripten_webgl_create_context(options_.canvas.c_str(), &attrs);
  // Failure is reported as zero or a negative value. Storing 0 keeps the destructor from
  // destroying a context that was never made.
  if (context_ <= 0) {
    Log::error("web: the page has no WebGL2 context; nothing can be drawn");
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  updateSize();
  renderer_ = std::make_unique<Gles3::Renderer>();
  // The browser paces frames itself: the fences only cost a round trip.
  renderer_->setFramesInFlight(0);
  if (!renderer_->init(options_.contentDir)) return false;
  audio_.open(false);
  output_ = std::make_unique<OpenAl::OpenAlOutput>(audio_);

  const char* canvas = options_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  // Released anywhere on the page, so a drag that leaves the canvas ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  return true;
}

// The scene is held by plain pointer, so it must outlive the attachment or be detached first. Any
// earlier scene loses its output before the new one receives it.
void WebHost::attach(Scene& scene) {
  detach();
  scene_ = &scene;
  scene.service<AudioSystem>().setOutput(output_.get());
  updateSize();
  // The file as restored at start is already in IndexedDB.
  persistSaves();
}

void WebHost::detach() {
  if (!scene_) return;
  if (auto* audio = scene_->findService<AudioSystem>()) audio->setOutput(nullptr);
  scene_ = nullptr;
}

// Runs each frame, so a resized page or changed zoom is picked up without an event. An element of
// 360 x 640 CSS pixels at ratio 2.5 gives a 900 x 1600 canvas.
void WebHost::updateSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(options_.canvas.c_str(), &cssW, &cssH);
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  // A collapsed or missing element counts as 1 x 1, which keeps the sizes above zero.
  if (cssW < 1 || cssH < 1) cssW = cssH = 1;
  cssHeight_ = cssH;
  int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio_)));
  int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio_)));
  // Setting a canvas's size clears it, even to the same value, so this is done only on a real
  // change.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(options_.canvas.c_str(), w, h);
  }
  // The canvas can be sized before a scene is attached; attach() calls this again so the screen
  // size catches up.
  if (scene_) Screen::setSize(width_, height_);
}

// Maps the browser's touch identifier, which can be any number, to a slot from 0 to 9. A known
// identifier keeps its slot; otherwise, when adding, the lowest free one is taken. With ten
// fingers down, an eleventh gets -1 and its events are ignored.
int WebHost::touchSlot(long identifier, bool add) {
  for (int i = 0; i < maxTouches; ++i) {
    if (touchUsed_[i] && touches_[i] == identifier) return i;
  }
  if (!add) return -1;
  for (int i = 0; i < maxTouches; ++i) {
    if (!touchUsed_[i]) {
      touchUsed_[i] = true;
      touches_[i] = identifier;
      return i;
    }
  }
  return -1;
}

void WebHost::pointer(int kind, int id, float cssX, float cssY) {
  if (!scene_ || !pagePointers_) return;
  Input& input = scene_->service<Input>();
  // CSS measures y downwards from the top, so it is flipped before scaling. With a height of 640
  // and ratio 2, the point (100, 40) becomes (200, 1200).
  Vector2 p{static_cast<float>(cssX * pixelRatio_),
            static_cast<float>((cssHeight_ - cssY) * pixelRatio_)};
  switch (kind) {
    case Down: {
      int slot = touchSlot(id, true);
      if (slot >= 0) input.touchBegan(slot, p);
      break;
    }
    case Move: {
      int slot = touchSlot(id, false);
      if (slot >= 0) input.touchMoved(slot, p);
      break;
    }
    case Up:
    case Cancel: {
      // A finger without a slot, such as one put down while page input was off, is ignored until
      // it touches again.
      int slot = touchSlot(id, false);
      if (slot < 0) break;
      if (kind == Up) {
        input.touchEnded(slot, p);
      } else {
        input.touchCancelled(slot);
      }
      // Freed once the input system has been told, so the next finger down can take the same slot.
      touchUsed_[slot] = false;
      break;
    }
    case MouseDown:
      input.mouseButtonDown(MouseButton::Left, p);
      break;
    case MouseUp:
      input.mouseButtonUp(MouseButton::Left, p);
      break;
    default:
      input.mouseMoved(p);
      break;
  }
}

void WebHost::unlockAudio() {
  // A gesture while hidden is not counted as the unlocking one, so the first after the page is
  // shown can still resume the sound.
  if (audioUnlocked_ || hidden_) return;
  audioUnlocked_ = true;
  corn_resume_audio();
}

void WebHost::visibility(bool hidden) {
  // A repeated report of the same state would otherwise save again, or pause or resume twice.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    // A phone's browser may end a hidden tab without a word.
    Preferences::save();
    // Must follow the save, as it is what carries the newly written file on to IndexedDB.
    WebStorage::persist();
    audio_.pauseOutput();
    Log::info("web: page hidden, record saved and sound paused");
  } else {
    audio_.resumeOutput();
    Log::info("web: page shown, sound resumed");
  }
}

// The size is refreshed before the tick, so update and drawing agree on it. Saves are checked
// after the tick and the hook, so one made during this frame is copied in the same frame.
void WebHost::frame() {
  if (!scene_) return;
  double now = emscripten_get_now();
  // A fixed step wins if set. Otherwise the first frame assumes 1/60 s and later ones use the
  // measured gap, held to 0..0.1 s: 16 ms gives 0.016, while a 5 s pause gives 0.1.
  float dt = options_.fixedDt > 0 ? options_.fixedDt : 1.0f / 60.0f;
  if (options_.fixedDt <= 0 && lastTime_ > 0) {
    // A tab in the background gets no frames: the first one back is not a
    // leap of seconds.
    dt = static_cast<float>(std::clamp((now - lastTime_) / 1000.0, 0.0, 0.1));
  }
  lastTime_ = now;
  updateSize();
  if (hooks_.before) hooks_.before();
  const double tickBegin = emscripten_get_now();
  scene_->tick(dt);
  updateTimes_.record((emscripten_get_now() - tickBegin) / 1000.0);
  if (hooks_.after) hooks_.after();
  persistSaves();
  renderer_->render(*scene_, width_, height_, nullptr, static_cast<float>(pixelRatio_));
  frameTimes_.record((emscripten_get_now() - now) / 1000.0);
  ++frames_;
}

void WebHost::persistSaves() {
  // Every save writes a new file and renames it into place, so a new inode
  // means a new save; stat on the memory file system costs next to nothing.
  static const std::string path =
      std::string(WebStorage::folder) + "/" + PreferenceStore::kFileName;
  struct stat info {};
  // A file that cannot be found reads as 0, which starts no copy. The 0 is remembered, so the file
  // counts as new once it appears.
  const unsigned long inode = ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  if (inode != 0 && inode != savedInode_) WebStorage::persist();
  savedInode_ = inode;
}

void WebHost::runForever() {
  // A rate of 0 follows the page's animation frames. Since the call returns while the loop keeps
  // this pointer, the host has to outlive the caller's scope.
  emscripten_set_main_loop_arg(frameCallback, this, 0, EM_FALSE);
}

}  // namespace Platform::Web
