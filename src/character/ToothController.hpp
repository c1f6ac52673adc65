// One tooth of the character: writes the tooth's heat value ("_Heat": 0 the
// neutral look, 1 the full tint; larger values pass through) into its renderer
// through a material override block. The character controller drives it for
// the heat tint after a hit and to show or hide knocked-out teeth.
//
// The caller owns the override block and passes the same one to every tooth;
// a tooth never keeps it. "_Heat" is the only property ever written through
// it, so each tooth ends up carrying exactly the value of its last write.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Renderer.hpp"

namespace Corn::LevelSystem {

class ToothController : public Platform::Component {
 public:
  // The renderer on the tooth's own object; the validation hook fills it in.
  Platform::Ref<Platform::Renderer> renderer;

  void ApplyColor(Platform::MaterialPropertyBlock& propertyBlock, float heat);
  // Resets the heat to 0, then shows (true) or hides (false) the tooth.
  void Enable(Platform::MaterialPropertyBlock& propertyBlock, bool state);

 protected:
  void onValidate() override;

 private:
  // False when the tooth has no renderer to write to. The error line goes out
  // once per tooth: the hit tint writes every frame, and one line says it all.
  bool writeHeat(Platform::MaterialPropertyBlock& propertyBlock, float heat);

  Platform::RuntimeState<bool> reportedNoRenderer_{false};
};

}  // namespace Corn::LevelSystem
