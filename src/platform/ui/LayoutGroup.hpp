// LayoutGroup: the base of the components that place their object's children
// (HorizontalLayoutGroup, VerticalLayoutGroup). The canvas pass calls
// setLayout each frame, parents before children; tools may call it at once.
#pragma once

#include "platform/Component.hpp"

namespace Platform {

class LayoutGroup : public Component {
 public:
  virtual void setLayout() = 0;
};

}  // namespace Platform
