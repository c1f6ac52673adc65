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
// which it makes up for by looking as much further ahead, the margin it keeps
// before an obstacle (0.3 s at skill 0, 0.15 s at skill 1: a skilled player
// cuts it finer and eats more; the margin shrinks by less than the
// lateness it replaces, so the errors stay nested), but misjudges each
// passing obstacle by a lateness (none at skill 1, up to 0.3 s at skill 0),
// and the share of passing obstacles it fails to notice (none at skill 1,
// 30 % at skill 0).
//
// Skill orders the errors. Every passing of a row of obstacles before the
// teeth (obstacles that come within look-ahead while others are there join
// them) is one decision, named by where it happens in the game (seed, level,
// attempt, cob, the row's first obstacle and its passing), not by how many
// decisions came before, and gets
// two uniforms hashed from that name: one says whether it is missed (missed
// when below the skill's miss rate), the other how late it is judged (its
// share of the skill's greatest lateness). Both thresholds shrink as skill
// grows, so a more skilled bot with the same seed misses a subset of the
// passings a less skilled one misses and is never later on any; runs at two
// skills meet the same obstacles with the same draws even after their play
// has parted. A passing begins when the obstacle comes within the widest
// look-ahead any skill uses, so where one starts does not depend on skill.
//
// Strategies besides the bot's own play stand for the simple ways people
// play: holding throughout (press once, never let go), tapping each row
// (a short tap every tapRowSeconds while a cob is in play) and never letting
// go after a hit (plays as the bot until the first hit on a cob, then holds
// to the cob's end). They use no randomness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace Platform {
class Input;
class Scene;
class Transform;
}  // namespace Platform

namespace Corn::LevelSystem {
class CharacterController;
class CornController;
class LevelController;
}  // namespace Corn::LevelSystem

class ObstacleController;

namespace Game {

class AutoplayBot {
 public:
  enum class Strategy { Bot, HoldThroughout, TapEachRow, HoldAfterHit };
  // The strategies' names on the command line and in reports; false for an
  // unknown one.
  static bool parseStrategy(const std::string& name, Strategy& out);
  static const char* strategyName(Strategy s);

  AutoplayBot(float skill, uint32_t seed, Strategy strategy = Strategy::Bot);

  Strategy strategy() const { return strategy_; }

  float skill() const { return skill_; }
  float reactionSeconds() const { return reaction_; }
  float missRate() const { return missRate_; }

  // Where taps and holds go, as a share of the screen (origin bottom-left):
  // low in the middle, clear of the buttons along the top and the cob.
  Platform::Vector2 touchPoint{0.5f, 0.22f};
  // The widest margin the bot keeps before an obstacle: all of it at skill
  // 0, half at skill 1 (a skilled player lets go just in time and eats on).
  float lookAheadSeconds = 0.3f;
  float tapInterval = 0.75f;
  // How far outside a tooth's box an obstacle still counts as in reach,
  // in world units.
  float reachMargin = 0.12f;
  // The taps of the tapping strategy: one every this many seconds of play.
  float tapRowSeconds = 0.25f;

  // The uniform in [0, 1) of one decision: the same name gives the same
  // draw whatever the skill.
  static float draw(uint32_t seed, int level, int attempt, int cob, int obstacle, int passing,
                    int which);

  // Looks at the scene and feeds this frame's pointer input; call before
  // each frame with that frame's time step.
  void beforeFrame(Platform::Scene& scene, Platform::Input& input, float dt);

 private:
  bool danger(Corn::LevelSystem::LevelController& level, Corn::LevelSystem::CornController& cob,
              float dt);
  struct Watched {
    Platform::Ref<ObstacleController> obstacle;
    int passings = 0;      // passings begun so far
    bool passing = false;  // within the widest look-ahead now
    bool noticed = true;   // this passing's draws
    float lateness = 0;
  };
  // Whether `obstacle` will be within reach of the teeth in the next `steps`
  // frames, the cob's last motion carried forward.
  bool inReach(Corn::LevelSystem::CharacterController& character, ObstacleController& obstacle,
               const Platform::Vector3& cobPosition, const Platform::Vector3& travel,
               const Platform::Quaternion& turn, int steps) const;
  void nextCob(Corn::LevelSystem::LevelController& level, Corn::LevelSystem::CornController& cob);
  bool teethEngaged(Corn::LevelSystem::LevelController& level) const;
  void press(Platform::Input& input);
  void release(Platform::Input& input);

  float skill_;
  float reaction_;
  float missRate_;
  float maxLateness_;
  uint32_t seed_;
  Strategy strategy_;
  // Which cob of which attempt at which level is in play: the names of the
  // decisions on it.
  int cobLevel_ = -1;
  int cobIndex_ = -1;
  int attempt_ = 0;
  bool hitThisCob_ = false;
  bool groupNoticed_ = true;  // the draws of the row of obstacles passing now
  float groupLateness_ = 0;
  float playFor_ = 0;
  std::vector<bool> dangerHistory_;  // a ring of past judgements, one per frame
  size_t historyAt_ = 0;
  Platform::Ref<Corn::LevelSystem::LevelController> level_;
  std::vector<Watched> obstacles_;
  Platform::Ref<Corn::LevelSystem::CornController> obstaclesOf_;
  Platform::Ref<Corn::LevelSystem::CornController> lastCob_;
  Platform::Vector3 lastCobPosition_{0, 0, 0};
  Platform::Quaternion lastCobRotation_{1, 0, 0, 0};
  // The cob's motion over one frame at full spin, once seen.
  bool spinKnown_ = false;
  Platform::Vector3 spinTravel_{0, 0, 0};
  Platform::Quaternion spinTurn_{1, 0, 0, 0};
  bool held_ = false;
  bool releasedForRepress_ = false;
  float idleFor_ = 0;
  float sinceTap_ = 1e9f;
  int tapFramesLeft_ = 0;
};

}  // namespace Game
