// The heat bar: shows the character's heat, which the level controller
// reports every frame from 0 to 1, as the height and colour of a bar. Its
// width stays as authored.
#pragma once

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Image.hpp"

namespace Assets::Code::UI {

class HeatBar : public Platform::Component {
 public:
  Platform::Ref<Platform::Image> bar;
  // Colour of the bar over heat 0 to 1.
  Platform::Gradient heatGradient;
  Platform::Ref<Corn::LevelSystem::LevelController> levelController;
  // The bar's height at heat 1.
  float maxHeight = 100.0f;

  // The size last given to the bar.
  Platform::RuntimeState<Platform::Vector2> size{Platform::Vector2{0, 0}};

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void HeatHandler(float heat);

  Platform::Connections _subscriptions;
};

}  // namespace Assets::Code::UI
