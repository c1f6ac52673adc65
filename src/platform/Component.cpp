/*
 * Passes a component's requests on to its owner and the owner's scene. The accessors dereference
 * the owner unchecked, so they need an attached component, while the enable and routine calls also
 * cope with none.
 */
#include "platform/Component.hpp"

#include "platform/Assert.hpp"
#include "platform/Lifecycle.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/TypeName.hpp"

namespace Platform {

// Owner, type, list indices and lifecycle flags keep their defaults, so the copy starts unattached
// and not awake.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

Scene& Component::scene() const {
  return owner_->scene();
}

const Time& Component::time() const {
  return owner_->scene().time();
}

const std::string& Component::name() const {
  return owner_->name;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag is stored, as there is no active state to update yet.
  if (owner_) Lifecycle::refresh(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
  // The owner test comes first because the later terms dereference it.
  bool allowed = owner_ && !destroyed_ && enabled_ && owner_->activeInHierarchy() && awoken_;
  if (!allowed) {
    CORN_MISUSE("startRoutine on a disabled or inactive component");
    Log::error("startRoutine refused: " + dottedTypeName(typeid(*this)) + " on '" +
               (owner_ ? owner_->name : std::string("?")) + "' is disabled or inactive");
    return {};
  }
  return owner_->scene().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
  if (owner_) owner_->scene().routines().stop(handle);
}

void Component::stopAllRoutines() {
  if (owner_) owner_->scene().routines().stopAll(*this);
}

}  // namespace Platform
