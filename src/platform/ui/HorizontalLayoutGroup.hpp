// HorizontalLayoutGroup: places its object's child elements in a row, left to right
// (see HorizontalOrVerticalLayoutGroup for the rules).
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace Platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup();
};

}  // namespace Platform
