// RectTransform: the rectangle of an interface element, placed inside its
// parent's rectangle. Put it on an object under a Canvas; tweens move it by
// its anchored position, layout groups by its anchors and size.
//
// Placement, all in the parent's canvas units:
//   the anchors (anchorMin, anchorMax; 0..1 of the parent's rectangle, x from
//   the left, y from the bottom) mark a region of the parent; the rectangle's
//   size is that region's size plus sizeDelta; its pivot (0..1 of its own
//   rectangle) sits at the point the pivot marks in the anchor region, moved
//   by anchoredPosition. With both anchors equal, sizeDelta is simply the size.
// The object's Transform adds its local rotation and local scale about the
// pivot; its local position is not an input: the canvas writes the pivot's
// place into it each frame, so world-space consumers (effects following an
// element) find the element in screen pixels.
//
// The parent rectangle is the nearest ancestor's: a top-level Canvas gives
// the canvas rectangle, an element gives its own, and a plain object in
// between passes its parent's through. Outside any canvas the parent
// rectangle is the screen in pixels.
//
// Screen coordinates are pixels with the origin at the bottom-left corner.
#pragma once

#include <array>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Rect.hpp"

namespace Platform {

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(const Vector2& v) { anchorMin_ = v; }
  void setAnchorMax(const Vector2& v) { anchorMax_ = v; }
  void setAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void setPivot(const Vector2& v) { pivot_ = v; }
  void setAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
  void setSizeDelta(const Vector2& v) { sizeDelta_ = v; }
  // Stretches over the whole parent rectangle.
  void stretchToParent();
  // Sets sizeDelta so the rectangle has this size along the axis, anchors kept.
  void setSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space: the origin is the pivot.
  Rect rect() const;
  // Its size inside a parent rectangle of this shape.
  Vector2 sizeIn(const Rect& parentRect) const {
    return (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
  }
  // The pivot's place in the parent's space.
  Vector2 localPivotPosition() const;
  // Maps the element's own space to screen pixels.
  Matrix4 localToScreenMatrix() const;
  // Corners on screen: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> screenCorners() const;
  // Axis-aligned bounds of the rectangle on screen, in pixels.
  Rect worldRect() const;
  // Whether a screen point falls on the rectangle (rotation and scale
  // honoured; a rectangle scaled to nothing contains nothing).
  bool containsScreenPoint(const Vector2& screenPoint) const;
  // The screen point in the element's own space; false when the element is
  // scaled to nothing.
  bool screenPointToLocal(const Vector2& screenPoint, Vector2& local) const;

  // For passes that place a whole tree top-down: this element's own
  // rectangle, its pivot's place in the parent, and its own-space-to-screen
  // matrix, from the parent's rectangle and matrix.
  void placeIn(const Rect& parentRect, const Matrix4& parentToScreen, Rect& rect,
               Vector2& pivotPosition, Matrix4& toScreen) const;
  // Axis-aligned screen bounds of a rectangle mapped by a matrix.
  static Rect screenBounds(const Rect& rect, const Matrix4& toScreen);
  // A screen point taken back through a matrix; false when it maps the plane
  // to nothing.
  static bool screenToLocal(const Matrix4& toScreen, const Vector2& screenPoint, Vector2& local);

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace Platform
