/*
 * Builds rings of seeds and whole cobs out of authored templates, in two separate stages. A slice
 * template needs its ring laid out before a cob is assembled from it, because assembly copies the
 * template as it stands and places no seeds itself. Both stages first destroy what an earlier call
 * left, so they can be repeated, and both carry on past a bad entry, so a false result still
 * leaves the rest built. Validation hooks run on the copies once these are placed.
 */
#include "level/CornAssembly.hpp"

#include <cmath>
#include <string>

#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/ObstacleController.hpp"
#include "level/SeedController.hpp"
#include "level/SliceGenerator.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace Corn::LevelSystem {

namespace {

// Vectors no longer than this count as having no direction, which keeps the divisions by length
// away from zero.
constexpr float kEpsilon = 1e-6f;

// The fallback is returned as given, so callers must pass one that is already of unit length.
Platform::Vector3 unitOr(const Platform::Vector3& v, const Platform::Vector3& fallback) {
  const float length = glm::length(v);
  return length > kEpsilon ? v / length : fallback;
}

// The rotation whose up (+Y) is `up` and whose forward (+Z) is as close to
// `forward` as a direction perpendicular to `up` can be.
Platform::Quaternion frame(const Platform::Vector3& up, const Platform::Vector3& forward) {
  // Takes away the part of forward that runs along up, which is right only for a unit up: up
  // (0,1,0) and forward (0,1,1) leave (0,0,1).
  Platform::Vector3 f = forward - up * glm::dot(forward, up);
  if (glm::length(f) <= kEpsilon) {
    // Forward runs along up: any perpendicular will do.
    f = std::abs(up.x) < 0.9f ? glm::cross(Platform::Vector3(1, 0, 0), up)
                              : glm::cross(Platform::Vector3(0, 1, 0), up);
  }
  f = glm::normalize(f);
  // The order of the cross product matters: +Y with +Z gives +X, a right-handed basis, and
  // quat_cast needs a pure rotation without mirroring.
  const Platform::Vector3 right = glm::cross(up, f);
  return glm::quat_cast(glm::mat3(right, up, f));
}

// Walks the whole subtree, since a seed's component may sit on a child of the copied object.
void validateSeeds(Platform::GameObject& o) {
  for (const auto& c : o.components()) {
    if (dynamic_cast<SeedController*>(c.get())) Platform::CallPoints::validate(*c);
  }
  for (const auto& child : o.children()) validateSeeds(*child);
}

std::string describe(const Platform::Component& c, const char* kind) {
  return std::string(kind) + " on '" + c.gameObject().name + "'";
}

}  // namespace

bool LayOutSeeds(SliceGenerator& generator) {
  Platform::GameObject& self = generator.gameObject();
  Platform::Scene& scene = self.scene();
  for (auto& placed : generator.seeds) Platform::destroy(placed.get());
  generator.seeds.clear();

  bool clean = true;
  // By now the earlier ring is gone, so a negative count leaves the slice empty, though it is
  // still validated below.
  if (generator.count < 0) {
    Platform::Log::error(describe(generator, "SliceGenerator") + ": negative seed count " +
                         std::to_string(generator.count));
    clean = false;
  }
  const Platform::GameObject* seed = generator.seedTemplate.get();
  if (generator.count > 0 && !seed) {
    Platform::Log::error(describe(generator, "SliceGenerator") + ": no seed template for " +
                         std::to_string(generator.count) + " seeds");
    clean = false;
  }

  Platform::Transform* parent = generator.anchor ? generator.anchor.get() : &self.transform();
  const Platform::Vector3 axis = unitOr(generator.rotationAxis, Platform::Vector3(0, 0, 1));
  // Flattens the start direction into the ring's plane: axis +Z turns (0,1,1) into (0,1,0). A
  // direction along the axis leaves nothing, and frame() then supplies a perpendicular, (0,-1,0)
  // for axis +Z.
  Platform::Vector3 origin =
      generator.originDirection - axis * glm::dot(generator.originDirection, axis);
  origin = unitOr(origin, frame(axis, Platform::Vector3(0, 0, 1)) * Platform::Vector3(0, 0, 1));

  if (seed && generator.count > 0) {
    generator.seeds.reserve(static_cast<size_t>(generator.count));
    for (int i = 0; i < generator.count; ++i) {
      // Dividing by count rather than count - 1 keeps the last seed off the first: four seeds with
      // no offset stand at 0, 90, 180 and 270 degrees.
      const float angle = generator.angularOffset +
                          360.0f * static_cast<float>(i) / static_cast<float>(generator.count);
      const Platform::Vector3 out = Platform::angleAxis(angle, axis) * origin;
      Platform::GameObject* copy = scene.instantiate(*seed, parent);
      copy->transform().setLocalPosition(out * generator.radius + axis * generator.offset);
      // Each seed's +Y points out from the axis and its +Z along it.
      copy->transform().setLocalRotation(frame(out, axis));
      validateSeeds(*copy);
      generator.seeds.emplace_back(copy);
    }
  }
  // Comes last so that the slice's hook runs with the ring complete.
  if (auto* slice = self.getComponent<CornSlice>()) Platform::CallPoints::validate(*slice);
  return clean;
}

