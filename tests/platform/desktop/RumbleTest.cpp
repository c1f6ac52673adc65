// The desktop vibration plugin on SDL's virtual joystick, whose rumble
// callback tells what reached the motors. The clock is the test's own, moved
// in 10 ms steps with an update after each, as frames would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feedback/VibratorController.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/bridge/JavaBridge.hpp"
#include "platform/desktop/RumbleVibrationBridge.hpp"

namespace {

using namespace Platform;
using Platform::Desktop::RumbleVibrationBridge;

// One call of the rumble callback: when it came on the test's clock, and the strengths of the two
// motors from 0 to 0xFFFF. A pair of zeros is the stop.
struct Motor {
  std::uint64_t at;
  std::uint16_t low;
  std::uint16_t high;
  // Compares the time along with both strengths, so an expected list of Motor values fails on a
  // pulse that comes even one frame early or late.
  friend bool operator==(const Motor&, const Motor&) = default;
};

// Lets a failed comparison print each entry as time and strengths. It has to sit in the namespace
// of Motor, where the test library's printer looks it up.
std::ostream& operator<<(std::ostream& out, const Motor& m) {
  return out << "{" << m.at << " ms: " << m.low << "," << m.high << "}";
}

class RumbleTest : public ::testing::Test {
 protected:
  // The pad must be attached before the bridge opens, since open() looks for a controller with
  // rumble. The bridge is then made the current one, and the plugin object is built through it as
  // the game would do it.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    device = attach(true);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The bridge reads the time through this lambda on each call, so changing `now` is all it
    // takes to move its clock.
    bridge = RumbleVibrationBridge::open([this] { return now; });
    ASSERT_TRUE(bridge);
    previous = JavaBridge::setCurrent(bridge.get());
    // The activity is needed just as the constructor's argument; its reference is given back below
    // once the plugin exists.
    JavaObject activity = bridge->getStaticObjectField(
        "com.quosk.corn.CornActivity", "currentActivity", RumbleVibrationBridge::activityClass);
    plugin = bridge->newObject(RumbleVibrationBridge::pluginClass,
                               {JavaArg(activity, RumbleVibrationBridge::activityClass)});
    ASSERT_TRUE(plugin);
    bridge->release(activity);
  }
  // Runs even when SetUp stopped at a failed assertion, hence the checks for a missing bridge and
  // device. The order matters: the former bridge becomes current again before this one goes, the
  // plugin is released while its bridge still lives, and the joystick is detached before its
  // subsystem quits.
  void TearDown() override {
    JavaBridge::setCurrent(previous);
    if (bridge) bridge->release(plugin);
    bridge.reset();
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // Attaches a virtual pad and returns its device index, or a negative number on failure. Without
  // the callback the pad has no rumble to offer.
  int attach(bool rumble) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.name = "test pad";
    desc.userdata = this;
    if (rumble) {
      // A lambda without captures, because SDL takes a plain C function pointer; the fixture comes
      // back through `userdata`. Returning 0 tells SDL that the rumble worked.
      desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
        auto* test = static_cast<RumbleTest*>(self);
        test->motors.push_back({test->now, low, high});
        return 0;
      };
    }
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  // Moves the clock on in frames of 10 ms.
  void run(std::uint64_t ms) {
    // The clock moves before the update, so a change due at 1100 is recorded at 1100. A length
    // that is no multiple of 10 is rounded up: run(25) would move the clock by 30.
    for (std::uint64_t t = 0; t < ms; t += 10) {
      now += 10;
      bridge->update();
    }
  }
  // Calls the overload without amplitudes: the timings alternate between still and on, starting
  // with still, and `repeat` is the index to loop from, or -1 to play once.
  void waveform(std::vector<std::int64_t> timings, std::int32_t repeat) {
    bridge->callVoid(plugin, "VibrateWaveform", {timings, repeat});
  }

  // Stays at -1 while no pad is attached, which keeps TearDown from detaching one that is already
  // gone.
  int device = -1;
  std::unique_ptr<RumbleVibrationBridge> bridge;
  JavaBridge* previous = nullptr;
  JavaObject plugin;
  // In milliseconds. Every expected time counts from here, so 1100 means 100 ms into a test's
  // first pattern.
  std::uint64_t now = 1000;
  std::vector<Motor> motors;
};

