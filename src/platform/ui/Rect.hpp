// An axis-aligned rectangle: the shape of UI rectangles, in the space of
// whoever reports it (a UI element's own space, or screen pixels).
#pragma once

#include <algorithm>

#include "platform/Math.hpp"

namespace Platform {

struct Rect {
  float x = 0;  // left edge
  float y = 0;  // bottom edge
  float width = 0;
  float height = 0;

  static Rect fromMinMax(const Vector2& min, const Vector2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  // Edges count as inside, so neighbouring rectangles leave no gap a press can fall through.
  bool contains(const Vector2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool overlaps(const Rect& o) const {
    return x <= o.xMax() && o.x <= xMax() && y <= o.yMax() && o.y <= yMax();
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace Platform
