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
  if (!own) own = self.addComponent<Platform::SphereCollider>();
  own->setTrigger(true);
  collider = own;
  Platform::MeshRenderer* draw = self.getComponent<Platform::MeshRenderer>();
  renderer = draw ? draw : self.addComponent<Platform::MeshRenderer>();
  Platform::MeshFilter* mesh = self.getComponent<Platform::MeshFilter>();
  filter = mesh ? mesh : self.addComponent<Platform::MeshFilter>();
}

void SeedController::onTriggerEnter(Platform::Collider& other) {
  if (!data || !other.gameObject().compareTag(data->CharacterTag())) return;
  // The sound source is looked up at the bite, not kept from the seed's
  // start: a seed without one answers from its object's family bits, read
  // with the contact, and a seed needs no start hook (none of the thousands
  // of a cob waits in the start queue or keeps a handle to copy).
  if (SettingsController::canSound) {
    if (Platform::AudioSource* sound = getComponent<Platform::AudioSource>()) sound->play();
  }
  onDisable.raise(this);
}

bool SeedController::OnHit(CharacterController*) {
  if (Platform::Collider* c = collider.get()) c->setEnabled(false);
  if (Platform::MeshRenderer* r = renderer.get()) r->setEnabled(false);
  return true;
}

}  // namespace Corn::LevelSystem
