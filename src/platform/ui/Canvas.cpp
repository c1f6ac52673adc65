#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Scene.hpp"
#include "platform/input/Screen.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Platform {

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (o->getComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (Canvas* c = o->getComponent<Canvas>()) root = c;
  }
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  }
  Vector2 screen = scene().service<Screen>().size();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::canvasRect() const {
  Vector2 size = scene().service<Screen>().size() / scaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->isActiveAndEnabled()) {
        return false;
      }
    }
  }
  return true;
}

void Canvas::awake() {
  scene().service<CanvasSystem>().add(*this);
  scene().service<EventSystem>();  // a canvas without pointer routing would be deaf
}

void Canvas::onDestroy() {
  scene().service<CanvasSystem>().remove(*this);
}

}  // namespace Platform
