#include "game/tools/AutoplayBot.hpp"

#include <algorithm>
#include <cmath>

#include "character/CharacterController.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"

namespace Game {

using Corn::LevelSystem::CornController;
using Corn::LevelSystem::LevelController;
using Platform::Vector3;

namespace {

// How far a collider's shape reaches from its centre, in world units.
float worldReach(const Platform::Collider& c) {
  const Platform::Collider::Shape s = c.shape();
  const Vector3 scale = glm::abs(c.transform().lossyScale());
  const float k = std::max({scale.x, scale.y, scale.z});
  switch (s.kind) {
    case Platform::Collider::Shape::Kind::Box:
      return 0.5f * k * std::max({s.size.x, s.size.y, s.size.z});
    case Platform::Collider::Shape::Kind::Sphere:
      return k * s.radius;
    case Platform::Collider::Shape::Kind::Capsule:
      return k * s.radius;
  }
  return 0;
}

// Whether `world` lies within a tooth's box grown by `margin` world units on
// every side (spheres and capsules as their bounding boxes).
bool withinReach(const Platform::Collider& tooth, const Vector3& world, float margin) {
  const Platform::Transform& t = tooth.transform();
  const Vector3 local = t.inverseTransformPoint(world) - tooth.center();
  const Platform::Collider::Shape s = tooth.shape();
  Vector3 half = 0.5f * s.size;
  if (s.kind != Platform::Collider::Shape::Kind::Box) half = Vector3(s.radius);
  if (s.kind == Platform::Collider::Shape::Kind::Capsule) {
    half[static_cast<int>(s.axis)] = 0.5f * s.height;
  }
  const Vector3 scale = glm::max(glm::abs(t.lossyScale()), Vector3(1e-6f));
  const Vector3 grown = half + Vector3(margin) / scale;
  return std::abs(local.x) <= grown.x && std::abs(local.y) <= grown.y &&
         std::abs(local.z) <= grown.z;
}

}  // namespace

// The widest look-ahead of any skill: passings begin here whatever the skill.
constexpr float kMaxReaction = 0.3f;

namespace {

uint64_t mix(uint64_t x) {
  // splitmix64's finaliser: every input bit reaches every output bit.
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

bool AutoplayBot::parseStrategy(const std::string& name, Strategy& out) {
  for (Strategy s :
       {Strategy::Bot, Strategy::HoldThroughout, Strategy::TapEachRow, Strategy::HoldAfterHit}) {
    if (name == strategyName(s)) {
      out = s;
      return true;
    }
  }
  return false;
}

const char* AutoplayBot::strategyName(Strategy s) {
  switch (s) {
    case Strategy::Bot:
      return "bot";
    case Strategy::HoldThroughout:
      return "hold";
    case Strategy::TapEachRow:
      return "tap";
    case Strategy::HoldAfterHit:
      return "hold-after-hit";
  }
  return "bot";
}

float AutoplayBot::draw(uint32_t seed, int level, int attempt, int cob, int obstacle, int passing,
                        int which) {
  uint64_t h = mix(seed);
  for (int part : {level, attempt, cob, obstacle, passing, which}) {
    h = mix(h ^ static_cast<uint32_t>(part));
  }
  return static_cast<float>(h >> 40) / 16777216.0f;  // 24 bits, [0, 1)
}

AutoplayBot::AutoplayBot(float skill, uint32_t seed, Strategy strategy)
    : skill_(std::clamp(skill, 0.0f, 1.0f)),
      reaction_(0.05f + (kMaxReaction - 0.05f) * (1.0f - skill_)),
      missRate_(0.6f * (1.0f - skill_)),
      maxLateness_(0.45f * (1.0f - skill_)),
      seed_(seed),
      strategy_(strategy) {}

bool AutoplayBot::inReach(Corn::LevelSystem::CharacterController& character,
                          ObstacleController& obstacle, const Vector3& cobPosition,
                          const Vector3& travel, const Platform::Quaternion& turn,
                          int steps) const {
  Vector3 offset = obstacle.transform().position() - cobPosition;
  Vector3 centre = cobPosition;
  float own = 0;
  if (auto* c = obstacle.getComponent<Platform::Collider>()) own = worldReach(*c);
  for (int k = 0; k <= steps; ++k) {
    const Vector3 point = centre + offset;
    for (const auto& tooth : character.colliders) {
      if (tooth && withinReach(*tooth, point, reachMargin + own)) return true;
    }
    centre += travel;
    offset = turn * offset;
  }
  return false;
}

void AutoplayBot::nextCob(LevelController& level, CornController& cob) {
  obstaclesOf_ = &cob;
  hitThisCob_ = false;
  spinKnown_ = false;
  const int levelIndex = level.LevelIndex();
  const int cobIndex = level.CornIndex();
  // The same level from its first cob again, or a cob seen before, is a
  // reload: a new attempt, with draws of its own.
  if (levelIndex != cobLevel_) {
    attempt_ = 0;
  } else if (cobIndex <= cobIndex_) {
    ++attempt_;
  }
  cobLevel_ = levelIndex;
  cobIndex_ = cobIndex;
  // Once per cob: the obstacles it carries (a cob never gains one).
  obstacles_.clear();
  for (ObstacleController* o : cob.gameObject().getComponentsInChildren<ObstacleController>(true)) {
    obstacles_.push_back(Watched{o});
  }
}

bool AutoplayBot::danger(LevelController& level, CornController& cob, float dt) {
  Corn::LevelSystem::CharacterController* character = level.Character();
  if (!character) return false;
  const Vector3 cobPosition = cob.transform().position();
  const Platform::Quaternion cobRotation = cob.transform().rotation();
  const bool sameCob = lastCob_.get() == &cob;
  // The cob's motion over the last frame, carried forward.
  const Vector3 travel = sameCob ? cobPosition - lastCobPosition_ : Vector3(0);
  const Platform::Quaternion turn =
      sameCob ? cobRotation * glm::inverse(lastCobRotation_) : Platform::Quaternion(1, 0, 0, 0);
  lastCob_ = &cob;
  lastCobPosition_ = cobPosition;
  lastCobRotation_ = cobRotation;
  if (obstaclesOf_.get() != &cob) nextCob(level, cob);
  // A player knows how the cob moves while held: a cob slowed or stopped by
  // letting go is judged by the motion it had at full spin, or a stone that
  // waits just short of the teeth would look harmless and be pressed into.
  if (sameCob && held_ && cob.CurrentState() == CornController::State::Spin) {
    spinTravel_ = travel;
    spinTurn_ = turn;
    spinKnown_ = true;
  }
  const Vector3 aheadTravel = spinKnown_ ? spinTravel_ : travel;
  const Platform::Quaternion aheadTurn = spinKnown_ ? spinTurn_ : turn;
  const float step = std::max(dt, 1e-4f);
  const auto stepsFor = [step](float seconds) {
    return std::clamp(static_cast<int>(std::ceil(std::max(seconds, 0.0f) / step)), 1, 240);
  };
  const int widest = stepsFor(lookAheadSeconds + kMaxReaction);
  const float margin = lookAheadSeconds * (1.0f - 0.5f * skill_);
  bool threatened = false;
  // Obstacles that begin a passing while others are passing join them.
  bool groupLive = false;
  for (const Watched& w : obstacles_) groupLive = groupLive || (w.passing && w.obstacle.get());
  for (size_t i = 0; i < obstacles_.size(); ++i) {
    Watched& w = obstacles_[i];
    ObstacleController* obstacle = w.obstacle.get();
    if (!obstacle || !obstacle->isActiveAndEnabled()) {
      w.passing = false;
      continue;
    }
    // Every obstacle is followed over the widest look-ahead, so that each
    // passing is named the same at every skill, even once one is threatening.
    const bool near = inReach(*character, *obstacle, cobPosition, aheadTravel, aheadTurn, widest);
    if (near && !w.passing) {
      const int n = w.passings++;
      if (!groupLive) {
        // A row of obstacles coming together is seen, or missed, as one.
        const int at = static_cast<int>(i);
        groupNoticed_ = draw(seed_, cobLevel_, attempt_, cobIndex_, at, n, 0) >= missRate_;
        groupLateness_ = draw(seed_, cobLevel_, attempt_, cobIndex_, at, n, 1) * maxLateness_;
        groupLive = true;
      }
      w.noticed = groupNoticed_;
      w.lateness = groupLateness_;
    }
    w.passing = near;
    if (!near || !w.noticed || threatened) continue;
    // A player who knows how slow they are looks that much further ahead,
    // and misjudges it by this passing's lateness.
    const int steps = stepsFor(margin + reaction_ - w.lateness);
    threatened = steps >= widest ||
                 inReach(*character, *obstacle, cobPosition, aheadTravel, aheadTurn, steps);
  }
  return threatened;
}

bool AutoplayBot::teethEngaged(LevelController& level) const {
  bool engaged = false;
  if (auto* character = level.Character()) {
    for (const auto& c : character->colliders) engaged = engaged || (c && c->enabled());
  }
  return engaged;
}

void AutoplayBot::press(Platform::Input& input) {
  if (held_) return;
  const Platform::Vector2 at(touchPoint.x * static_cast<float>(Platform::Screen::width()),
                             touchPoint.y * static_cast<float>(Platform::Screen::height()));
  input.touchBegan(0, at);
  held_ = true;
}

void AutoplayBot::release(Platform::Input& input) {
  if (!held_) return;
  const Platform::Vector2 at(touchPoint.x * static_cast<float>(Platform::Screen::width()),
                             touchPoint.y * static_cast<float>(Platform::Screen::height()));
  input.touchEnded(0, at);
  held_ = false;
}

void AutoplayBot::beforeFrame(Platform::Scene& scene, Platform::Input& input, float dt) {
  // The level controller lives for the whole run; look for it only until found.
  if (!level_) level_ = scene.findObjectOfType<LevelController>();
  LevelController* level = level_.get();
  CornController* cob = level ? level->Corn() : nullptr;

  // A cob that is moving or in place is in play; a waiting one, or none,
  // means a screen that wants a tap.
  const bool moving =
      cob && lastCob_.get() == cob && cob->transform().position() != lastCobPosition_;
  const bool inPlay = cob && (cob->IsReady() || moving);

  // The judgement of this frame goes into the ring; the one acted on is the
  // judgement of reactionSeconds ago.
  const size_t delay = static_cast<size_t>(std::lround(reaction_ / std::max(dt, 1e-4f)));
  if (dangerHistory_.size() != delay + 1) {
    dangerHistory_.assign(delay + 1, false);
    historyAt_ = 0;
  }
  const bool now = inPlay && strategy_ != Strategy::HoldThroughout &&
                   strategy_ != Strategy::TapEachRow && danger(*level, *cob, dt);
  if (!inPlay || strategy_ == Strategy::HoldThroughout || strategy_ == Strategy::TapEachRow) {
    lastCob_ = cob;
    if (cob) {
      lastCobPosition_ = cob->transform().position();
      lastCobRotation_ = cob->transform().rotation();
    }
    if (cob && obstaclesOf_.get() != cob) nextCob(*level, *cob);
  }
  dangerHistory_[historyAt_] = now;
  historyAt_ = (historyAt_ + 1) % dangerHistory_.size();
  const bool threatened = dangerHistory_[historyAt_];  // the oldest entry

  if (!inPlay) {
    idleFor_ += dt;
    sinceTap_ += dt;
    playFor_ = 0;
    if (tapFramesLeft_ > 0 && --tapFramesLeft_ == 0) release(input);
    if (held_ && tapFramesLeft_ == 0 && idleFor_ > 0.3f) release(input);
    if (!held_ && idleFor_ > 0.3f && sinceTap_ >= tapInterval) {
      press(input);
      tapFramesLeft_ = 2;
      sinceTap_ = 0;
    }
    return;
  }
  if (idleFor_ > 0) tapFramesLeft_ = 0;
  idleFor_ = 0;
  const bool spinning = cob->CurrentState() == CornController::State::Spin;
  // A hit lifts the teeth while the finger stays down.
  const bool lifted = held_ && spinning && !teethEngaged(*level);
  if (lifted) hitThisCob_ = true;

  switch (strategy_) {
    case Strategy::HoldThroughout:
      press(input);
      return;
    case Strategy::TapEachRow:
      playFor_ += dt;
      // The tap that started play ends as any other.
      if (held_ && (tapFramesLeft_ == 0 || --tapFramesLeft_ == 0)) release(input);
      if (!held_ && playFor_ >= tapRowSeconds) {
        press(input);
        tapFramesLeft_ = 2;
        playFor_ = 0;
      }
      return;
    case Strategy::HoldAfterHit:
      if (hitThisCob_) {
        press(input);
        return;
      }
      break;
    case Strategy::Bot:
      break;
  }
  if (threatened) {
    release(input);
    return;
  }
  // Lift the finger and press anew, which lowers the teeth again.
  if (lifted && !releasedForRepress_) {
    release(input);
    releasedForRepress_ = true;
    return;
  }
  releasedForRepress_ = false;
  press(input);
}

}  // namespace Game
