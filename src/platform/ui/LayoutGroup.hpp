// LayoutGroup: the base of the components that place their object's children
// (HorizontalLayoutGroup, VerticalLayoutGroup). The canvas pass lays them out
// each frame, parents before children; tools may call setLayout at once.
#pragma once

#include "platform/Component.hpp"
#include "platform/ui/Rect.hpp"

namespace Platform {

class LayoutGroup : public Component {
 public:
  // Places the children now, inside the object's current rectangle.
  void setLayout();

 protected:
  // Places the children inside `rect`, the object's rectangle in its own space.
  virtual void layoutWithin(const Rect& rect) = 0;

 private:
  friend class CanvasSystem;
};

}  // namespace Platform
