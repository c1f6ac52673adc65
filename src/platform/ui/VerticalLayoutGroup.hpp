// VerticalLayoutGroup: places its object's child elements in a column, top to bottom
// (see HorizontalOrVerticalLayoutGroup for the rules).
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace Platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup();
};

}  // namespace Platform