bool AssembleCorn(CornGenerator& generator) {
  Platform::GameObject& root = generator.gameObject();
  Platform::Scene& scene = root.scene();
  for (auto& slice : generator.cornSlices) {
    if (CornSlice* old = slice.get()) Platform::destroy(&old->gameObject());
  }
  generator.cornSlices.clear();
  generator.seedCount = 0;

  // A controller already set on the generator wins over one found on the root, and the link back
  // is filled only when empty.
  CornController* controller = generator.cornController.get();
  if (!controller) controller = root.getComponent<CornController>();
  generator.cornController = controller;
  if (controller && !controller->cornGenerator) controller->cornGenerator = &generator;
  const Platform::Vector3 axis =
      unitOr(controller ? controller->rotationAxis : Platform::Vector3(0, 0, 1),
             Platform::Vector3(0, 0, 1));

  bool clean = true;
  // Distance from the front end to where the next slice goes: lengths 1, 0.5 and 2 put slices at
  // 0, 1 and 1.5 behind the root and end at 3.5. A skipped entry adds nothing, so it leaves no
  // gap.
  float along = 0;
  for (size_t i = 0; i < generator._level.size(); ++i) {
    const CornGenerator::CornPair& pair = generator._level[i];
    const CornSlice* sliceTemplate = pair.sliceTemplate.get();
    if (!sliceTemplate || pair.length < 0) {
      Platform::Log::error(describe(generator, "CornGenerator") + ": recipe entry " +
                           std::to_string(i) +
                           (sliceTemplate ? " has a negative length " + std::to_string(pair.length)
                                          : std::string(" has no slice template")));
      clean = false;
      continue;
    }
    // A length of zero is valid and adds no slices.
    for (int k = 0; k < pair.length; ++k) {
      CornSlice* slice = scene.instantiate(*sliceTemplate, &root.transform());
      if (!slice) continue;
      slice->transform().setLocalPosition(-axis * along);
      along += slice->SliceLength();
      validateSeeds(slice->gameObject());
      Platform::CallPoints::validate(*slice);
      generator.cornSlices.emplace_back(slice);
      for (const auto& s : slice->Seeds()) {
        // Obstacles are never eaten; counting them would leave a cob that
        // cannot be finished by eating.
        if (s && !dynamic_cast<const ObstacleController*>(s.get())) ++generator.seedCount;
      }
    }
  }

  // Caps are placed in world space through the root's transform, so they need not be its direct
  // children.
  if (Platform::Transform* cap = generator.forwardCap.get()) {
    cap->setPosition(root.transform().transformPoint(generator.forwardOffset));
  }
  if (Platform::Transform* cap = generator.backwardCap.get()) {
    cap->setPosition(root.transform().transformPoint(-axis * along + generator.backwardOffset));
  }
  if (controller) controller->cornLength = along;
  return clean;
}

}  // namespace Corn::LevelSystem
