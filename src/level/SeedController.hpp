// One seed on a cob: a small object with a trigger collider. When one of the
// character's eating colliders touches it, the seed plays its sound and raises
// onDisable; the cob then asks OnHit what the contact means. An ordinary seed
// (and a PeelSector) hides and counts as eaten; an ObstacleController hits the
// character instead and stays.
//
// One contact runs, in this order: the seed's sound, onDisable, the cob's
// handler, OnHit, and for an eaten seed the burst and the score.
#pragma once

#include <memory>

#include "level/SeedData.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RequiredComponents.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace Platform {
class AudioSource;
class MeshFilter;
class MeshRenderer;
}  // namespace Platform

namespace Corn::LevelSystem {

class CharacterController;

class SeedController : public Platform::Component {
 public:
  // A seed is eaten through its trigger, drawn by its renderer: adding one
  // brings a collider (a sphere unless it has one), a renderer and a mesh.
  using RequiredComponents =
      Platform::Requires<Platform::Require<Platform::Collider, Platform::SphereCollider>,
                         Platform::Require<Platform::MeshRenderer>,
                         Platform::Require<Platform::MeshFilter>>;

  Platform::Event<SeedController*> onDisable;

  // Authored and required: the tag of the eating colliders, the burst direction.
  std::shared_ptr<const LevelSystem::SeedData> data;

  SeedController() = default;
  SeedController(const SeedController& other);
  ~SeedController() override;

  Platform::MeshRenderer* MeshRenderer() const;
  const LevelSystem::SeedData* SeedData() const { return data.get(); }

  // The cob's answer to a contact: true means eaten (counted, burst).
  virtual bool OnHit(CharacterController* character);

 protected:
  void start() override;
  void onTriggerEnter(Platform::Collider& other) override;
  // Makes sure the seed has its collider (a trigger), renderer and mesh
  // filter, adding any that is missing, and remembers them.
  void onValidate() override;

  Platform::Ref<Platform::Collider> collider;
  Platform::Ref<Platform::MeshRenderer> renderer;
  Platform::Ref<Platform::MeshFilter> filter;

 private:
  Platform::RuntimeState<Platform::Ref<Platform::AudioSource>> _audio;
};

}  // namespace Corn::LevelSystem
