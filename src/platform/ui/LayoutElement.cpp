/*
 * Scans the object's components for a LayoutElement that is both enabled and set to ignore layout;
 * one such element decides, whatever others say.
 */
#include "platform/ui/LayoutElement.hpp"

#include <typeinfo>

#include "platform/ui/ComponentLookup.hpp"

namespace Platform {

bool LayoutElement::ignoresLayout(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (exactType(*c) != typeid(LayoutElement)) continue;
    auto* e = static_cast<const LayoutElement*>(c.get());
    if (e->enabled() && e->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace Platform
