/*
 * Rebuilds the fault overlay from scratch on each call. The old one is found by its object name
 * and destroyed, then a new canvas with a panel and a single text label is made if there are
 * faults to show. That name is the only link between calls, so no other object in the scene may
 * use it.
 */
#include "game/ContentFaults.hpp"

#include "game/screens/ScreenKit.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Game {

namespace {

constexpr const char* kOverlayName = "Content Faults";
// Above the game's windows, whose orders are small.
constexpr int kOverlayOrder = 1000;

}  // namespace

void showContentFaults(Platform::Scene& scene, const std::vector<std::string>& faults) {
  if (Platform::GameObject* old = scene.find(kOverlayName)) scene.destroy(old);
  if (faults.empty()) return;
  Platform::Transform& root = ScreenKit::canvas(scene);
  root.gameObject().name = kOverlayName;
  if (auto* canvas = root.gameObject().getComponent<Platform::Canvas>()) {
    canvas->sortingOrder = kOverlayOrder;
  }
  std::string text = "Content not reloaded: " + std::to_string(faults.size()) +
                     (faults.size() == 1 ? " fault" : " faults");
  // As many as the panel holds; the log has every one.
  constexpr size_t kShown = 22;
  for (size_t i = 0; i < faults.size() && i < kShown; ++i) text += "\n" + faults[i];
  // With 30 faults the label shows 22 lines and then "... and 8 more in the log".
  if (faults.size() > kShown) {
    text += "\n... and " + std::to_string(faults.size() - kShown) + " more in the log";
  }
  Platform::GameObject* back =
      ScreenKit::element(scene, "Faults Panel", root, {0.5f, 1}, {0, -420}, {1040, 760});
  // Neither the panel nor its text takes raycasts, so taps pass through to the game below.
  ScreenKit::panel(back, {0.35f, 0.05f, 0.05f, 0.85f})->setRaycastTarget(false);
  Platform::GameObject* textObject =
      ScreenKit::element(scene, "Faults", back->transform(), {0.5f, 0.5f}, {0, 0}, {1000, 720});
  Platform::TextLabel* label = ScreenKit::label(textObject, text, 28);
  label->setAlignment(Platform::Alignment::UpperLeft);
  label->setRaycastTarget(false);
}

}  // namespace Game
