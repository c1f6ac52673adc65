// SDL events as the runtime's pointer and key state.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "platform/input/Input.hpp"

namespace {

using namespace Platform;
using Platform::Desktop::SdlInput;

// The position is in window points from the top left, as SDL reports it. `which` names the mouse,
// and SDL_TOUCH_MOUSEID there marks an event SDL derived from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// The position is a fraction of the window from 0 to 1, with y growing downwards. All fingers
// share one touch device, so the finger id alone tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL repeats the key-down event while a key stays down and marks those copies with `repeat`.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // The members are initialised in the order they are declared, and each needs the ones before it:
  // the input service comes from the scene, and `sdl` writes into that service.
  SdlInputTest() : driver(scene), input(scene.service<Input>()), sdl(input) {
    // A 100 x 200 point window drawn at twice the pixels (high-DPI).
    sdl.setViewport(100, 200, 200, 400);
  }
  // handle() returns true just for events that ask to quit, so each ordinary event is also checked
  // not to end the game.
  void feed(const SDL_Event& e) { EXPECT_FALSE(sdl.handle(e)); }

  Scene scene;
  HeadlessDriver driver;
  Input& input;
  SdlInput sdl;
};

TEST_F(SdlInputTest, MouseIsThePrimaryPointerInScreenPixelsFromTheBottomLeft) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  driver.step();
  EXPECT_TRUE(input.primaryPressed());
  // Points are doubled to pixels and y is flipped: (10, 20) becomes (20, 400 - 40) = (20, 360).
  EXPECT_EQ(input.primaryPosition(), Vector2(20, 360));
  EXPECT_TRUE(input.mouseHeld(MouseButton::Left));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 50;
  move.motion.y = 200;
  feed(move);
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 200));
  driver.step();
  EXPECT_EQ(input.primaryPosition(), Vector2(100, 0));
  EXPECT_TRUE(input.mousePressed(MouseButton::Right));

  feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 200));
  driver.step();
  // The primary pointer follows the left button: it is released although the right one is still
  // held.
  EXPECT_TRUE(input.primaryReleased());
  EXPECT_FALSE(input.mouseHeld(MouseButton::Left));
  EXPECT_TRUE(input.mouseHeld(MouseButton::Right));
}

TEST_F(SdlInputTest, FingersAreTouchesWithSmallIdsReusedOnceLifted) {
  feed(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f));
  feed(finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
  driver.step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).id, 0);
  // Fractions are scaled to the 200 x 400 pixels and flipped: (0.25, 0.75) becomes (50, 400 - 300)
  // = (50, 100).
  EXPECT_EQ(input.touch(0).position, Vector2(50, 100));
  EXPECT_EQ(input.touch(1).id, 1);
  EXPECT_EQ(input.touch(1).position, Vector2(100, 200));
  // The first touch is the primary pointer.
  EXPECT_TRUE(input.primaryPressed());
  EXPECT_EQ(input.primaryPosition(), Vector2(50, 100));

  feed(finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f));
  feed(finger(SDL_FINGERUP, 1001, 0.25f, 0.75f));
  driver.step();
  EXPECT_EQ(input.pointer(1)->position, Vector2(100, 300));
  EXPECT_TRUE(input.pointer(0)->released);

  // SDL's id 1003 is new, but the runtime gets 0 again, freed by the finger lifted a frame
  // earlier. Finger 1002 keeps its id 1 throughout.
  feed(finger(SDL_FINGERDOWN, 1003, 1.0f, 0.0f));
  driver.step();
  ASSERT_NE(input.pointer(0), nullptr);
  EXPECT_TRUE(input.pointer(0)->pressed);
  EXPECT_EQ(input.pointer(0)->position, Vector2(200, 400));
  EXPECT_EQ(sdl.activeTouches(), 2);
}

// The finger's own events already carry the touch, so counting the derived mouse event too would
// press twice.
TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID));
  driver.step();
  EXPECT_FALSE(input.anyHeld());
}

// One mouse button, one finger and one key are down. Their release events may go to another
// window, so the focus loss has to end all three.
TEST_F(SdlInputTest, FocusLossLiftsEverything) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  feed(key(SDL_KEYDOWN, SDLK_SPACE));
  driver.step();
  ASSERT_TRUE(input.anyHeld());
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed(focus);
  driver.step();
  driver.step();
  EXPECT_FALSE(input.anyHeld());
  EXPECT_EQ(sdl.activeTouches(), 0);
}

TEST_F(SdlInputTest, KeysAndQuitting) {
  feed(key(SDL_KEYDOWN, SDLK_a));
  feed(key(SDL_KEYDOWN, SDLK_LEFT));
  feed(key(SDL_KEYDOWN, SDLK_F7));  // not a key the game names
  driver.step();
  EXPECT_TRUE(input.keyPressed(Key('a')));
  EXPECT_TRUE(input.keyPressed(Key::Left));
  feed(key(SDL_KEYDOWN, SDLK_a, true));  // auto-repeat is not a new press
  feed(key(SDL_KEYUP, SDLK_LEFT));
  driver.step();
  EXPECT_TRUE(input.keyHeld(Key('a')));
  EXPECT_FALSE(input.keyPressed(Key('a')));
  EXPECT_TRUE(input.keyReleased(Key::Left));

  const struct {
    Uint32 type;
    Uint8 windowEvent;
    SDL_Keycode key;
  } quits[] = {
      {SDL_QUIT, 0, 0}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, 0}, {SDL_KEYDOWN, 0, SDLK_ESCAPE}};
  for (const auto& q : quits) {
    SDL_Event e = key(q.type, q.key);
    // The members of SDL_Event share memory, so the window's event code is written for window
    // events alone; elsewhere it would overwrite a field of the key event.
    e.window.event = q.type == SDL_WINDOWEVENT ? q.windowEvent : e.window.event;
    // Calls handle() directly, since feed() expects false.
    EXPECT_TRUE(sdl.handle(e)) << q.type;
  }
}

// Letters and digits map to their character codes, a modifier loses its side (right Shift is
// Shift), and keys without a counterpart give Key::None.
TEST(SdlInputKeys, MapsSdlKeyCodesOntoTheRuntimesKeys) {
  const struct {
    SDL_Keycode sdl;
    Key key;
  } cases[] = {
      {SDLK_a, Key('a')},
      {SDLK_7, Key('7')},
      {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Return},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_DELETE, Key::Delete},
      {SDLK_KP_ENTER, Key::KeypadEnter},
      {SDLK_RSHIFT, Key::Shift},
      {SDLK_LCTRL, Key::Control},
      {SDLK_AC_BACK, Key::Back},
      {SDLK_DOWN, Key::Down},
      {SDLK_F1, Key::None},
      {SDLK_CAPSLOCK, Key::None},
  };
  for (const auto& c : cases) EXPECT_EQ(SdlInput::mapKey(c.sdl), c.key) << c.sdl;
}

}  // namespace
