/*
 * Turns a touch on a seed into an event and, when asked, hides the seed. onValidate gathers the
 * parts that OnHit later switches off, and onTriggerEnter filters contacts by tag before raising
 * onDisable.
 */
#include "level/SeedController.hpp"

#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "windows/SettingsController.hpp"

namespace Corn::LevelSystem {

SeedController::SeedController(const SeedController&) = default;

SeedController::~SeedController() = default;

Platform::MeshRenderer* SeedController::MeshRenderer() const {
  return renderer.get();
}

void SeedController::onValidate() {
  Platform::GameObject& self = gameObject();
  Platform::Collider* own = self.getComponent<Platform::Collider>();
  // Any existing collider is kept, whatever its shape; a sphere is added only when there is none.
  if (!own) own = self.addComponent<Platform::SphereCollider>();
  own->setTrigger(true);
  collider = own;
  Platform::MeshRenderer* draw = self.getComponent<Platform::MeshRenderer>();
  renderer = draw ? draw : self.addComponent<Platform::MeshRenderer>();
  Platform::MeshFilter* mesh = self.getComponent<Platform::MeshFilter>();
  filter = mesh ? mesh : self.addComponent<Platform::MeshFilter>();
}

void SeedController::start() {
  // Absent when the seed has no audio source; its contacts are then silent but still count.
  _audio = getComponent<Platform::AudioSource>();
}

void SeedController::onTriggerEnter(Platform::Collider& other) {
  // A seed without data ignores every contact, as it has no tag to compare with.
  if (!data || !other.gameObject().compareTag(data->CharacterTag())) return;
  if (Platform::AudioSource* sound = _audio.get().get(); sound && SettingsController::canSound) {
    sound->play();
  }
  onDisable.raise(this);
}

bool SeedController::OnHit(CharacterController*) {
  // With its collider off, an eaten seed cannot be touched and counted again.
  if (Platform::Collider* c = collider.get()) c->setEnabled(false);
  if (Platform::MeshRenderer* r = renderer.get()) r->setEnabled(false);
  return true;
}

}  // namespace Corn::LevelSystem
