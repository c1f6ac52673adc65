#include <gtest/gtest.h>

#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace Platform;

namespace {

class Part : public Component {};
class Gear : public Part {};
class Spring : public Part {};
class Plain : public Component {};
struct Pointed {
  virtual ~Pointed() = default;
  virtual int points() const = 0;
};
// Pointed sits after Component, so a Pointed* is not the Component*.
class Token : public Plain, public Pointed {
 public:
  int points() const override { return 7; }
};

class LoudSource : public AudioSource {};

// A lookup of a runtime family (sound sources, colliders) skips the objects
// whose components include none of it; the family must follow components
// into copies and stay after one leaves, or a lookup would miss a live one.
TEST(GameObject, FamilyLookupsFindTheirMembersOnOriginalsAndCopies) {
  Scene scene;
  GameObject* tmpl = scene.createTemplate("seed");
  tmpl->addComponent<Plain>();
  auto* loud = tmpl->addComponent<LoudSource>();
  GameObject* quiet = scene.createObject("quiet");
  quiet->addComponent<Plain>();
  EXPECT_EQ(quiet->getComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(quiet->getComponents<Collider>().empty());
  EXPECT_EQ(tmpl->getComponent<AudioSource>(), loud);
  EXPECT_EQ(tmpl->getComponent<LoudSource>(), loud);

  GameObject* copy = scene.instantiate(*tmpl);
  auto* copied = copy->getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, loud);
  EXPECT_EQ(copy->getComponents<LoudSource>().size(), 1u);

  auto* added = quiet->addComponent<SphereCollider>();
  EXPECT_EQ(quiet->getComponent<Collider>(), added);
  scene.destroy(copied);
  scene.tick(0.02f);
  EXPECT_EQ(copy->getComponent<AudioSource>(), nullptr);
  auto* again = copy->addComponent<AudioSource>();
  EXPECT_EQ(copy->getComponent<AudioSource>(), again);
}

// Lookups by class answer as dynamic_cast does, whatever class was asked
// about the same component before: a derived class is found as its base, an
// interface from a second base at its own address, and the first match wins.
TEST(GameObject, LookupsByClassFindBasesInterfacesAndTheFirstMatch) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  auto* plain = a->addComponent<Plain>();
  auto* gear = a->addComponent<Gear>();
  auto* spring = a->addComponent<Spring>();
  GameObject* b = scene.createObject("b");
  auto* token = b->addComponent<Token>();
  auto* part = b->addComponent<Part>();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(a->getComponent<Part>(), gear);
    EXPECT_EQ(a->getComponent<Spring>(), spring);
    EXPECT_EQ(a->getComponent<Plain>(), plain);
    EXPECT_EQ(a->getComponent<Pointed>(), nullptr);
    EXPECT_EQ(a->getComponents<Part>(), (std::vector<Part*>{gear, spring}));
    EXPECT_EQ(b->getComponent<Part>(), part);
    EXPECT_EQ(b->getComponent<Gear>(), nullptr);
    EXPECT_EQ(b->getComponent<Plain>(), token);
    Pointed* pointed = b->getComponent<Pointed>();
    ASSERT_EQ(pointed, static_cast<Pointed*>(token));
    EXPECT_EQ(pointed->points(), 7);
  }
}

}  // namespace
