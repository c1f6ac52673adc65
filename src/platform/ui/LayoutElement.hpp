// LayoutElement: how an element takes part in its parent's layout group. With
// ignoreLayout set the group leaves it where it is and closes the gap, as a
// hidden icon leaves a row. The sizes (canvas units; negative: unset) tell a
// group that controls its children's sizes what this one wants: at least
// min, preferably preferred, and a share of spare room by flexible.
#pragma once

#include "platform/Component.hpp"

namespace Platform {

class LayoutElement final : public Component {
 public:
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  bool ignoreLayout() const { return ignoreLayout_; }
  void setIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

  // Whether the element on `object` is left out of its parent's layout
  // (only an enabled LayoutElement can leave it out).
  static bool ignoresLayout(const GameObject& object);

 private:
  bool ignoreLayout_ = false;
};

}  // namespace Platform
