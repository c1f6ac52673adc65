// The phone vibrates while the character eats: the level controller starts
// its waveform on isEating(true) and cancels it on isEating(false), only when
// the vibrator answers HasVibrator (a motor, and vibration switched on).
// The Java side is a scripted bridge that records what reaches the plugin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/Vibrator.hpp"
#include "platform/bridge/JavaBridge.hpp"
#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using Platform::JavaArg;
using Platform::JavaObject;
using Platform::JavaResult;
using Platform::JavaType;
using QUOSK::Vibrator::Vibrator;

// Answers "HasVibrator" as told and writes every plugin call as a line, with
// a waveform's timings and repeat index.
class PluginBridge : public Platform::JavaBridge {
 public:
  bool hasMotor = true;
  std::vector<std::string> calls;

  PluginBridge() { previous_ = setCurrent(this); }
  ~PluginBridge() override { setCurrent(previous_); }

 protected:
  JavaObject staticObjectField(std::string_view, std::string_view, std::string_view) override {
    return newHandle();
  }
  JavaObject construct(std::string_view, std::span<const JavaArg>) override { return newHandle(); }
  JavaResult invoke(JavaObject, std::string_view method, JavaType,
                    std::span<const JavaArg> args) override {
    JavaResult result;
    if (method == "HasVibrator") {
      result.boolean = hasMotor;
      return result;
    }
    std::string line(method);
    for (const JavaArg& a : args) {
      if (a.type() == JavaType::LongArray) {
        line += " [";
        for (std::int64_t t : a.asLongArray()) line.append(" ").append(std::to_string(t));
        line += " ]";
      } else if (a.type() == JavaType::Int) {
        line += " " + std::to_string(a.asInt());
      }
    }
    calls.push_back(line);
    return result;
  }
  void releaseObject(JavaObject) override {}

 private:
  JavaBridge* previous_ = nullptr;
};

// The vibration switch is process-wide: a failed assertion must not leave it off.
class VibrationTest : public testing::Test {
 protected:
  void TearDown() override { Vibrator::canVibrate = true; }
};

TEST_F(VibrationTest, EatingVibratesOnlyWithAMotorAndVibrationOn) {
  struct Case {
    bool motor;
    bool canVibrate;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> vibrating = {"VibrateWaveform [ 0 40 20 ] 0", "Cancel"};
  const Case cases[] = {
      {true, true, vibrating},
      {true, false, {}},
      {false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("motor ") + (c.motor ? "yes" : "no") + ", vibration " +
                 (c.canVibrate ? "on" : "off"));
    PluginBridge bridge;
    bridge.hasMotor = c.motor;
    Vibrator::canVibrate = c.canVibrate;
    GameplayScene game;
    game.addLevel({game.cob({.rings = "", .travel = 10})});
    game.start();
    ASSERT_NE(game.level->vibrator.get(), nullptr) << "the validation hook found it";
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    game.step(5);
    game.corn()->Stop();
    EXPECT_EQ(bridge.calls, c.calls);
  }
}

TEST_F(VibrationTest, TheWaveformFollowsEveryEngageAndLift) {
  PluginBridge bridge;
  GameplayScene game;
  game.addLevel({game.cob({.rings = "", .travel = 10})});
  game.start();
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  game.corn()->Stop();
  game.corn()->Play();
  game.corn()->Stop();
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"VibrateWaveform [ 0 40 20 ] 0", "Cancel",
                                                    "VibrateWaveform [ 0 40 20 ] 0", "Cancel"}));
}

}  // namespace
