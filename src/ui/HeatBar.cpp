/*
 * Listens for heat changes from awake to destruction and turns each value into the bar's height
 * and colour.
 */
#include "ui/HeatBar.hpp"

#include "platform/ui/RectTransform.hpp"

namespace Assets::Code::UI {

void HeatBar::awake() {
  if (levelController)
    _subscriptions += levelController->onCornHeatChanged.connect(this, &HeatBar::HeatHandler);
}

void HeatBar::onDestroy() {
  _subscriptions.reset();
}

void HeatBar::HeatHandler(float heat) {
  Platform::Image* image = bar.get();
  if (!image) return;
  if (Platform::RectTransform* rect = image->rectTransform()) {
    // Heat 0.25 with maxHeight 100 gives a height of 25; heat is not clamped here.
    size = Platform::Vector2(rect->sizeDelta().x, maxHeight * heat);
    rect->setSizeDelta(size);
  }
  image->setColor(heatGradient.evaluate(heat));
}

}  // namespace Assets::Code::UI
