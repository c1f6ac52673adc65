#include "level/CornSlice.hpp"

#include "level/SeedController.hpp"
#include "platform/GameObject.hpp"

namespace Corn::LevelSystem {

CornSlice::CornSlice(const CornSlice&) = default;

CornSlice::~CornSlice() = default;

namespace {
// Objects that are switched off (their own flag or an ancestor's below the
// slice) carry no seeds; template trees are never active in the scene, so the
// own flags are what counts.
void collectSeeds(const Platform::GameObject& o, std::vector<Platform::Ref<SeedController>>& out) {
  if (!o.activeSelf() || o.destroyPending()) return;
  for (const auto& c : o.components()) {
    if (auto* seed = dynamic_cast<SeedController*>(c.get()); seed && !seed->destroyPending()) {
      out.emplace_back(seed);
    }
  }
  for (const auto& child : o.children()) collectSeeds(*child, out);
}
}  // namespace

void CornSlice::onValidate() {
  seeds.clear();
  collectSeeds(gameObject(), seeds);
}

}  // namespace Corn::LevelSystem
