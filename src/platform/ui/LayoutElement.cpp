#include "platform/ui/LayoutElement.hpp"

namespace Platform {

bool LayoutElement::ignoresLayout(const GameObject& object) {
  for (const auto& c : object.components()) {
    auto* e = dynamic_cast<const LayoutElement*>(c.get());
    if (e && e->enabled() && e->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace Platform
