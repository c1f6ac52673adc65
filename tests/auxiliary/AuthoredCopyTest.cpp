// Every authored field of the auxiliary components reaches a copy made from
// its template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "animation/TweenAppendSequence.hpp"
#include "auxiliary/BuoyancyFIeld.hpp"
#include "auxiliary/ForceField.hpp"
#include "auxiliary/PeelController.hpp"
#include "auxiliary/PeelObject.hpp"
#include "auxiliary/PickAbleIngredient.hpp"
#include "auxiliary/PickUpAbleManager.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

using CornTest::AuthoredCopy;

namespace {

// One AuthoredCopy serves both components. Each value is set before copyOf is called, because the
// macro compares the named field of the finished copy with the same field of its source.
TEST(AuthoredCopyTest, Fields) {
  AuthoredCopy t;
  auto& buoyancy = t.authored<BuoyancyFIeld>();
  buoyancy._buoyancyForce = 4.5f;
  EXPECT_COPIED(t.copyOf(buoyancy), buoyancy, _buoyancyForce);

  auto& force = t.authored<ForceField>();
  force._force = -2.5f;
  EXPECT_COPIED(t.copyOf(force), force, _force);
}

TEST(AuthoredCopyTest, Peeling) {
  AuthoredCopy t;
  // The two references and the number are all filled in first, and then one copy is taken, so the
  // three fields are checked together on the same object.
  auto& peel = t.authored<PeelObject>();
  peel._renderer = t.outside<Platform::MeshRenderer>();
  peel._rb = t.outside<Platform::Rigidbody>();
  peel._timeBeforeDeath = 7;
  const auto& peelCopy = t.copyOf(peel);
  EXPECT_COPIED_FIELDS(peelCopy, peel, _renderer, _rb, _timeBeforeDeath);

  auto& controller = t.authored<PeelController>();
  // The controller's template is itself a PeelObject, but a separate one from the peel authored
  // above, so the two checks share no object.
  controller._peelTemplate = t.outside<PeelObject>();
  EXPECT_COPIED(t.copyOf(controller), controller, _peelTemplate);
}

TEST(AuthoredCopyTest, PickingUp) {
  AuthoredCopy t;
  auto& ingredient = t.authored<PickAbleIngredient>();
  // The animator and the camera are references like the renderer above. The check is that the copy
  // holds what its source holds.
  ingredient._animator = t.outside<QUOSK::Animations::TweenAppendSequence>();
  EXPECT_COPIED(t.copyOf(ingredient), ingredient, _animator);

  auto& manager = t.authored<PickUpAbleManager>();
  manager._camera = t.outside<Platform::Camera>();
  EXPECT_COPIED(t.copyOf(manager), manager, _camera);
}

}  // namespace
