// A player bot for the tools that play the game by themselves (--autoplay,
// the balance report, soak runs). It plays through injected pointer input
// only, one decision per frame before the frame runs, and looks at what a
// player looks at: where the cob's obstacles are relative to the teeth and
// how the cob is moving. It never calls the game's components.
//
// How it plays:
//   - nothing in play (the start button or the result screen is showing, or
//     a cob is waiting): a short tap, again every tapInterval seconds until
//     play resumes;
//   - a cob in play: hold to eat; let go when an obstacle is about to come
//     within reach of the teeth, hold again once it has passed; if a hit
//     lifted the teeth while held, lift the finger and press again.
//   Obstacles are predicted by carrying the cob's motion of the last frame
//   (its turn and its travel) forward over a look-ahead.
//
// Skill (0..1) sets how it errs, as people do: its reaction time (it acts on
// what it saw reactionSeconds ago: 0.05 s at skill 1, 0.3 s at skill 0),
// which it makes up for by looking as much further ahead, but misjudges by a
// lateness drawn anew for every hold (none at skill 1, up to 0.3 s at skill
// 0), and the share of oncoming obstacles it fails to notice (none at skill
// 1, 30 % at skill 0). Faster cobs and more obstacles per cob give these
// errors more chances, so harder levels are lost more often at low skill. The bot has a random source of its own, seeded by the run's seed, so
// it never disturbs the game's random numbers and a run repeats exactly.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace Platform {
class Input;
class Scene;
class Transform;
}  // namespace Platform

namespace Corn::LevelSystem {
class CornController;
class LevelController;
}  // namespace Corn::LevelSystem

class ObstacleController;

namespace Game {

class AutoplayBot {
 public:
  AutoplayBot(float skill, uint32_t seed);

  float skill() const { return skill_; }
  float reactionSeconds() const { return reaction_; }
  float missRate() const { return missRate_; }

  // Where taps and holds go, as a share of the screen (origin bottom-left):
  // low in the middle, clear of the buttons along the top and the cob.
  Platform::Vector2 touchPoint{0.5f, 0.22f};
  float lookAheadSeconds = 0.3f;
  float tapInterval = 0.75f;
  // How far outside a tooth's box an obstacle still counts as in reach,
  // in world units.
  float reachMargin = 0.12f;

  // Looks at the scene and feeds this frame's pointer input; call before
  // each frame with that frame's time step.
  void beforeFrame(Platform::Scene& scene, Platform::Input& input, float dt);

 private:
  bool danger(Corn::LevelSystem::LevelController& level, Corn::LevelSystem::CornController& cob,
              float dt);
  // Whether the danger judged now is acted on: each stretch of danger is
  // noticed, or missed as a whole, by one roll when it begins.
  bool noticed(bool danger);
  void press(Platform::Input& input);
  void release(Platform::Input& input);

  float skill_;
  float reaction_;
  float missRate_;
  float maxLateness_;
  float lateness_ = 0;
  std::mt19937 random_;
  bool episode_ = false;
  bool episodeNoticed_ = false;
  std::vector<bool> dangerHistory_;  // a ring of past judgements, one per frame
  size_t historyAt_ = 0;
  Platform::Ref<Corn::LevelSystem::LevelController> level_;
  std::vector<Platform::Ref<ObstacleController>> obstacles_;
  Platform::Ref<Corn::LevelSystem::CornController> obstaclesOf_;
  Platform::Ref<Corn::LevelSystem::CornController> lastCob_;
  Platform::Vector3 lastCobPosition_{0, 0, 0};
  Platform::Quaternion lastCobRotation_{1, 0, 0, 0};
  bool held_ = false;
  bool releasedForRepress_ = false;
  float idleFor_ = 0;
  float sinceTap_ = 1e9f;
  int tapFramesLeft_ = 0;
};

}  // namespace Game
