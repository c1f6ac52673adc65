// The eating character. It follows the level controller's and the current
// cob's events with its animation states, knocks out teeth after a lost cob,
// and owns the two-hit rule: the first obstacle on a cob lifts the teeth,
// plays the hit effects, shakes the camera and makes the character invincible
// for a moment; a hit after that loses the level. It is the only source of the
// class-wide eating signal isEating, which the level controller (vibration)
// and the score counter follow. Obstacles call Hit; the cob switches the
// eating colliders through SetActive.
//
// Invincibility lasts while the teeth's heat tint climbs back from the hit
// (about a third of a second) plus half a second. A new cob clears WasHit but
// not a running invincibility, so a hit right after a new cob only lifts the
// teeth.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace Platform {
class Animator;
class ParticleSystem;
}  // namespace Platform

namespace Corn::LevelSystem {

class CornController;
class LevelController;
class ToothController;

class CharacterController : public Platform::Component {
 public:
  // True when the bite on the spinning cob starts, false when it stops.
  static Platform::Event<bool> isEating;

  // Set by Init.
  Platform::RuntimeState<Platform::Ref<LevelController>> levelController;

  // Authored.
  std::vector<Platform::Ref<Platform::Collider>> colliders;  // the eating triggers
  std::vector<Platform::Ref<ToothController>> teeth;         // take the hit tint
  std::vector<Platform::Ref<ToothController>> dynamicTeeth;  // can be knocked out
  Platform::Ref<Platform::Animator> animator;
  std::string idleStateName = "Idle";
  std::string eatStateName = "Eat";
  std::string biteStateName = "Bite";
  std::string winStateName = "Win";
  std::string failStateName = "Fail";
  // Cross-fades, in lengths of the layer's current state.
  float biteFadeDuration = 0.1f;
  float idleFadeDuration = 0.1f;
  float winFadeDuration = 0.1f;
  float failFadeDuration = 0.1f;
  // States of the additive layer (layer 1).
  std::string additiveEmptyStateName = "Empty";
  std::string preFailStateName = "PreFail";
  float preFailFadeDuration = 0.4f;  // seconds of one additive-layer fade
  Platform::AnimationCurve additiveLayerWeight = Platform::AnimationCurve::linear(0, 0, 1, 1);
  std::vector<Platform::Ref<Platform::ParticleSystem>> _hitEffect;

  // True once the character has been hit on the current cob.
  Platform::RuntimeState<bool> WasHit{false};

  CharacterController() = default;
  CharacterController(const CharacterController& other);
  ~CharacterController() override;

  // From the level controller's creation hook: subscribes to its events.
  void Init(LevelController* levelController);
  // From the level controller's destroy hook: ends what Init subscribed.
  void Release();
  // Switches the eating colliders on (true) or off.
  void SetActive(bool state);
  // An obstacle touched the teeth.
  void Hit();
  // Writes the heat tint to every tooth of teeth.
  void HeatHandler(float heat);
  void CornPlayHandler();
  void CornStopHandler();
  // While the invincibility after a hit runs.
  bool IsInvincible() const { return _routine->running(); }

 protected:
  void awake() override;

 private:
  void CornAppearHandler();
  void CornSpawnedHandler(CornController* cornController);
  void CornDoneHandler(bool win);
  void HeatThresholdHandler(bool state);
  void LevelCompleteHandler(int levelIndex, bool win);
  void NextLevelHandler(int levelIndex);
  Platform::Routine InvincibleTime();
  Platform::Routine FadeLayerRoutine(bool fadeIn, float time);
  void crossFade(int stateId, float duration);
  void play(int stateId);

  // Hashes of the state names, made by the creation hook.
  Platform::RuntimeState<int> idleStateId{0};
  Platform::RuntimeState<int> eatStateId{0};
  Platform::RuntimeState<int> preFailStateId{0};
  Platform::RuntimeState<int> biteStateId{0};
  Platform::RuntimeState<int> winStateId{0};
  Platform::RuntimeState<int> failStateId{0};
  Platform::RuntimeState<int> additiveEmptyStateId{0};
  Platform::RuntimeState<Platform::MaterialPropertyBlock> propertyBlock;
  Platform::RuntimeState<Platform::RoutineHandle> _routine;
  Platform::Connections _subscriptions;      // the level controller's events
  Platform::Connections _cornSubscriptions;  // the current cob's play and stop
};

}  // namespace Corn::LevelSystem
