/*
 * Translates SDL events into calls on the Input object given at construction. handle sorts each
 * event by type, converts positions to screen pixels with the sizes last given to setViewport, and
 * looks up a key or a touch id before passing the event on. The finger table lives across events:
 * a touch id is taken on finger down, found again on motion and freed on finger up or focus loss.
 */
#include "platform/desktop/SdlInput.hpp"

#include <SDL2/SDL.h>

namespace Platform::Desktop {

void SdlInput::setViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // Sizes below 1 become 1, so windowToScreen never divides by zero.
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
}

// In an 800 x 600 window drawn at 1600 x 1200 pixels, the point (100, 50) becomes (100 * 2, (600 -
// 50) * 2) = (200, 1100).
Vector2 SdlInput::windowToScreen(float x, float y) const {
  float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, (static_cast<float>(windowHeight_) - y) * sy};
}

// Looks for the finger before taking a free slot, so one already known keeps its id. The lowest
// free slot is taken, so ids stay within 0 to 9.
int SdlInput::fingerSlot(int64_t device, int64_t finger, bool add) {
  for (int i = 0; i < maxTouches; ++i) {
    const Finger& f = fingers_[static_cast<size_t>(i)];
    if (f.used && f.device == device && f.finger == finger) return i;
  }
  if (!add) return -1;
  for (int i = 0; i < maxTouches; ++i) {
    Finger& f = fingers_[static_cast<size_t>(i)];
    if (!f.used) {
      f = {device, finger, true};
      return i;
    }
  }
  return -1;
}

int SdlInput::activeTouches() const {
  int n = 0;
  for (const Finger& f : fingers_) n += f.used ? 1 : 0;
  return n;
}

Key SdlInput::mapKey(int32_t k) {
  switch (k) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::Alt;
    case SDLK_AC_BACK:
      return Key::Back;
    default:
      break;
  }
  // SDL names printable keys, Backspace, Tab, Return, Escape and Delete by
  // their ASCII codes, letters in lower case, as the runtime does.
  if (k >= 8 && k < 128) return static_cast<Key>(k);
  return Key::None;
}

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The slots are emptied along with the input, so a later motion or lift of a finger that
        // was down finds no slot and is ignored until it touches again.
        input_.releaseAll();
        fingers_ = {};
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse events SDL makes up from touches would count every finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      MouseButton b;
      if (e.button.button == SDL_BUTTON_LEFT) {
        b = MouseButton::Left;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        b = MouseButton::Right;
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        b = MouseButton::Middle;
      } else {
        return false;
      }
      Vector2 p = windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input_.mouseButtonDown(b, p);
      } else {
        input_.mouseButtonUp(b, p);
      }
      return false;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input_.mouseMoved(
          windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as 0..1 of the window, y down.
      Vector2 p(e.tfinger.x * static_cast<float>(pixelWidth_),
                (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight_));
      int id = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      if (e.type == SDL_FINGERDOWN) {
        input_.touchBegan(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input_.touchMoved(id, p);
      } else {
        input_.touchEnded(id, p);
        // Freed only after touchEnded has been given the id, which the next finger down may then
        // reuse.
        fingers_[static_cast<size_t>(id)].used = false;
      }
      return false;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key = mapKey(e.key.keysym.sym);
      // While a key is held SDL sends repeated key downs; dropping them leaves one keyDown per
      // press.
      if (e.key.repeat || key == Key::None) return false;
      if (e.type == SDL_KEYDOWN) {
        input_.keyDown(key);
        // Escape is both fed to the game as a key and reported as a wish to quit.
        return key == Key::Escape;
      }
      input_.keyUp(key);
      return false;
    }
    case SDL_TEXTINPUT:
      input_.textEntered(e.text.text);
      return false;
    default:
      return false;
  }
}

}  // namespace Platform::Desktop
