// The row and column layout shared by HorizontalLayoutGroup and
// VerticalLayoutGroup: places the object's active child elements one after
// another (left to right, or top to bottom) inside its rectangle less the
// padding, with `spacing` between them, skipping children that ignore layout.
//
// Sizes: a child keeps its own size unless the group controls that axis;
// then it takes its preferred size (LayoutElement; its current size when
// unset), shrunk towards its minimum when the row is too long, and grown by
// its flexible share of spare room. childForceExpand gives every child a
// flexible share of at least 1: on the main axis spare room is shared out
// (as slots when sizes are not controlled), on the cross axis a controlled
// child fills the whole height (or width).
// Placement: what is left over is placed by childAlignment. Placed children
// are anchored at the group's top-left corner; their anchored positions and,
// on controlled axes, sizes are overwritten at each layout.
#pragma once

#include <vector>

#include "platform/ui/Alignment.hpp"
#include "platform/ui/LayoutGroup.hpp"

namespace Platform {

class LayoutElement;
class RectTransform;

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
  };

  Padding padding;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void layoutWithin(const Rect& box) override;

 private:
  struct Item {
    RectTransform* rect;
    const LayoutElement* element;
    float size[2];    // current, then final size per axis
    float offset[2];  // from the content box's left / top edge
  };

  bool vertical_;
  std::vector<Item> items_;  // scratch, kept to avoid allocating per layout
};

}  // namespace Platform
