#include "character/ToothController.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/render/Shader.hpp"

namespace Corn::LevelSystem {

namespace {
int heatId() {
  static const int id = Platform::Shader::propertyToId("_Heat");
  return id;
}
}  // namespace

void ToothController::ApplyColor(Platform::MaterialPropertyBlock& propertyBlock, float heat) {
  writeHeat(propertyBlock, heat);
}

void ToothController::Enable(Platform::MaterialPropertyBlock& propertyBlock, bool state) {
  if (writeHeat(propertyBlock, 0.0f)) renderer->setEnabled(state);
}

bool ToothController::writeHeat(Platform::MaterialPropertyBlock& propertyBlock, float heat) {
  if (!renderer) {
    if (!reportedNoRenderer_) {
      Platform::Log::error("ToothController on " + gameObject().name + " has no renderer");
    }
    reportedNoRenderer_ = true;
    return false;
  }
  // A renderer that already carries overrides is the truth for its other
  // properties; one without keeps whatever the previous tooth left in the
  // shared block, which is harmless while "_Heat" is all that is written.
  if (renderer->hasPropertyBlock()) renderer->getPropertyBlock(propertyBlock);
  propertyBlock.setFloat(heatId(), heat);
  renderer->setPropertyBlock(propertyBlock);
  return true;
}

void ToothController::onValidate() {
  renderer = getComponent<Platform::Renderer>();
}

}  // namespace Corn::LevelSystem
