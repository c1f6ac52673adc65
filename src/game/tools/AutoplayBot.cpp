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

AutoplayBot::AutoplayBot(float skill, uint32_t seed)
    : skill_(std::clamp(skill, 0.0f, 1.0f)),
      reaction_(0.05f + 0.25f * (1.0f - skill_)),
      missRate_(0.3f * (1.0f - skill_)),
      maxLateness_(0.3f * (1.0f - skill_)),
      random_(seed ^ 0x9e3779b9u) {}

bool AutoplayBot::noticed(bool danger) {
  if (!danger) {
    episode_ = false;
    return false;
  }
  if (!episode_) {
    episode_ = true;
    episodeNoticed_ = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) >= missRate_;
  }
  return episodeNoticed_;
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
  // A player who knows how slow they are looks that much further ahead, and
  // misjudges it by this hold's lateness.
  const float ahead = std::max(lookAheadSeconds + reaction_ - lateness_, 0.0f);
  const int steps = std::clamp(static_cast<int>(std::ceil(ahead / std::max(dt, 1e-4f))), 1, 240);

  if (obstaclesOf_.get() != &cob) {
    obstaclesOf_ = &cob;
    // Once per cob: the obstacles it carries (a cob never gains one).
    obstacles_.clear();
    for (ObstacleController* o : cob.gameObject().getComponentsInChildren<ObstacleController>(true)) {
      obstacles_.emplace_back(o);
    }
  }
  bool threatened = false;
  for (const auto& ref : obstacles_) {
    ObstacleController* obstacle = ref.get();
    if (!obstacle || !obstacle->isActiveAndEnabled()) continue;
    Vector3 offset = obstacle->transform().position() - cobPosition;
    Vector3 centre = cobPosition;
    float own = 0;
    if (auto* c = obstacle->getComponent<Platform::Collider>()) own = worldReach(*c);
    for (int k = 0; k <= steps && !threatened; ++k) {
      const Vector3 point = centre + offset;
      for (const auto& tooth : character->colliders) {
        if (tooth && withinReach(*tooth, point, reachMargin + own)) {
          threatened = true;
          break;
        }
      }
      centre += travel;
      offset = turn * offset;
    }
    if (threatened) break;
  }
  return threatened;
}

void AutoplayBot::press(Platform::Input& input) {
  if (held_) return;
  // Each hold misjudges the next obstacle by its own amount.
  lateness_ = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) * maxLateness_;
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
  const bool now = noticed(inPlay && danger(*level, *cob, dt));
  if (!inPlay) {
    lastCob_ = cob;
    if (cob) {
      lastCobPosition_ = cob->transform().position();
      lastCobRotation_ = cob->transform().rotation();
    }
  }
  dangerHistory_[historyAt_] = now;
  historyAt_ = (historyAt_ + 1) % dangerHistory_.size();
  const bool threatened = dangerHistory_[historyAt_];  // the oldest entry

  if (!inPlay) {
    idleFor_ += dt;
    sinceTap_ += dt;
    if (tapFramesLeft_ > 0 && --tapFramesLeft_ == 0) release(input);
    if (held_ && tapFramesLeft_ == 0 && idleFor_ > 0.3f) release(input);
    if (!held_ && idleFor_ > 0.3f && sinceTap_ >= tapInterval) {
      press(input);
      tapFramesLeft_ = 2;
      sinceTap_ = 0;
    }
    return;
  }
  idleFor_ = 0;
  tapFramesLeft_ = 0;
  if (threatened) {
    release(input);
    return;
  }
  // A hit lifts the teeth while the finger stays down: lift it and press anew.
  bool teethEngaged = false;
  if (auto* character = level->Character()) {
    for (const auto& c : character->colliders) teethEngaged = teethEngaged || (c && c->enabled());
  }
  if (held_ && !teethEngaged && cob->CurrentState() == CornController::State::Spin &&
      !releasedForRepress_) {
    release(input);
    releasedForRepress_ = true;
    return;
  }
  releasedForRepress_ = false;
  press(input);
}

}  // namespace Game
