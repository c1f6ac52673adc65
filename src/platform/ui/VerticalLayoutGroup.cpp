/*
 * Selects the column form of the shared row-or-column layout base.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace Platform {

VerticalLayoutGroup::VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

}  // namespace Platform
