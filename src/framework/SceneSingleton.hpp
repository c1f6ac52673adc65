// SceneSingleton<T>: gives the component class T one scene-wide instance,
// reached through T::Instance() by components that hold no authored reference
// to it (the score counter, the camera shaker, the pool...).
//
// The first instance created registers itself; a second one created while the
// first is registered destroys itself (the component only, its object stays);
// any instance's destroy hook clears the registration, and the next read finds
// a surviving instance through the scene search, or creates an object named
// after the class ("Corn.UI.ScoreCounter", "Pool") that carries a new one.
//
// A subclass that overrides awake() or onDestroy() calls the base first.
#pragma once

#include "platform/Log.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/TypeName.hpp"

template <class T>
class SceneSingleton : public Platform::Component {
 public:
  // Never absent while a scene is current: finds or creates the instance.
  static T* Instance() {
    if (!instance_) {
      Platform::Scene* scene = Platform::Scene::current();
      if (!scene) {
        Platform::Log::error(Platform::typeName<T>() + ".Instance read with no scene");
        return nullptr;
      }
      instance_ = scene->findObjectOfType<T>();
      if (!instance_) {
        // Adding the component runs its creation hook, which registers it.
        T* made = scene->createObject(Platform::typeName<T>())->template addComponent<T>();
        instance_ = made;
      }
    }
    return instance_.get();
  }

 protected:
  static void setInstance(T* value) {
    if (!value) {
      instance_ = nullptr;
    } else if (!instance_) {
      instance_ = value;
    } else if (instance_.get() != value) {
      Platform::destroy(static_cast<Platform::Component*>(value));
    }
  }

  void awake() override { setInstance(static_cast<T*>(this)); }
  void onDestroy() override { setInstance(nullptr); }

 private:
  static inline Platform::Ref<T> instance_;
};
