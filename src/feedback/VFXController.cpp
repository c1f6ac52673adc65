#include "feedback/VFXController.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace QUOSK::Visual {

void VFXController::start() {
  currentGradient = DefaultGradient;
  vfxPull.clear();
  if (!VFXPullHolder) return;
  // Collected first, switched off after: switching one off while walking
  // would hide the effects nested inside it from the walk.
  for (VFX* vfx : VFXPullHolder->gameObject().getComponentsInChildren<VFX>(false)) {
    vfxPull.emplace_back(vfx);
  }
  for (const auto& vfx : vfxPull) vfx->gameObject().setActive(false);
}

void VFXController::onDisable() {
  for (const auto& vfx : vfxPull) {
    if (vfx && vfx->inUse) vfxReset(*vfx);
  }
}

void VFXController::SetColor(const Platform::Gradient& gradient) {
  currentGradient = gradient;
  for (const auto& vfx : vfxPull) {
    if (vfx) vfx->SetGradient(currentGradient);
  }
}

void VFXController::SetColor(const Platform::Color& color) {
  SetColor(Platform::Gradient({{color, 0.0f}}, {{1.0f, 0.0f}}));
}

void VFXController::SetVFX(const Platform::Vector3& _position, VFXtypes::VFXTypes type) {
  for (size_t i = 0; i < vfxPull.size(); ++i) {
    VFX* vfx = vfxPull[i].get();
    if (!vfx) continue;
    vfx->SetGradient(currentGradient);
    if (vfx->type == type && !vfx->inUse) {
      show(*vfx, _position);
      return;
    }
  }
  if (VFX* made = createVFXPool(type)) {
    made->SetGradient(currentGradient);
    show(*made, _position);
  }
}

VFX* VFXController::createVFXPool(VFXtypes::VFXTypes type) {
  const VFX* found = nullptr;
  for (const auto& t : VFXs) {
    if (t && t->type == type) {
      found = t.get();
      break;
    }
  }
  if (!found) {
    Platform::Log::error("VFX Controller doesn`t hold prefab of type: " + toString(type));
    return nullptr;
  }
  VFX* copy = scene().instantiate(*found, VFXPullHolder.get());
  if (!copy) return nullptr;
  copy->gameObject().setActive(false);
  vfxPull.emplace_back(copy);
  return copy;
}

void VFXController::vfxReset(VFX& vfx) {
  vfx.transform().setPosition(restPosition);
  vfx.ResetVFX();
}

void VFXController::show(VFX& vfx, const Platform::Vector3& position) {
  vfx.transform().setPosition(position);
  vfx.gameObject().setActive(true);
  vfx.inUse = true;
  vfx.play();
  // Refused while the pool itself is switched off: nothing would return the
  // effect, so it goes back at once instead of staying out for good.
  if (!startRoutine(active(&vfx))) vfxReset(vfx);
}

Platform::Routine VFXController::active(Platform::Ref<VFX> vfx) {
  co_await Platform::WaitSeconds{vfx ? vfx->duration : 0.0f};
  if (vfx) vfxReset(*vfx);
}

}  // namespace QUOSK::Visual
