#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/RectTransform.hpp"

namespace Platform {

void Image::setSprite(SpriteHandle sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  setAllDirty();
}

void Image::setFillAmount(float amount) {
  float clamped = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  setVerticesDirty();
}

void Image::setFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  setVerticesDirty();
}

void Image::setFillOrigin(int origin) {
  origin = std::clamp(origin, 0, 3);
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  setVerticesDirty();
}

void Image::setFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  setVerticesDirty();
}

namespace {

// A point of the rectangle at fractions (u, v), with the matching texture point.
UIVertex at(const Rect& r, const Rect& uv, float u, float v, const Color& color) {
  return {
      {r.x + u * r.width, r.y + v * r.height}, color, {uv.x + u * uv.width, uv.y + v * uv.height}};
}

}  // namespace

void Image::onPopulateMesh(VertexHelper& vh) {
  const RectTransform* rt = rectTransform();
  if (!rt || fillAmount_ <= 0.0f) return;
  Rect r = rt->rect();
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  const Color& c = color();

  if (fillAmount_ >= 1.0f || fillMethod_ != FillMethod::Radial360) {
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin_ == 0)
        u1 = fillAmount_;
      else
        u0 = 1 - fillAmount_;
    } else if (fillMethod_ == FillMethod::Vertical) {
      if (fillOrigin_ == 0)
        v1 = fillAmount_;
      else
        v0 = 1 - fillAmount_;
    }
    vh.addQuad(at(r, uv, u0, v0, c), at(r, uv, u0, v1, c), at(r, uv, u1, v1, c),
               at(r, uv, u1, v0, c));
    return;
  }

  // Radial: a fan from the centre, swept from the origin's edge midpoint. The
  // sweep is split at every corner it crosses so the rim stays on the edges.
  constexpr float pi = std::numbers::pi_v<float>;
  constexpr float step = pi / 4;  // corners sit at odd multiples of 45 degrees
  float start = -pi / 2 + static_cast<float>(fillOrigin_) * (pi / 2);  // bottom, right, top, left
  float dir = fillClockwise_ ? -1.0f : 1.0f;                           // angles grow anticlockwise
  float end = start + dir * fillAmount_ * 2 * pi;
  auto rim = [&](float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float scale = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return at(r, uv, 0.5f + dx * scale, 0.5f + dy * scale, c);
  };
  uint32_t centre = vh.addVertex(at(r, uv, 0.5f, 0.5f, c));
  uint32_t previous = vh.addVertex(rim(start));
  float a = start;
  for (int guard = 0; guard < 10; ++guard) {
    float k = dir > 0 ? std::floor((a / step - 1) / 2) + 1 : std::ceil((a / step - 1) / 2) - 1;
    float corner = step * (2 * k + 1);
    if ((corner - a) * dir < 1e-4f) corner += dir * 2 * step;  // rounding landed on `a`
    bool last = (end - corner) * dir <= 0;
    a = last ? end : corner;
    uint32_t next = vh.addVertex(rim(a));
    vh.addTriangle(centre, previous, next);
    previous = next;
    if (last) break;
  }
}

}  // namespace Platform
