// Companions a component always comes with. A component class declares
//
//   using RequiredComponents = Platform::Requires<
//       Platform::Require<Platform::Collider, Platform::SphereCollider>,
//       Platform::Require<Platform::MeshRenderer>>;
//
// and GameObject::addComponent then adds, before the component itself, every
// companion the object does not carry yet (Require<Base, Default>: any Base
// will do, a Default is added when there is none), and runs the new
// component's validation hook before its creation hook, so that its
// references to them are filled exactly as when content is assembled. Copies
// (instantiate) take what the original carries and add nothing.
#pragma once

namespace Platform {

template <class Base, class Default = Base>
struct Require {
  using base = Base;
  using fallback = Default;
};

template <class... R>
struct Requires {};

}  // namespace Platform
