/*
 * Works out the scale, rectangle and matrix that place a canvas tree on the screen. The scale
 * comes from the topmost canvas's settings, and the screen size is read anew on each call, so
 * nothing here goes stale after a resize. awake registers the canvas with the scene's CanvasSystem
 * and onDestroy takes it out again.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Platform {

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (findExact<Canvas>(*o)) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (Canvas* c = findExact<Canvas>(*o)) root = c;
  }
  return root;
}

namespace {

float fit(const Canvas& c, const Vector2& screen) {
  if (c.scaleMode == Canvas::ScaleMode::ConstantPixelSize) {
    return c.constantScaleFactor > 0 ? c.constantScaleFactor : 1.0f;
  }
  // A zero or negative reference side would break the divisions and logarithms below.
  if (c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0) return 1.0f;
  if (c.scaleMode == Canvas::ScaleMode::Expand) {
    return std::min(screen.x / c.referenceResolution.x, screen.y / c.referenceResolution.y);
  }
  // Ratios of 4 in width and 1 in height at match 0.5 give logs 2 and 0, so the scale is 2^1 = 2,
  // not the plain average 2.5.
  float match = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / c.referenceResolution.x);
  float logHeight = std::log2(screen.y / c.referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace

float Canvas::scaleFactor() const {
  return fit(*rootCanvas(), Screen::size());
}

void Canvas::placement(Rect& rect, Matrix4& toScreen, float& scale) const {
  Vector2 screen = Screen::size();
  scale = fit(*rootCanvas(), screen);
  Vector2 size = screen / scale;
  rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  // Scaling applies first, then the shift, so the canvas origin lands on the screen centre
  // whatever the scale.
  toScreen = glm::scale(glm::translate(Matrix4(1.0f), Vector3(screen * 0.5f, 0.0f)),
                        Vector3(scale, scale, 1.0f));
}

Rect Canvas::canvasRect() const {
  Rect rect;
  Matrix4 m;
  float scale;
  placement(rect, m, scale);
  return rect;
}

Matrix4 Canvas::canvasToScreenMatrix() const {
  Rect rect;
  Matrix4 m;
  float scale;
  placement(rect, m, scale);
  return m;
}

bool Canvas::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  // One disabled canvas at any level above hides this one, so the climb can't stop at the nearest.
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (exactType(*c) == typeid(Canvas) && !c->isActiveAndEnabled()) return false;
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
