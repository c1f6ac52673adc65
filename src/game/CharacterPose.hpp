// Poses the character's face from its animator every frame: the animator says
// which states each layer shows and how far into them, this component turns
// that into movement of the face (the head with its eyes, nose and mouth)
// and the opening of the mouth. The scene assembly puts it on the character
// beside the animator; nothing else calls it.
//
// Poses, by the state's pose name (its name unless content gives another):
//   Idle     a slow breathing bob
//   Eat      leaning in, the mouth chewing
//   Bite     a quick chomp
//   Win      a hop with the mouth wide
//   Fail     slumping down and to the side
//   PreFail  (additive layer) a tremble, scaled by the layer's weight
// Unknown pose names hold the rest pose. Blends mix the poses by weight.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"

namespace Platform {
class Animator;
class Transform;
}  // namespace Platform

namespace Game {

class CharacterPose : public Platform::Component {
 public:
  Platform::Ref<Platform::Animator> animator;
  Platform::Ref<Platform::Transform> face;   // moves and turns
  Platform::Ref<Platform::Transform> mouth;  // opens by its height

 protected:
  void start() override;
  void update() override;

 private:
  struct Pose {
    Platform::Vector3 offset{0, 0, 0};
    Platform::Vector3 euler{0, 0, 0};
    float open = 0;  // added to the mouth's height, as a share of it
  };
  static Pose poseOf(int hash, float phase, float time);

  // The resting pose, read in the first frame.
  Platform::RuntimeState<Platform::Vector3> facePosition_{Platform::Vector3(0, 0, 0)};
  Platform::RuntimeState<Platform::Vector3> mouthScale_{Platform::Vector3(1, 1, 1)};
  Platform::RuntimeState<bool> rested_{false};
  // The face's last angles and the rotation they gave: the same angles again,
  // on a face that still holds that rotation, leave it as it is.
  Platform::RuntimeState<Platform::Vector3> posedEuler_{Platform::Vector3(0, 0, 0)};
  Platform::RuntimeState<Platform::Quaternion> posedRotation_{Platform::Quaternion(1, 0, 0, 0)};
  Platform::RuntimeState<bool> posed_{false};
};

}  // namespace Game
