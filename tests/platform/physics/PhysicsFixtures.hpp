// Small scene builders and a contact journal shared by the physics tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace PhysicsTest {

using namespace Platform;

// Writes "enter self<other" (stay, exit) for every contact its object gets,
// and runs an optional reaction after writing.
class Journal : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  std::function<void(const char* kind, Collider& other)> react;

 protected:
  void onTriggerEnter(Collider& other) override { write("enter", other); }
  void onTriggerStay(Collider& other) override { write("stay", other); }
  void onTriggerExit(Collider& other) override { write("exit", other); }

 private:
  void write(const char* kind, Collider& other) {
    if (lines) lines->push_back(std::string(kind) + " " + name() + "<" + other.name());
    if (react) react(kind, other);
  }
};

struct World {
  Scene scene;
  HeadlessDriver driver{scene, 0.02f};  // one physics tick per frame
  std::vector<std::string> lines;

  PhysicsWorld& physics() { return scene.service<PhysicsWorld>(); }

  // At `position` in world space, under `parent` when given.
  GameObject* object(const std::string& name, const Vector3& position,
                     Transform* parent = nullptr) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().setPosition(position);
    return o;
  }
  Journal* journal(GameObject* o) {
    auto* j = o->addComponent<Journal>();
    j->lines = &lines;
    return j;
  }
  SphereCollider* sphere(GameObject* o, float radius, bool trigger) {
    auto* c = o->addComponent<SphereCollider>();
    c->setRadius(radius);
    c->setTrigger(trigger);
    return c;
  }
  BoxCollider* box(GameObject* o, const Vector3& size, bool trigger) {
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return c;
  }
  Rigidbody* body(GameObject* o, bool kinematic) {
    auto* b = o->addComponent<Rigidbody>();
    b->setKinematic(kinematic);
    return b;
  }
  // One frame; returns the lines it produced.
  std::vector<std::string> step() {
    lines.clear();
    driver.step();
    return lines;
  }
};

}  // namespace PhysicsTest
