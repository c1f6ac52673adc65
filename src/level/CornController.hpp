// The component at the root of one cob. The level controller copies a cob
// from its template, calls Init and relays the cob's six events. The cob waits
// at preStartOffset until Appear moves it to startOffset; Play accelerates it,
// after which it spins about rotationAxis (local) and travels along
// rotationAxis (world) to endOffset; Play and Stop engage and lift the
// character's teeth. Every seed the engaged teeth touch is eaten: it bursts
// particles and Score rises by one. The cob is done when Score reaches the
// seed count or when it reaches endOffset, whichever comes first.
//
// All movement runs in the physics tick, with the fixed step; the appear
// movement in a routine resumed after each physics tick. The cob's root is
// expected to carry a kinematic Rigidbody with the seeds' trigger colliders
// as its parts, so that moving this transform moves every seed.
//
// Event order on one cob: onAppear, onAppeared, then onPlay / onStop as the
// teeth engage and lift, onSeedDisabled per eaten seed, and at the end onStop
// then onDone. The level controller subscribes first, so its handlers run
// before the character's.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/particles/ParticleSystem.hpp"

namespace Corn::LevelSystem {

class CornGenerator;
class LevelController;
class SeedController;

class CornController : public Platform::Component {
 public:
  enum class State : uint8_t { None = 0, Acceleration = 1, Spin = 2, Decelleration = 3 };

  Platform::Event<> onAppear;
  Platform::Event<> onAppeared;
  Platform::Event<> onDone;
  Platform::Event<> onSeedDisabled;
  Platform::Event<> onPlay;
  Platform::Event<> onStop;

  // Authored.
  Platform::Ref<CornGenerator> cornGenerator;
  float angularSpeed = 360.0f;  // degrees per second
  // Spin axis in the cob's own space; travel direction and per-unit speed in
  // world space.
  Platform::Vector3 rotationAxis{0, 0, 1};
  Platform::Vector3 preStartOffset{0, 0, 0};  // world position while waiting
  Platform::Vector3 startOffset{0, 0, 0};     // where appearing ends, travel begins
  Platform::Vector3 endOffset{0, 0, 0};       // where travel ends
  float appearTime = 1.0f;                    // seconds, > 0
  Platform::AnimationCurve appear = Platform::AnimationCurve::linear(0, 0, 1, 1);
  float cornSpeed = 1.0f;  // world units per second per unit of rotationAxis
  Platform::AnimationCurve acceleration = Platform::AnimationCurve::linear(0, 0, 1, 1);
  float accelerationTime = 0.5f;  // seconds, > 0
  Platform::AnimationCurve deceleration = Platform::AnimationCurve::linear(0, 1, 1, 0);
  float decelerationTime = 0.5f;                           // seconds, > 0
  Platform::Ref<Platform::ParticleSystem> particleSystem;  // bursts of eaten seeds
  float cornLength = 0;  // carried by the authored cob; read by nothing

  CornController() = default;
  CornController(const CornController& other);
  ~CornController() override;

  Platform::Transform* Transform() const;
  // Degrees the cob turned in the latest physics tick; 0 once it is still.
  float RotationAngle() const { return rotationAngle; }
  int Score() const { return score; }
  // True once the appear movement has finished.
  bool IsReady() const { return isReady; }
  const Platform::Vector3& RotationAxis() const { return rotationAxis; }
  float AppearTime() const { return appearTime; }
  // The seed count of the cob's structure; 0 without one.
  int TotalCorns() const;
  State CurrentState() const { return state; }

  // Stores the owner, waits at preStartOffset, subscribes to every seed.
  void Init(LevelController* levelController);
  // Starts moving into view; the teeth are lifted meanwhile.
  void Appear();
  // Starts (or restarts) the acceleration, or, when already spinning,
  // engages the teeth at once.
  void Play();
  // Lifts the teeth; the spin phase is not changed.
  void Stop();

 protected:
  void fixedUpdate() override;

 private:
  void AccelerationUpdate(float dt);
  void SpinUpdate(float dt);
  void DecelerationUpdate(float dt);
  void EnterDeceleration();
  void SetTeeth(bool state);
  void rotate(float degrees);
  Platform::Routine AppearRoutine();
  void SeedDisabledHandler(SeedController* seed);
  template <class F>
  void forEachSeed(F&& f) const;

  Platform::RuntimeState<Platform::Ref<LevelController>> levelController;
  Platform::RuntimeState<State> state{State::None};
  // Seconds into the current acceleration or deceleration.
  Platform::RuntimeState<float> phaseTime{0};
  Platform::RuntimeState<float> oneDivDuration{0};
  Platform::RuntimeState<Platform::Vector3> position{Platform::Vector3{0, 0, 0}};
  Platform::RuntimeState<Platform::ParticleSystem::EmitParams> emitParams;
  Platform::RuntimeState<Platform::Ref<Platform::Transform>> transform_;
  Platform::RuntimeState<float> rotationAngle{0};
  Platform::RuntimeState<int32_t> score{0};
  Platform::RuntimeState<bool> isReady{false};
  Platform::RuntimeState<Platform::TurnMemo> turn_;
  Platform::RuntimeState<Platform::RoutineHandle> _apearRoutine;
};

}  // namespace Corn::LevelSystem