TEST_F(RumbleTest, AnswersThePluginsQueriesForAControllerWithRumble) {
  EXPECT_TRUE(bridge->callBoolean(plugin, "HasVibrator"));
  for (const char* query : {"HasAmplitudeControl", "IsVibrationEffectsSupported",
                            "IsPredefinedEffectsSupported", "IsCompositionsSupported"}) {
    EXPECT_TRUE(bridge->callBoolean(plugin, query)) << query;
  }
  EXPECT_EQ(bridge->callIntArray(plugin, "EffectSupported"), std::vector<std::int32_t>(4, 1));
  EXPECT_EQ(bridge->callBooleanArray(plugin, "PrimitivesSupported"), std::vector<bool>(5, true));
  Log::Capture log;
  EXPECT_FALSE(bridge->newObject("com.example.Other"));
  bridge->callVoid(plugin, "Vibrate", {std::int32_t(5)});  // no such overload
  // The unknown class and the unmatched argument list leave two entries between them, and neither
  // ends the test.
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(RumbleTest, AWaveformRepeatsFromItsIndexUntilCancelled) {
  constexpr std::uint16_t on = 0xFFFF;
  // The loop is the last two segments, 350 ms long: on at 1350, off at 1650, on again at 1700. The
  // first two segments are heard once.
  waveform({100, 200, 50, 300}, 2);  // still 100, on 200, then (still 50, on 300) again and again
  run(1200);
  EXPECT_EQ(motors, (std::vector<Motor>{{1100, on, on},
                                        {1300, 0, 0},
                                        {1350, on, on},
                                        {1650, 0, 0},
                                        {1700, on, on},
                                        {2000, 0, 0},
                                        {2050, on, on}}));
  ASSERT_TRUE(bridge->patternPlaying());
  motors.clear();
  // At 2200 the pulse begun at 2050 would have run until 2350, so the cancel itself must stop the
  // motors, without waiting for an update.
  bridge->callVoid(plugin, "Cancel");  // in the middle of a pulse
  EXPECT_EQ(motors, (std::vector<Motor>{{2200, 0, 0}}));
  run(1000);
  EXPECT_EQ(motors.size(), 1u);
  EXPECT_FALSE(bridge->patternPlaying());
}

TEST_F(RumbleTest, AmplitudesSetTheStrengthOfEachSegmentAndAOnceWaveformEnds) {
  std::vector<std::int64_t> timings = {50, 50, 50, 50};
  // 0 is still, -1 asks for the default strength, which is full here, and 1 to 255 is scaled by
  // 257 so that 255 lands exactly on 0xFFFF; 128 gives 32896.
  std::vector<std::int32_t> amplitudes = {0, 128, -1, 0};
  bridge->callVoid(plugin, "VibrateWaveform", {timings, amplitudes, std::int32_t(-1)});
  run(500);
  EXPECT_EQ(motors, (std::vector<Motor>{
                        {1050, 128 * 257, 128 * 257}, {1100, 0xFFFF, 0xFFFF}, {1150, 0, 0}}));
  EXPECT_FALSE(bridge->patternPlaying());
  motors.clear();
  // The first entry is stamped 1500, the time of the call: a one-shot starts the motors at once,
  // and the update at 1530 stops them.
  bridge->callVoid(plugin, "Vibrate", {std::int64_t(30), std::int32_t(255)});
  run(100);
  EXPECT_EQ(motors, (std::vector<Motor>{{1500, 0xFFFF, 0xFFFF}, {1530, 0, 0}}));
}

TEST_F(RumbleTest, RefusesPatternsAndroidRefusesWithOneLineEach) {
  struct Case {
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;  // empty: the overload without them
    std::int32_t repeat;
  };
  const Case cases[] = {
      {{100, 200}, {255}, -1},       // lengths differ
      {{100, 200}, {255, 256}, -1},  // amplitude out of range
      {{100, -5}, {}, -1},           // negative timing
      {{100, 200}, {}, 2},           // repeat past the end
      {{100, 200}, {}, -2},          // repeat below -1
      {{100, 0, 0}, {}, 1},          // the repeating part lasts no time
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the count of one is per refusal. `motors` is never
    // cleared, so no case may have moved them.
    Log::Capture log;
    if (c.amplitudes.empty()) {
      waveform(c.timings, c.repeat);
    } else {
      bridge->callVoid(plugin, "VibrateWaveform", {c.timings, c.amplitudes, c.repeat});
    }
    EXPECT_EQ(log.countContaining("VibrateWaveform refused"), 1u) << c.timings.size();
    run(400);
    EXPECT_TRUE(motors.empty());
  }
}

TEST_F(RumbleTest, UnpluggingTheControllerMidPatternStopsItWithOneLine) {
  // Three segments looping from index 0: nothing, 100 ms on, 100 ms still. After run(150) the
  // pattern is in its still part, with more pulses to come.
  waveform({0, 100, 100}, 0);
  EXPECT_EQ(motors.size(), 1u);  // moving at once: the still part lasts nothing
  run(150);
  Log::Capture log;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  // The pad is gone, so TearDown must not detach it a second time.
  device = -1;
  run(500);
  // Fifty updates pass after the unplugging, yet the loss is reported once; the calls further down
  // must not report it again either.
  EXPECT_EQ(log.countContaining("was disconnected"), 1u);
  EXPECT_FALSE(bridge->connected());
  EXPECT_FALSE(bridge->patternPlaying());
  EXPECT_FALSE(bridge->callBoolean(plugin, "HasVibrator"));
  waveform({100, 100}, 0);  // nothing to play on, and nothing breaks
  bridge->callVoid(plugin, "Cancel");
  run(300);
  EXPECT_EQ(log.countContaining("was disconnected"), 1u);
}

TEST_F(RumbleTest, TheVibrationConsoleReportsAndPlaysOnTheController) {
  Scene scene;
  HeadlessDriver driver(scene);
  GameObject* o = scene.createObject("console");
  // The console is never handed the bridge; it works through the one SetUp made current. Its
  // fields are wired before the first step so that the report has somewhere to go.
  auto* console = o->addComponent<QUOSK::Vibrator::VibratorController>();
  console->vibrator = o->addComponent<QUOSK::Vibrator::Vibrator>();
  console->console = o->addComponent<TextLabel>();
  console->timingsField = scene.createObject("field")->addComponent<TextInputField>();
  console->repeat = scene.createObject("repeat")->addComponent<Toggle>();
  console->play = scene.createObject("play")->addComponent<Button>();
  console->cancel = scene.createObject("cancel")->addComponent<Button>();
  driver.step();
  const std::string& report = console->console->text();
  EXPECT_NE(report.find("\n[Vibrator] HasVibrator: True"), std::string::npos);
  EXPECT_NE(report.find("\n\t EFFECT_HEAVY_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"),
            std::string::npos);
  EXPECT_NE(report.find("\n\t PRIMITIVE_TICK \t| True"), std::string::npos);
  console->TimingsEditHandler("50, 100");
  console->repeat->setIsOn(true);
  console->play->click();
  run(300);  // still 50, on 100, and again: twice round and on into a third
  EXPECT_EQ(motors,
            (std::vector<Motor>{
                {1050, 0xFFFF, 0xFFFF}, {1150, 0, 0}, {1200, 0xFFFF, 0xFFFF}, {1300, 0, 0}}));
  // The cancel falls at 1300, just as a pulse has ended, so it adds no entry and the count stays
  // at four.
  console->cancel->click();
  run(300);
  EXPECT_EQ(motors.size(), 4u);
  EXPECT_FALSE(bridge->patternPlaying());
}

// Stands outside the fixture, whose SetUp demands a bridge that opens. Here the pad has no rumble
// callback, so open() must return nothing and say so in one line.
TEST(RumbleOpenTest, AControllerWithoutRumbleLeavesTheDesktopWithoutAMotor) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.nbuttons = 2;
  desc.name = "still pad";
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  Log::Capture log;
  EXPECT_FALSE(RumbleVibrationBridge::open());
  EXPECT_EQ(log.countContaining("no game controller with rumble"), 1u);
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
