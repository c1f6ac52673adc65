/*
 * Passes the object's current rectangle to the derived group's layoutWithin; without a
 * RectTransform it does nothing.
 */
#include "platform/ui/LayoutGroup.hpp"

#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

void LayoutGroup::setLayout() {
  if (const RectTransform* r = findExact<RectTransform>(gameObject())) layoutWithin(r->rect());
}

}  // namespace Platform
