/*
 * Lays children out in four steps: gather them with their current sizes, settle each one on the
 * cross axis, share the length out along the main axis, then write the results to their
 * rectangles. Axis 0 is x and 1 is y, with offsets measured from the left and the top, so rows and
 * columns run the same code through main and cross.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.hpp"

#include <algorithm>

#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

namespace {

struct Wants {
  float min;
  float preferred;
  float flexible;
};

// What the element asks for along an axis (0: width, 1: height).
Wants wants(const LayoutElement* e, int axis, float current) {
  // A negative field counts as unset. A minimum of 50 with no preferred size and a current size of
  // 30 yields a preferred size of 50.
  Wants w{0, current, 0};
  if (e && e->enabled()) {
    float min = axis == 0 ? e->minWidth : e->minHeight;
    float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0) w.min = min;
    if (preferred >= 0)
      w.preferred = preferred;
    else if (min >= 0)
      w.preferred = std::max(min, current);
    if (flexible >= 0) w.flexible = flexible;
  }
  w.preferred = std::max(w.preferred, w.min);
  return w;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::layoutWithin(const Rect& box) {
  items_.clear();
  for (const auto& child : gameObject().children()) {
    if (!child->activeInHierarchy() || child->destroyPending()) continue;
    RectTransform* r = findExact<RectTransform>(*child);
    const LayoutElement* e = findExact<LayoutElement>(*child);
    if (!r || (e && e->enabled() && e->ignoreLayout())) continue;
    Vector2 size = r->sizeIn(box);
    items_.push_back({r, e, {size.x, size.y}, {0, 0}});
  }
  // Also keeps n - 1 below from wrapping round, as n is unsigned.
  if (items_.empty()) return;

  const float start[2] = {padding.left, padding.top};
  const float inner[2] = {box.width - padding.left - padding.right,
                          box.height - padding.top - padding.bottom};
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  // Where leftover room goes, 0..1 from the left / top edge.
  const float align[2] = {horizontalFraction(childAlignment),
                          1.0f - verticalFraction(childAlignment)};
  const int main = vertical_ ? 1 : 0;
  const int cross = 1 - main;
  const size_t n = items_.size();

  // Cross axis: each child on its own.
  for (Item& it : items_) {
    float current = it.size[cross];
    Wants w = wants(it.element, cross, current);
    float size = current;
    if (control[cross]) {
      // The minimum wins over the room available, so a child may overhang: inner 100 and minimum
      // 120 give 120.
      size = (expand[cross] || w.flexible > 0)
                 ? std::max(inner[cross], w.min)
                 : std::max(std::min(w.preferred, inner[cross]), w.min);
    }
    it.size[cross] = size;
    it.offset[cross] = start[cross] + (inner[cross] - size) * align[cross];
  }

  // Main axis: the row as a whole.
  float sumMin = 0, sumPreferred = 0, sumFlexible = 0;
  for (Item& it : items_) {
    float current = it.size[main];
    Wants w = wants(it.element, main, current);
    if (expand[main]) w.flexible = std::max(w.flexible, 1.0f);
    it.size[main] = control[main] ? w.preferred : current;
    sumMin += control[main] ? w.min : current;
    sumPreferred += it.size[main];
    sumFlexible += w.flexible;
    it.offset[main] = w.flexible;  // parked here until the share is known
  }
  float gaps = spacing * static_cast<float>(n - 1);
  float spare = inner[main] - gaps - sumPreferred;
  // With inner 200, gaps 20 and three children of minimum 20 and preferred 80, spare is -60 and t
  // is 120 / 180, so each gets 60 and the row fits exactly. Requiring sumPreferred above sumMin
  // avoids dividing by zero.
  if (spare < 0 && control[main] && sumPreferred > sumMin) {
    // Too long: shrink every controlled child alike towards its minimum.
    float t = std::clamp((inner[main] - gaps - sumMin) / (sumPreferred - sumMin), 0.0f, 1.0f);
    for (Item& it : items_) {
      Wants w = wants(it.element, main, it.size[main]);
      it.size[main] = w.min + (w.preferred - w.min) * t;
    }
    spare = 0;
  }
  float cursor = start[main];
  float share = spare > 0 && sumFlexible > 0 ? spare / sumFlexible : 0;
  // With nobody to take the spare room the row moves as a block: 60 spare, centred, starts it 30
  // further in.
  if (share == 0 && spare > 0) cursor += spare * align[main];
  for (size_t i = 0; i < n; ++i) {
    Item& it = items_[i];
    // Reads the parked flexible weight, so it must come before offset[main] is overwritten.
    float extra = share * it.offset[main];
    float width = it.size[main];
    if (control[main]) {
      it.size[main] += extra;
      it.offset[main] = cursor;
      cursor += it.size[main];
    } else {
      // Slots: the child keeps its size and sits in its slot by the alignment.
      it.offset[main] = cursor + extra * align[main];
      cursor += width + extra;
    }
    cursor += spacing;
  }

  for (Item& it : items_) {
    RectTransform& r = *it.rect;
    r.setAnchors({0, 1}, {0, 1});
    r.setSizeDelta({it.size[0], it.size[1]});
    const Vector2& p = r.pivot();
    // Offsets grow downwards but anchored y grows upwards, hence the minus. Size 100 by 40 at
    // offset 10, 5 with a centred pivot lands at (60, -25).
    r.setAnchoredPosition(
        {it.offset[0] + p.x * it.size[0], -(it.offset[1] + (1 - p.y) * it.size[1])});
  }
}

}  // namespace Platform
