/*
 * Picks the row form of the shared layout by passing false for vertical.
 */
#include "platform/ui/HorizontalLayoutGroup.hpp"

namespace Platform {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

}  // namespace Platform
